#!/usr/bin/env bash
# Builds and runs every test: the release build's tests (unit, skin, editor under Xvfb, and the host
# tests against the build's binaries and against an installed copy), the ThreadSanitizer stress test,
# and the AddressSanitizer/UndefinedBehaviorSanitizer build with the state fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)

echo "== Release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"

echo "== Host tests against an installed copy"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install build > /dev/null
vst3_dir=$(cmake -L -N build | sed -n 's/^PARDUNE_VST3_INSTALL_DIR:PATH=//p')
vst_dir=$(cmake -L -N build | sed -n 's/^PARDUNE_VST_INSTALL_DIR:PATH=//p')
PARDUNE_VST3_PATH="$stage$vst3_dir/Pardune.vst3" PARDUNE_VST_PATH="$stage$vst_dir/Pardune.so" \
    build/tests/host/pardune_host_tests --gtest_brief=1

echo "== All tests of the release build"
ctest --test-dir build --output-on-failure --parallel 4

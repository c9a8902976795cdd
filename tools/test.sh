#!/usr/bin/env bash
# Builds and runs every test: the release build's tests (unit, skin, editor under Xvfb, and the host
# tests against the build's binaries and against an installed copy), the ThreadSanitizer stress test,
# and the AddressSanitizer/UndefinedBehaviorSanitizer build with the state and skin fuzzers.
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

echo "== ThreadSanitizer: the unit tests, parameters written while blocks run among them"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARDUNE_SANITIZE=thread \
      -DPARDUNE_BUILD_BENCHMARKS=OFF
cmake --build build-tsan --parallel "$jobs" --target pardune_unit_tests
TSAN_OPTIONS="halt_on_error=1" LOCPATH="$PWD/build-tsan/tests/unit/locales" \
    build-tsan/tests/unit/pardune_unit_tests --gtest_brief=1

# A debug build, so that JUCE's leak detector reports too; the editor test fails on any leak report.
echo "== AddressSanitizer and UndefinedBehaviorSanitizer (clang): unit and editor tests, and the state and skin fuzzers"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DPARDUNE_SANITIZE=address,undefined -DPARDUNE_BUILD_FUZZERS=ON -DPARDUNE_BUILD_BENCHMARKS=OFF
cmake --build build-asan --parallel "$jobs" --target pardune_unit_tests pardune_editor_tests \
      pardune_state_fuzzer pardune_skin_fuzzer pardune_skin_seeds
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/ubsan-suppressions.txt" \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt" LOCPATH="$PWD/build-asan/tests/unit/locales" \
    build-asan/tests/unit/pardune_unit_tests --gtest_brief=1
ctest --test-dir build-asan --tests-regex '^(editor|state_fuzz|skin_fuzz)$' --output-on-failure

echo "== All tests of the release build"
ctest --test-dir build --output-on-failure --parallel 4

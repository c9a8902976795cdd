#!/usr/bin/env bash
# Installs what is missing, builds the plug-in and installs it where Linux hosts look:
# the VST3 bundle into ~/.vst3 and the VST 2.4 plug-in into ~/.vst.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel
cmake --install build

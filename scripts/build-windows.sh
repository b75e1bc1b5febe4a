#!/usr/bin/env bash
# Cross-builds the Windows x64 deliverables with MinGW-w64, statically linked:
#   build-windows/plugin/KESTROVAN_artefacts/Release/VST3/KESTROVAN.vst3   (the VST3 bundle)
#   build-windows/plugin/KESTROVAN_artefacts/Release/Standalone/KESTROVAN.exe
# and the Windows tests that scripts/windows-smoke.sh runs under Wine. The static Windows libraries
# are built once into build-windows/deps (scripts/windows-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build=build-windows
./scripts/windows-deps.sh "$build/deps"

cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DKESTROVAN_WINDOWS_DEPS="$PWD/$build/deps" \
    -DCMAKE_BUILD_TYPE=Release \
    -DKESTROVAN_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)"

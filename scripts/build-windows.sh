#!/usr/bin/env bash
# Cross-builds the Windows x64 deliverables with MinGW-w64, statically linked:
#   build-windows/plugin/KESTROVAN_artefacts/Release/VST3/KESTROVAN.vst3   (the VST3 bundle)
#   build-windows/plugin/KESTROVAN_artefacts/Release/Standalone/KESTROVAN.exe
# and the host-level test that scripts/windows-smoke.sh runs under Wine.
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
cmake --build "$build" --parallel "$(nproc)" --target KESTROVAN_VST3 KESTROVAN_Standalone kestrovan_host_tests kestrovan_windows_platform_tests

#!/usr/bin/env bash
# Builds the standalone application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target KESTROVAN_Standalone
exec ./build/plugin/KESTROVAN_artefacts/Release/Standalone/KESTROVAN "$@"

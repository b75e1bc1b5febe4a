#!/usr/bin/env bash
# Builds everything and runs every test: the release build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc)

run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$jobs"
    # Editor tests need a display; xvfb-run gives every run its own.
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600
}

run_suite build -DCMAKE_BUILD_TYPE=Release
# Light optimisation and line tables only: readable reports at a fraction of a debug build's cost.
run_suite build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DKESTROVAN_SANITIZE=ON -DKESTROVAN_BUILD_BENCHMARKS=OFF

# The Windows x64 deliverables: cross-built with MinGW-w64, then smoke-tested under Wine.
./scripts/build-windows.sh
./scripts/windows-smoke.sh

#!/usr/bin/env bash
# Builds everything and runs every test: the release build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the tests where threads meet under
# ThreadSanitizer, then the Windows x64 deliverables under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc)

# Configures the build folder $1 with the cmake options that follow and builds it: all of it, or
# only the targets listed after "--".
build() {
    local dir=$1 options=() targets=()
    shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        options+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift && targets=(--target "$@")
    cmake -S . -B "$dir" -G Ninja "${options[@]}"
    cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
}

# Runs every test of the build folder $1, each through the command that follows, if any. Editor
# tests need a display; xvfb-run gives every run its own. The server must not reset when its last
# client leaves: a test that connects during the reset loses its connection (SIGPIPE).
run_tests() {
    local dir=$1
    shift
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
        "$@" ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600
}

# The Windows x64 deliverables are cross-built with MinGW-w64 meanwhile, at the lowest priority:
# they take the processor time that the other builds leave, above all while the tests wait on
# windows, timers and players. A stop of this script stops that build too.
# Its own process group (job control, only for this start), in this session: a new session would
# make a scheduling group of its own, where its priority would count for nothing against ours.
mkdir -p build-windows
set -m
nice -n 19 ./scripts/build-windows.sh > build-windows/build.log 2>&1 &
windows_build=$!
set +m
trap 'kill -- -"$windows_build" 2> /dev/null || true' EXIT

build build -DCMAKE_BUILD_TYPE=Release
run_tests build

# Light optimisation and line tables only: readable reports at a fraction of a debug build's cost.
sanitizer_build=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
                 "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DKESTROVAN_BUILD_BENCHMARKS=OFF)

build build-sanitize "${sanitizer_build[@]}" -DKESTROVAN_SANITIZE=ON
run_tests build-sanitize

# ThreadSanitizer on the engine tests (audio, message, file reader, recorder and export threads),
# the host-level test (a host's audio thread against the plug-in) and the source bar's tests (the
# bar against the player, the recorder and the export); any report fails the test. Only what
# those tests need is built: no other editor test, no standalone application, no benchmark.
build build-tsan "${sanitizer_build[@]}" -DKESTROVAN_SANITIZE_THREAD=ON "-DKESTROVAN_EDITOR_TESTS=bars/SourceBar*.cpp" \
    -- kestrovan_engine_tests kestrovan_host_tests kestrovan_editor_tests
# ThreadSanitizer's shadow memory does not fit beside the widest address randomisation of recent
# kernels, so its tests run without it where the system lets a process turn it off.
no_randomisation=()
if setarch "$(uname -m)" -R true 2> /dev/null; then
    no_randomisation=(setarch "$(uname -m)" -R)
fi
run_tests build-tsan "${no_randomisation[@]}"

# The Windows deliverables, once built, smoke-tested under Wine.
if ! wait "$windows_build"; then
    cat build-windows/build.log
    echo "The Windows build failed." >&2
    exit 1
fi
tail -n 1 build-windows/build.log
./scripts/windows-smoke.sh

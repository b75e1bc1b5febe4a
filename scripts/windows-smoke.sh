#!/usr/bin/env bash
# Smoke-tests the Windows build of scripts/build-windows.sh under Wine, on a private X display and
# in a Wine prefix made fresh for this run (build-windows/wineprefix):
#   1. the standalone KESTROVAN.exe starts, shows its window, is still running 10 s later and
#      quits cleanly when its window is closed;
#   2. the Windows tests (CTest, each test run through `wine`): the host-level test loads
#      KESTROVAN.vst3, the platform layer's shell-folder and key-state calls are checked, the
#      FLAC reader reads whole files and refuses damaged ones, and the editor runs on a window of
#      its own, where what its timer changes must reach the pixels;
#   3. `wineserver -k`: nothing of this Wine prefix is left running.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-windows

if [ "${1:-}" != "--on-display" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --on-display
fi

export WINEPREFIX="$PWD/$build/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers: Wine asks nothing.
export WINEDLLOVERRIDES="mscoree,mshtml="

standalone="$build/plugin/KESTROVAN_artefacts/Release/Standalone/KESTROVAN.exe"
logs="$build/smoke-logs"
rm -rf "$WINEPREFIX" "$logs"
mkdir -p "$logs"

# The Wine processes (wineserver and every Windows program) that run in this Wine prefix.
prefix_processes() {
    local pid
    for pid in $(grep -l -s -z -x "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ | cut -d/ -f3); do
        case "$(readlink "/proc/$pid/exe" 2> /dev/null)" in
            */wine/*) echo "$pid" ;;
        esac
    done
}

stop_wine() {
    wineserver -k 2> /dev/null || true
    wineserver -w 2> /dev/null || true
}
trap stop_wine EXIT

fail() {
    echo "FAILED: $*" >&2
    for log in "$logs"/*.log; do
        [ -s "$log" ] && { echo "--- $log"; tail -n 40 "$log"; } >&2
    done
    exit 1
}

echo "Creating a fresh Wine prefix"
wineboot --init > "$logs/wineboot.log" 2>&1 || fail "wineboot"
wineserver -w

echo "Starting the standalone application"
wine "$standalone" > "$logs/standalone.log" 2>&1 &
app=$!

window_is_shown() {
    local info
    info=$(xwininfo -name KESTROVAN 2> /dev/null) || return 1
    grep -q 'Map State: IsViewable' <<< "$info" || return 1
    local width height
    width=$(sed -n 's/^ *Width: //p' <<< "$info")
    height=$(sed -n 's/^ *Height: //p' <<< "$info")
    [ "$width" -ge 200 ] && [ "$height" -ge 200 ]
}

for _ in $(seq 1 120); do
    window_is_shown && break
    kill -0 "$app" 2> /dev/null || fail "the standalone application quit before showing its window"
    sleep 0.5
done
window_is_shown || fail "no window \"KESTROVAN\" within 60 s"
echo "  its window \"KESTROVAN\" is shown"

sleep 10
kill -0 "$app" 2> /dev/null || fail "the standalone application died within 10 s"
window_is_shown || fail "the window \"KESTROVAN\" went away within 10 s"
echo "  still running after 10 s"

wine "$build/tests/windows/close-window.exe" KESTROVAN > "$logs/close-window.log" 2>&1 \
    || fail "could not ask the window \"KESTROVAN\" to close"
for _ in $(seq 1 60); do
    kill -0 "$app" 2> /dev/null || break
    sleep 0.5
done
kill -0 "$app" 2> /dev/null && fail "the standalone application did not quit within 30 s of closing its window"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the standalone application quit with status $status"
echo "  quit cleanly when its window was closed"

echo "Running the Windows tests under Wine"
ctest --test-dir "$build" --output-on-failure --timeout 300 || fail "Windows tests"

stop_wine
left=$(prefix_processes)
[ -z "$left" ] || fail "still running after wineserver -k: $(ps -o pid=,comm= -p $left | tr '\n' ' ')"
echo "Windows smoke test passed; nothing left running"

#!/usr/bin/env bash
# Smoke-tests the Windows build of scripts/build-windows.sh under Wine, on a private X display and
# in a Wine prefix made fresh for this run (build-windows/wineprefix):
#   1. the standalone KESTROVAN.exe starts, shows its window, is still running 10 s later and
#      quits cleanly when its window is closed; then the same again where Direct3D cannot start
#      (no graphics driver: DXGI makes no factory), as on some Windows systems;
#   2. the Windows tests (CTest, each test run through `wine`): the host-level test loads
#      KESTROVAN.vst3, the platform layer's shell-folder and key-state calls are checked, the
#      FLAC reader reads whole files and refuses damaged ones, the MP3 reader reads gapless and
#      lands its jumps exactly, and the editor runs on a window of its own, where what its timer
#      changes must reach the pixels;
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

# The function of the standalone application that holds a code address (hexadecimal, as Wine
# prints it), from the symbol table of the executable.
function_at() {
    local address=$((16#$1)) value type name found=""
    while read -r value type name; do
        [ $((16#$value)) -le "$address" ] || break
        case "$type" in
            t | T) found="$name +0x$(printf '%x' $((address - 16#$value)))" ;;
        esac
    done < <(x86_64-w64-mingw32-nm -n -C --defined-only "$standalone")
    echo "${found:-unknown}"
}

fail() {
    echo "FAILED: $*" >&2
    for log in "$logs"/*.log; do
        [ -s "$log" ] && { echo "--- $log"; tail -n 40 "$log"; } >&2
    done
    local crash
    for crash in $(grep -h -o 'Unhandled .* at address [0-9A-Fa-f]*' "$logs"/*.log | sed 's/.* //' || true); do
        echo "a crash at $crash: $(function_at "$crash") (if in $standalone)" >&2
    done
    exit 1
}

echo "Creating a fresh Wine prefix"
wineboot --init > "$logs/wineboot.log" 2>&1 || fail "wineboot"
# A crash ends the crashed program at once, with Wine's report in its log, instead of waiting
# behind a crash dialog that nobody closes.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >> "$logs/wineboot.log" 2>&1 || fail "could not turn Wine's crash dialog off"
wineserver -w

window_is_shown() {
    local info
    info=$(xwininfo -name KESTROVAN 2> /dev/null) || return 1
    grep -q 'Map State: IsViewable' <<< "$info" || return 1
    local width height
    width=$(sed -n 's/^ *Width: //p' <<< "$info")
    height=$(sed -n 's/^ *Height: //p' <<< "$info")
    [ "$width" -ge 200 ] && [ "$height" -ge 200 ]
}

# Starts the standalone application, sees its window shown and still there 10 s later, closes it
# and sees the application quit cleanly. $1 names this start in messages and in its log's name.
check_standalone() {
    local name=$1 app status=0
    wine "$standalone" > "$logs/$name.log" 2>&1 &
    app=$!

    for _ in $(seq 1 120); do
        window_is_shown && break
        kill -0 "$app" 2> /dev/null || fail "$name: the standalone application quit before showing its window"
        sleep 0.5
    done
    window_is_shown || fail "$name: no window \"KESTROVAN\" within 60 s"
    echo "  its window \"KESTROVAN\" is shown"

    sleep 10
    kill -0 "$app" 2> /dev/null || fail "$name: the standalone application died within 10 s"
    window_is_shown || fail "$name: the window \"KESTROVAN\" went away within 10 s"
    echo "  still running after 10 s"

    wine "$build/tests/windows/close-window.exe" KESTROVAN > "$logs/close-window.log" 2>&1 \
        || fail "$name: could not ask the window \"KESTROVAN\" to close"
    for _ in $(seq 1 60); do
        kill -0 "$app" 2> /dev/null || break
        sleep 0.5
    done
    kill -0 "$app" 2> /dev/null && fail "$name: the standalone application did not quit within 30 s of closing its window"
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "$name: the standalone application quit with status $status"
    echo "  quit cleanly when its window was closed"
}

echo "Starting the standalone application"
check_standalone standalone

# Wine's Direct3D on a Vulkan loader that finds no driver fails as Windows does without a usable
# graphics driver: DXGI makes no factory, which the framework asks for with the first window.
echo "Starting the standalone application where Direct3D cannot start"
direct3d_key='HKCU\Software\Wine\Direct3D'
wine reg add "$direct3d_key" /v renderer /d vulkan /f >> "$logs/wineboot.log" 2>&1 \
    || fail "could not choose Wine's Vulkan renderer"
export VK_ICD_FILENAMES=/nonexistent/vulkan-driver.json VK_DRIVER_FILES=/nonexistent/vulkan-driver.json
if wine "$build/tests/windows/direct3d-check.exe" > "$logs/direct3d-check.log" 2>&1; then
    fail "Direct3D still starts in this Wine prefix: the start without it checks nothing"
fi
check_standalone standalone-without-direct3d
unset VK_ICD_FILENAMES VK_DRIVER_FILES
wine reg delete "$direct3d_key" /v renderer /f >> "$logs/wineboot.log" 2>&1 \
    || fail "could not restore Wine's own renderer"

echo "Running the Windows tests under Wine"
ctest --test-dir "$build" --output-on-failure --timeout 300 || fail "Windows tests"

stop_wine
left=$(prefix_processes)
[ -z "$left" ] || fail "still running after wineserver -k: $(ps -o pid=,comm= -p $left | tr '\n' ' ')"
echo "Windows smoke test passed; nothing left running"

#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, and nothing that is already there.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config ccache
    juce-modules-source
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
    libxcursor-dev libxcomposite-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
    libflac-dev libogg-dev libvorbis-dev libopus-dev libopusfile-dev libmpg123-dev
    # The tests and the MP3 benchmark encode the MP3 files they read.
    libmp3lame-dev
    # The plug-in is tested in Ardour, headless (tests/host/ardour).
    ardour
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-open-sans
    # The editor tests press keys and click through the X server's test extension.
    libxtst-dev
    # The Windows cross-build (scripts/build-windows.sh) and its smoke test under Wine.
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest
    dpkg-dev make wine wine64 x11-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

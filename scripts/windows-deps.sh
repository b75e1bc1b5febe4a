#!/usr/bin/env bash
# Builds the static 64-bit Windows libraries that the MinGW-w64 build links, from Debian's own
# source packages: libpng, libjpeg-turbo, FLAC, Ogg, Vorbis, Opus, opusfile and libmpg123, and
# LAME for the Windows tests, which encode the MP3 files they read. (zlib comes ready-made from
# libz-mingw-w64-dev.)
#
#   scripts/windows-deps.sh [PREFIX]      default PREFIX: build-windows/deps
#
# A prefix that this same script built with the same toolchain is kept as it is. The source
# packages come through apt with a private source list and state folder, so the machine's own
# apt settings are never changed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(realpath -m "${1:-$root/build-windows/deps}")
work="$prefix-work"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
jobs=$(nproc)

fingerprint=$( {
    cat "$0" "$toolchain" "$root/cmake/mingw-w64-static-libraries.cmake"
    "$triple-gcc-posix" --version
} | sha256sum | cut -d' ' -f1)
stamp="$prefix/.built-by-windows-deps"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$fingerprint" ]; then
    echo "Windows libraries are up to date in $prefix"
    exit 0
fi

rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

# Source entries for every Debian suite the machine installs binaries from.
apt_options=(
    -o "Dir::Etc::sourcelist=$work/apt/sources.list"
    -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "APT::Sandbox::User=root"
)
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' \
    | sort -u | sed 's/^/deb-src /' > "$work/apt/sources.list"
if ! apt-get "${apt_options[@]}" -qq update > "$work/apt/update.log" 2>&1; then
    cat "$work/apt/update.log" >&2
fi

# Fetches and unpacks the newest version of a source package that the registry still serves;
# with "unpatched", without Debian's patches.
fetch_source() {
    local package=$1 patches=${2:-patched} version
    local unpack=(apt-get "${apt_options[@]}" -qq source)
    [ "$patches" = unpatched ] && unpack+=(--download-only)
    cd "$work/src"
    for version in $(apt-cache "${apt_options[@]}" showsrc "$package" \
                         | sed -n 's/^Version: //p' | sort -u -r -V); do
        if "${unpack[@]}" "$package=$version" > "$work/src/$package.log" 2>&1 \
            && { [ "$patches" != unpatched ] \
                 || dpkg-source --skip-patches -x "$work/src/${package}_"*.dsc >> "$work/src/$package.log" 2>&1; }; then
            source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
            echo "  $package $version"
            return 0
        fi
    done
    cat "$work/src/$package.log" >&2
    echo "No source package $package could be fetched." >&2
    return 1
}

launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

cmake_install() {
    local name=$1; shift
    cmake -S "$source_dir" -B "$work/build-$name" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKESTROVAN_WINDOWS_DEPS="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "${launcher[@]}" "$@" > "$work/build-$name.log" 2>&1 \
        || { cat "$work/build-$name.log" >&2; return 1; }
    cmake --build "$work/build-$name" --parallel "$jobs" > "$work/build-$name.log" 2>&1 \
        || { cat "$work/build-$name.log" >&2; return 1; }
    cmake --install "$work/build-$name" > /dev/null
}

# Static libraries, no stack protector or fortified calls: MinGW would need libssp for those.
autotools_install() {
    local name=$1; shift
    (
        cd "$source_dir"
        ./configure --host="$triple" --prefix="$prefix" --disable-shared --enable-static \
            CC="$triple-gcc-posix" CFLAGS="-O2 -D_FORTIFY_SOURCE=0" "$@" \
            && make -j "$jobs" && make install
    ) > "$work/build-$name.log" 2>&1 || { cat "$work/build-$name.log" >&2; return 1; }
}

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$triple/lib/pkgconfig"
export PKG_CONFIG_PATH=""

echo "Building static Windows libraries into $prefix"

fetch_source libogg
cmake_install ogg -DINSTALL_DOCS=OFF

fetch_source libvorbis
cmake_install vorbis

fetch_source flac
cmake_install flac -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
# Without FLAC__NO_DLL the headers declare every function as imported from a DLL.
sed -i 's/^Cflags: .*/& -DFLAC__NO_DLL/' "$prefix/lib/pkgconfig/flac.pc"

# Opus 1.3.1's CMake files are incomplete in the release tarball; its configure script works.
fetch_source opus
autotools_install opus --disable-stack-protector --disable-doc --disable-extra-programs

fetch_source opusfile
autotools_install opusfile --disable-http --disable-examples --disable-doc

# Only libmpg123 is linked; the player program that comes with it is built without audio output
# or network streams.
fetch_source mpg123
autotools_install mpg123 --with-cpu=x86-64 --disable-modules --with-audio=dummy --with-default-audio=dummy \
    --enable-network=no

# LAME's library for the tests only; the deliverables do not link it. Debian's patches change its
# autotools files, which would then have to be made again; its release's configure script works.
fetch_source lame unpatched
autotools_install lame --disable-frontend --disable-decoder --disable-analyzer-hooks --disable-gtktest

fetch_source libpng1.6
cmake_install png -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF

fetch_source libjpeg-turbo
cmake_install jpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# JUCE reads the library's internals (jpegint.h) and names jpeglib's own `boolean` inside its
# namespace, so the Windows jconfig.h must declare it even after the Windows headers did.
cp "$source_dir/jpegint.h" "$prefix/include/"
sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* always: JUCE uses jpeglib'"'"'s own boolean */|' "$prefix/include/jconfig.h"
grep -q '^#if 1 /\* always' "$prefix/include/jconfig.h"

rm -rf "$work"
echo "$fingerprint" > "$stamp"
echo "Windows libraries ready in $prefix"

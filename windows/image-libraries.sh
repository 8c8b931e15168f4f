#!/usr/bin/env bash
# Static Windows builds of libpng and libjpeg-turbo, from Debian's own source packages, for the
# Windows build: Debian's JUCE leaves its bundled copies out and includes the system headers, and
# Debian ships no Windows build of either. Rebuilt only when the sources or this recipe change.
#
#   bash windows/image-libraries.sh BUILD_FOLDER [JOBS]
#
# Sources go to BUILD_FOLDER/src, libraries and headers to BUILD_FOLDER/deps/{lib,include}.
# Fetching the sources needs root the first time (it may add a deb-src entry for bookworm).
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

build_dir="$(realpath -m "$1")"
jobs="${2:-$(nproc)}"
windows_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
toolchain="$windows_dir/mingw-w64-x86_64.cmake"
sources="$build_dir/src" deps="$build_dir/deps" work="$build_dir/image-libraries"

fetch_sources() {
  if compgen -G "$sources/libpng1.6-*/CMakeLists.txt" >/dev/null &&
     compgen -G "$sources/libjpeg-turbo-*/CMakeLists.txt" >/dev/null; then
    return
  fi
  echo "fetching Debian's sources of libpng1.6 and libjpeg-turbo"
  if ! grep -Eqrs '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    cat > /etc/apt/sources.list.d/kesmar-deb-src.sources <<'SOURCES'
# Debian's source packages, for the Windows build's image libraries (windows/image-libraries.sh).
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  fi
  apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:' || apt-get update -qq
  rm -rf "$sources" && mkdir -p "$sources"
  # apt's download user must be able to write here.
  chmod 777 "$sources"
  local package
  for package in libpng1.6 libjpeg-turbo; do
    # The newest source listed may be missing from the mirror: then take the release's own.
    (cd "$sources" && { apt-get source -qq "$package" >/dev/null 2>&1 ||
                        apt-get source -qq "$package/bookworm" >/dev/null; })
  done
}

build() {
  local png jpeg built
  png="$(compgen -G "$sources/libpng1.6-*/" | head -n1)"
  jpeg="$(compgen -G "$sources/libjpeg-turbo-*/" | head -n1)"
  built="$(basename "$png") $(basename "$jpeg") $(cat "${BASH_SOURCE[0]}" "$toolchain" | sha1sum | cut -c1-12)"
  [ "$(cat "$deps/built-from" 2>/dev/null)" = "$built" ] && return
  echo "cross-building $(basename "$png") and $(basename "$jpeg")"
  rm -rf "$deps" "$work"
  mkdir -p "$deps/include" "$deps/lib"
  local common=(-G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
                -DCMAKE_INSTALL_PREFIX="$deps")

  # zlib comes from libz-mingw-w64-dev.
  quietly "$work/png.log" cmake -S "$png" -B "$work/png" "${common[@]}" -DZLIB_USE_STATIC_LIBS=ON \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  quietly "$work/png.log" cmake --build "$work/png" --target png_static -j "$jobs"
  cp "$work/png/libpng16.a" "$deps/lib/"
  cp "$png"/{png.h,pngconf.h} "$work/png/pnglibconf.h" "$deps/include/"

  # JUCE reads the decoder's internals (JPEG_INTERNALS), so jpegint.h is needed too.
  quietly "$work/jpeg.log" cmake -S "$jpeg" -B "$work/jpeg" "${common[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
  quietly "$work/jpeg.log" cmake --build "$work/jpeg" --target jpeg-static -j "$jobs"
  cp "$work/jpeg/libjpeg.a" "$deps/lib/"
  cp "$jpeg"/{jpeglib.h,jerror.h,jmorecfg.h,jpegint.h} "$work/jpeg/jconfig.h" "$deps/include/"
  # The Windows jconfig.h declares boolean as unsigned char unless rpcndr.h (from windows.h) has
  # declared it globally. JUCE includes jpeglib.h inside a namespace and names
  # jpeglibNamespace::boolean, so the declaration must always be made.
  sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' "$deps/include/jconfig.h"
  if grep -q __RPCNDR_H__ "$deps/include/jconfig.h"; then
    echo "jconfig.h: the guarded declaration of boolean was not found"
    return 1
  fi

  echo "$built" > "$deps/built-from"
}

fetch_sources
build

#!/usr/bin/env bash
# Cross-builds the 64-bit Windows deliverables with Debian's mingw-w64 and checks them under
# Debian's Wine with the project's own host, cross-built too:
#   - Kesmar_x64.vst3 (the VST3 bundle) and Kesmar_x64.dll (the VST 2 plug-in),
#   - both import only DLLs that Windows itself ships,
#   - `kesmar-host.exe check` under Wine against each: identity, parameter count, a rendered
#     phrase (finite and not silent) and a state round trip.
#
#   bash windows/build-and-check.sh [build folder]      (default: build-win)
#
# Environment: KESMAR_JOBS (parallel jobs, default all cores), KESMAR_PARAMETERS (the plug-in's own
# parameter count to expect, default 68). Installs missing Debian packages when run as root.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(realpath -m "${1:-$source_dir/build-win}")"
jobs="${KESMAR_JOBS:-$(nproc)}"
parameters="${KESMAR_PARAMETERS:-68}"
toolchain="$source_dir/windows/mingw-w64-x86_64.cmake"
juce_dir=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5
wine=/usr/lib/wine/wine64

packages=(
  cmake ninja-build dpkg-dev juce-modules-source juce-tools llvm-14
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64
)

started=$SECONDS
step() { echo "== [$((SECONDS - started)) s] $*"; }

# quietly LOG COMMAND...: runs the command with its output appended to LOG, shown if it fails.
quietly() {
  local log="$1"; shift
  mkdir -p "$(dirname "$log")"
  "$@" >>"$log" 2>&1 || { tail -n 40 "$log"; echo "failed: $* (log: $log)"; return 1; }
}

install_packages() {
  local missing=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  step "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Debian's source packages of libpng and libjpeg-turbo: Debian's JUCE leaves its bundled copies
# out, and Debian ships no Windows build of either.
fetch_image_library_sources() {
  local sources="$build_dir/src"
  if compgen -G "$sources/libpng1.6-*/CMakeLists.txt" >/dev/null &&
     compgen -G "$sources/libjpeg-turbo-*/CMakeLists.txt" >/dev/null; then
    return
  fi
  step "fetching Debian's sources of libpng1.6 and libjpeg-turbo"
  if ! grep -Eqrs '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    cat > /etc/apt/sources.list.d/kesmar-deb-src.sources <<'SOURCES'
# Debian's source packages, for the Windows build's image libraries (windows/build-and-check.sh).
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

# Static Windows builds of both (the libraries alone), with their headers, in $build_dir/deps.
build_image_libraries() {
  local deps="$build_dir/deps" work="$build_dir/image-libraries" png jpeg
  png="$(compgen -G "$build_dir/src/libpng1.6-*/" | head -n1)"
  jpeg="$(compgen -G "$build_dir/src/libjpeg-turbo-*/" | head -n1)"
  # Rebuilt when the sources or this recipe change.
  local built="$(basename "$png") $(basename "$jpeg") $(cat "${BASH_SOURCE[0]}" "$toolchain" | sha1sum | cut -c1-12)"
  [ "$(cat "$deps/built-from" 2>/dev/null)" = "$built" ] && return
  step "cross-building $(basename "$png") and $(basename "$jpeg")"
  rm -rf "$deps" "$work"
  mkdir -p "$deps/include" "$deps/lib"
  local common=(-G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
                -DCMAKE_INSTALL_PREFIX="$deps")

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

build_plugins_and_host() {
  step "configuring and building the Windows deliverables and the host"
  cmake -S "$source_dir" -B "$build_dir/kesmar" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DJUCE_DIR="$juce_dir" -DCMAKE_FIND_ROOT_PATH="$build_dir/deps" >/dev/null
  cmake --build "$build_dir/kesmar" -j "$jobs" --target Kesmar_VST3 Kesmar_VST kesmar-host
}

# Fails when a binary imports any DLL but those of Windows itself (no compiler runtime, no zlib).
check_imports() {
  local system_dlls=(
    kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 comdlg32 comctl32 shlwapi version winmm
    ws2_32 wsock32 wininet imm32 rpcrt4 msvcrt dwmapi opengl32 uxtheme setupapi crypt32 iphlpapi
    winhttp d2d1 dwrite dxgi d3d11 usp10 shcore
  )
  local allowed=" ${system_dlls[*]/%/.dll} " failed=0 file dll imports
  for file in "$@"; do
    mapfile -t imports < <(x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
    echo "$(basename "$file") imports: ${imports[*]}"
    [ ${#imports[@]} -gt 0 ] || { echo "  no imports found"; failed=1; }
    for dll in "${imports[@]}"; do
      [[ "$allowed" == *" $dll "* ]] || { echo "  not a Windows system DLL: $dll"; failed=1; }
    done
  done
  return $failed
}

run_wine_checks() {
  local host="$1" vst3="$2" vst2="$3"
  local prefix
  prefix="$(mktemp -d)"
  trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"' RETURN
  # A fresh prefix, no console noise, and no offer to install Mono or Gecko.
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
  step "starting Wine ($($wine --version))"
  "$wine" wineboot --init >/dev/null 2>&1

  local failed=0 plugin
  for plugin in "$vst3" "$vst2"; do
    step "kesmar-host.exe check $(basename "$plugin") under Wine"
    "$wine" "$host" check "$(winepath_of "$plugin")" --parameters "$parameters" || failed=1
  done
  return $failed
}

winepath_of() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

install_packages
fetch_image_library_sources
build_image_libraries
build_plugins_and_host

artefacts="$build_dir/kesmar/plugin/Kesmar_artefacts/Release"
vst3_bundle="$artefacts/VST3/Kesmar_x64.vst3"
vst3_dll="$vst3_bundle/Contents/x86_64-win/Kesmar_x64.vst3"
vst2_dll="$artefacts/VST/Kesmar_x64.dll"
host="$build_dir/kesmar/tests/host/kesmar-host.exe"

step "checking the imports"
check_imports "$vst3_dll" "$vst2_dll" "$host" || { step "a binary imports a DLL that Windows does not ship"; exit 1; }

# JUCE's VST3 hosting on Windows opens the DLL inside the bundle.
if run_wine_checks "$host" "$vst3_dll" "$vst2_dll"; then
  step "Windows deliverables built and checked:"
  echo "  $vst3_bundle"
  echo "  $vst2_dll"
else
  step "a check of the Windows deliverables failed"
  exit 1
fi

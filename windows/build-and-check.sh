#!/usr/bin/env bash
# Cross-builds the 64-bit Windows deliverables with Debian's mingw-w64 and checks them under
# Debian's Wine with the project's own host, cross-built too:
#   - Kesmar_x64.vst3 (the VST3 bundle) and Kesmar_x64.dll (the VST 2 plug-in),
#   - both import only DLLs that Windows itself ships,
#   - `kesmar-host.exe check` under Wine against each: identity, parameter count, a rendered
#     phrase (finite and not silent) and a state round trip.
#   - `kesmar-preset-names-check.exe` under Wine: preset and sub-folder titles and the names that
#     Save stores are the files' own names with Windows paths, and names are counted as NTFS does.
#
#   bash windows/build-and-check.sh [build folder]
#
# The build folder holds the image libraries (deps/) and the build itself (kesmar/); by default
# the folder of the "windows" preset in CMakePresets.json (build/windows). The host expects as many
# parameters as the parameter table has. Environment: KESMAR_JOBS (parallel jobs, default all
# cores). Installs missing Debian packages when run as root.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

source_dir="$KESMAR_ROOT"
kesmar_apt_install "${KESMAR_WINDOWS_PACKAGES[@]}"
build_dir="$(realpath -m "${1:-$(dirname "$(kesmar_preset_dir windows)")}")"
jobs="$KESMAR_JOBS"
wine=/usr/lib/wine/wine64

started=$SECONDS
step() { echo "== [$((SECONDS - started)) s] $*"; }

build_plugins_and_host() {
  step "configuring and building the Windows deliverables and the host"
  rm -f "$build_dir/kesmar.log"
  quietly "$build_dir/kesmar.log" kesmar_configure windows -B "$build_dir/kesmar" \
    -DCMAKE_FIND_ROOT_PATH="$build_dir/deps"
  quietly "$build_dir/kesmar.log" cmake --build "$build_dir/kesmar" -j "$jobs" --target Kesmar_VST3 Kesmar_VST kesmar-host \
    kesmar-preset-names-check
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

# A fresh Wine prefix in a temporary folder, removed (and its server stopped) on exit.
wine_prefix=""
remove_wine_prefix() {
  [ -n "$wine_prefix" ] || return 0
  WINEPREFIX="$wine_prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$wine_prefix"
}
trap remove_wine_prefix EXIT

run_wine_checks() {
  local host="$1" vst3="$2" vst2="$3" names_check="$4"
  wine_prefix="$(mktemp -d)"
  # No console noise, no display, and no offer to install Mono or Gecko.
  export WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
  step "starting Wine ($($wine --version))"
  "$wine" wineboot --init >/dev/null 2>&1

  local failed=0 plugin
  for plugin in "$vst3" "$vst2"; do
    step "kesmar-host.exe check $(basename "$plugin") under Wine"
    "$wine" "$host" check "$(winepath_of "$plugin")" || failed=1
  done
  step "kesmar-preset-names-check.exe under Wine"
  "$wine" "$names_check" || failed=1
  return $failed
}

winepath_of() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

step "the embedded typefaces"
bash "$source_dir/scripts/fetch-fonts.sh"
step "libpng and libjpeg-turbo for Windows"
bash "$source_dir/windows/image-libraries.sh" "$build_dir" "$jobs"
build_plugins_and_host

artefacts="$build_dir/kesmar/plugin/Kesmar_artefacts/Release"
vst3_bundle="$artefacts/VST3/Kesmar_x64.vst3"
vst3_dll="$vst3_bundle/Contents/x86_64-win/Kesmar_x64.vst3"
vst2_dll="$artefacts/VST/Kesmar_x64.dll"
host="$build_dir/kesmar/tests/host/kesmar-host.exe"
names_check="$build_dir/kesmar/tests/host/kesmar-preset-names-check.exe"

step "checking the imports"
check_imports "$vst3_dll" "$vst2_dll" "$host" "$names_check" || { step "a binary imports a DLL that Windows does not ship"; exit 1; }

# JUCE's VST3 hosting on Windows opens the DLL inside the bundle.
if run_wine_checks "$host" "$vst3_dll" "$vst2_dll" "$names_check"; then
  step "Windows deliverables built and checked:"
  echo "  $vst3_bundle"
  echo "  $vst2_dll"
else
  step "a check of the Windows deliverables failed"
  exit 1
fi

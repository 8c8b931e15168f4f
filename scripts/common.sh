# Shared by the set-up scripts: the packages (one per line), configuration and logs.
set -euo pipefail

KESMAR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KESMAR_JOBS="${KESMAR_JOBS:-$(nproc)}"

# What every build needs: CMake, the framework, patch (the framework's carried fix,
# cmake/juce-patches), Python (the icon outlines) and the packages of the embedded typefaces
# (fonts/fonts.txt, gathered by scripts/fetch-fonts.sh); Debian's npm only where no npm is
# installed.
KESMAR_COMMON_PACKAGES=(
  cmake
  ninja-build
  juce-modules-source
  juce-tools
  patch
  python3
  $(awk '$2 == "debian" { print $3 }' "$KESMAR_ROOT/fonts/fonts.txt" | sort -u)
  $(command -v npm >/dev/null || echo npm)
)

# Building and installing the plug-ins and the headless host.
KESMAR_BUILD_PACKAGES=(
  "${KESMAR_COMMON_PACKAGES[@]}"
  g++
  pkg-config
  libfreetype-dev
  libfontconfig1-dev
  libx11-dev
  libxext-dev
  libxrandr-dev
  libxinerama-dev
  libxcursor-dev
  libasound2-dev
  libcurl4-openssl-dev
  libpng-dev
  libjpeg-dev
)

# The tests, benchmarks, sanitizer builds, fuzzing and the check in an independent host.
KESMAR_TEST_PACKAGES=(
  ccache
  libgtest-dev
  libbenchmark-dev
  clang
  libclang-rt-14-dev
  clang-format
  ardour
  xvfb
  xauth
  amsynth
  # System faces for the scripts that the embedded typefaces lack (Hebrew and Arabic; Japanese).
  fonts-dejavu-core
  fonts-vlgothic
)

# The Windows cross-build and its checks under Wine.
KESMAR_WINDOWS_PACKAGES=(
  "${KESMAR_COMMON_PACKAGES[@]}"
  dpkg-dev
  llvm-14
  g++-mingw-w64-x86-64-posix
  libz-mingw-w64-dev
  wine64
)

# Installs the given packages when any of them is missing.
kesmar_apt_install() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Whether a warning from the project's own code fails a build: ON in the test command
# (scripts/test.sh), OFF for installs, so that a newer compiler's new warning never stops one.
KESMAR_WARNINGS_AS_ERRORS="${KESMAR_WARNINGS_AS_ERRORS:-OFF}"

# kesmar_configure PRESET [cmake options...]: configures the build folder of a preset
# (CMakePresets.json).
# A compiler cache, when one is installed, keeps a second build from compiling again what did not
# change; paths inside the checkout are hashed as relative ones, so that any clone shares it.
kesmar_configure() {
  local preset="$1"; shift
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  (cd "$KESMAR_ROOT" && cmake --preset "$preset" -DKESMAR_WARNINGS_AS_ERRORS="$KESMAR_WARNINGS_AS_ERRORS" \
    "${launcher[@]}" "$@" >/dev/null)
}
export CCACHE_BASEDIR="$KESMAR_ROOT" CCACHE_NOHASHDIR=true

# kesmar_build DIR [cmake --build options...]: builds, and when a warning from the project's own
# code failed the build, says so and lists the warnings. An object that warned is never written,
# so a later build that finds nothing to do cannot hide one.
kesmar_build() {
  local dir="$1"; shift
  local log="$dir/kesmar-build.log"
  mkdir -p "$dir"
  cmake --build "$dir" "$@" 2>&1 | tee "$log" && return
  if grep -q -- '\[-Werror' "$log"; then
    echo "The build stopped on warnings from the project's own code; each must be mended:"
    grep -- '\[-Werror' "$log" | sort -u | head -n 40
  fi
  return 1
}

# kesmar_preset_dir PRESET: the build folder of a preset (CMakePresets.json).
kesmar_preset_dir() {
  python3 - "$KESMAR_ROOT" "$1" <<'PRESETS'
import json, sys
root, name = sys.argv[1:]
with open(root + "/CMakePresets.json") as file:
    presets = {p["name"]: p for p in json.load(file)["configurePresets"]}
preset = presets[name]
while "binaryDir" not in preset:
    preset = presets[preset["inherits"]]
print(preset["binaryDir"].replace("${sourceDir}", root).replace("${presetName}", name))
PRESETS
}

# quietly LOG COMMAND...: runs the command with its output appended to LOG; when it fails, shows
# the log's errors (or its end).
quietly() {
  local log="$1"; shift
  mkdir -p "$(dirname "$log")"
  "$@" >>"$log" 2>&1 && return
  grep -E -A4 'error|FAILED|Error' "$log" | head -n 80 || tail -n 40 "$log"
  echo "failed: $* (log: $log)"
  return 1
}

# Shared by the set-up scripts: packages and build folders.
set -euo pipefail

KESMAR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KESMAR_JOBS="${KESMAR_JOBS:-$(nproc)}"

KESMAR_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  juce-modules-source juce-tools
  libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev
  libxcursor-dev libasound2-dev libcurl4-openssl-dev libpng-dev libjpeg-dev
  # The embedded typefaces (scripts/fetch-fonts.sh); Debian's npm only where no npm is installed.
  fonts-roboto-unhinted fonts-dseg fonts-quicksand $(command -v npm >/dev/null || echo npm)
)
KESMAR_TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev ardour xvfb xauth)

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

# kesmar_configure DIR [cmake options...]
kesmar_configure() {
  local dir="$1"; shift
  cmake -S "$KESMAR_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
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

#!/usr/bin/env bash
# Gathers the typefaces the plug-in embeds, and their licences, into one folder outside git
# (default: .cache/fonts): Roboto, DSEG and Quicksand from the installed Debian packages, Bowlby One
# and Luckiest Guy from npm at the versions of fonts/npm-fonts.txt, checked against
# fonts/SHA256SUMS. Does nothing when the folder is complete.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/.cache/fonts}"
stamp="$out/.complete"
[ -f "$stamp" ] && [ "$stamp" -nt "$root/fonts/SHA256SUMS" ] && exit 0

debian_fonts=(
  fonts-roboto-unhinted:/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF:"Roboto-Bold.ttf Roboto-Black.ttf Roboto-Medium.ttf Roboto-Regular.ttf Roboto-BoldItalic.ttf Roboto-Thin.ttf"
  fonts-dseg:/usr/share/fonts/truetype/dseg:"DSEG7Classic-Bold.ttf DSEG14ClassicMini-Regular.ttf"
  fonts-quicksand:/usr/share/fonts/truetype/quicksand:"Quicksand-Regular.ttf"
)

mkdir -p "$out/licences"
for entry in "${debian_fonts[@]}"; do
  IFS=: read -r package dir files <<<"$entry"
  for file in $files; do
    if [ ! -f "$dir/$file" ]; then
      echo "fetch-fonts: $dir/$file missing; install the Debian package $package" >&2
      exit 1
    fi
    cp "$dir/$file" "$out/"
  done
  cp "/usr/share/doc/$package/copyright" "$out/licences/$package.copyright"
done
cp /usr/share/common-licenses/Apache-2.0 "$out/licences/Apache-2.0.txt"

if ! command -v npm >/dev/null; then
  echo "fetch-fonts: npm missing; install Debian's npm" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$root/fonts/npm-fonts.txt" | while read -r package file name; do
  tarball="$(cd "$work" && npm pack --silent "$package")"
  mkdir -p "$work/${tarball%.tgz}"
  tar -xzf "$work/$tarball" -C "$work/${tarball%.tgz}"
  cp "$work/${tarball%.tgz}/package/$file" "$out/$name"
  cp "$work/${tarball%.tgz}/package/LICENSE_FONT" "$out/licences/${name%.ttf}.licence"
done
(cd "$out" && sha256sum --quiet -c "$root/fonts/SHA256SUMS")
touch "$stamp"

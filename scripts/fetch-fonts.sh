#!/usr/bin/env bash
# Gathers the typefaces the plug-in embeds (fonts/fonts.txt), and their licences, into one folder
# outside git (default: .cache/fonts): from the installed Debian packages, and from npm at the
# versions listed, checked against fonts/SHA256SUMS. Does nothing when the folder is complete.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/.cache/fonts}"
stamp="$out/.complete"
list="$root/fonts/fonts.txt"
[ -f "$stamp" ] && [ "$stamp" -nt "$root/fonts/SHA256SUMS" ] && [ "$stamp" -nt "$list" ] && exit 0

mkdir -p "$out/licences"
grep -v '^#' "$list" | while read -r name source package file; do
  [ "$source" = debian ] || continue
  if [ ! -f "$file" ]; then
    echo "fetch-fonts: $file missing; install the Debian package $package" >&2
    exit 1
  fi
  cp "$file" "$out/$name"
  cp "/usr/share/doc/$package/copyright" "$out/licences/$package.copyright"
done
cp /usr/share/common-licenses/Apache-2.0 "$out/licences/Apache-2.0.txt"

if ! command -v npm >/dev/null; then
  echo "fetch-fonts: npm missing; install Debian's npm" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$list" | while read -r name source package file; do
  [ "$source" = npm ] || continue
  tarball="$(cd "$work" && npm pack --silent "$package")"
  mkdir -p "$work/${tarball%.tgz}"
  tar -xzf "$work/$tarball" -C "$work/${tarball%.tgz}"
  cp "$work/${tarball%.tgz}/package/$file" "$out/$name"
  cp "$work/${tarball%.tgz}/package/LICENSE_FONT" "$out/licences/${name%.ttf}.licence"
done
(cd "$out" && sha256sum --quiet -c "$root/fonts/SHA256SUMS")
touch "$stamp"

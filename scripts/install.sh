#!/usr/bin/env bash
# Builds the Release plug-ins, installs them into ~/.vst3 and ~/.vst and plays a note
# through the installed VST3 with the project's headless host.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kesmar_apt_install "${KESMAR_BUILD_PACKAGES[@]}"

build="$KESMAR_ROOT/build/install"
kesmar_apt_install "${KESMAR_TEST_PACKAGES[@]}"  # the host is built with the test tree
bash "$KESMAR_ROOT/scripts/fetch-fonts.sh"
kesmar_configure "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$KESMAR_JOBS" --target Kesmar_VST3 Kesmar_VST kesmar-host

artefacts="$build/plugin/Kesmar_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Kesmar_x64.vst3"
cp -r "$artefacts/VST3/Kesmar_x64.vst3" "$HOME/.vst3/"
cp "$artefacts/VST/Kesmar_x64.so" "$HOME/.vst/"
# The licences of the embedded typefaces travel with the plug-ins.
for dir in "$HOME/.vst3" "$HOME/.vst"; do
  rm -rf "$dir/Kesmar_x64 font licences"
  cp -r "$KESMAR_ROOT/.cache/fonts/licences" "$dir/Kesmar_x64 font licences"
done

echo "Installed VST3:  $HOME/.vst3/Kesmar_x64.vst3"
echo "Installed VST 2: $HOME/.vst/Kesmar_x64.so"
echo "Font licences:   $HOME/.vst3/Kesmar_x64 font licences, $HOME/.vst/Kesmar_x64 font licences"
"$build/tests/host/kesmar-host" play "$HOME/.vst3/Kesmar_x64.vst3" --note 69 --seconds 1

#!/usr/bin/env bash
# Draws a sample colour scheme on every preview screen into docs/preview-sheet.png, with the
# seemtool of the given build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target seemtool
colours=(
  1=#182C44 2=#10243C 3=#E8F0F8 4=#FFFFFF 5=#FFFFFF 6=#FFFFFF 7=#203040 8=#0A1420
  9=#FFFFFF 10=#FFE080 11=#FFFFFF 12=#FFFFFF 13=#3A8EDB 14=#1A4E8B 15=#6AA0D0 16=#2A4A70
  17=#0A1A30 18=#F0A030 19=#A05010 20=#4A7AB0 21=#142A48 22=#5A8AC0 23=#1C3A60 24=#FF8040
  25=#2C4460 26=#182838 27=#0C1828 28=#203850 29=#607890 30=#40A0FF 31=#FFD040 32=#30506C
  33=#30506C 34=#1E3A5C 35=#3A8EDB 36=#FFD040 37=#5070A0 38=#406080 39=#80A0C0 40=#406890
  41=#80B0E0 42=#204060 43=#0C1C2C 44=#2A5A90 45=#FFB040 46=#3A5A80 47=#101C2C 48=#60A0E0
  49=#243C58
)
args=()
for colour in "${colours[@]}"; do args+=(--colour "$colour"); done
mkdir -p docs
"$build/cli/seemtool" scheme --new --name "Ocean Night" "${args[@]}" \
  --preview docs/preview-sheet.png --view all
echo "wrote docs/preview-sheet.png"

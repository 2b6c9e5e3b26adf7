#!/usr/bin/env bash
# Renders the PNG sizes of the icon from its SVG. The PNGs are committed so that building needs
# no SVG renderer and the window icon works without Qt's SVG plugin; run this after editing the
# SVG (needs rsvg-convert from Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$size"
  rsvg-convert -w "$size" -h "$size" io.github.ferrowyn.ferrowyn.svg -o "$size/io.github.ferrowyn.ferrowyn.png"
done

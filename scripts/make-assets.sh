#!/usr/bin/env bash
# Draws the launcher's pictures with ImageMagick into assets/: the background (a JPEG of 240 by
# 165 pixels, baseline, no chroma subsampling) and the program icon (a 32 by 32 PNG with an
# alpha channel). Both show an evening sky over green hills; the icon carries the game's emblem,
# a ring with a tail. The generated files are committed; run this again after changing it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Background: the sky fades from night blue to a warm horizon, the sun sets behind two ridges.
convert -size 240x165 gradient:'#10245a-#f2a452' \
    -fill '#ffe7a3' -draw 'circle 176,104 176,90' \
    -fill '#fff4cf' -draw 'circle 176,104 176,97' \
    -fill '#4f8f2c' -draw "path 'M 0,118 C 40,96 90,104 130,116 C 170,128 205,100 240,104 L 240,165 L 0,165 Z'" \
    -fill '#2f6a1f' -draw "path 'M 0,142 C 50,124 110,150 170,138 C 200,132 222,128 240,134 L 240,165 L 0,165 Z'" \
    -fill '#ffffff' -draw 'point 20,6' -draw 'point 61,4' -draw 'point 102,7' \
    -draw 'point 143,3' -draw 'point 188,6' -draw 'point 227,4' \
    -draw 'point 4,30' -draw 'point 235,26' -draw 'point 5,62' -draw 'point 234,58' \
    "$work/background.png"
convert "$work/background.png" -strip -sampling-factor 1x1 -interlace none -quality 92 \
    -density 72 -units PixelsPerInch "$out/background.jpg"

# Icon: the same sky and hill on a rounded square, and the emblem, a golden Q with a dark rim.
convert -size 32x32 gradient:'#1a3c8c-#f2a452' \
    -fill '#3f8a26' -draw "path 'M 0,24 C 10,18 20,21 32,22 L 32,32 L 0,32 Z'" \
    -fill none -stroke '#0c1a40' -strokewidth 6 -draw 'circle 15,14 15,6' \
    -draw 'line 16,17 26,26' \
    -stroke '#ffd24a' -strokewidth 3.5 -draw 'circle 15,14 15,6' \
    -draw 'line 16,17 26,26' \
    "$work/face.png"
convert -size 32x32 xc:black -fill white -draw 'roundrectangle 0,0 31,31 7,7' "$work/mask.png"
convert "$work/face.png" "$work/mask.png" -alpha off -compose CopyOpacity -composite \
    -strip -depth 8 -define png:color-type=6 "$out/icon.png"

identify "$out/background.jpg" "$out/icon.png"

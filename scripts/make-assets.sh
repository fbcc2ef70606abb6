#!/usr/bin/env bash
# Draws the launcher's pictures with ImageMagick into assets/: the background (a JPEG of 240 by
# 165 pixels, baseline, no chroma subsampling) and the program icon (PNGs with an alpha channel
# of 32, 64, 128 and 256 pixels). Both show an evening sky over green hills; the icon carries the
# game's emblem, a ring with a tail. The generated files are committed; run this again after changing it.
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
# One drawing, given on the 32-pixel grid and scaled to each size: the program's own icon is the
# 32-pixel one (icon.png, built into the program); the icon theme gets all sizes (icon-N.png).
icon() { # size, output file
    local size=$1 s ring tail last
    s=$(awk -v n="$size" 'BEGIN { print n / 32 }')
    # edge: a coordinate on the picture's edges; pixel: the centre of a pixel; length: a width.
    edge() { awk -v s="$s" -v v="$1" 'BEGIN { print v * s }'; }
    pixel() { awk -v s="$s" -v v="$1" 'BEGIN { print (v + 0.5) * s - 0.5 }'; }
    length() { awk -v s="$s" -v v="$1" 'BEGIN { print v * s }'; }
    ring="circle $(pixel 15),$(pixel 14) $(pixel 15),$(pixel 6)"
    tail="line $(pixel 16),$(pixel 17) $(pixel 26),$(pixel 26)"
    last=$((size - 1))
    convert -size "${size}x${size}" gradient:'#1a3c8c-#f2a452' \
        -fill '#3f8a26' \
        -draw "path 'M 0,$(edge 24) C $(edge 10),$(edge 18) $(edge 20),$(edge 21) $(edge 32),$(edge 22) L $(edge 32),$(edge 32) L 0,$(edge 32) Z'" \
        -fill none -stroke '#0c1a40' -strokewidth "$(length 6)" -draw "$ring" -draw "$tail" \
        -stroke '#ffd24a' -strokewidth "$(length 3.5)" -draw "$ring" -draw "$tail" \
        "$work/face.png"
    convert -size "${size}x${size}" xc:black -fill white \
        -draw "roundrectangle 0,0 $last,$last $(length 7),$(length 7)" "$work/mask.png"
    convert "$work/face.png" "$work/mask.png" -alpha off -compose CopyOpacity -composite \
        -strip -depth 8 -define png:color-type=6 "$2"
}
icon 32 "$out/icon.png"
for size in 64 128 256; do
    icon "$size" "$out/icon-$size.png"
done

identify "$out/background.jpg" "$out"/icon*.png

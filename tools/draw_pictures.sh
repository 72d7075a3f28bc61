#!/usr/bin/env bash
# Draws the program's icons, button glyphs and about picture into resources/.
# Run by hand after changing a picture (needs ImageMagick); the results are
# kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/../resources"
c=(convert -size 22x22 xc:none -strokewidth 1)
# Image list: 0 empty table, 1 table with a plus, 2 text page, 3 gear,
# 4 two pages (copy), 5 diskette, 6 diskette with a pencil.
table=(-fill white -stroke '#406080' -draw "rectangle 2,4 19,18" -draw "line 2,8 19,8" -draw "line 2,13 19,13"
       -draw "line 8,4 8,18")
"${c[@]}" "${table[@]}" icon0.png
"${c[@]}" "${table[@]}" -stroke '#188018' -strokewidth 3 -draw "line 16,9 16,21" -draw "line 10,15 21,15" icon1.png
"${c[@]}" -fill white -stroke '#505050' -draw "rectangle 4,1 17,20" -stroke '#3060a0' \
   -draw "line 7,5 14,5" -draw "line 7,8 14,8" -draw "line 7,11 14,11" -draw "line 7,14 12,14" icon2.png
"${c[@]}" -fill '#808890' -stroke '#404850' -draw "circle 11,11 11,3" -fill none -strokewidth 3 -stroke '#808890' \
   -draw "line 11,0 11,21" -draw "line 0,11 21,11" -draw "line 3,3 18,18" -draw "line 3,18 18,3" \
   -strokewidth 1 -fill white -stroke '#404850' -draw "circle 11,11 11,8" icon3.png
"${c[@]}" -fill '#f0f0f0' -stroke '#606060' -draw "rectangle 2,1 13,15" -fill white -draw "rectangle 8,6 19,20" \
   -stroke '#3060a0' -draw "line 10,10 17,10" -draw "line 10,13 17,13" -draw "line 10,16 15,16" icon4.png
disk=(-fill '#3050a0' -stroke '#203070' -draw "rectangle 2,2 19,19" -fill '#d8d8d8' -stroke none
      -draw "rectangle 6,3 15,8" -fill white -draw "rectangle 5,12 16,19")
"${c[@]}" "${disk[@]}" icon5.png
"${c[@]}" "${disk[@]}" -stroke '#c08020' -strokewidth 3 -draw "line 12,20 21,11" -stroke '#303030' -strokewidth 1 \
   -draw "line 11,21 12,20" icon6.png
# Button glyphs.
"${c[@]}" -fill none -stroke '#204080' -strokewidth 3 -draw "circle 9,9 9,3" -strokewidth 4 -draw "line 13,13 20,20" search.png
"${c[@]}" -fill white -stroke '#404040' -draw "rectangle 3,3 18,18" -stroke '#204080' -strokewidth 2 -draw "line 6,11 15,11" collapse.png
"${c[@]}" -fill white -stroke '#404040' -draw "rectangle 3,3 18,18" -stroke '#204080' -strokewidth 2 \
   -draw "line 6,11 15,11" -draw "line 11,6 11,15" expand.png
"${c[@]}" -fill '#2060b0' -stroke '#103870' -draw "circle 11,11 11,1" -fill white -stroke none \
   -draw "rectangle 10,9 12,16" -draw "rectangle 10,5 12,7" about.png
"${c[@]}" -fill none -stroke '#188018' -strokewidth 3 -draw "polyline 4,11 9,16 18,5" ok.png
# About picture, 394 x 224.
convert -size 394x224 gradient:'#daeaea'-'#a8c8d8' \
  -fill none -stroke '#ffffff80' -strokewidth 2 \
  -draw "circle 330,170 330,110" -draw "circle 330,170 330,140" \
  -stroke '#7090a880' -strokewidth 1 \
  -draw "line 0,90 394,90" -draw "line 0,150 394,150" -draw "line 0,200 394,200" \
  -quality 90 about-picture.jpg
# The application icon: drawn by hand in icons/taksor.svg, rendered at the
# sizes a desktop and the window's title bar use (needs rsvg-convert).
for s in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$s" -h "$s" icons/taksor.svg -o "icons/taksor-$s.png"
done

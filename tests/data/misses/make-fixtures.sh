#!/bin/sh
# The kinds of symbol the reader used to miss, drawn with Debian's zint and ImageMagick 6
# (run here; rewrites the pictures). Each is read by tst_codereader's hardKinds.
set -e
t=$(mktemp -d)
# An Aztec symbol filling the whole picture, no quiet zone, its outer edge cropped a little,
# thick (12 px) modules, blurred and JPEG-compressed.
zint -b 92 --scale=4 --noquietzones -o "$t/az.png" -d 'GLIMMET AZTEC EDGE 2026-12-15 TICKET 00421'
convert "$t/az.png" -shave 2x2 -filter Triangle -resize 150% -blur 0x1 -quality 85 aztec_full_bleed.jpg
# A small Data Matrix (14 × 14 modules, 6 px each) turned 45° in a large empty field.
zint -b 71 --scale=1 --noquietzones -o "$t/dm.png" -d 'DM45-0815'
convert "$t/dm.png" -filter point -resize 300% -background white -rotate 45 -gravity center \
    -extent 1600x1200 -blur 0x0.8 -quality 90 datamatrix_45.jpg
# The same at 2 px a module: beyond what the reader makes out; it must give nothing, not a
# wrong text.
convert "$t/dm.png" -background white -rotate 45 -gravity center -extent 1600x1200 -blur 0x0.8 \
    -quality 90 datamatrix_45_2px.jpg
# A UPC-E at one pixel a module in a small blurred, noisy photo; and blurred further.
zint -b 37 --scale=0.5 -o "$t/upce.png" -d '0123457'
convert "$t/upce.png" -background white -gravity center -extent 200x120 -blur 0x0.6 \
    -attenuate 0.3 +noise Gaussian -seed 1 -quality 85 upce_blurred.jpg
convert "$t/upce.png" -background white -gravity center -extent 200x120 -blur 0x1.0 \
    -attenuate 0.3 +noise Gaussian -seed 1 -quality 85 upce_blurred_more.jpg
rm -r "$t"

#!/bin/sh
# Draws the tool bar icons (32x32) and the program icon (64x64) with ImageMagick.
# Each icon is drawn at four times its size and scaled down, which gives clean anti-aliased edges.
# Run from any folder; the PNGs land next to this script. The build uses the committed PNGs.
set -eu
cd "$(dirname "$0")"

FONT=DejaVu-Sans-Bold
OUTLINE='#24405f'   # one outline colour and width for every icon
W=6
BLUE='#2f6fb5'
LIGHTBLUE='#8fbbe8'
GREEN='#3e9b4f'
RED='#c8453b'
ORANGE='#e8962c'
YELLOW='#f4c542'
PAPER='#ffffff'
LINES='#9aa8b6'

# big canvas, then scale: name size drawing-arguments...
icon() {
    name=$1
    size=$2
    shift 2
    big=$((size * 4))
    convert -size ${big}x${big} xc:none -strokewidth $W -stroke "$OUTLINE" "$@" \
        -filter Lanczos -resize ${size}x${size} -strip PNG32:"$name"
}

# A sheet with a folded corner and text lines, moved right by X, then more drawing:
# sheeticon NAME X drawing-arguments...
sheeticon() {
    name=$1
    x=$2
    shift 2
    icon "$name" 32 \
        -fill "$PAPER" -draw "path 'M $((x + 14)),8 L $((x + 66)),8 L $((x + 90)),32 L $((x + 90)),118 L $((x + 14)),118 Z'" \
        -fill '#dfe6ee' -draw "path 'M $((x + 66)),8 L $((x + 66)),32 L $((x + 90)),32 Z'" \
        -stroke "$LINES" -strokewidth 5 \
        -draw "line $((x + 28)),48 $((x + 76)),48" -draw "line $((x + 28)),64 $((x + 76)),64" \
        -draw "line $((x + 28)),80 $((x + 76)),80" -draw "line $((x + 28)),96 $((x + 60)),96" \
        -stroke "$OUTLINE" -strokewidth $W "$@"
}

# verein: club crest, a shield with a diagonal band and a star-like ball
icon verein.png 32 \
    -fill "$BLUE" -draw "path 'M 64,8 L 114,24 L 110,70 C 106,98 86,112 64,122 C 42,112 22,98 18,70 L 14,24 Z'" \
    -stroke none -fill "$PAPER" -draw "path 'M 64,19 L 64,111 C 46,102 31,90 28,68 L 25,31 Z'" \
    -fill "$YELLOW" -stroke "$OUTLINE" -strokewidth 5 -draw "circle 64,62 64,40" \
    -fill none -strokewidth $W -draw "path 'M 64,8 L 114,24 L 110,70 C 106,98 86,112 64,122 C 42,112 22,98 18,70 L 14,24 Z'"

# spieler: a player, head and shirt
icon spieler.png 32 \
    -fill "$GREEN" -draw "path 'M 14,122 L 14,96 C 14,78 30,68 46,66 L 82,66 C 98,68 114,78 114,96 L 114,122 Z'" \
    -fill "$PAPER" -draw "path 'M 50,66 L 64,84 L 78,66 Z'" \
    -fill '#f1c6a1' -draw "circle 64,36 64,10"

# adressen: address book with index tabs
icon adressen.png 32 \
    -fill "$YELLOW" -draw "roundrectangle 84,20 118,40 5,5" \
    -fill "$GREEN" -draw "roundrectangle 84,48 118,68 5,5" \
    -fill "$BLUE" -draw "roundrectangle 84,76 118,96 5,5" \
    -fill "$RED" -draw "roundrectangle 12,8 98,120 8,8" \
    -fill '#8f2f27' -draw "roundrectangle 12,8 34,120 8,8" \
    -fill "$PAPER" -draw "roundrectangle 44,34 88,64 4,4" \
    -stroke "$LINES" -strokewidth 5 -draw "line 52,44 80,44" -draw "line 52,54 72,54"

# kaderblatt_erstellen: a sheet being written on
sheeticon kaderblatt_erstellen.png -2 \
    -fill "$ORANGE" -draw "path 'M 112,50 L 124,62 L 78,108 L 62,114 L 68,98 Z'" \
    -fill '#f3d6a4' -draw "path 'M 68,98 L 78,108 L 62,114 Z'" \
    -fill "$RED" -draw "path 'M 112,50 L 124,62 L 118,68 L 106,56 Z'"

# kaderblatt_einlesen: a sheet with an arrow coming in
sheeticon kaderblatt_einlesen.png 22 \
    -fill "$GREEN" -draw "path 'M 4,58 L 40,58 L 40,42 L 70,72 L 40,102 L 40,86 L 4,86 Z'"

# exportdateien: folder holding files
icon exportdateien.png 32 \
    -fill '#d99a1e' -draw "path 'M 8,28 L 46,28 L 56,38 L 120,38 L 120,112 L 8,112 Z'" \
    -fill "$PAPER" -draw "path 'M 26,20 L 74,20 L 84,30 L 84,80 L 26,80 Z'" \
    -fill '#eef2f6' -draw "path 'M 48,30 L 96,30 L 106,40 L 106,86 L 48,86 Z'" \
    -stroke "$LINES" -strokewidth 5 -draw "line 58,50 94,50" -draw "line 58,62 94,62" \
    -stroke "$OUTLINE" -strokewidth $W -fill "$YELLOW" -draw "path 'M 8,56 L 120,56 L 120,112 L 8,112 Z'"

# A football, pentagons clipped to the ball: ball SIZE FILE
ball() {
    convert -size 512x512 xc:none \
        \( -size 512x512 xc:white -fill '#222222' -stroke none \
           -draw "polygon 256,176 332,231 303,320 209,320 180,231" \
           -draw "polygon 256,-20 320,30 296,100 216,100 192,30" \
           -draw "polygon 500,180 520,260 450,300 400,240 430,170" \
           -draw "polygon 12,180 -8,260 62,300 112,240 82,170" \
           -draw "polygon 400,470 340,520 280,470 320,400 400,410" \
           -draw "polygon 112,470 172,520 232,470 192,400 112,410" \
           -stroke '#222222' -strokewidth 14 \
           -draw "line 256,176 256,100" -draw "line 332,231 410,210" -draw "line 180,231 102,210" \
           -draw "line 303,320 340,410" -draw "line 209,320 172,410" \
           \( -size 512x512 xc:black -fill white -draw "circle 256,256 256,16" \) \
           -alpha off -compose CopyOpacity -composite \) \
        -compose Over -composite \
        -fill none -stroke "$OUTLINE" -strokewidth 22 -draw "circle 256,256 256,18" \
        -filter Lanczos -resize "$1x$1" -strip PNG32:"$2"
}

# spielbetrieb: a football
ball 32 spielbetrieb.png

# update: a globe with a download arrow
icon update.png 32 \
    -fill "$LIGHTBLUE" -draw "circle 58,58 58,8" \
    -fill none -stroke "$BLUE" -strokewidth 5 -draw "ellipse 58,58 22,50 0,360" \
    -draw "line 8,58 108,58" -draw "line 16,32 100,32" -draw "line 16,84 100,84" -draw "line 58,8 58,108" \
    -stroke "$OUTLINE" -strokewidth $W -draw "circle 58,58 58,8" \
    -fill "$GREEN" -draw "path 'M 84,66 L 108,66 L 108,92 L 124,92 L 96,122 L 68,92 L 84,92 Z'"

# sicherung: a diskette
icon sicherung.png 32 \
    -fill "$BLUE" -draw "path 'M 12,12 L 102,12 L 118,28 L 118,118 L 12,118 Z'" \
    -fill '#c9d3dd' -draw "rectangle 34,12 90,48" \
    -fill "$BLUE" -stroke none -draw "rectangle 70,20 82,42" \
    -fill "$PAPER" -stroke "$OUTLINE" -draw "rectangle 28,70 102,118" \
    -stroke "$LINES" -strokewidth 5 -draw "line 40,86 90,86" -draw "line 40,100 90,100"

# info: "i" in a circle
icon info.png 32 \
    -fill "$BLUE" -draw "circle 64,64 64,8" \
    -stroke none -fill "$PAPER" -draw "circle 64,36 64,26" -draw "roundrectangle 54,52 74,102 5,5"

# handbuch: an open book
icon handbuch.png 32 \
    -fill "$BLUE" -draw "path 'M 6,30 L 6,110 L 58,110 L 64,116 L 70,110 L 122,110 L 122,30 Z'" \
    -fill "$PAPER" -draw "path 'M 14,20 C 34,14 52,18 64,28 L 64,104 C 52,94 34,92 14,98 Z'" \
    -draw "path 'M 114,20 C 94,14 76,18 64,28 L 64,104 C 76,94 94,92 114,98 Z'" \
    -stroke "$LINES" -strokewidth 5 -fill none \
    -draw "line 24,40 54,42" -draw "line 24,56 54,58" -draw "line 24,72 54,74" \
    -draw "line 74,42 104,40" -draw "line 74,58 104,56" -draw "line 74,74 104,72"

# hilfe: question mark in a circle
icon hilfe.png 32 \
    -fill "$GREEN" -draw "circle 64,64 64,8" \
    -stroke none -fill "$PAPER" -font "$FONT" -pointsize 84 -gravity center -annotate +1+3 '?'

# ende: power button
icon ende.png 32 \
    -fill "$RED" -draw "circle 64,64 64,8" \
    -fill none -stroke "$PAPER" -strokewidth 11 -draw "stroke-linecap round ellipse 64,68 30,30 -55,235" \
    -draw "stroke-linecap round line 64,28 64,62"

# kaderblatt: program icon, a football on a registration sheet
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ball 160 "$tmp/ball.png"
convert -size 256x256 xc:none -strokewidth 10 -stroke "$OUTLINE" \
    -fill "$PAPER" -draw "path 'M 30,14 L 150,14 L 200,64 L 200,242 L 30,242 Z'" \
    -fill '#dfe6ee' -draw "path 'M 150,14 L 150,64 L 200,64 Z'" \
    -fill "$BLUE" -stroke none -draw "rectangle 52,34 128,52" \
    -stroke "$LINES" -strokewidth 8 \
    -draw "line 52,86 178,86" -draw "line 52,114 178,114" -draw "line 52,142 120,142" \
    -draw "line 52,170 100,170" -draw "line 52,198 100,198" \
    "$tmp/ball.png" -geometry +96+96 -compose Over -composite \
    -filter Lanczos -resize 64x64 -strip PNG32:kaderblatt.png

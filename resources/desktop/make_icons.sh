#!/bin/sh
# Renders the hicolor PNG sizes from the SVG icons beside this script (needs rsvg-convert from
# librsvg2-bin). The build installs the committed PNGs; run this after changing an SVG.
set -eu
cd "$(dirname "$0")"
for svg in kaderblatt.svg application-x-kaderblatt-liste.svg application-x-kaderblatt-spielplan.svg; do
    for size in 16 24 32 48 64 128 256; do
        mkdir -p "hicolor/${size}x${size}"
        rsvg-convert -w "$size" -h "$size" "$svg" -o "hicolor/${size}x${size}/${svg%.svg}.png"
    done
done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the hand-drawn SVG pictures in this folder to the files the program loads:
# every NAME.svg becomes NAME.jpg at the SVG's own pixel size, and icon.svg becomes icon.png
# plus the smaller menu icons icons/icon-N.png.
# Usage: assets/render-pictures.sh   (from anywhere; needs rsvg-convert and ImageMagick)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

die() { echo "render-pictures: $*" >&2; exit 1; }

for tool in rsvg-convert convert identify; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done

# Width and height come from the root <svg> tag; the layout code sizes buttons
# from these numbers, so the file and the drawing must never disagree.
svg_size() {
    local root w h vb
    root="$(tr '\n' ' ' <"$1" | grep -o '<svg[^>]*>' | head -n 1)" || die "$1: no <svg> element"
    w="$(grep -oE '[[:space:]]width="[0-9]+"' <<<"$root" | grep -oE '[0-9]+')" || die "$1: width must be whole pixels"
    h="$(grep -oE '[[:space:]]height="[0-9]+"' <<<"$root" | grep -oE '[0-9]+')" || die "$1: height must be whole pixels"
    vb="$(grep -oE 'viewBox="[^"]*"' <<<"$root")" || die "$1: viewBox missing"
    # A viewBox other than 0 0 W H would scale the drawing and blur its 1-px lines.
    [[ "$vb" == "viewBox=\"0 0 $w $h\"" ]] || die "$1: $vb does not match ${w}x${h}"
    echo "${w}x${h}"
}

check_size() {
    local got
    got="$(identify -format '%wx%h' "$1")"
    [[ "$got" == "$2" ]] || die "$1 is $got, expected $2"
}

shopt -s nullglob
svgs=("$here"/*.svg)
(( ${#svgs[@]} > 0 )) || die "no SVG files in $here"

for svg in "${svgs[@]}"; do
    stem="$(basename "$svg" .svg)"
    size="$(svg_size "$svg")"
    png="$tmp/$stem.png"
    rsvg-convert -o "$png" "$svg"
    check_size "$png" "$size"

    if [[ "$stem" == icon ]]; then
        [[ "$size" == 256x256 ]] || die "$svg must be 256x256, is $size"
        out="$here/icon.png"
        # The icon keeps its transparent corners; date chunks are dropped so
        # re-rendering an unchanged drawing gives a byte-identical file.
        convert "$png" -strip -define png:exclude-chunks=date,time "$out"
        # Menus and panels ask for these sizes; rendering each from the drawing
        # keeps small icons sharp, where scaling the 256 px one would blur them.
        mkdir -p "$here/icons"
        for px in 16 24 32 48 64 128; do
            small="$here/icons/icon-$px.png"
            rsvg-convert -w "$px" -h "$px" -o "$tmp/icon-$px.png" "$svg"
            convert "$tmp/icon-$px.png" -strip -define png:exclude-chunks=date,time "$small"
            check_size "$small" "${px}x$px"
            echo "icons/$(basename "$small") ${px}x$px"
        done
    else
        # JPEG cannot carry transparency: each drawing paints its own background
        # to match the widget it sits on, so a see-through pixel is a drawing bug.
        opaque="$(identify -format '%[opaque]' "$png")"
        [[ "${opaque,,}" == true ]] \
            || die "$svg has transparent pixels; paint the background"
        out="$here/$stem.jpg"
        # Full-resolution chroma keeps coloured lettering crisp at these small sizes.
        convert "$png" -strip -quality 92 -sampling-factor 1x1 "$out"

        # The same drawing at twice the size, which Qt draws on screens scaled to 2x.
        w="${size%x*}"; h="${size#*x}"
        png2="$tmp/$stem@2x.png"
        rsvg-convert --zoom 2 -o "$png2" "$svg"
        check_size "$png2" "$((2 * w))x$((2 * h))"
        out2="$here/$stem@2x.jpg"
        convert "$png2" -strip -quality 92 -sampling-factor 1x1 "$out2"
        check_size "$out2" "$((2 * w))x$((2 * h))"
        echo "$(basename "$out2") $((2 * w))x$((2 * h))"
    fi
    check_size "$out" "$size"
    echo "$(basename "$out") $size"
done

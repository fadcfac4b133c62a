#!/usr/bin/env bash
# Remakes the pictures of the start-up, about and settings windows with ImageMagick:
#   splash.jpg     420 x 347   start-up picture: the product name and an engraving machine
#   splash_en.jpg  420 x 347   the same with its subtitle in English
#   progress.gif   310 x 35    progress bar, 21 frames of 0.2 s
#   machine.gif    150 x 131   the machine engraving a "V", 18 frames
#   connector.png  295 x 100   face of the port's DB-25 socket with its corner pin numbers
# Usage: resources/make_pictures.sh   (writes next to itself; needs Debian's imagemagick,
# fonts-dejavu-core and fonts-wqy-zenhei). The outputs are committed; run this only to
# change them, then look at them before committing.
set -euo pipefail
cd "$(dirname "$0")"

latin_bold=$(fc-match -f '%{file}' 'DejaVu Sans:bold')
latin=$(fc-match -f '%{file}' 'DejaVu Sans')
cjk=$(fc-match -f '%{file}' 'WenQuanYi Zen Hei')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No time stamps or other metadata, so a rerun without changes gives the same bytes.
plain=(-strip -define png:exclude-chunks=date,time)

# --- The engraving machine -------------------------------------------------------------
# Prints ImageMagick draw primitives (MVG) for the machine in an oblique view.
# Model units: x along the bed (0..130), y into the picture (0..40), z upwards.
# Screen: sx = ox + s*(x + 0.5*y), sy = oy - s*(z + 0.55*y).
# Arguments: s ox oy toolX toolY toolZ trail, where trail is "x,y x,y ..." engraved so far.
machine_mvg() {
    awk -v s="$1" -v ox="$2" -v oy="$3" -v tx="$4" -v ty="$5" -v tz="$6" -v trail="$7" '
    function px(x, y, z) { return sprintf("%.1f,%.1f", ox + s * (x + 0.5 * y), oy - s * (z + 0.55 * y)) }
    function poly(fill, a, b, c, d) {
        printf "fill %s stroke #2b2f36 stroke-width %.2f polygon %s %s %s %s\n", fill, 0.5 * s, a, b, c, d
    }
    # A box drawn as its three visible faces: front (y0), top (z1) and right (x1).
    function box(x0, x1, y0, y1, z0, z1, front, top, side) {
        poly(front, px(x0, y0, z0), px(x1, y0, z0), px(x1, y0, z1), px(x0, y0, z1))
        poly(top, px(x0, y0, z1), px(x1, y0, z1), px(x1, y1, z1), px(x0, y1, z1))
        poly(side, px(x1, y0, z0), px(x1, y1, z0), px(x1, y1, z1), px(x1, y0, z1))
    }
    BEGIN {
        gy = ty + 7                      # the gantry runs along y just behind the tool
        box(0, 130, 0, 40, 0, 8, "#5b6470", "#8a95a3", "#47505b")          # base
        box(2, 128, 2, 38, 8, 10, "#9aa4b0", "#c9d1da", "#7d8792")         # bed
        box(28, 102, 8, 32, 10, 15, "#b8793a", "#deb27a", "#9a6430")       # workpiece
        n = split(trail, pts, " ")
        if (n > 1) {
            printf "fill none stroke #4a2a10 stroke-width %.2f polyline", 0.9 * s
            for (i = 1; i <= n; i++) { split(pts[i], p, ","); printf " %s", px(p[1], p[2], 15) }
            printf "\n"
        }
        box(-4, 4, gy - 3, gy + 3, 10, 72, "#2f5f95", "#5d8cc2", "#244a75")    # left upright
        box(126, 134, gy - 3, gy + 3, 10, 72, "#2f5f95", "#5d8cc2", "#244a75") # right upright
        box(-4, 134, gy - 3, gy + 3, 62, 74, "#3b74b3", "#73a3d8", "#2c5a8c")  # beam
        box(tx - 10, tx + 10, ty + 1, gy - 3, 54, 80, "#d9dde3", "#f2f4f7", "#aab2bc") # carriage
        box(tx - 4, tx + 4, ty - 3, ty + 3, tz + 9, 56, "#e8b13a", "#f6d27e", "#bd8a1f") # spindle
        box(tx - 2, tx + 2, ty - 1, ty + 1, tz + 5, tz + 9, "#9aa4b0", "#c9d1da", "#7d8792") # collet
        printf "fill #2b2f36 stroke #2b2f36 stroke-width %.2f polygon %s %s %s\n", 0.3 * s, \
            px(tx - 1.2, ty, tz + 5), px(tx + 1.2, ty, tz + 5), px(tx, ty, tz)  # engraving bit
    }'
}

# The engraved "V": 16 points from the upper left down to the middle and up to the right.
v_point() {  # index 0..15 -> "x,y"
    awk -v i="$1" 'BEGIN { t = i / 15; if (t <= 0.5) { x = 42 + 2 * t * 23; y = 28 - 2 * t * 16 }
                   else { x = 65 + (2 * t - 1) * 23; y = 12 + (2 * t - 1) * 16 }
                   printf "%.1f,%.1f", x, y }'
}

# --- splash.jpg, splash_en.jpg ------------------------------------------------------------
# Arguments: output file, subtitle, subtitle font.
make_splash() {
    local trail="" i
    for i in $(seq 0 15); do trail="$trail $(v_point "$i")"; done
    machine_mvg 1.75 118 280 88 28 15 "${trail# }" >"$work/splash.mvg"
    convert -size 420x347 gradient:'#17253b-#3f74a8' \
        -draw "$(cat "$work/splash.mvg")" \
        -fill '#f2f4f7' -draw 'rectangle 0,286 419,346' \
        -fill '#c9d1da' -draw 'rectangle 0,286 419,287' \
        -font "$latin_bold" -pointsize 46 -fill '#0c1422' -annotate +25+56 'Vorlath' \
        -fill white -annotate +22+53 'Vorlath' \
        -font "$3" -pointsize 17 -fill '#cfe0f5' -annotate +25+84 "$2" \
        -font "$latin_bold" -pointsize 11 -fill '#7d8792' -annotate +370+338 'V1.0' \
        "${plain[@]}" -quality 88 "$1"
}

# --- progress.gif ----------------------------------------------------------------------
# A sunken trough that fills block by block: frame k shows k of 20 blocks.
make_progress() {
    local frames=() k b x0
    for k in $(seq 0 20); do
        local draw="fill white stroke #7d8792 stroke-width 1 rectangle 3,8 306,27"
        for b in $(seq 1 "$k"); do
            x0=$((6 + (b - 1) * 15))
            draw="$draw fill #2f6db5 stroke none rectangle $x0,11 $((x0 + 12)),24"
        done
        convert -size 310x35 xc:'#f2f4f7' -draw "$draw" "${plain[@]}" "$work/p$k.png"
        frames+=("$work/p$k.png")
    done
    convert -delay 20 -loop 0 "${frames[@]}" "${plain[@]}" progress.gif
}

# --- machine.gif -----------------------------------------------------------------------
# Frame 0: tool above the start; 1..16: cutting the V point by point; 17: lifted at the end.
make_machine() {
    local frames=() f trail="" point x y z
    for f in $(seq 0 17); do
        if [ "$f" -eq 0 ]; then
            point=$(v_point 0); z=22
        elif [ "$f" -eq 17 ]; then
            point=$(v_point 15); z=22
        else
            point=$(v_point $((f - 1))); z=15
            trail="$trail $point"
        fi
        x=${point%,*}; y=${point#*,}
        machine_mvg 0.92 7 112 "$x" "$y" "$z" "${trail# }" >"$work/m$f.mvg"
        convert -size 150x131 xc:white -draw "$(cat "$work/m$f.mvg")" "${plain[@]}" "$work/m$f.png"
        frames+=("$work/m$f.png")
    done
    convert -delay 15 -loop 0 "${frames[@]}" "${plain[@]}" machine.gif
}

# --- connector.png ---------------------------------------------------------------------
# The DB-25 socket of the PC seen from the front: pin 1 at the upper right, 13 at the upper
# left, 14 at the lower right, 25 at the lower left.
make_connector() {
    local draw="" i x
    for i in $(seq 0 12); do  # upper row, pins 13..1 from left to right
        x=$((62 + i * 14))
        draw="$draw fill #d9dde3 stroke #3a3f47 circle $x,44 $((x + 5)),44 fill #2b2f36 circle $x,44 $((x + 2)),44"
    done
    for i in $(seq 0 11); do  # lower row, pins 25..14
        x=$((69 + i * 14))
        draw="$draw fill #d9dde3 stroke #3a3f47 circle $x,64 $((x + 5)),64 fill #2b2f36 circle $x,64 $((x + 2)),64"
    done
    convert -size 295x100 xc:white \
        -fill '#b9c0c8' -stroke '#5b6470' -strokewidth 1.5 -draw 'roundrectangle 3,24 291,84 6,6' \
        -fill '#8a95a3' -draw 'polygon 12,54 18,44 30,44 36,54 30,64 18,64' \
        -fill '#8a95a3' -draw 'polygon 258,54 264,44 276,44 282,54 276,64 264,64' \
        -fill '#3a3f47' -draw 'circle 24,54 24,59' -draw 'circle 270,54 270,59' \
        -fill '#e4e8ec' -draw 'polygon 44,30 250,30 238,78 56,78' \
        -fill '#1f2328' -stroke '#1f2328' -draw 'polygon 49,34 245,34 234,74 60,74' \
        -stroke none -draw "$draw" \
        -font "$latin_bold" -pointsize 14 -fill '#1f2328' -stroke none \
        -annotate +54+19 '13' -annotate +227+19 '1' -annotate +61+98 '25' -annotate +214+98 '14' \
        "${plain[@]}" connector.png
}

make_splash splash.jpg '三轴雕刻机并口控制器' "$cjk"
make_splash splash_en.jpg 'Parallel-port 3-axis engraver control' "$latin"
make_progress
make_machine
make_connector
identify splash.jpg splash_en.jpg connector.png | cut -d' ' -f1-3
for g in progress.gif machine.gif; do echo "$g $(identify -format '%wx%h %T\n' "$g" | sort | uniq -c | tr -s ' ')"; done

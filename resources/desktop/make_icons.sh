#!/usr/bin/env bash
# Renders the application icon vorlath.svg to the 48 x 48 and 128 x 128 PNGs that are
# installed beside it (hicolor theme). Needs Debian's librsvg2-bin. The PNGs are
# committed; run this only after changing the SVG, then look at them before committing.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128; do
  rsvg-convert -w "$size" -h "$size" vorlath.svg -o "vorlath-$size.png"
done

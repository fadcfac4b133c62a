#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools  # lupdate/lrelease for the translations
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-wqy-zenhei            # CJK glyphs for the captions and labels
  qt6-translations-l10n       # Qt's own dialogs (open file, buttons) in Chinese
  xvfb xauth imagemagick      # screenshots and a display when none is present
  clang libclang-rt-14-dev    # sanitizer and fuzzing builds
  dpkg-dev file desktop-file-utils appstream man-db  # the install stage and its package
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

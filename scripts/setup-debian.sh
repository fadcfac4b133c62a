#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools  # lupdate/lrelease for the translations
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-wqy-zenhei            # CJK glyphs for the captions and labels
  qt6-translations-l10n       # Qt's own dialogs (open file, buttons) in Chinese
  xvfb xauth imagemagick      # screenshots and a display when none is present
  clang libclang-rt-14-dev    # sanitizer and fuzzing builds
  dpkg-dev file desktop-file-utils appstream man-db  # the install stage and its package
  locales sigrok-cli clang-format  # comma-decimal locale for the number tests; trace read-back; format check
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number tests switch the process to a locale whose decimal mark is a comma, and fail
# when it cannot be set; generate it once. locale -a spells it de_DE.utf8.
test_locale=de_DE.UTF-8
if ! locale -a | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale $test_locale"
  grep -qx "$test_locale UTF-8" /etc/locale.gen 2>/dev/null ||
    echo "$test_locale UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi

#!/usr/bin/env bash
# The install stage: installs build/ into a scratch DESTDIR and checks the file list, runs
# the installed programs (--version, --help, and the settings location of a read-only
# install), validates the desktop entry, the AppStream file and the man page, then builds
# the Debian package with cpack, lists it, and, as root, installs and removes it.
# Usage: scripts/install-check.sh   (after a build into build/; ./test.sh runs it)
# VORLATH_DPKG_CHECK=0 leaves out installing the package into the system.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
cmake --build "$build" -j"$(nproc)" --target vorlath vorlath-sim >/dev/null

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "install-check: $*" >&2; exit 1; }

# --- cmake --install into a DESTDIR ------------------------------------------------------
dest=$work/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
(cd "$dest" && find . -type f -o -type l | sed 's|^\./|/|' | sort) >"$work/files"
cat >"$work/expected" <<'LIST'
/etc/security/limits.d/vorlath.conf
/usr/bin/vorlath
/usr/bin/vorlath-sim
/usr/share/applications/org.vorlath.Vorlath.desktop
/usr/share/icons/hicolor/128x128/apps/vorlath.png
/usr/share/icons/hicolor/48x48/apps/vorlath.png
/usr/share/icons/hicolor/scalable/apps/vorlath.svg
/usr/share/man/man1/vorlath-sim.1
/usr/share/metainfo/org.vorlath.Vorlath.metainfo.xml
/usr/share/vorlath/CNC.ini
/usr/share/vorlath/samples/dialect.GC
/usr/share/vorlath/samples/ends_with_m30.GC
/usr/share/vorlath/samples/spiral.GC
/usr/share/vorlath/samples/square.GC
/usr/share/vorlath/samples/star.GC
/usr/share/vorlath/samples/vorlath.GC
LIST
diff -u "$work/expected" "$work/files" || fail "installed files differ from the list above"
echo "installed $(wc -l <"$work/files") files: OK"
# The group lp's limits, and nothing in /etc for an install into a folder of one's own.
grep -qx '@lp  -  memlock  unlimited' "$dest/etc/security/limits.d/vorlath.conf" ||
  fail "no memlock limit for lp"
grep -qx '@lp  -  rtprio   60' "$dest/etc/security/limits.d/vorlath.conf" || fail "no rtprio for lp"
own=$work/own
DESTDIR=$own cmake --install "$build" --prefix /opt/vorlath >/dev/null
[ ! -e "$own/etc" ] || fail "an install under /opt/vorlath wrote into /etc"
echo "limits file for lp: OK"

# --- the installed programs ----------------------------------------------------------------
bin=$dest/usr/bin
"$bin/vorlath-sim" --version | grep -qx 'vorlath-sim [0-9.]*' || fail "vorlath-sim --version"
"$bin/vorlath-sim" --help | grep -q -- '--settings FILE' || fail "vorlath-sim --help"
"$bin/vorlath" --version | grep -qx 'vorlath [0-9.]*' || fail "vorlath --version"
echo "versions: $("$bin/vorlath" --version), $("$bin/vorlath-sim" --version)"

# A read-only install: the first run seeds the user's CNC.ini from the installed sample and
# reads it. Root writes anywhere, so as root this runs as the user nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv (util-linux) is needed to run as a user"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod -R a-w "$dest/usr"
user_home=$work/home
mkdir -m 777 "$user_home"
HOME=$user_home XDG_CONFIG_HOME=$user_home/cfg "${as_user[@]}" \
  "$bin/vorlath-sim" "$dest/usr/share/vorlath/samples/square.GC" >"$work/run.json" ||
  fail "vorlath-sim on a read-only install"
cmp -s "$user_home/cfg/vorlath/CNC.ini" "$dest/usr/share/vorlath/CNC.ini" ||
  fail "the user's CNC.ini was not seeded from the sample"
grep -q '"steps": \[16000, 16000, 2800\]' "$work/run.json" || fail "unexpected run: $(cat "$work/run.json")"
echo "read-only install: settings seeded into \$XDG_CONFIG_HOME/vorlath/CNC.ini: OK"

# --- validators ------------------------------------------------------------------------------
desktop-file-validate "$dest/usr/share/applications/org.vorlath.Vorlath.desktop"
echo "desktop-file-validate: OK"
appstreamcli validate --no-net "$dest/usr/share/metainfo/org.vorlath.Vorlath.metainfo.xml"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$dest/usr/share/man/man1/vorlath-sim.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"
echo "man page: OK"

# --- the Debian package ----------------------------------------------------------------------
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/vorlath_*.deb | head -n1)
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Section Depends
dpkg-deb -c "$deb" >"$work/contents"
cat "$work/contents"
grep -q '^-rwxr-xr-x root/root .* ./usr/bin/vorlath$' "$work/contents" || fail "vorlath missing in the package"
grep -q ' ./etc/security/limits.d/vorlath.conf$' "$work/contents" || fail "limits file missing in the package"
dpkg-deb --info "$deb" conffiles | grep -qx '/etc/security/limits.d/vorlath.conf' ||
  fail "the limits file is not a conffile"
! awk '{print $1}' "$work/contents" | grep -q '[sS]' || fail "setuid or setgid file in the package"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no Qt dependency worked out"

if [ "$(id -u)" -eq 0 ] && [ "${VORLATH_DPKG_CHECK:-1}" != 0 ]; then
  if dpkg-query -W -f='${Status}' vorlath 2>/dev/null | grep -q 'installed'; then
    echo "vorlath is already installed on this system; not installing the package"
  else
    dpkg -i "$deb" >/dev/null
    /usr/bin/vorlath-sim --version >/dev/null || fail "installed vorlath-sim does not run"
    [ -f /etc/security/limits.d/vorlath.conf ] || fail "installed package has no limits file"
    dpkg -r vorlath >/dev/null
    ! dpkg-query -W -f='${Status}' vorlath 2>/dev/null | grep -q 'ok installed' || fail "package still installed"
    [ ! -e /usr/bin/vorlath ] && [ ! -e /usr/share/vorlath ] || fail "files left after dpkg -r"
    # The conffile stays after a removal, as any administrator's file; a purge removes it.
    dpkg -P vorlath >/dev/null
    [ ! -e /etc/security/limits.d/vorlath.conf ] || fail "limits file left after dpkg -P"
    echo "dpkg -i / dpkg -r / dpkg -P: OK"
  fi
fi
echo "install-check: OK"

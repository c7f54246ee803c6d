#!/usr/bin/env bash
# Builds the Debian package from the build folder given, unpacks it into a scratch root and
# checks what a user's system would get: the files, the desktop entry, the AppStream data,
# the dependencies, Lintian's verdict, and an installed executable that runs.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/orvalis_*_amd64.deb)"
echo "package: $(basename "$deb")"
dpkg-deb -x "$deb" "$work/root"

status=0
for f in usr/bin/orvalis usr/bin/orvalis-sim usr/bin/orvalis-cli usr/bin/orvalis-bridge \
         usr/share/applications/org.orvalis.ServiceTool.desktop \
         usr/share/metainfo/org.orvalis.ServiceTool.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.orvalis.ServiceTool.svg \
         usr/share/icons/hicolor/48x48/apps/org.orvalis.ServiceTool.png \
         usr/share/icons/hicolor/256x256/apps/org.orvalis.ServiceTool.png \
         usr/share/man/man1/orvalis.1.gz usr/share/man/man1/orvalis-sim.1.gz usr/share/man/man1/orvalis-cli.1.gz \
         usr/share/man/man1/orvalis-bridge.1.gz usr/lib/systemd/system/orvalis-bridge@.service \
         usr/share/bash-completion/completions/orvalis-cli \
         usr/share/doc/orvalis/copyright \
         usr/lib/udev/rules.d/70-orvalis.rules; do
    [ -e "$work/root/$f" ] || { echo "missing: /$f"; status=1; }
done
if find "$work/root" -name 'Settings.ini' | grep -q .; then echo "a Settings.ini is packaged"; status=1; fi

desktop-file-validate "$work/root/usr/share/applications/org.orvalis.ServiceTool.desktop" || status=1
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.orvalis.ServiceTool.metainfo.xml" || status=1

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for library in libqt6widgets6 libqt6serialport6 libhidapi-hidraw0 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || { echo "Depends lacks $library"; status=1; }
done

"$work/root/usr/bin/orvalis-sim" --help | grep -q -- '--bus' || { echo "installed orvalis-sim --help failed"; status=1; }
# The command-line tool needs no display.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$work/root/usr/bin/orvalis-cli" --help | grep -q -- 'fw flash' ||
    { echo "installed orvalis-cli --help failed"; status=1; }

if command -v lintian >/dev/null; then
    lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || { echo "lintian reports errors"; status=1; }
fi
exit $status

#!/usr/bin/env bash
# package_test.sh BUILD_DIR CPACK VERSION BIN_DIR
#
# Builds the Debian package of the build in BUILD_DIR with CPack into a
# temporary folder and checks it: the control fields, the paths it must have
# (and the ones it must not), the desktop entries (desktop-file-validate and
# their fields), the AppStream metainfo (appstreamcli), the manual page, the
# icons' sizes, the copyright file's font licences, lintian (no errors), and
# every program started through the launcher from the unpacked package under
# the headless host, with the same screens as the build's own programs.
# Exits 77 (skipped) when a checking tool is missing.
set -uo pipefail
build=$1 cpack=$2 version=$3 bin=$4

source "$(dirname "$0")/../support/shelltest.sh"
require_tools dpkg-deb lintian desktop-file-validate appstreamcli man gzip file

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb="$work/out/mathdemos_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out"; fail "no $deb"; }

source "$(dirname "$0")/../../catalog/names.sh"
programs=$(echo $(mathdemos_catalog_names programs))

# --- control fields: name, exact value or a pattern the value must match -----
field() { dpkg-deb -f "$deb" "$1"; }
while read -r name pattern; do
  value=$(field "$name")
  [[ "$value" =~ $pattern ]] || note_failure "field $name is '$value', wanted /$pattern/"
done <<FIELDS
Package ^mathdemos$
Version ^${version//./\\.}$
Architecture ^amd64$
Section ^education$
Priority ^optional$
Maintainer ^[^<]+<[^@>]+@[^>]+>$
Depends (^|, )libc6 \(
Depends (^|, )libsdl2-2\.0-0 \(
Depends (^|, )libpng16-16 \(
Depends (^|, )libstdc\+\+6 \(
Description ^small maths programs for the classroom
FIELDS

# --- paths --------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $1, $6}' | sed 's| \./| /|' >"$work/contents"
has() { # has MODE-PATTERN PATH
  grep -qE "^$1 $2\$" "$work/contents" || note_failure "no $2 (mode $1) in the package"
}
has '-rwxr-xr-x' /usr/bin/mathdemos
for p in $programs; do
  has '-rwxr-xr-x' "/usr/libexec/mathdemos/$p"
  has '-rw-r--r--' "/usr/share/applications/mathdemos-$p.desktop"
done
has '-rw-r--r--' /usr/share/applications/mathdemos.desktop
has '-rw-r--r--' /usr/libexec/mathdemos/mathdemos-window.so
for icon in mathdemos $(printf 'mathdemos-%s ' $programs); do
  for size in 16 22 24 32 48 64 128 192 256 512; do
    has '-rw-r--r--' "/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  done
  has '-rw-r--r--' "/usr/share/icons/hicolor/scalable/apps/$icon.svg"
done
has '-rw-r--r--' /usr/share/man/man1/mathdemos.1.gz
has '-rw-r--r--' /usr/share/metainfo/mathdemos.metainfo.xml
has '-rw-r--r--' /usr/share/doc/mathdemos/copyright
has '-rw-r--r--' /usr/share/doc/mathdemos/changelog.gz
others=$(grep -E '^-.* /usr/bin/' "$work/contents" | grep -v ' /usr/bin/mathdemos$')
[ -z "$others" ] || note_failure "more than the launcher in /usr/bin: $others"

root="$work/root"
dpkg-deb -x "$deb" "$root" || note_failure "dpkg-deb -x"

# --- desktop entries ----------------------------------------------------------
desktop-file-validate "$root"/usr/share/applications/*.desktop || note_failure "desktop-file-validate"
entry() { grep -E "^$2=" "$root/usr/share/applications/$1.desktop" | head -1 | cut -d= -f2-; }
for id in mathdemos $(printf 'mathdemos-%s ' $programs); do
  program=${id#mathdemos}; program=${program#-}
  [ "$(entry "$id" Categories)" = "Education;Math;" ] || note_failure "$id: Categories"
  [ "$(entry "$id" Exec)" = "mathdemos${program:+ $program}" ] || note_failure "$id: Exec is '$(entry "$id" Exec)'"
  [ "$(entry "$id" Icon)" = "$id" ] || note_failure "$id: Icon"
  [ "$(entry "$id" Terminal)" = false ] || note_failure "$id: Terminal"
  [ -n "$(entry "$id" Name)" ] && [ -n "$(entry "$id" Comment)" ] || note_failure "$id: Name or Comment missing"
done
[ "$(entry mathdemos Name)" = "Mathematik-Demonstrationen" ] || note_failure "the launcher's Name"
[ "$(entry mathdemos-countloop Name)" = "Zählschleife" ] || note_failure "countloop's Name is not German"

# --- metainfo: valid but for the plain id (no domain to name in reverse) ------
appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/mathdemos.metainfo.xml" >"$work/appstream" 2>&1
if grep -E '^[EW]:' "$work/appstream" | grep -qv 'cid-desktopapp-is-not-rdns'; then
  cat "$work/appstream"
  note_failure "appstreamcli validate"
fi
grep -q '<launchable type="desktop-id">mathdemos.desktop</launchable>' "$root/usr/share/metainfo/mathdemos.metainfo.xml" ||
  note_failure "metainfo: no launchable"

# --- manual page, changelog, copyright, icons ------------------------------------
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/mathdemos.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || note_failure "man warnings: $man_warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/mathdemos.1.gz" 2>/dev/null | grep -q 'MATHDEMO_HOST' ||
  note_failure "the manual page does not describe MATHDEMO_HOST"
gzip -t "$root/usr/share/doc/mathdemos/changelog.gz" || note_failure "changelog.gz"
copyright="$root/usr/share/doc/mathdemos/copyright"
for text in 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  'License: Hershey' 'Dr. A. V. Hershey' 'James Hurt' 'console-setup-linux' 'public domain by nature'; do
  grep -qF "$text" "$copyright" || note_failure "copyright: no '$text'"
done
for size in 16 48 256; do
  for png in "$root"/usr/share/icons/hicolor/${size}x${size}/apps/*.png; do
    file -b "$png" | grep -q "^PNG image data, $size x $size," || note_failure "$png: $(file -b "$png")"
  done
done
for svg in "$root"/usr/share/icons/hicolor/scalable/apps/*.svg; do
  head -c 300 "$svg" | grep -q '<svg' || note_failure "$svg is no SVG"
done

# --- lintian ----------------------------------------------------------------------
lintian --fail-on error --display-info "$deb" >"$work/lintian" 2>&1
status=$?
grep -v -e 'running with root privileges' -e '^I: ' "$work/lintian"
[ $status -eq 0 ] || note_failure "lintian reports errors (status $status)"
# Debian's hardening (stack protector, fortified functions, relro, bind-now):
# lintian's hardening-* tags are infos, so they are looked for by name.
if grep 'hardening-' "$work/lintian"; then
  note_failure "the package's binaries lack Debian's hardening"
fi

# --- every program from the unpacked package, through the launcher -----------
run() { # run DUMP_PREFIX KEYS COMMAND...: a headless run in a clean environment
  local prefix=$1 keys=$2; shift 2
  env -u MATHDEMO_ADAPTER -u MATHDEMO_FAULT -u MATHDEMO_KEYS_FILE \
    MATHDEMO_HOST=headless MATHDEMO_KEYS="$keys" MATHDEMO_DUMP="$prefix" "$@" >"$prefix.out" 2>&1
}
mkdir -p "$work/runs"
while read -r program keys; do
  run "$work/runs/$program-package" "$keys" "$root/usr/bin/mathdemos" "$program"
  status=$?
  run "$work/runs/$program-build" "$keys" "$bin/$program"
  [ $status -eq 0 ] || { cat "$work/runs/$program-package.out"; note_failure "$program from the package: status $status"; }
  cmp -s "$work/runs/$program-package-1.txt" "$work/runs/$program-build-1.txt" ||
    note_failure "$program from the package: its screen differs from the build's"
done <<'RUNS'
countloop 0{Enter}1{Enter}0.1{Enter}{Esc}
pistab {Esc}
piunstab {Esc}
trigkurv x{F10}
linode x0{Enter}1{Enter}{Esc}{Esc}
probnet {Enter}
sampleval {Enter}
RUNS
# PDF and SVG dumps from the package: the launcher in bin/ and the program
# both load the writer from the program folder.
MATHDEMO_DUMP_FORMATS=svg,pdf run "$work/runs/export" '{Snap}{Enter}' "$root/usr/bin/mathdemos" sampleval
status=$?
[ $status -eq 0 ] || { cat "$work/runs/export.out"; note_failure "PDF dumps from the package: status $status"; }
for file in export-1.svg export-1.pdf; do
  [ -s "$work/runs/$file" ] || note_failure "PDF dumps from the package: no $file"
done
# The window host is found where the package put it, by the launcher and by a
# program itself: without a display it is loaded and says there is none.
for start in "$root/usr/bin/mathdemos pistab" "$root/usr/libexec/mathdemos/pistab"; do
  message=$(env -u DISPLAY -u WAYLAND_DISPLAY MATHDEMO_HOST=window $start 2>&1 </dev/null)
  status=$?
  [ $status -eq 2 ] && [[ "$message" == *"Kein Fenster: "* ]] && [[ "$message" != *Fenstermodul* ]] ||
    note_failure "$start with MATHDEMO_HOST=window and no display: status $status, '$message'"
done
ldd "$root/usr/libexec/mathdemos/pistab" | grep -q libSDL2 && note_failure "pistab links SDL2 (it belongs in the window module)"
# And from the package's menu: the fourth program, trigkurv, to its end.
run "$work/runs/menu" '4{Enter}x{F10}' "$root/usr/bin/mathdemos"
status=$?
[ $status -eq 0 ] || { cat "$work/runs/menu.out"; note_failure "the package's menu: status $status"; }
[ -f "$work/runs/menu-trigkurv-1.txt" ] || note_failure "the package's menu did not start trigkurv"

finish "the package passes: $(basename "$deb"), $(wc -l <"$work/contents") entries"

#!/usr/bin/env bash
# tools/deps.sh's decisions, with stand-ins for dpkg-query, apt-get and id on
# PATH: which dpkg states count as installed, and what mathdemos_require does
# as root (apt-get waiting for the dpkg lock) and as another user (the command
# to run). Nothing is installed.
#
#   deps_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
source "$(dirname "$0")/../support/shelltest.sh"

# The stand-ins read their answers from files in $work.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
# dpkg-query -W -f=FORMAT PACKAGE: the status line of PACKAGE from status.txt.
package=$3
line=$(grep "^$package " "$STANDIN/status.txt") || { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
printf '%s' "${line#"$package "}"
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "$*" >>"$STANDIN/apt-calls.txt"
case " $* " in *" install "*) exit "$(cat "$STANDIN/install-status" 2>/dev/null || echo 0)" ;; esac
exit 0
EOF
printf '#!/bin/sh\necho "$STANDIN_UID"\n' >"$work/bin/id"
chmod +x "$work/bin/"*

# in_deps UID COMMAND... : runs COMMAND in a shell that has sourced deps.sh.
in_deps() {
  local uid=$1
  shift
  STANDIN=$work STANDIN_UID=$uid PATH="$work/bin:$PATH" \
    bash -c "source '$source_dir/tools/deps.sh'; $*"
}

# --- which states count as installed -----------------------------------------
# package  status (WANT FLAG STATE, as dpkg-query's ${Status})   counted as
cases=(
  "p-installed      |install ok installed        |installed"
  "p-trig-pending   |install ok triggers-pending |installed"
  "p-trig-awaited   |install ok triggers-awaited |installed"
  "p-held           |hold ok installed           |installed"
  "p-unpacked       |install ok unpacked         |missing"
  "p-half-conf      |install ok half-configured  |missing"
  "p-half-inst      |install ok half-installed   |missing"
  "p-reinstreq      |install reinstreq installed |missing"
  "p-removed        |deinstall ok config-files   |missing"
  "p-purged         |unknown ok not-installed    |missing"
  "p-deinstall-kept |deinstall ok installed      |missing"
  "p-unknown        |                            |missing"
)
: >"$work/status.txt"
for row in "${cases[@]}"; do
  IFS='|' read -r package status _ <<<"$row"
  package=${package// /}
  status=$(echo "$status" | xargs)
  [ -n "$status" ] && echo "$package $status" >>"$work/status.txt"
done
for row in "${cases[@]}"; do
  IFS='|' read -r package status wanted <<<"$row"
  package=${package// /}
  wanted=${wanted// /}
  if in_deps 0 mathdemos_package_installed "$package"; then got=installed; else got=missing; fi
  [ "$got" = "$wanted" ] || note_failure "'$(echo "$status" | xargs)' counts as $got, wanted $wanted"
done
missing=$(in_deps 0 mathdemos_missing_packages p-installed p-unpacked p-trig-pending p-unknown)
[ "$missing" = "p-unpacked p-unknown" ] || note_failure "missing packages: '$missing'"

# --- what mathdemos_require does ---------------------------------------------
# Nothing missing: no apt-get at all.
: >"$work/apt-calls.txt"
in_deps 0 mathdemos_require p-installed p-trig-pending 2>"$work/err" || note_failure "nothing missing, yet it failed: $(cat "$work/err")"
[ -s "$work/apt-calls.txt" ] && note_failure "nothing missing, yet apt-get ran: $(cat "$work/apt-calls.txt")"

# As root: apt-get installs the missing ones and waits for the dpkg lock; the user is told.
: >"$work/apt-calls.txt"
in_deps 0 mathdemos_require p-installed p-unpacked p-unknown 2>"$work/err" || note_failure "as root it failed: $(cat "$work/err")"
grep -qx -- "-o DPkg::Lock::Timeout=900 install -y p-unpacked p-unknown" "$work/apt-calls.txt" ||
  note_failure "as root apt-get ran as '$(cat "$work/apt-calls.txt")'"
grep -q "waits for it" "$work/err" || note_failure "as root it does not say that it may wait: $(cat "$work/err")"

# As root, when the install fails: the package lists are updated and it is tried again.
: >"$work/apt-calls.txt"
echo 100 >"$work/install-status"
in_deps 0 mathdemos_require p-unknown 2>"$work/err" && note_failure "a failing apt-get counted as success"
[ "$(wc -l <"$work/apt-calls.txt")" = 3 ] && grep -q "Lock::Timeout=900 update" "$work/apt-calls.txt" ||
  note_failure "after a failed install: '$(cat "$work/apt-calls.txt")'"
grep -q "apt-get could not install: p-unknown" "$work/err" || note_failure "no message after a failed install: $(cat "$work/err")"
rm -f "$work/install-status"

# Another user: the exact command, status 1, no apt-get.
: >"$work/apt-calls.txt"
in_deps 1000 mathdemos_require p-installed p-half-conf p-unknown 2>"$work/err" && note_failure "as a user it did not stop"
grep -qx "  sudo apt-get install p-half-conf p-unknown" "$work/err" || note_failure "as a user it says: $(cat "$work/err")"
[ -s "$work/apt-calls.txt" ] && note_failure "as a user apt-get ran"

finish "deps.sh: ${#cases[@]} states and 4 cases of require as expected"

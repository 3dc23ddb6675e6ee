# Sourced by ./run, ./test and the first-run check: makes sure the Debian packages
# a build needs are there. As root it installs what is missing; otherwise it
# prints the exact command and stops.

# mathdemos_package_installed PKG : whether PKG's files are installed and set up.
# dpkg's status is "WANT FLAG STATE"; a package counts once it is configured,
# also while its triggers wait for another dpkg run to finish (as during an
# unattended upgrade): "installed", "triggers-pending", "triggers-awaited".
# Unpacked or half-configured packages are not set up yet and count as missing.
mathdemos_package_installed() {
  local status want flag state
  status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
  read -r want flag state <<<"$status"
  [ "$flag" = ok ] || return 1
  case "$want" in install | hold) ;; *) return 1 ;; esac
  case "$state" in installed | triggers-pending | triggers-awaited) return 0 ;; esac
  return 1
}

mathdemos_missing_packages() {
  local pkg missing=()
  for pkg in "$@"; do
    mathdemos_package_installed "$pkg" || missing+=("$pkg")
  done
  echo "${missing[@]}"
}

# How long apt waits for the dpkg lock that another apt run (an unattended
# upgrade, a software centre) holds, in seconds.
MATHDEMOS_APT_LOCK_WAIT=${MATHDEMOS_APT_LOCK_WAIT:-900}

# mathdemos_apt_get ARGS... : apt-get that waits for the dpkg lock instead of
# giving up at once (apt says "Waiting for cache lock" while it waits).
mathdemos_apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$MATHDEMOS_APT_LOCK_WAIT" "$@"
}

# mathdemos_require PKG... : install the missing ones or explain how.
mathdemos_require() {
  command -v dpkg-query >/dev/null 2>&1 || return 0 # not Debian: trust the user
  local missing
  missing=$(mathdemos_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing missing packages: $missing" >&2
    echo "(if another apt run holds the dpkg lock, this waits for it, at most $MATHDEMOS_APT_LOCK_WAIT s)" >&2
    mathdemos_apt_get install -y $missing >&2 ||
      { mathdemos_apt_get update >&2 && mathdemos_apt_get install -y $missing >&2; } ||
      { echo "apt-get could not install: $missing" >&2; exit 1; }
  else
    echo "Some Debian packages this build needs are missing. Install them with:" >&2
    echo "  sudo apt-get install $missing" >&2
    exit 1
  fi
}

# libcairo2-dev: the icons drawn from the programs' screens (packaging/icons).
MATHDEMOS_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev libcairo2-dev"
# libpoppler-glib-dev and librsvg2-dev rasterize the exported PDF and SVG in the
# tests; poppler-utils has pdftoppm, to look at a PDF as PNG pages; ghostscript,
# mupdf-tools, librsvg2-bin and netpbm are the other readers of the paper test,
# x11-utils the window tests' xprop and xmessage.
MATHDEMOS_TEST_PACKAGES="python3 clang clang-format libclang-rt-14-dev xvfb xauth openbox tmux screen xterm xdotool emscripten chromium nodejs
  dpkg-dev file lintian desktop-file-utils appstream man-db libpoppler-glib-dev librsvg2-dev poppler-utils
  ghostscript mupdf-tools librsvg2-bin netpbm x11-utils"
MATHDEMOS_WEB_PACKAGES="emscripten" # the wasm preset and ./run web
MATHDEMOS_PACKAGE_PACKAGES="libcairo2-dev dpkg-dev file" # ./run package: the icons, CPack's DEB generator and shlibdeps
# The first-run check: an X server with a window manager, and a way to find its windows.
MATHDEMOS_FIRSTRUN_PACKAGES="xvfb xauth openbox xdotool"

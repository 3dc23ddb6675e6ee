# Sourced by ./run and ./test: makes sure the Debian packages a build needs are there.
# As root it installs what is missing; otherwise it prints the exact command and stops.

mathdemos_missing_packages() {
  local pkg missing=()
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]}"
}

# mathdemos_require PKG... : install the missing ones or explain how.
mathdemos_require() {
  command -v dpkg-query >/dev/null 2>&1 || return 0   # not Debian: trust the user
  local missing
  missing=$(mathdemos_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing missing packages: $missing" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y $missing >&2 ||
      { apt-get update >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y $missing >&2; } ||
      { echo "apt-get could not install: $missing" >&2; exit 1; }
  else
    echo "Some Debian packages this build needs are missing. Install them with:" >&2
    echo "  sudo apt-get install $missing" >&2
    exit 1
  fi
}

# libcairo2-dev and fonts-dejavu-core: the PDF and SVG export (platform/export).
MATHDEMOS_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev libcairo2-dev fonts-dejavu-core"
# libpoppler-glib-dev and librsvg2-dev rasterize the exported PDF and SVG in the
# tests; poppler-utils has pdftoppm, to look at a PDF as PNG pages.
MATHDEMOS_TEST_PACKAGES="python3 clang clang-format libclang-rt-14-dev xvfb xauth openbox tmux xterm xdotool emscripten chromium nodejs
  dpkg-dev file lintian desktop-file-utils appstream man-db libpoppler-glib-dev librsvg2-dev poppler-utils"
MATHDEMOS_WEB_PACKAGES="emscripten" # the wasm preset and ./run web
MATHDEMOS_PACKAGE_PACKAGES="libcairo2-dev dpkg-dev file" # ./run package: the icons, CPack's DEB generator and shlibdeps

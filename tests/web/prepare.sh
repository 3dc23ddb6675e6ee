#!/usr/bin/env bash
# tests/web/prepare.sh [NATIVE_TREE [WASM_TREE]] : prepares the browser tests
# (tests/web) of the native build in NATIVE_TREE (build/default): installs the
# Debian packages they need, builds the web site in WASM_TREE (build/wasm,
# preset wasm) with the icons the native build draws and the site's zip,
# installs playwright-core and axe-core (the versions of
# tests/web/package.json) into WASM_TREE/testnode, and points the native
# tree's tests at WASM_TREE (MATHDEMOS_WEB_BUILD). ./test runs it.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/deps.sh

absolute() { mkdir -p "$1" && (cd "$1" && pwd); }
native=$(absolute "${1:-build/default}")
wasm=$(absolute "${2:-build/wasm}")

mathdemos_require $MATHDEMOS_BUILD_PACKAGES $MATHDEMOS_WEB_PACKAGES chromium nodejs
command -v npm >/dev/null 2>&1 || mathdemos_require npm
jobs=$(nproc 2>/dev/null || echo 2)

if [ -f "$native/build.ninja" ]; then
  cmake --build "$native" --target icons >/dev/null 2>&1 || echo "no icons for the web app manifest" >&2
  cmake -B "$native" -DMATHDEMOS_WEB_BUILD="$wasm" >/dev/null
fi
cmake --preset wasm -B "$wasm" -DMATHDEMOS_WEB_ICON_DIR="$native/packaging/icons/hicolor" >/dev/null
cmake --build "$wasm" -j "$jobs" --target site
cmake --build "$wasm" --target site_zip

dir=$wasm/testnode
mkdir -p "$dir"
cp tests/web/package.json "$dir/package.json"
npm install --prefix "$dir" --no-audit --no-fund --no-package-lock --loglevel=error

#!/usr/bin/env bash
# Prepares the browser tests (tests/web): installs the Debian packages they
# need, builds the web site with the wasm preset (with the icons the native
# build draws, and the site's zip) and installs playwright-core and axe-core
# (the versions of tests/web/package.json) into build/wasm/testnode. ./test
# runs it.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/deps.sh

mathdemos_require $MATHDEMOS_BUILD_PACKAGES $MATHDEMOS_WEB_PACKAGES chromium nodejs
command -v npm >/dev/null 2>&1 || mathdemos_require npm
jobs=$(nproc 2>/dev/null || echo 2)

if [ -f build/default/build.ninja ]; then
  cmake --build build/default --target icons >/dev/null 2>&1 || echo "no icons for the web app manifest" >&2
fi
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"
cmake --build --preset wasm --target site_zip

dir=build/wasm/testnode
mkdir -p "$dir"
cp tests/web/package.json "$dir/package.json"
npm install --prefix "$dir" --no-audit --no-fund --no-package-lock --loglevel=error

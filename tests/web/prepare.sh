#!/usr/bin/env bash
# Prepares the browser tests (tests/web): installs the Debian packages they
# need, builds the web site with the wasm preset and installs playwright-core
# (the version of tests/web/package.json) into build/wasm/testnode. ./test runs it.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/deps.sh

mathdemos_require $MATHDEMOS_BUILD_PACKAGES $MATHDEMOS_WEB_PACKAGES chromium nodejs
command -v npm >/dev/null 2>&1 || mathdemos_require npm
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"

dir=build/wasm/testnode
mkdir -p "$dir"
cp tests/web/package.json "$dir/package.json"
npm install --prefix "$dir" --no-audit --no-fund --no-package-lock --loglevel=error

#!/usr/bin/env bash
# Every C++ file of the tree is laid out as .clang-format says; a file that is
# not fails the test with clang-format's list of what differs.
#   tests/tree/format_check.sh CLANG_FORMAT SOURCE_DIR
set -euo pipefail
clang_format=$1
cd "$2"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
"$clang_format" --dry-run -Werror "${files[@]}"
echo "${#files[@]} files laid out as .clang-format says"

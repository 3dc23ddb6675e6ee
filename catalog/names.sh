# Sourced by shell scripts: mathdemos_catalog_names SECTION prints the names of
# the catalogue's SECTION ("programs" or "tools"), one a line, in its order.
# Reads catalog/programs.json as it is laid out: a section opens with
# `"SECTION": [` and each entry has its `"name": "…"` on a line of its own.
mathdemos_catalog_names() {
  awk -v section="\"$1\":" '
    $1 == section { inside = 1; next }
    inside && /^  [\]}]/ { inside = 0 }
    inside && $1 == "\"name\":" { gsub(/[",]/, "", $2); print $2 }
  ' "$(dirname "${BASH_SOURCE[0]}")/programs.json"
}

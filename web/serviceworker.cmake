# Writes the site's service worker: cmake -DSITE=DIR -DTEMPLATE=sw.js.in
# -DOUTPUT=DIR/sw.js -DFILES=a,b,... -P serviceworker.cmake. FILES are the
# site's files the worker caches, relative to DIR; the cache name is a hash
# of their contents, so that every changed build gets a fresh cache.
set(SITE_FILES "  './',\n")
set(hashes "")
string(REPLACE "," ";" FILES "${FILES}")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND SITE_FILES "  '${file}',\n")
endforeach()
string(SHA256 SITE_HASH "${hashes}")
string(SUBSTRING ${SITE_HASH} 0 16 SITE_HASH)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)

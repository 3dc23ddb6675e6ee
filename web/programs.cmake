# The programs of the web site from the catalogue (catalog/programs.json), in
# its order: MATHDEMOS_WEB_PROGRAMS and MATHDEMOS_WEB_TOOLS as triples of the
# name, the German title and the German line on what the program shows, and
# MATHDEMOS_WEB_PAGE_KEYS as triples of the name, text or graphics, and the
# keys of its on-screen key bar for touch screens. A program gets its page
# once its target exists in the build.
set(MATHDEMOS_WEB_PROGRAMS)
set(MATHDEMOS_WEB_TOOLS)
set(MATHDEMOS_WEB_PAGE_KEYS)
foreach(name ${MATHDEMOS_PROGRAMS} ${MATHDEMOS_TOOLS})
  if(name IN_LIST MATHDEMOS_TOOLS AND NOT MATHDEMOS_${name}_PAGE)
    continue()
  endif()
  if(name IN_LIST MATHDEMOS_PROGRAMS)
    set(list MATHDEMOS_WEB_PROGRAMS)
  else()
    set(list MATHDEMOS_WEB_TOOLS)
  endif()
  list(APPEND ${list} ${name} "${MATHDEMOS_${name}_TITLE}" "${MATHDEMOS_${name}_DESCRIPTION}")
  list(APPEND MATHDEMOS_WEB_PAGE_KEYS ${name} ${MATHDEMOS_${name}_SCREEN} "${MATHDEMOS_${name}_KEYBAR}")
endforeach()

# The platform of a WebAssembly build: the web host instead of the headless,
# terminal and window hosts and the PNG writer. Every program that links
# `platform` gets the link settings the host needs: Asyncify for the waits,
# the page's imports (web/library.js) and a heap that may grow.
# Included from platform/CMakeLists.txt when building with emscripten.

get_target_property(web_sources platform SOURCES)
list(REMOVE_ITEM web_sources hosts/pngwrite.cpp hosts/headless.cpp hosts/terminal.cpp hosts/native.cpp hosts/window_none.cpp)
set_property(TARGET platform PROPERTY SOURCES ${web_sources} hosts/web.cpp hosts/webkeys.cpp hosts/webaccess.cpp)
target_link_libraries(platform PUBLIC mathcore)

set(MATHDEMOS_WEB_LIBRARY ${PROJECT_SOURCE_DIR}/web/library.js CACHE INTERNAL "the web host's imports")
target_link_options(platform INTERFACE
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_IMPORTS=['mathdemo_wait_for_key']"
  "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--js-library ${MATHDEMOS_WEB_LIBRARY}"
)

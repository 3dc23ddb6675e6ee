# mathdemos_warnings: the warnings of every target of the tree, as an
# interface that each one links (mathdemos_link_warnings, at the end of the
# top-level CMakeLists.txt), so that a target's flags say where they come from.
#   -Wall -Wextra            the compilers' common sets
#   -Wmissing-declarations   a function with external linkage and no earlier
#                            declaration: one that belongs in an anonymous
#                            namespace, or whose header is not included where
#                            it is defined (so a changed signature is not
#                            caught, and two units may define the same name);
#                            Clang calls this -Wmissing-prototypes
#   -Wnon-virtual-dtor       a class with virtual functions whose destructor
#                            is public and not virtual: deleting through the
#                            base would skip the derived part
#   -Woverloaded-virtual     a member that hides a virtual of its base of the
#                            same name instead of overriding it
# MATHDEMOS_WERROR makes them errors with the compilers the tree is checked
# with (GCC 12 and Clang 14; the presets default, asan and fuzz); with another
# compiler or version they stay warnings, since each version warns a little
# differently.
option(MATHDEMOS_WERROR "Warnings are errors (with GCC 12 and Clang 14)" OFF)

add_library(mathdemos_warnings INTERFACE)
if(NOT EMSCRIPTEN)
  target_compile_options(mathdemos_warnings INTERFACE
    -Wall -Wextra -Wmissing-declarations -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<CXX_COMPILER_ID:Clang>:-Wmissing-prototypes>)
  if(MATHDEMOS_WERROR)
    string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
    if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND major EQUAL 12) OR
       (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND major EQUAL 14))
      # GCC 12 warns of overlapping copies inside std::string's own code where
      # strings are joined at -O3 (a known false positive of that version):
      # a warning still, not an error.
      target_compile_options(mathdemos_warnings INTERFACE -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict>)
    else()
      message(STATUS "Warnings stay warnings with ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} "
                     "(MATHDEMOS_WERROR holds for GCC 12 and Clang 14)")
    endif()
  endif()
endif()

# Links mathdemos_warnings to every library and executable of the tree that
# compiles sources.
function(mathdemos_link_warnings)
  mathdemos_targets_below(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${target} PRIVATE mathdemos_warnings)
    endif()
  endforeach()
endfunction()

# Include roots per target. The sources include each other by their paths from
# the project root ("platform/console/textscreen.h"), but the root itself is no
# include folder: each target that has headers gets a folder of its own in the
# build tree (include/TARGET), in which only its folders, or single headers,
# stand at their paths from the root, as links to the sources. A target then
# finds the headers of the targets it links, through their include roots, and
# no others: an include of a library it does not link fails to compile.

set(MATHDEMOS_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# mathdemos_headers(TARGET FOLDER... [FILES PATTERN...]): TARGET's include
# root holds each FOLDER (a path from the project root) and each header that a
# PATTERN (a glob from the project root) matches. Libraries hand it on to
# those that link them; an executable or module keeps it to itself.
function(mathdemos_headers target)
  cmake_parse_arguments(H "" "" "FILES" ${ARGN})
  set(root ${MATHDEMOS_INCLUDE_ROOTS}/${target})
  set(paths ${H_UNPARSED_ARGUMENTS})
  foreach(pattern ${H_FILES})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${pattern})
    list(APPEND paths ${headers})
  endforeach()
  foreach(path ${paths})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "mathdemos_headers(${target}): ${path} is not in the tree")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY)$")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# mathdemos_include_roots(TARGET LIBRARY...): TARGET also finds the headers of
# each LIBRARY without linking it, for a target built from a library's
# sources (a module, a test of one source file).
function(mathdemos_include_roots target)
  foreach(library ${ARGN})
    target_include_directories(${target} PRIVATE ${MATHDEMOS_INCLUDE_ROOTS}/${library})
  endforeach()
endfunction()

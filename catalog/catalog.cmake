# Reads the catalogue of the programs (programs.json beside this file) into
# CMake variables, for every part of the build that lists the programs:
#   MATHDEMOS_PROGRAMS            the seven names, in the launcher's order
#   MATHDEMOS_TOOLS               the tools' names
#   MATHDEMOS_HOSTED              programs and tools that run on a host (a
#                                 generated main, a web page where asked)
#   MATHDEMOS_LAUNCHER            the launcher's name
# and for each NAME of them MATHDEMOS_<NAME>_<FIELD>, FIELD one of FOLDER
# TITLE MENU DESCRIPTION MANUAL SCREEN KEYBAR PAGE ICON_KEYS ICON_X ICON_Y
# ICON_SIDE (empty where the entry has none), and for the programs and tools
# on a host MATHDEMOS_<NAME>_HEADER, the header that declares NAME::Main. mathdemos_program_executable
# makes a program's executable from its library; mathdemos_catalog_header
# writes the catalogue as a C++ header.
set(MATHDEMOS_CATALOG ${CMAKE_CURRENT_LIST_DIR}/programs.json)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MATHDEMOS_CATALOG})
file(READ ${MATHDEMOS_CATALOG} mathdemos_catalog_json)

# mathdemos_catalog_field(OUT ENTRY_JSON KEY...): the value at KEY... of the
# entry, empty when it has none.
function(mathdemos_catalog_field out entry)
  string(JSON value ERROR_VARIABLE missing GET "${entry}" ${ARGN})
  if(missing)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# mathdemos_catalog_entry(NAME_VARIABLE ENTRY_JSON): sets NAME_VARIABLE to
# the entry's name and MATHDEMOS_<NAME>_<FIELD> to its fields.
function(mathdemos_catalog_entry name_variable entry)
  mathdemos_catalog_field(name "${entry}" name)
  set(${name_variable} ${name} PARENT_SCOPE)
  foreach(field folder title menu description manual screen keybar page icon:keys icon:x icon:y icon:side)
    string(REPLACE ":" ";" path ${field})
    string(REPLACE ":" "_" upper ${field})
    string(TOUPPER ${upper} upper)
    mathdemos_catalog_field(value "${entry}" ${path})
    set(MATHDEMOS_${name}_${upper} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()

# mathdemos_catalog_read(LIST_VARIABLE SECTION): the entries of SECTION.
macro(mathdemos_catalog_read list section)
  set(${list})
  string(JSON count LENGTH "${mathdemos_catalog_json}" ${section})
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON entry GET "${mathdemos_catalog_json}" ${section} ${index})
    mathdemos_catalog_entry(name "${entry}")
    list(APPEND ${list} ${name})
  endforeach()
endmacro()

mathdemos_catalog_read(MATHDEMOS_PROGRAMS programs)
mathdemos_catalog_read(MATHDEMOS_TOOLS tools)
string(JSON launcher GET "${mathdemos_catalog_json}" launcher)
mathdemos_catalog_entry(MATHDEMOS_LAUNCHER "${launcher}")

set(MATHDEMOS_HOSTED)
foreach(name ${MATHDEMOS_PROGRAMS} ${MATHDEMOS_TOOLS})
  if(NOT MATHDEMOS_${name}_SCREEN STREQUAL "none")
    list(APPEND MATHDEMOS_HOSTED ${name})
    set(MATHDEMOS_${name}_HEADER ${MATHDEMOS_${name}_FOLDER}/${name}.h)
  endif()
endforeach()

# The source folders of the programs, each once, in the catalogue's order.
set(MATHDEMOS_PROGRAM_FOLDERS)
foreach(name ${MATHDEMOS_PROGRAMS})
  list(APPEND MATHDEMOS_PROGRAM_FOLDERS ${MATHDEMOS_${name}_FOLDER})
endforeach()
list(REMOVE_DUPLICATES MATHDEMOS_PROGRAM_FOLDERS)

# mathdemos_program_executable(NAME): the executable NAME, whose main() runs
# NAME::Main (declared in FOLDER/NAME.h) on the host the settings choose,
# with its title (for the papers it saves), from the library NAME_program
# that FOLDER's CMakeLists.txt defines.
function(mathdemos_program_executable name)
  set(NAME ${name})
  set(HEADER ${MATHDEMOS_${name}_HEADER})
  set(NAMESPACE ${name})
  mathdemos_cpp_string(TITLE "${MATHDEMOS_${name}_TITLE}")
  set(source ${CMAKE_BINARY_DIR}/catalog/main/${name}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/catalog/main.cpp.in ${source} @ONLY)
  add_executable(${name} ${source})
  set_property(TARGET ${name} PROPERTY MATHDEMOS_FOLDER catalog) # its layer: the programs' main()
  target_link_libraries(${name} PRIVATE ${name}_program)
  if(TARGET platform_modules)
    target_link_libraries(${name} PRIVATE platform_modules)
  endif()
endfunction()

# A C++ string literal of TEXT (UTF-8).
function(mathdemos_cpp_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# mathdemos_catalog_header(FILE): the catalogue as a C++ header (catalog::kPrograms).
function(mathdemos_catalog_header file)
  foreach(list PROGRAMS TOOLS)
    set(entries "")
    foreach(name ${MATHDEMOS_${list}})
      foreach(field TITLE MENU DESCRIPTION)
        mathdemos_cpp_string(${field} "${MATHDEMOS_${name}_${field}}")
      endforeach()
      if(MATHDEMOS_${name}_SCREEN STREQUAL "graphics")
        set(screen Graphics)
      elseif(MATHDEMOS_${name}_SCREEN STREQUAL "text")
        set(screen Text)
      else()
        set(screen None)
      endif()
      string(APPEND entries "    {\"${name}\", ${TITLE}, ${MENU}, ${DESCRIPTION}, Screen::${screen}},\n")
    endforeach()
    set(${list}_ENTRIES "${entries}")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/catalog/programs.h.in ${file} @ONLY)
endfunction()

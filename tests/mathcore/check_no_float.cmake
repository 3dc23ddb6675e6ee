# Fails when a source of mathcore names a host floating-point type: Real6
# arithmetic is integer arithmetic only.
file(GLOB sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "(^|[^A-Za-z0-9_])(float|double|_Float[0-9]+|__float128)([^A-Za-z0-9_]|$)")
  if(lines)
    message(SEND_ERROR "${source} uses host floating point: ${lines}")
  endif()
endforeach()

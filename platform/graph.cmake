# platform_graph: the graphics surface (drawing core, fonts, driver-style API).
# Included from platform/CMakeLists.txt.

add_library(platform_graph STATIC
  ${CMAKE_CURRENT_LIST_DIR}/graph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonts/stroke_triplex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonts/stroke_small.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonts/stroke_sansserif.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonts/stroke_gothic.cpp
)
target_link_libraries(platform_graph PUBLIC platform)

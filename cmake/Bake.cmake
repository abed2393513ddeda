# Assets that are slow to make are baked at build time into build/baked.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/baked)
file(GLOB BAKE_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/bake-*.cmake)
foreach(script ${BAKE_SCRIPTS})
  include(${script})
endforeach()

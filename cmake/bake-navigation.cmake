# The island's navigation mesh is baked into build/baked/navigation; the game builds it
# at start-up only when the file is missing.
add_executable(bake-navigation tools/bake-navigation/main.cpp)
target_compile_options(bake-navigation PRIVATE ${QUENLORY_WARNINGS})
target_link_libraries(bake-navigation PRIVATE quenlory_platform)

set(QUENLORY_ISLAND_SEED 7)
set(baked_navigation ${CMAKE_BINARY_DIR}/baked/navigation/island-${QUENLORY_ISLAND_SEED}.nav)
file(GLOB island_models CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/models/*.yaml)
add_custom_command(OUTPUT ${baked_navigation}
  COMMAND bake-navigation ${CMAKE_SOURCE_DIR}/assets/models ${QUENLORY_ISLAND_SEED} ${baked_navigation}
  DEPENDS bake-navigation ${island_models}
  VERBATIM)
add_custom_target(bake_navigation ALL DEPENDS ${baked_navigation})
cmake_language(DEFER CALL add_dependencies quenlory_tests bake_navigation)

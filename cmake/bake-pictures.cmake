# Portraits of the species, drawn from their models, are baked into build/baked/pictures;
# the game loads every picture there as a sprite named by its file.
add_executable(bake-pictures tools/bake-pictures/main.cpp)
target_compile_options(bake-pictures PRIVATE ${QUENLORY_WARNINGS})
target_link_libraries(bake-pictures PRIVATE quenlory_platform)

set(QUENLORY_PICTURES_OUT ${CMAKE_BINARY_DIR}/baked/pictures)
file(GLOB species_models CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/models/animals/*.yaml)
set(baked_portraits_stamp ${QUENLORY_PICTURES_OUT}/.portraits)
add_custom_command(OUTPUT ${baked_portraits_stamp}
  COMMAND bake-pictures ${CMAKE_SOURCE_DIR}/assets/models/animals ${QUENLORY_PICTURES_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${baked_portraits_stamp}
  DEPENDS bake-pictures ${species_models}
  VERBATIM)
add_custom_target(bake_pictures ALL DEPENDS ${baked_portraits_stamp})
cmake_language(DEFER CALL add_dependencies quenlory_tests bake_pictures)
cmake_language(DEFER CALL add_dependencies playtest bake_pictures)
cmake_language(DEFER CALL add_dependencies quenlory bake_pictures)

# Sounds are written as scores under assets/sounds and baked into build/baked/sounds,
# one file per score, so editing one score re-renders only that sound.
set(QUENLORY_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH "General MIDI sound font for baking sounds")
find_program(QUENLORY_FLUIDSYNTH fluidsynth REQUIRED)

add_library(quenlory_soundbake STATIC
  tools/bake-sounds/score.cpp tools/bake-sounds/midi.cpp tools/bake-sounds/pcm.cpp)
target_include_directories(quenlory_soundbake PUBLIC ${CMAKE_SOURCE_DIR}/tools/bake-sounds)
target_compile_options(quenlory_soundbake PRIVATE ${QUENLORY_WARNINGS})
add_executable(bake-sounds tools/bake-sounds/main.cpp)
target_compile_options(bake-sounds PRIVATE ${QUENLORY_WARNINGS})
target_link_libraries(bake-sounds PRIVATE quenlory_soundbake)

# OGG clip lengths for the silent backend come from stb_vorbis.
find_library(QUENLORY_STB_LIB stb REQUIRED)
target_link_libraries(quenlory_platform PUBLIC ${QUENLORY_STB_LIB})

set(QUENLORY_SOUND_SOURCE ${CMAKE_SOURCE_DIR}/assets/sounds)
set(QUENLORY_SOUND_OUT ${CMAKE_BINARY_DIR}/baked/sounds)
file(GLOB_RECURSE sound_scores CONFIGURE_DEPENDS ${QUENLORY_SOUND_SOURCE}/*.score)
set(baked_sounds)
foreach(score ${sound_scores})
  file(RELATIVE_PATH name ${QUENLORY_SOUND_SOURCE} ${score})
  string(REGEX REPLACE "\\.score$" ".wav" name ${name})
  set(out ${QUENLORY_SOUND_OUT}/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND bake-sounds --synth ${QUENLORY_FLUIDSYNTH} --soundfont ${QUENLORY_SOUNDFONT} ${score} ${out}
    DEPENDS ${score} bake-sounds
    VERBATIM)
  list(APPEND baked_sounds ${out})
endforeach()
add_custom_target(bake_sounds ALL DEPENDS ${baked_sounds})

# cmake --build --preset release --target sound_levels prints the table of peak, loudness and seam.
add_custom_target(sound_levels COMMAND bake-sounds --levels ${baked_sounds} DEPENDS bake_sounds VERBATIM)

# The tests read the baker's code and its output; they are defined after this file is read.
cmake_language(DEFER CALL target_link_libraries quenlory_tests PRIVATE quenlory_soundbake)
cmake_language(DEFER CALL add_dependencies quenlory_tests bake_sounds)

# libFuzzer targets, built only by a VORLATH_FUZZ configuration (clang; see
# cmake/sanitizers.cmake and scripts/fuzz.sh), whose top-level list includes this file.
# Each target reads one input per call and aborts on a broken invariant; the seed corpora
# live in fuzz/corpus/<target>/.
function(vorlath_fuzz_target name)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

vorlath_fuzz_target(fuzz_to_number vorlath_core)
vorlath_fuzz_target(fuzz_entry_line vorlath_gcode vorlath_settings)
vorlath_fuzz_target(fuzz_ini vorlath_settings)
vorlath_fuzz_target(fuzz_program vorlath_sim vorlath_gcode vorlath_settings)
vorlath_fuzz_target(fuzz_check vorlath_sim vorlath_gcode vorlath_settings)
vorlath_fuzz_target(fuzz_import vorlath_importer)

# The huge-line harness: memory and window stalls for one very long program line. Run by
# hand (see README, Performance); prints one JSON object.
add_executable(huge_line huge_line.cpp)
target_link_libraries(huge_line PRIVATE vorlath_app)
target_compile_definitions(huge_line PRIVATE VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")
set_target_properties(huge_line PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)

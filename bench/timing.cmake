# The step-timing harness: achieved step rate and phase jitter, core alone and with the
# window on screen. Run by hand (see README, Performance); prints one JSON object.
add_executable(step_timing step_timing.cpp)
target_link_libraries(step_timing PRIVATE vorlath_app vorlath_sim)
set_target_properties(step_timing PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)

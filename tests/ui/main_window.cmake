# The main window, the application object and the Qt event pump.
vorlath_qt_test(test_main_window test_main_window.cpp)
target_link_libraries(test_main_window PRIVATE vorlath_app)
target_compile_definitions(test_main_window PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")

# Not a test: starts the controller, opens and runs a sample program, and stays open, for
# screenshots (../shared/tools/screenshot.sh OUT.png 10 build/vorlath-demo-run FILE.GC).
add_executable(vorlath-demo-run test_main_window_demo.cpp)
target_link_libraries(vorlath-demo-run PRIVATE vorlath_app)

# The program check in the window: warnings, the question before Start, preview and Fit.
vorlath_qt_test(test_program_check_window test_program_check_window.cpp)
target_link_libraries(test_program_check_window PRIVATE vorlath_app)
target_compile_definitions(test_program_check_window PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini"
  VORLATH_CAM_PROGRAM="${PROJECT_SOURCE_DIR}/tests/golden/check_cam_surprises/program.GC")

# Not a test: the check's warning list, the preview under a run and Fit, for screenshots
# (../shared/tools/screenshot.sh OUT.png 6 build/vorlath-demo-check list|run|fit FILE.GC).
add_executable(vorlath-demo-check program_check_demo.cpp)
target_link_libraries(vorlath-demo-check PRIVATE vorlath_app)

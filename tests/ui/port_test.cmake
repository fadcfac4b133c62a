# The port test window, opened from the controller, over the simulated port.
vorlath_qt_test(test_port_test_window test_port_test_window.cpp)
target_link_libraries(test_port_test_window PRIVATE vorlath_app)
target_compile_definitions(test_port_test_window PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")

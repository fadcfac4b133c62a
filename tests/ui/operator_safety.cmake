# The operator's safety across windows: the immediate stop from every window, keys typed
# into text fields, the status after a run.
vorlath_qt_test(test_operator_safety test_operator_safety.cpp)
target_link_libraries(test_operator_safety PRIVATE vorlath_app)
target_compile_definitions(test_operator_safety PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")

# What a first hour with the program runs into: the settings window's Save and Apply, the
# scale box, the open dialog, controls that do nothing, a start without CNC.ini, the view.
vorlath_qt_test(test_first_hour test_first_hour.cpp)
target_link_libraries(test_first_hour PRIVATE vorlath_app)
target_compile_definitions(test_first_hour PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")

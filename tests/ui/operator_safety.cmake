# The operator's safety across windows: the immediate stop from every window, keys typed
# into text fields, the status after a run.
vorlath_qt_test(test_operator_safety test_operator_safety.cpp)
target_link_libraries(test_operator_safety PRIVATE vorlath_app)
target_compile_definitions(test_operator_safety PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")

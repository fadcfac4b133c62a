# What the main window tells the operator: refusal notices, menu items, tooltips, the
# bounded entry box.
vorlath_qt_test(test_operator_feedback test_operator_feedback.cpp)
target_link_libraries(test_operator_feedback PRIVATE vorlath_app)
target_compile_definitions(test_operator_feedback PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")

# Qt Test programs of the settings window and the auxiliary windows.
vorlath_qt_test(test_settings_dialog test_settings_dialog.cpp)
vorlath_qt_test(test_aux_windows test_aux_windows.cpp)

# The same windows opened by the controller itself (start-up, menus, toolbar, buttons).
vorlath_qt_test(test_dialogs_from_main_window test_dialogs_from_main_window.cpp)
target_link_libraries(test_dialogs_from_main_window PRIVATE vorlath_app)
target_compile_definitions(test_dialogs_from_main_window PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")

# The import window, alone and from the File menu.
vorlath_qt_test(test_import_dialog test_import_dialog.cpp)
target_link_libraries(test_import_dialog PRIVATE vorlath_app)
target_compile_definitions(test_import_dialog PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini")

# Qt Test programs of the settings window and the auxiliary windows.
vorlath_qt_test(test_settings_dialog test_settings_dialog.cpp)
vorlath_qt_test(test_aux_windows test_aux_windows.cpp)

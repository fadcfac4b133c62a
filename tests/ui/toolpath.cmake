# Tool-path view and Z indicator.
vorlath_qt_test(test_toolpath_view test_toolpath_view.cpp)
vorlath_qt_test(test_z_indicator test_z_indicator.cpp)

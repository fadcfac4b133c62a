#The main window and its panels.
target_sources(
    vorlath_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR} / frame_clock.cpp ${CMAKE_CURRENT_LIST_DIR} /
    frame_clock.h ${CMAKE_CURRENT_LIST_DIR} / main_window.cpp ${CMAKE_CURRENT_LIST_DIR} /
    main_window.h ${CMAKE_CURRENT_LIST_DIR} / main_window_controls.cpp ${CMAKE_CURRENT_LIST_DIR} /
    main_window_dialogs.cpp ${CMAKE_CURRENT_LIST_DIR} /
    main_window_layout.cpp ${CMAKE_CURRENT_LIST_DIR} /
    main_window_menus.cpp ${CMAKE_CURRENT_LIST_DIR} /
    main_window_raw_line_edit.cpp ${CMAKE_CURRENT_LIST_DIR} /
    main_window_raw_line_edit.h ${CMAKE_CURRENT_LIST_DIR} /
    main_window_runner_controls.cpp ${CMAKE_CURRENT_LIST_DIR} /
    main_window_runner_controls.h ${CMAKE_CURRENT_LIST_DIR} /
    program_check_panel.cpp ${CMAKE_CURRENT_LIST_DIR} /
    program_check_panel.h ${CMAKE_CURRENT_LIST_DIR} / readout_panel.cpp ${CMAKE_CURRENT_LIST_DIR} /
    readout_panel.h ${CMAKE_CURRENT_LIST_DIR} / toolbar_icons.cpp ${CMAKE_CURRENT_LIST_DIR} /
    toolbar_icons.h ${CMAKE_CURRENT_LIST_DIR} / warning_list_dialog.cpp ${CMAKE_CURRENT_LIST_DIR} /
    warning_list_dialog.h ${CMAKE_CURRENT_LIST_DIR} / window_display.cpp ${CMAKE_CURRENT_LIST_DIR} /
    window_display.h)

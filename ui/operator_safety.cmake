# What keeps the operator safe across windows: the immediate stop from every window, and
# keys typed into a text field that never jog, how a run ended; and where the open dialog
# starts.
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/stop_reach.h
  ${CMAKE_CURRENT_LIST_DIR}/stop_reach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/typing_guard.h
  ${CMAKE_CURRENT_LIST_DIR}/typing_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_status.h
  ${CMAKE_CURRENT_LIST_DIR}/run_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_file_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/program_file_dialog.cpp
)

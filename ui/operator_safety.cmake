# What keeps the operator safe across windows: the immediate stop from every window, and
# keys typed into a text field that never jog, how a run ended.
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/stop_reach.h
  ${CMAKE_CURRENT_LIST_DIR}/stop_reach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/typing_guard.h
  ${CMAKE_CURRENT_LIST_DIR}/typing_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_status.h
  ${CMAKE_CURRENT_LIST_DIR}/run_status.cpp
)

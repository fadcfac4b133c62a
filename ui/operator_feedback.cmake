# What the windows tell the operator: refusal notices, the actual feed behind a speed, the
# help window.
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/operator_notices.h
  ${CMAKE_CURRENT_LIST_DIR}/operator_notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_checks.h
  ${CMAKE_CURRENT_LIST_DIR}/settings_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_window.h
  ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_file_actions.cpp
)

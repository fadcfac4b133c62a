# What keeps the operator safe across windows: the immediate stop from every window.
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/stop_reach.h
  ${CMAKE_CURRENT_LIST_DIR}/stop_reach.cpp
)

# The port test window and its latency plot.
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/latency_plot.h
  ${CMAKE_CURRENT_LIST_DIR}/latency_plot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_test_window.h
  ${CMAKE_CURRENT_LIST_DIR}/port_test_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_port_test.cpp
)

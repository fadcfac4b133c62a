# Tool-path view (canvas 画板1) and Z indicator (滑块条1, 动画框1).
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/program_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_preview.h
  ${CMAKE_CURRENT_LIST_DIR}/toolpath_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolpath_view.h
  ${CMAKE_CURRENT_LIST_DIR}/canvas_widget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas_widget.h
  ${CMAKE_CURRENT_LIST_DIR}/z_indicator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/z_indicator.h
  ${CMAKE_CURRENT_LIST_DIR}/animation_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation_box.h
  ${CMAKE_CURRENT_LIST_DIR}/spindle_sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spindle_sprite.h
)

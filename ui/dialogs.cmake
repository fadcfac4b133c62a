# The settings window and the auxiliary windows (start-up picture, about, support), with
# their pictures compiled in as Qt resources (see initDialogResources).
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialog_fonts.h
  ${CMAKE_CURRENT_LIST_DIR}/dialog_fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_resources.h
  ${CMAKE_CURRENT_LIST_DIR}/dialog_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_controls.h
  ${CMAKE_CURRENT_LIST_DIR}/form_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/single_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/single_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/settings_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash_window.h
  ${CMAKE_CURRENT_LIST_DIR}/splash_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_window.h
  ${CMAKE_CURRENT_LIST_DIR}/about_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support_window.h
  ${CMAKE_CURRENT_LIST_DIR}/support_window.cpp
  ${PROJECT_SOURCE_DIR}/resources/vorlath_dialogs.qrc
)
# The import window over the importer (no Qt below it).
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/import_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/import_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import_note_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/import_note_texts.cpp
)
target_link_libraries(vorlath_ui PUBLIC vorlath_importer)

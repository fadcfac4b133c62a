# The interface language: choosing it, and the English translation. The translation's
# source is resources/translations/vorlath_en.ts; the build turns it into a .qm with
# lrelease and compiles that in as a resource (:/vorlath/i18n/vorlath_en.qm).
# `cmake --build build --target vorlath_ui_lupdate` refreshes the .ts from the sources.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
target_sources(vorlath_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/language.h
  ${CMAKE_CURRENT_LIST_DIR}/language.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_menu.h
  ${CMAKE_CURRENT_LIST_DIR}/language_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lower_layer_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/lower_layer_texts.cpp
)
set(VORLATH_TS_FILES ${PROJECT_SOURCE_DIR}/resources/translations/vorlath_en.ts)
qt_add_lupdate(vorlath_ui TS_FILES ${VORLATH_TS_FILES} OPTIONS -locations none -no-obsolete)
qt_add_lrelease(vorlath_ui TS_FILES ${VORLATH_TS_FILES} QM_FILES_OUTPUT_VARIABLE vorlath_qm_files)
qt_add_resources(vorlath_ui vorlath_translations
  PREFIX /vorlath/i18n
  BASE ${CMAKE_CURRENT_BINARY_DIR}
  FILES ${vorlath_qm_files}
)

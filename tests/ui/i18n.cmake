# The interface language: choosing it, the English texts in the windows, and a translation
# that is complete and matches the sources.
vorlath_qt_test(test_language test_language.cpp)
target_link_libraries(test_language PRIVATE vorlath_app)
target_compile_definitions(test_language PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini"
  VORLATH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VORLATH_TS_FILE="${PROJECT_SOURCE_DIR}/resources/translations/vorlath_en.ts"
  VORLATH_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")

# Pictures of every window for a look at the layout: build/i18n_shots OUT_FOLDER [en|zh].
add_executable(i18n_shots EXCLUDE_FROM_ALL i18n_shots.cpp)
target_link_libraries(i18n_shots PRIVATE vorlath_app Qt6::Test)
target_compile_definitions(i18n_shots PRIVATE
  VORLATH_SAMPLE_INI="${PROJECT_SOURCE_DIR}/resources/CNC.ini"
  VORLATH_DIALECT_PROGRAM="${PROJECT_SOURCE_DIR}/tests/golden/check_sample_dialect/program.GC")

# The INI file service (CNC.ini and friends): byte-level reader and writer, atomic file
# replacement, and the GBK/UTF-8 table for the settings names.
target_sources(vorlath_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gbk_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ini_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ini_file.cpp
)

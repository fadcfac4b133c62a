# Installation (cmake --install) and the Debian package (cpack -G DEB).
#
# Layout under the prefix:
#   bin/vorlath, bin/vorlath-sim
#   share/vorlath/CNC.ini, share/vorlath/samples/*.GC   sample settings and programs
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man1
#   /etc/security/limits.d/vorlath.conf   with the prefix /usr only (the package)
# The programs find the sample relative to their own folder (settings_location.cpp), so any
# prefix works. An installed program folder is usually read-only: CNC.ini then lives in
# the user's config folder, seeded from the sample.

set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
set(app_id org.vorlath.Vorlath)

if(VORLATH_WITH_QT)
  install(TARGETS vorlath RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS vorlath-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/resources/CNC.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlath)
# The sample programs are the golden cases named sample_*, installed by their short name.
file(GLOB sample_cases LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/golden/sample_*)
foreach(case_dir IN LISTS sample_cases)
  get_filename_component(case_name ${case_dir} NAME)
  string(REGEX REPLACE "^sample_" "" program_name ${case_name})
  install(FILES ${case_dir}/program.GC DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlath/samples
          RENAME ${program_name}.GC)
endforeach()

install(FILES ${desktop_dir}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128)
  install(FILES ${desktop_dir}/vorlath-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME vorlath.png)
endforeach()
install(FILES ${desktop_dir}/vorlath.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop_dir}/vorlath-sim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The limits of the group lp (locked memory unlimited, a real-time priority), as audio
# packages install theirs for the group audio. They belong to the system, so only an install
# with the system's prefix /usr (the package, or `cmake --install --prefix /usr` into a
# DESTDIR) puts them into /etc; an install into a folder of one's own (~/.local, /usr/local)
# leaves /etc alone, and the README shows the two lines to copy by hand.
set(limits_file ${PROJECT_SOURCE_DIR}/resources/security/vorlath-limits.conf)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(INSTALL DESTINATION \"/etc/security/limits.d\" TYPE FILE RENAME vorlath.conf
         FILES \"${limits_file}\")
  endif()
")

# The Debian package. Its dependencies are worked out by dpkg-shlibdeps from the shared
# libraries the programs link; the Qt platform plugins are loaded at run time, so they are
# named here. The port is opened through ppdev (/dev/parport*, group lp): nothing is setuid.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlath)
set(CPACK_PACKAGE_VENDOR "Vorlath")
set(CPACK_PACKAGE_CONTACT "Vorlath developers <vorlath@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "controller for a 3-axis CNC engraver on the parallel port")
set(CPACK_PACKAGE_DESCRIPTION
    "Vorlath runs G-code programs on a small 3-axis CNC engraver driven through a PC\n\
parallel port, with jogging, a tool-path view and its settings in CNC.ini.\n\
vorlath-sim dry-runs a program on a simulated port and reports the outcome as JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VORLATH_WITH_QT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei, qt6-translations-l10n")
endif()
# A file in /etc is the administrator's to change: a conffile, kept on upgrade and removal
# (dpkg --purge removes it).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/deb/conffiles)
set(CPACK_STRIP_FILES ON)
include(CPack)

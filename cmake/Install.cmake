# Installation and the Debian package.
#
#   cmake --install build --prefix /opt/taksor     an installed tree
#   (cd build && cpack -G DEB)                     build/taksor_<version>_<arch>.deb
#
# Layout under the prefix:
#   bin/taksor                                     the program
#   <libdir>/taksor/libtaksor_gui.so               its window, loaded when the window opens
#                                                  (lib/<multiarch>/taksor where the system has one)
#   share/applications/org.example.Taksor.desktop  the desktop launcher
#   share/icons/hicolor/<size>/apps/taksor.*       the icon, seven sizes and a scalable one
#   share/metainfo/org.example.Taksor.metainfo.xml the software-centre description
#   share/man/man1/taksor.1.gz                     the manual page
#   share/man/pl/man1/taksor.1.gz                  ... in Polish, for a Polish locale
#   share/doc/taksor/copyright, changelog.gz       the licence and the release notes
# The program finds its window library through a path relative to its own
# folder (src/settings/installlayout.h), so the tree can be moved as a whole.
# On Windows the program, its window and what they need lie in one folder
# (cmake/WindowsPackage.cmake).
if(WIN32)
  set(CMAKE_INSTALL_BINDIR ".")
endif()
include(GNUInstallDirs)

set(TAKSOR_APP_ID org.example.Taksor)
set(TAKSOR_INSTALL_GUI_DIR "${CMAKE_INSTALL_LIBDIR}/taksor")
# A private library of a multiarch system goes into the architecture's
# folder (Debian: /usr/lib/x86_64-linux-gnu/taksor), whatever the prefix.
if(NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(TAKSOR_INSTALL_GUI_DIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/taksor")
endif()

if(NOT WIN32)
  file(RELATIVE_PATH _taksor_gui_from_bin "${CMAKE_INSTALL_FULL_BINDIR}"
       "${CMAKE_INSTALL_PREFIX}/${TAKSOR_INSTALL_GUI_DIR}")
  foreach(_t taksor taksor_window taksor_unit_tests)
    if(TARGET ${_t})
      target_compile_definitions(${_t} PRIVATE "TAKSOR_INSTALLED_GUI_DIR=\"${_taksor_gui_from_bin}\"")
    endif()
  endforeach()
endif()

install(TARGETS taksor RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# On Windows the window library stays beside the program. A build without
# the window (TAKSOR_WITH_WINDOW=OFF) installs the command line alone.
if(TARGET taksor_gui)
  install(TARGETS taksor_gui
    LIBRARY DESTINATION "${TAKSOR_INSTALL_GUI_DIR}"
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

if(NOT WIN32)
  set(_pkg "${CMAKE_CURRENT_LIST_DIR}/../packaging")
  install(FILES "${_pkg}/${TAKSOR_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  # The metadata and the manual page name the project's version; the
  # manual page and the changelog are installed compressed, as Debian's
  # policy wants them (gzip -9n: no name, no time stamp).
  set(_gen "${CMAKE_BINARY_DIR}/packaging")
  file(MAKE_DIRECTORY "${_gen}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${_pkg}/${TAKSOR_APP_ID}.metainfo.xml" "${_pkg}/taksor.1" "${_pkg}/taksor.pl.1")
  file(READ "${_pkg}/${TAKSOR_APP_ID}.metainfo.xml" _text)
  string(REGEX REPLACE "<release version=\"[^\"]*\"" "<release version=\"${PROJECT_VERSION}\"" _text "${_text}")
  file(WRITE "${_gen}/${TAKSOR_APP_ID}.metainfo.xml" "${_text}")
  # The Polish page goes into pl/ under the same name, where man finds it
  # for a Polish locale.
  file(MAKE_DIRECTORY "${_gen}/pl")
  foreach(_page "taksor.1:taksor.1" "taksor.pl.1:pl/taksor.1")
    string(REPLACE ":" ";" _page "${_page}")
    list(GET _page 0 _from)
    list(GET _page 1 _to)
    file(READ "${_pkg}/${_from}" _text)
    string(REGEX REPLACE "\"Taksor [0-9.]+\"" "\"Taksor ${PROJECT_VERSION}\"" _text "${_text}")
    file(WRITE "${_gen}/${_to}" "${_text}")
  endforeach()
  configure_file("${_pkg}/debian/changelog.in" "${_gen}/changelog" @ONLY)
  foreach(_f taksor.1 pl/taksor.1 changelog)
    execute_process(COMMAND gzip -9nf "${_gen}/${_f}" RESULT_VARIABLE _rc)
    if(_rc)
      message(FATAL_ERROR "gzip failed on ${_gen}/${_f}")
    endif()
  endforeach()
  install(FILES "${_gen}/${TAKSOR_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
  install(FILES "${_gen}/taksor.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES "${_gen}/pl/taksor.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/pl/man1")
  install(FILES "${_pkg}/debian/copyright" "${_gen}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/taksor")
  foreach(_size 16 24 32 48 64 128 256)
    install(FILES "${CMAKE_SOURCE_DIR}/resources/icons/taksor-${_size}.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps" RENAME taksor.png)
  endforeach()
  install(FILES "${CMAKE_SOURCE_DIR}/resources/icons/taksor.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
endif()

# The Debian package: its dependencies come from the libraries the program
# and its window library link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME taksor)
set(CPACK_PACKAGE_VENDOR "Taksor")
set(CPACK_PACKAGE_CONTACT "Taksor <taksor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search tool for the Polish classifications PKWiU and PKD")
set(CPACK_PACKAGE_DESCRIPTION
  "Taksor searches the Polish classification of products and services (PKWiU
2008 with its key to the 2004 edition, PKWiU 2015 with its key to the 2008
edition) and the classification of activities (PKD 2007 and PKD 2025 with the
statistical office's keys between them), by the beginning of a code or a
fragment of a description. The results appear in a table and a text report
beside a tree of the whole classification, and can be copied or saved as text.
The data is built into the program. The same search runs on the command line:
taksor --search TEXT.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# What lintian asks of a package: root-owned files with the usual modes,
# directories 0755, control files 0644.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs and messages in Polish.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
if(WIN32)
  include("${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake")
endif()
include(CPack)

# The program for Windows as a folder a user can run, a portable zip and an
# installer (included by cmake/Install.cmake on Windows builds).
#
#   cmake --install build-win --prefix DIR         the folder
#   (cd build-win && cpack -G ZIP)                 taksor-<version>-windows-x64.zip
#   (cd build-win && cpack -G NSIS)                taksor-<version>-windows-x64-setup.exe
#
# Everything lies in one folder: taksor.exe (the window), taksor.com (its
# console twin, what cmd.exe runs for "taksor"), taksor_gui.dll, Qt's DLLs and
# the C++ runtime's beside them, Qt's plug-ins in platforms/, styles/ and
# imageformats/ (Qt looks for plug-ins in the program's folder too), Qt's
# Polish texts in translations/, and qt.conf, which tells Qt that this
# folder is its prefix (so that it finds translations/). The installer
# adds taksor.installed: a program with that file beside it keeps its
# settings in the user's folder (src/settings/installlayout.h); the unpacked zip
# has none and keeps taksor.ini beside taksor.exe.

# taksor.exe needs no DLL but the system's, as without the window; the
# window's library and the tests use the runtime DLLs Qt uses.
if(MINGW)
  target_link_options(taksor PRIVATE -static)
endif()

# The version resource of the program and of the window's library (Explorer's
# details, Task Manager's description), with the program's icon (Explorer,
# the Start menu, the installer) and its manifest (per-monitor DPI
# awareness, the common controls of today, no administrator rights).
set(TAKSOR_ICO "${CMAKE_SOURCE_DIR}/resources/icons/taksor.ico")
string(REPLACE "." ";" _v "${PROJECT_VERSION}.0.0.0")
list(SUBLIST _v 0 4 _v)
list(JOIN _v "," TAKSOR_RC_VERSION_COMMAS)
list(JOIN _v "." TAKSOR_RC_VERSION_DOTS)
configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/taksor.exe.manifest"
               "${CMAKE_BINARY_DIR}/generated/taksor.exe.manifest" @ONLY)
function(taksor_version_resource target file description filetype extra)
  set(TAKSOR_RC_FILE "${file}")
  get_filename_component(TAKSOR_RC_NAME "${file}" NAME_WE)
  set(TAKSOR_RC_DESCRIPTION "${description}")
  set(TAKSOR_RC_FILETYPE "${filetype}")
  set(TAKSOR_RC_EXTRA "${extra}")
  set(_rc "${CMAKE_BINARY_DIR}/generated/${target}_version.rc")
  configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/version.rc.in" "${_rc}" @ONLY)
  target_sources(${target} PRIVATE "${_rc}")
  set_property(SOURCE "${_rc}" APPEND PROPERTY OBJECT_DEPENDS
               "${TAKSOR_ICO}" "${CMAKE_BINARY_DIR}/generated/taksor.exe.manifest")
endfunction()
set(_program_rc "1 ICON \"${TAKSOR_ICO}\"\n1 24 \"${CMAKE_BINARY_DIR}/generated/taksor.exe.manifest\"")
taksor_version_resource(taksor taksor.exe "Taksor – wyszukiwarka kodów PKWiU" VFT_APP "${_program_rc}")
taksor_version_resource(taksor_console taksor.com "Taksor – wiersz poleceń" VFT_APP "${_program_rc}")
install(TARGETS taksor_console RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(TARGET taksor_gui)
  taksor_version_resource(taksor_gui taksor_gui.dll "Taksor – okno programu" VFT_DLL "")
endif()

if(NOT TARGET taksor_gui)
  return()
endif()

# Qt's libraries and the plug-ins the window uses: the Windows platform,
# the native style, JPEG for the about panel's picture (PNG is in Qt Gui).
set(_qt_dlls)
foreach(_m Core Gui Widgets)
  list(APPEND _qt_dlls "$<TARGET_FILE:Qt6::${_m}>")
endforeach()
install(FILES ${_qt_dlls} DESTINATION "${CMAKE_INSTALL_BINDIR}")
foreach(_p platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin imageformats:QJpegPlugin)
  string(REPLACE ":" ";" _p "${_p}")
  list(GET _p 0 _dir)
  list(GET _p 1 _plugin)
  if(TARGET Qt6::${_plugin})
    install(FILES "$<TARGET_FILE:Qt6::${_plugin}>" DESTINATION "${CMAKE_INSTALL_BINDIR}/${_dir}")
  else()
    message(WARNING "Qt plug-in ${_plugin} not found: the installed window will lack its ${_dir}")
  endif()
endforeach()

# The C++ runtime's DLLs: the ones beside Qt's (a kit made with the same
# compiler), else the compiler's own.
set(_runtime_dlls)
get_target_property(_qtcore Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT _qtcore)
  get_target_property(_qtcore Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(_qtbin "${_qtcore}" DIRECTORY)
if(MINGW)
  foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    if(EXISTS "${_qtbin}/${_dll}")
      list(APPEND _runtime_dlls "${_qtbin}/${_dll}")
    else()
      execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${_dll}
                      OUTPUT_VARIABLE _found OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${_found}" AND EXISTS "${_found}")
        list(APPEND _runtime_dlls "${_found}")
      else()
        message(WARNING "${_dll} not found: install it beside taksor.exe by hand")
      endif()
    endif()
  endforeach()
  install(FILES ${_runtime_dlls} DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

# Qt's own texts in Polish (its dialogs, context menus): the same file the
# Linux program reads, from Debian's qt6-translations-l10n, or the kit's.
find_file(TAKSOR_QTBASE_PL qtbase_pl.qm
  PATHS "${_qtbin}/../translations" /usr/share/qt6/translations
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(TAKSOR_QTBASE_PL)
  install(FILES "${TAKSOR_QTBASE_PL}" DESTINATION "${CMAKE_INSTALL_BINDIR}/translations")
else()
  message(WARNING "qtbase_pl.qm not found (Debian: qt6-translations-l10n): Qt's own texts stay English")
endif()
install(FILES "${CMAKE_SOURCE_DIR}/packaging/windows/qt.conf" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME LICENSE.txt)
install(FILES "${CMAKE_SOURCE_DIR}/data/README.md" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME DATA-README.txt)
# The notices of the libraries compiled into the program (the workbook
# readers: FreeXL under MPL 1.1, GPL 2 or later or LGPL 2.1 or later, at the
# user's choice; expat under the MIT licence; zlib with its minizip under the
# zlib licence): each source package's copyright file as Debian ships it,
# CR LF, with a word on our changes to FreeXL.
set(_notices "${CMAKE_BINARY_DIR}/generated/THIRD-PARTY-NOTICES.txt")
set(_text "Taksor for Windows carries these libraries compiled into taksor.exe and\ntaksor.com, from Debian's source packages. FreeXL is changed by the fixes in\nTaksor's tools/workbook-patches (bounds checks for damaged workbooks); its\nsource, as every other, is Debian's (apt-get source freexl expat zlib).\n")
foreach(_entry IN LISTS TAKSOR_WORKBOOK_COPYRIGHTS)
  string(REPLACE "|" ";" _entry "${_entry}")
  list(GET _entry 0 _name)
  list(GET _entry 1 _tree)
  get_filename_component(_version "${_tree}" NAME)
  file(READ "${_tree}/debian/copyright" _copyright)
  string(APPEND _text "\n==== ${_name} (${_version}) ====\n\n${_copyright}")
endforeach()
string(REPLACE "\r\n" "\n" _text "${_text}")
string(REPLACE "\n" "\r\n" _text "${_text}")
file(WRITE "${_notices}" "${_text}")
install(FILES "${_notices}" DESTINATION "${CMAKE_INSTALL_BINDIR}")

# Everything installed loses its symbols (libstdc++-6.dll: 24 MB to 2 MB).
set(_stripped taksor.exe taksor.com taksor_gui.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
    platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll)
foreach(_f ${_runtime_dlls})
  get_filename_component(_n "${_f}" NAME)
  list(APPEND _stripped "${_n}")
endforeach()
if(CMAKE_STRIP)
  install(CODE "
    foreach(_f ${_stripped})
      set(_path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${_f}\")
      if(EXISTS \"\${_path}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${_path}\" RESULT_VARIABLE _rc)
        if(_rc)
          message(FATAL_ERROR \"cannot strip \${_path}\")
        endif()
      endif()
    endforeach()")
endif()

# The portable zip: one folder, taksor-<version>-windows-x64/, with the
# files at its top (not under the Debian package's /usr).
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_PACKAGE_FILE_NAME "taksor-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_GENERATOR ZIP NSIS)

# The installer: Program Files\Taksor (for every user) or
# %LOCALAPPDATA%\Programs\Taksor (for one, without administrator rights), a
# Start-menu entry, an uninstaller in the system's list of programs, the
# marker of an installed program.
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Taksor")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Taksor")
set(CPACK_PACKAGE_EXECUTABLES "taksor" "Taksor")
# The program lies at the top of the installed folder, not in bin\\.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_MUI_FINISHPAGE_RUN "taksor.exe")
set(CPACK_TAKSOR_VERSION_QUAD "${TAKSOR_RC_VERSION_DOTS}")
# Our own installer script (packaging/windows/NSIS.template.in): in Polish,
# per user or per machine, a desktop shortcut as a choice.
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_SOURCE_DIR}/packaging/windows")
set(CPACK_MODULE_PATH "${CMAKE_MODULE_PATH}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
# A 64-bit installer (NSIS's amd64 stubs), as the program it installs.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_PACKAGE_NAME "Taksor")
set(CPACK_NSIS_DISPLAY_NAME "Taksor ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON "${TAKSOR_ICO}")
set(CPACK_NSIS_MUI_UNIICON "${TAKSOR_ICO}")
set(CPACK_NSIS_INSTALLED_ICON_NAME "taksor.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  FileOpen $0 '$INSTDIR\\\\taksor.installed' w
  FileWrite $0 'Taksor ${PROJECT_VERSION}: settings in %LOCALAPPDATA%\\\\Taksor'
  FileClose $0")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  Delete '$INSTDIR\\\\taksor.installed'")
# The installer's own file name ends in -setup; the zip's does not.
configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/CPackOptions.cmake.in"
               "${CMAKE_BINARY_DIR}/CPackWindowsOptions.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackWindowsOptions.cmake")

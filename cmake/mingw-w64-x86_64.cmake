# Cross-compiling for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread and
# friends need). Programs are linked statically, so a built .exe runs on a
# bare Windows (or under Wine) without the compiler's DLLs beside it.
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# There is no Qt for Windows on a Debian machine, so this build leaves the
# window out unless told otherwise (-DTAKSOR_WITH_WINDOW=ON with a Windows
# Qt 6 in CMAKE_PREFIX_PATH, e.g. the kit tools/windows_window_test.sh unpacks or
# tools/build_qt_windows_kit.sh builds). Test programs run through Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_AR ${_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

# A Qt for Windows given in CMAKE_PREFIX_PATH is a find root of its own:
# packages are looked for only under the roots.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Without the window, libgcc, libstdc++ and winpthread go into each
# program. With it, what links Qt uses the C++ runtime DLLs Qt itself uses
# (installed beside the program); taksor.exe alone stays static
# (cmake/WindowsPackage.cmake).
if(NOT TAKSOR_WITH_WINDOW)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
endif()

# A Qt for Windows runs its build tools (moc, rcc, uic) from the build
# machine's Qt: Debian's, under /usr (qt6-base-dev-tools).
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt, whose moc, rcc and uic a Qt for Windows uses")
endif()

if(NOT DEFINED TAKSOR_WITH_WINDOW)
  set(TAKSOR_WITH_WINDOW OFF CACHE BOOL "Build the window (needs Qt 6 for Windows)")
endif()

# Build-time tools and tests run under Wine, through tools/wine.sh: in a
# Wine prefix of the build folder's own, without a display or dialogs.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(TAKSOR_WINE NAMES wine wine64)
  if(TAKSOR_WINE)
    get_filename_component(_wine_run "${CMAKE_CURRENT_LIST_DIR}/../tools/wine.sh" ABSOLUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${_wine_run})
  endif()
endif()

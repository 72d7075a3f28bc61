# GoogleTest for a cross build: compiled from its sources (Debian's
# googletest package puts them in /usr/src/googletest) with the project's
# own compiler, since the build machine's libraries are of no use to it.
set(TAKSOR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source tree")
if(NOT EXISTS "${TAKSOR_GTEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest's sources not found in ${TAKSOR_GTEST_SOURCE_DIR} "
                      "(Debian: apt-get install googletest), or set TAKSOR_GTEST_SOURCE_DIR")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TAKSOR_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

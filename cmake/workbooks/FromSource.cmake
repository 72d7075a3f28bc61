# The workbook readers' libraries compiled from Debian's source packages,
# fetched by tools/fetch_workbook_sources.sh into TAKSOR_WORKBOOK_SOURCES
# (when the build is configured, if they are not there yet).
#   taksor_freexl   always: FreeXL with our fixes (tools/workbook-patches),
#                   which Debian's binary package lacks
#   taksor_minizip  (with zlib) and expat: only where Debian's binaries
#                   cannot serve (TAKSOR_WORKBOOKS_ALL_FROM_SOURCE, set for
#                   the Windows cross build)
include_guard(GLOBAL)
set(TAKSOR_WORKBOOK_SOURCES "${CMAKE_SOURCE_DIR}/build-workbook-src" CACHE PATH
    "Debian's freexl, expat and zlib source trees (tools/fetch_workbook_sources.sh fills it)")
# An empty value (a build folder configured before the sources were
# fetched by every build) stands for the default.
if(TAKSOR_WORKBOOK_SOURCES STREQUAL "")
  set(TAKSOR_WORKBOOK_SOURCES "${CMAKE_SOURCE_DIR}/build-workbook-src" CACHE PATH
      "Debian's freexl, expat and zlib source trees (tools/fetch_workbook_sources.sh fills it)" FORCE)
endif()
# The C compiler of the same family as the C++ one: the sanitizer and fuzz
# builds (clang++) compile FreeXL with their own options.
if(NOT CMAKE_C_COMPILER AND NOT DEFINED ENV{CC} AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  get_filename_component(_cxx_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
  find_program(_taksor_clang NAMES clang HINTS "${_cxx_dir}" NO_CACHE)
  if(_taksor_clang)
    set(CMAKE_C_COMPILER "${_taksor_clang}")
  endif()
endif()
enable_language(C)

function(_taksor_source_trees out)
  set(_trees "")
  foreach(_p freexl expat zlib)
    file(GLOB _t LIST_DIRECTORIES true "${TAKSOR_WORKBOOK_SOURCES}/${_p}-*")
    list(FILTER _t INCLUDE REGEX "/[a-z]+-[0-9][^/]*$")
    list(FILTER _t EXCLUDE REGEX "\\.(tar|dsc|debian)")
    if(NOT _t)
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    list(GET _t 0 _t)
    list(APPEND _trees "${_t}")
  endforeach()
  set(${out} "${_trees}" PARENT_SCOPE)
endfunction()
_taksor_source_trees(_trees)
if(NOT _trees)
  message(STATUS "Fetching Debian's freexl, expat and zlib sources into ${TAKSOR_WORKBOOK_SOURCES}")
  execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/tools/fetch_workbook_sources.sh" "${TAKSOR_WORKBOOK_SOURCES}"
                  RESULT_VARIABLE _rc)
  _taksor_source_trees(_trees)
  if(_rc OR NOT _trees)
    message(FATAL_ERROR "Debian's source packages freexl, expat and zlib could not be fetched into "
      "${TAKSOR_WORKBOOK_SOURCES} (tools/fetch_workbook_sources.sh; it needs dpkg-dev and this machine's "
      "Debian archives). Every build compiles FreeXL from Debian's source with our fixes.")
  endif()
endif()
list(GET _trees 0 _freexl)
list(GET _trees 1 _expat)
list(GET _trees 2 _zlib)

# FreeXL: its one source, copied into the build folder and patched there
# (the fetched tree stays as Debian ships it). What each patch fixes is
# said in tools/workbook-patches/README.md.
find_program(TAKSOR_PATCH patch)
if(NOT TAKSOR_PATCH)
  message(FATAL_ERROR "patch not found (Debian's patch; dpkg-dev needs it too)")
endif()
set(_fx ${CMAKE_BINARY_DIR}/workbooks/freexl)
file(GLOB _freexl_patches "${CMAKE_SOURCE_DIR}/tools/workbook-patches/freexl-*.patch")
list(SORT _freexl_patches)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_freexl_patches} "${_freexl}/src/freexl.c")
# (Patched in a folder of its own and copied only when it differs, so that
# configuring again compiles nothing anew.)
file(REMOVE_RECURSE "${_fx}/patching")
file(COPY "${_freexl}/src/freexl.c" DESTINATION "${_fx}/patching/src")
foreach(_p IN LISTS _freexl_patches)
  execute_process(COMMAND "${TAKSOR_PATCH}" -p1 -s --fuzz=0 -d "${_fx}/patching" -i "${_p}" RESULT_VARIABLE _rc)
  if(_rc)
    message(FATAL_ERROR "${_p} does not apply to ${_freexl}/src/freexl.c")
  endif()
endforeach()
file(MAKE_DIRECTORY "${_fx}/src")
file(COPY_FILE "${_fx}/patching/src/freexl.c" "${_fx}/src/freexl.c" ONLY_IF_DIFFERENT)

# On Windows FreeXL's iconv is ours (win_iconv.c); elsewhere the system's.
if(WIN32)
  add_library(taksor_freexl STATIC ${_fx}/src/freexl.c ${CMAKE_CURRENT_LIST_DIR}/win_iconv.c)
  target_include_directories(taksor_freexl PRIVATE ${CMAKE_CURRENT_LIST_DIR})
else()
  add_library(taksor_freexl STATIC ${_fx}/src/freexl.c)
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/config.h DESTINATION ${_fx})
  target_include_directories(taksor_freexl PRIVATE ${_fx})
  target_link_libraries(taksor_freexl PUBLIC m)
endif()
target_include_directories(taksor_freexl PRIVATE ${_freexl}/headers)
target_include_directories(taksor_freexl SYSTEM INTERFACE ${_freexl}/headers)
target_compile_options(taksor_freexl PRIVATE -w)
set_target_properties(taksor_freexl PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The source packages' copyright files, for the notices of a package that
# carries these libraries compiled in (cmake/WindowsPackage.cmake).
set(TAKSOR_WORKBOOK_COPYRIGHTS "FreeXL|${_freexl}" "expat|${_expat}" "zlib|${_zlib}" CACHE INTERNAL "")

if(NOT TAKSOR_WORKBOOKS_ALL_FROM_SOURCE)
  return()
endif()

set(_z ${_zlib})
add_library(taksor_minizip STATIC
  ${_z}/adler32.c ${_z}/compress.c ${_z}/crc32.c ${_z}/deflate.c ${_z}/infback.c ${_z}/inffast.c
  ${_z}/inflate.c ${_z}/inftrees.c ${_z}/trees.c ${_z}/uncompr.c ${_z}/zutil.c
  ${_z}/contrib/minizip/ioapi.c ${_z}/contrib/minizip/unzip.c)
target_include_directories(taksor_minizip SYSTEM PUBLIC ${_z} ${_z}/contrib/minizip)
target_compile_options(taksor_minizip PRIVATE -w)

# expat's three sources with a configuration of our own (cmake/workbooks/
# expat): its CMake build defines XML_DTD empty, which Debian's patches
# compare with 1.
set(_e ${_expat}/expat/lib)
add_library(expat STATIC ${_e}/xmlparse.c ${_e}/xmlrole.c ${_e}/xmltok.c)
target_include_directories(expat PRIVATE ${CMAKE_CURRENT_LIST_DIR}/expat)
target_include_directories(expat SYSTEM PUBLIC ${_e})
target_compile_definitions(expat PUBLIC XML_STATIC PRIVATE HAVE_EXPAT_CONFIG_H)
if(NOT WIN32)
  target_compile_definitions(expat PRIVATE HAVE_GETRANDOM) # glibc; Windows has rand_s
endif()
target_compile_options(expat PRIVATE -w)

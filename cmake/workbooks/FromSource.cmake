# The workbook readers' libraries compiled from Debian's source packages
# (tools/fetch_workbook_sources.sh DIR), for a build that cannot use
# Debian's binaries: the Windows cross build. Defines the static libraries
# taksor_freexl, taksor_minizip (with zlib) and expat.
#   TAKSOR_WORKBOOK_SOURCES  the folder the script unpacked them into
enable_language(C)
file(GLOB _freexl LIST_DIRECTORIES true "${TAKSOR_WORKBOOK_SOURCES}/freexl-*")
file(GLOB _expat LIST_DIRECTORIES true "${TAKSOR_WORKBOOK_SOURCES}/expat-*")
file(GLOB _zlib LIST_DIRECTORIES true "${TAKSOR_WORKBOOK_SOURCES}/zlib-*")
foreach(_v _freexl _expat _zlib)
  list(FILTER ${_v} INCLUDE REGEX "/[a-z]+-[0-9][^/]*$")
  list(FILTER ${_v} EXCLUDE REGEX "\\.(tar|dsc|debian)")
  if(NOT ${_v})
    message(FATAL_ERROR "TAKSOR_WORKBOOK_SOURCES=${TAKSOR_WORKBOOK_SOURCES} lacks a source tree (tools/fetch_workbook_sources.sh)")
  endif()
  list(GET ${_v} 0 ${_v})
endforeach()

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

# On Windows FreeXL's iconv is ours (win_iconv.c); elsewhere the system's.
if(WIN32)
  add_library(taksor_freexl STATIC ${_freexl}/src/freexl.c ${CMAKE_CURRENT_LIST_DIR}/win_iconv.c)
  target_include_directories(taksor_freexl PRIVATE ${CMAKE_CURRENT_LIST_DIR})
else()
  add_library(taksor_freexl STATIC ${_freexl}/src/freexl.c)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/workbooks/freexl)
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/config.h DESTINATION ${CMAKE_BINARY_DIR}/workbooks/freexl)
  target_include_directories(taksor_freexl PRIVATE ${CMAKE_BINARY_DIR}/workbooks/freexl)
endif()
target_include_directories(taksor_freexl SYSTEM PUBLIC ${_freexl}/headers)
target_compile_options(taksor_freexl PRIVATE -w)

# Cross build of the Windows executables with clang and lld, on Debian's
# mingw-w64 headers and C runtime and the libstdc++ of its g++-mingw-w64
# (posix threads flavour); the tests run under Wine when it is installed.
include(${CMAKE_CURRENT_LIST_DIR}/windows-cross.cmake)

# clang looks for the GCC installation in <sysroot>/lib/gcc/<triple>/<version>
# and the C runtime in <sysroot>/<triple>; Debian names the first
# ".../12-posix", which clang does not read as a version. A sysroot of two
# links in the build folder puts both where clang looks.
file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${triple}/*-posix)
if(NOT gcc_dirs)
  message(FATAL_ERROR "No /usr/lib/gcc/${triple}/*-posix: install g++-mingw-w64-x86-64-posix")
endif()
list(SORT gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET gcc_dirs 0 gcc_dir)
get_filename_component(gcc_version ${gcc_dir} NAME)
string(REGEX REPLACE "-posix$" "" gcc_version ${gcc_version})
set(sysroot ${CMAKE_BINARY_DIR}/clang-mingw-sysroot)
file(MAKE_DIRECTORY ${sysroot}/lib/gcc/${triple})
file(CREATE_LINK ${gcc_dir} ${sysroot}/lib/gcc/${triple}/${gcc_version} SYMBOLIC)
file(CREATE_LINK /usr/${triple} ${sysroot}/${triple} SYMBOLIC)
set(CMAKE_SYSROOT ${sysroot})

set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -pthread")

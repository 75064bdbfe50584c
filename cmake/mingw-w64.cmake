# Cross build of the Windows executables with Debian's mingw-w64 g++ (posix
# threads flavour); the tests run under Wine when it is installed.
include(${CMAKE_CURRENT_LIST_DIR}/windows-cross.cmake)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)

# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers of the posix thread model
# (std::thread and std::mutex, which GoogleTest needs). Everything is linked statically, so each
# program imports only Windows' own DLLs; Wine runs the built programs, for the tests as well.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)
set(CMAKE_AR ${mingw_prefix}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_prefix}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthread go into each program: a dynamic build would need their DLLs
# beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Built programs run under Wine: tests, and GoogleTest's discovery of test names.
find_program(QUORBEL_WINE wine)
if(QUORBEL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORBEL_WINE})
endif()

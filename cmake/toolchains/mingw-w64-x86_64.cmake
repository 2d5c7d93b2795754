# SPDX-License-Identifier: MIT
# Windows executables from Linux with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix).
# The posix flavour is the one with std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESSIMO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSIMO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSIMO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSIMO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TESSIMO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs and Qt share one C++ runtime, libstdc++-6.dll and its two companions, placed
# beside the programs by the build (cmake/WindowsRuntime.cmake) and by the packages.

# Tests found by gtest_discover_tests and run by CTest go through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64), from the same sources as the
# 32-bit one.
#
#   cmake -S . -B build-win64 -G Ninja --toolchain cmake/mingw-x86_64.cmake -DPHONEBOOK_BACKEND=win32
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PHONEBOOK_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

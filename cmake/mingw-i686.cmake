# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686).
#
#   cmake -S . -B build-win32 -G Ninja --toolchain cmake/mingw-i686.cmake -DPHONEBOOK_BACKEND=win32
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PHONEBOOK_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)


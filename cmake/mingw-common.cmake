# What the 32-bit and the 64-bit cross builds share; included by cmake/mingw-i686.cmake and
# cmake/mingw-x86_64.cmake once they have set PHONEBOOK_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR.
#
# The posix thread variant: its libstdc++ has the whole of <thread> and <mutex> in C++20 (the win32 variant of
# GCC 12 lacks them); its winpthreads is linked statically like everything else.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${PHONEBOOK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PHONEBOOK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PHONEBOOK_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PHONEBOOK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable: no MinGW runtime DLLs beside it, only the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# nlohmann-json is header-only, so the host's copy serves. Its own package configuration would put all of
# /usr/include on the include path, where Linux's system headers would shadow MinGW's; instead a directory of
# the build holds only a link to it, and a package configuration beside it names that directory.
set(_phonebook_json_host /usr/include/nlohmann)
set(_phonebook_json_dir ${CMAKE_BINARY_DIR}/cross-packages/nlohmann_json)
if(EXISTS ${_phonebook_json_host}/json.hpp AND NOT EXISTS ${_phonebook_json_dir}/nlohmann_jsonConfig.cmake)
    file(MAKE_DIRECTORY ${_phonebook_json_dir}/include)
    file(CREATE_LINK ${_phonebook_json_host} ${_phonebook_json_dir}/include/nlohmann SYMBOLIC)
    file(WRITE ${_phonebook_json_dir}/nlohmann_jsonConfigVersion.cmake
         "include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)\n")
    file(WRITE ${_phonebook_json_dir}/nlohmann_jsonConfig.cmake
         "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
         "    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
         "    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
         "        INTERFACE_INCLUDE_DIRECTORIES \"\${CMAKE_CURRENT_LIST_DIR}/include\")\n"
         "endif()\n")
endif()
set(nlohmann_json_DIR ${_phonebook_json_dir} CACHE PATH "nlohmann-json for the cross build" FORCE)

# The hardening flags Debian builds its packages with, as dpkg-buildflags gives them with every hardening
# feature on, for the build that is packaged (and tested). The build type keeps choosing -O and -g, and
# the source paths stay as they are. Builds with sanitizers, cross builds and the fuzzer go without:
# _FORTIFY_SOURCE's checked functions would bypass the sanitizers' interceptors.
find_program(PHONEBOOK_DPKG_BUILDFLAGS dpkg-buildflags DOC "Debian's dpkg-buildflags (package dpkg-dev)")
set(hardening_default OFF)
if(PHONEBOOK_DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING AND NOT PHONEBOOK_SANITIZE
   AND NOT PHONEBOOK_SANITIZE_THREADS AND NOT PHONEBOOK_FUZZ)
    set(hardening_default ON)
endif()
option(PHONEBOOK_HARDENING "Build with the hardening flags of dpkg-buildflags" ${hardening_default})

if(PHONEBOOK_HARDENING)
    if(NOT PHONEBOOK_DPKG_BUILDFLAGS)
        message(FATAL_ERROR "PHONEBOOK_HARDENING needs dpkg-buildflags (Debian package dpkg-dev)")
    endif()
    function(phonebook_buildflags variable out)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${PHONEBOOK_DPKG_BUILDFLAGS} --get ${variable}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*|ffile-prefix-map=.*)$")
        set(${out} ${flags} PARENT_SCOPE)
    endfunction()
    phonebook_buildflags(CPPFLAGS hardening_cppflags)
    phonebook_buildflags(CXXFLAGS hardening_cxxflags)
    phonebook_buildflags(LDFLAGS hardening_ldflags)
    add_compile_options(${hardening_cppflags} ${hardening_cxxflags})
    add_link_options(${hardening_ldflags})
    message(STATUS "Hardening: ${hardening_cppflags} ${hardening_cxxflags} ${hardening_ldflags}")
endif()

# phonebook_windows_resources(<target> [RCDATA <NAME> <file>]... [ICON <NAME> <png>]... [VERSION <NAME> <json>])
#
# The Windows counterpart of phonebook_embed_resources: the same files become the executable's own resources,
# compiled by the resource compiler (windres) and found by the backend with FindResourceW. Each PNG icon is
# made into an .ico of every size a window or Explorer asks for at 100 to 200 % (cmake/IconFile.cmake); the
# version record is written from the JSON
# version description (the one the Linux build embeds as it is). The resource script is generated at build
# time, so that a change of any of the files rebuilds it.
#
# This file is also the generator: the build runs it with `cmake -P` (see the end of the file).

if(NOT CMAKE_SCRIPT_MODE_FILE)
    enable_language(RC)
    include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/IconFile.cmake)
endif()

function(phonebook_windows_resources target)
    set(args ${ARGN})
    set(entries "")
    set(depends "")
    set(sources "")
    while(args)
        list(POP_FRONT args keyword name file)
        if(NOT name MATCHES "^[A-Za-z0-9_]+$")
            message(FATAL_ERROR "phonebook_windows_resources: resource name '${name}' must match [A-Za-z0-9_]+")
        endif()
        get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "phonebook_windows_resources: ${keyword} '${name}': no such file '${path}'")
        endif()
        list(APPEND sources "${path}")
        if(keyword STREQUAL "ICON")
            set(ico "${CMAKE_CURRENT_BINARY_DIR}/${name}.ico")
            phonebook_icon_file("${ico}" "${path}" SIZES ${PHONEBOOK_WINDOWS_ICON_SIZES})
            set(path "${ico}")
        elseif(NOT keyword MATCHES "^(RCDATA|VERSION)$")
            message(FATAL_ERROR "phonebook_windows_resources: unknown resource type '${keyword}' (RCDATA, ICON, VERSION)")
        endif()
        list(APPEND entries "${keyword}" "${name}" "${path}")
        list(APPEND depends "${path}")
    endwhile()

    set(generator "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    add_custom_command(OUTPUT "${script}"
        COMMAND "${CMAKE_COMMAND}" "-DPHONEBOOK_RC_OUTPUT=${script}" -P "${generator}" -- ${entries}
        DEPENDS ${sources} "${generator}" "${PROJECT_SOURCE_DIR}/cmake/ScriptArguments.cmake"
        COMMENT "Writing the resource script of ${target}"
        VERBATIM)
    target_sources("${target}" PRIVATE "${script}")
    # windres reads the files the script names; a change of one must compile it again.
    set_source_files_properties("${script}" TARGET_DIRECTORY "${target}" PROPERTIES OBJECT_DEPENDS "${depends}")
    # The resource compiler takes none of the C++ compiler's options (warnings, sanitizers).
    set_target_properties("${target}" PROPERTIES COMPILE_OPTIONS "")
endfunction()

# "a\b" -> "a\\b", 'say "x"' -> 'say ""x""': a resource script's string literal.
function(_phonebook_rc_string text out_var)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\"\"" text "${text}")
    set(${out_var} "\"${text}\"" PARENT_SCOPE)
endfunction()

# 1042 -> 0412: four upper-case hex digits.
function(_phonebook_hex4 number out_var)
    math(EXPR hex "${number}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" hex "${hex}")
    string(TOUPPER "${hex}" hex)
    string(LENGTH "${hex}" length)
    if(length GREATER 4)
        message(FATAL_ERROR "WindowsResources: ${number} does not fit 16 bits")
    endif()
    while(length LESS 4)
        string(PREPEND hex "0")
        math(EXPR length "${length} + 1")
    endwhile()
    set(${out_var} "${hex}" PARENT_SCOPE)
endfunction()

# "1.0.0.0" -> "1,0,0,0"
function(_phonebook_rc_version text out_var)
    if(NOT text MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
        message(FATAL_ERROR "WindowsResources: version '${text}' is not of the form a.b.c.d")
    endif()
    string(REPLACE "." "," text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(_phonebook_version_block json_file out_var)
    file(READ "${json_file}" json)
    string(JSON file_version GET "${json}" FileVersion)
    string(JSON product_version GET "${json}" ProductVersion)
    string(JSON language GET "${json}" Language)
    string(JSON code_page GET "${json}" CodePage)
    _phonebook_rc_version("${file_version}" file_version)
    _phonebook_rc_version("${product_version}" product_version)
    _phonebook_hex4("${language}" language_hex)
    _phonebook_hex4("${code_page}" code_page_hex)
    set(values "")
    string(JSON count LENGTH "${json}" StringFileInfo)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON key MEMBER "${json}" StringFileInfo ${i})
            string(JSON value GET "${json}" StringFileInfo "${key}")
            _phonebook_rc_string("${key}" key)
            _phonebook_rc_string("${value}" value)
            string(APPEND values "            VALUE ${key}, ${value}\n")
        endforeach()
    endif()
    # The record is in the language it describes. FILEOS 0x40004: Windows NT, 32-bit; FILETYPE 1: an
    # application.
    math(EXPR primary "${language} & 0x3FF" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR sublanguage "${language} >> 10" OUTPUT_FORMAT HEXADECIMAL)
    string(CONCAT block
        "LANGUAGE ${primary}, ${sublanguage}\n"
        "1 VERSIONINFO\n"
        "FILEVERSION ${file_version}\n"
        "PRODUCTVERSION ${product_version}\n"
        "FILEFLAGSMASK 0x3F\n"
        "FILEFLAGS 0x0\n"
        "FILEOS 0x40004\n"
        "FILETYPE 0x1\n"
        "FILESUBTYPE 0x0\n"
        "BEGIN\n"
        "    BLOCK \"StringFileInfo\"\n"
        "    BEGIN\n"
        "        BLOCK \"${language_hex}${code_page_hex}\"\n"
        "        BEGIN\n"
        "${values}"
        "        END\n"
        "    END\n"
        "    BLOCK \"VarFileInfo\"\n"
        "    BEGIN\n"
        "        VALUE \"Translation\", 0x${language_hex}, ${code_page}\n"
        "    END\n"
        "END\n")
    set(${out_var} "${block}" PARENT_SCOPE)
endfunction()

function(_phonebook_rc_generate output)
    set(args ${ARGN})
    set(text "// Generated by WindowsResources.cmake; edits are lost on the next build.\n#pragma code_page(65001)\n\n")
    while(args)
        list(POP_FRONT args keyword name path)
        _phonebook_rc_string("${path}" quoted)
        if(keyword STREQUAL "RCDATA")
            string(APPEND text "${name} RCDATA ${quoted}\n")
        elseif(keyword STREQUAL "ICON")
            string(APPEND text "${name} ICON ${quoted}\n")
        else()
            _phonebook_version_block("${path}" block)
            string(APPEND text "\n${block}")
        endif()
    endwhile()
    file(WRITE "${output}.tmp" "${text}")
    file(RENAME "${output}.tmp" "${output}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT PHONEBOOK_RC_OUTPUT)
        message(FATAL_ERROR "WindowsResources.cmake: run with -DPHONEBOOK_RC_OUTPUT=<file> -P ... -- <entries>")
    endif()
    include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScriptArguments.cmake")
    phonebook_script_arguments(entries)
    _phonebook_rc_generate("${PHONEBOOK_RC_OUTPUT}" ${entries})
endif()

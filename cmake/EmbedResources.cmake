# phonebook_embed_resources(<target> [RCDATA <NAME> <file>]... [ICON <NAME> <file>]... [VERSION <NAME> <file>])
#
# Builds the files into <target> as constant byte arrays and defines resources::Find over them. The source is
# regenerated at build time whenever one of the files changes. Each array sits in its own ELF section
# `.rsrc.<type>.<NAME>`, so the bytes can be read back from the linked executable with
# `objcopy --dump-section`.
#
# This file is also the generator: the build runs it with `cmake -P` (see the end of the file).

function(phonebook_embed_resources target)
    if(NOT TARGET "${target}")
        message(FATAL_ERROR "phonebook_embed_resources: '${target}' is not a target")
    endif()
    get_target_property(already "${target}" PHONEBOOK_EMBEDDED_RESOURCES)
    if(already)
        message(FATAL_ERROR "phonebook_embed_resources: called twice for '${target}'; list every resource in one call")
    endif()

    set(entries "")
    set(files "")
    set(seen "")
    set(versions 0)
    set(args ${ARGN})
    list(LENGTH args count)
    math(EXPR remainder "${count} % 3")
    if(NOT remainder EQUAL 0)
        message(FATAL_ERROR "phonebook_embed_resources: expected <TYPE> <NAME> <file> triples, got: ${ARGN}")
    endif()
    while(args)
        list(POP_FRONT args keyword name file)
        if(keyword STREQUAL "RCDATA")
            set(type rcdata)
        elseif(keyword STREQUAL "ICON")
            set(type icon)
        elseif(keyword STREQUAL "VERSION")
            set(type version)
            math(EXPR versions "${versions} + 1")
        else()
            message(FATAL_ERROR "phonebook_embed_resources: unknown resource type '${keyword}' (RCDATA, ICON, VERSION)")
        endif()
        # The name becomes part of a section name and a string literal; keep it to characters safe in both.
        if(NOT name MATCHES "^[A-Za-z0-9_]+$")
            message(FATAL_ERROR "phonebook_embed_resources: resource name '${name}' must match [A-Za-z0-9_]+")
        endif()
        if("${type}.${name}" IN_LIST seen)
            message(FATAL_ERROR "phonebook_embed_resources: ${keyword} '${name}' is listed twice")
        endif()
        list(APPEND seen "${type}.${name}")
        get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        # A file made by the build (a custom command of this directory) is there by the time it is embedded.
        get_source_file_property(generated "${path}" GENERATED)
        if((NOT EXISTS "${path}" AND NOT generated) OR IS_DIRECTORY "${path}")
            message(FATAL_ERROR "phonebook_embed_resources: ${keyword} '${name}': no such file '${path}'")
        endif()
        list(APPEND entries "${type}" "${name}" "${path}")
        list(APPEND files "${path}")
    endwhile()
    if(versions GREATER 1)
        message(FATAL_ERROR "phonebook_embed_resources: at most one VERSION resource")
    endif()

    set(generator "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" "-DPHONEBOOK_EMBED_OUTPUT=${output}" -P "${generator}" -- ${entries}
        DEPENDS ${files} "${generator}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ScriptArguments.cmake"
        COMMENT "Embedding resources into ${target}"
        VERBATIM)
    target_sources("${target}" PRIVATE "${output}")
    set_source_files_properties("${output}" TARGET_DIRECTORY "${target}" PROPERTIES
        INCLUDE_DIRECTORIES "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../platform/resources")
    set_target_properties("${target}" PROPERTIES PHONEBOOK_EMBEDDED_RESOURCES ON)
endfunction()

# Turns `file` into lines of `0x..,` initialisers; one regex pass per step keeps ~100 KB well under a second.
function(_phonebook_embed_bytes file out_var)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    set(${out_var} "${hex}" PARENT_SCOPE)
endfunction()

function(_phonebook_embed_generate output)
    set(args ${ARGN})
    set(arrays "")
    set(rows "")
    set(index 0)
    while(args)
        list(POP_FRONT args type name path)
        if(type STREQUAL "rcdata")
            set(enumerator RCData)
        elseif(type STREQUAL "icon")
            set(enumerator Icon)
        else()
            set(enumerator Version)
        endif()
        file(SIZE "${path}" size)
        if(size EQUAL 0)
            # C++ has no zero-length arrays; the table still reports size 0.
            set(bytes "0x00,")
        else()
            _phonebook_embed_bytes("${path}" bytes)
        endif()
        string(APPEND arrays
            "[[gnu::section(\".rsrc.${type}.${name}\"), gnu::used]] const unsigned char kData${index}[] = {\n"
            "${bytes}\n};\n\n")
        string(APPEND rows "    Entry{resources::Type::${enumerator}, \"${name}\", {kData${index}, ${size}}},\n")
        math(EXPR index "${index} + 1")
    endwhile()

    string(CONCAT text "// Generated by EmbedResources.cmake; edits are lost on the next build.\n"
        "#include \"Resources.h\"\n\n"
        "#include <algorithm>\n#include <array>\n\n"
        "namespace {\n\n"
        "${arrays}"
        "struct Entry\n{\n"
        "    resources::Type type;\n"
        "    std::string_view name;\n"
        "    std::span<const unsigned char> bytes;\n"
        "};\n\n"
        "constexpr std::array<Entry, ${index}> kTable{{\n"
        "${rows}"
        "}};\n\n"
        "} // namespace\n\n"
        "namespace resources {\n\n"
        "std::span<const unsigned char> Find(Type type, std::string_view name) noexcept\n{\n"
        "    const auto it = std::find_if(kTable.begin(), kTable.end(), [&](const Entry &entry) {\n"
        "        return entry.type == type && entry.name == name;\n"
        "    });\n"
        "    return it == kTable.end() ? std::span<const unsigned char>{} : it->bytes;\n"
        "}\n\n"
        "} // namespace resources\n")
    # Write beside the target and rename, so an interrupted build never leaves a half-written source behind.
    file(WRITE "${output}.tmp" "${text}")
    file(RENAME "${output}.tmp" "${output}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT PHONEBOOK_EMBED_OUTPUT)
        message(FATAL_ERROR "EmbedResources.cmake: run with -DPHONEBOOK_EMBED_OUTPUT=<file> -P ... -- <entries>")
    endif()
    # Everything after `--` is the flat list of <type> <name> <path> entries.
    include("${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake")
    phonebook_script_arguments(entries)
    _phonebook_embed_generate("${PHONEBOOK_EMBED_OUTPUT}" ${entries})
endif()

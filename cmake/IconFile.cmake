# phonebook_icon_file(<output.ico> <picture.png> SIZES <px>... [PNG_FROM <px>])
#
# Makes an .ico of the picture at each size (ImageMagick scales it, icoutils' icotool puts the images
# together). Images of PNG_FROM px and larger are stored PNG-compressed, as Windows since Vista reads them;
# smaller ones as 32-bit bitmaps with alpha, which every reader takes. Without PNG_FROM only 256 px is PNG.

# The sizes the Linux desktop gets: the hicolor theme's folders the package installs, and the window's icon.
set(PHONEBOOK_LINUX_ICON_SIZES 16 24 32 48 64 128 256)
# Windows: the small icon (16 at 100 %) and the large one (32) at 125, 150 and 200 %, and Explorer's 48 and 256.
set(PHONEBOOK_WINDOWS_ICON_SIZES 16 20 24 32 40 48 64 256)

function(phonebook_icon_file output picture)
    cmake_parse_arguments(PARSE_ARGV 2 icon "" "PNG_FROM" "SIZES")
    if(NOT icon_SIZES)
        message(FATAL_ERROR "phonebook_icon_file: no SIZES for ${output}")
    endif()
    if(NOT DEFINED icon_PNG_FROM)
        set(icon_PNG_FROM 256)
    endif()
    find_program(PHONEBOOK_CONVERT NAMES convert magick DOC "ImageMagick's convert, which scales the icons")
    find_program(PHONEBOOK_ICOTOOL icotool DOC "icoutils' icotool, which makes .ico files")
    if(NOT PHONEBOOK_CONVERT OR NOT PHONEBOOK_ICOTOOL)
        message(FATAL_ERROR "phonebook_icon_file: ImageMagick's convert and icoutils' icotool are needed "
                            "(Debian packages imagemagick and icoutils; scripts/install-deps.sh installs them)")
    endif()
    get_filename_component(name "${output}" NAME_WE)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${name}-images")
    set(commands COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}")
    set(images "")
    foreach(size IN LISTS icon_SIZES)
        set(image "${dir}/${size}.png")
        # No metadata chunks: the same picture gives the same bytes on every build.
        list(APPEND commands COMMAND "${PHONEBOOK_CONVERT}" "${picture}" -resize ${size}x${size} -strip
             -define png:exclude-chunks=date,time "png32:${image}")
        if(size GREATER_EQUAL icon_PNG_FROM)
            list(APPEND images "--raw=${image}")
        else()
            list(APPEND images "${image}")
        endif()
    endforeach()
    add_custom_command(OUTPUT "${output}"
        ${commands}
        COMMAND "${PHONEBOOK_ICOTOOL}" --create --output=${output} ${images}
        DEPENDS "${picture}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        COMMENT "Making the icon ${name} (${icon_SIZES} px)"
        VERBATIM)
endfunction()

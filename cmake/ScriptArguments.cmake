# phonebook_script_arguments(<out-var>)
#
# In a script run with `cmake ... -P <script> -- <arguments>`, the arguments after `--`, as a list. The build's
# generator scripts take their entries this way, so that names and paths never pass through -D quoting.
function(phonebook_script_arguments out)
    set(arguments "")
    set(collect OFF)
    math(EXPR last "${CMAKE_ARGC} - 1")
    foreach(i RANGE ${last})
        if(collect)
            list(APPEND arguments "${CMAKE_ARGV${i}}")
        elseif(CMAKE_ARGV${i} STREQUAL "--")
            set(collect ON)
        endif()
    endforeach()
    set(${out} "${arguments}" PARENT_SCOPE)
endfunction()

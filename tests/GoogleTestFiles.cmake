# The --gtest_filter that picks the cases of one GoogleTest source file out of a program that holds
# several: every suite that the file's TEST, TEST_F and TEST_P lines name, with the instances of
# its parameterised suites (Prefix/Suite.Case/N). The configuration stops where a filter could
# miss cases or take another file's: a file that names no suite (an empty filter runs every case),
# a TEST line whose suite is not on it, a suite that two files of the program name.
#
#   google_test_file_filter(VARIABLE SOURCE PROGRAM)
function(google_test_file_filter variable source program)
    file(STRINGS ${source} lines REGEX "^(TEST|TYPED_TEST)")
    set(suites)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),")
            message(FATAL_ERROR "${source}: the line \"${line}\" does not name its suite")
        endif()
        list(APPEND suites ${CMAKE_MATCH_2})
    endforeach()
    list(REMOVE_DUPLICATES suites)
    if(NOT suites)
        message(FATAL_ERROR "${source} names no GoogleTest suite")
    endif()
    set(patterns)
    foreach(suite IN LISTS suites)
        get_property(owner GLOBAL PROPERTY google_test_suite_${program}_${suite})
        if(owner AND NOT owner STREQUAL source)
            message(FATAL_ERROR "${source} and ${owner} both name the suite ${suite} in ${program}")
        endif()
        set_property(GLOBAL PROPERTY google_test_suite_${program}_${suite} ${source})
        list(APPEND patterns "${suite}.*" "*/${suite}.*")
    endforeach()
    list(JOIN patterns ":" filter)
    set(${variable} ${filter} PARENT_SCOPE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

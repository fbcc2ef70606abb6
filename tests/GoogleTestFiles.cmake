# One ctest test per GoogleTest source file of a program that holds several files' cases: the test
# is named after its file and runs the program once, for that file's cases. Starting the program
# once for each case would cost more than most cases take (half a second each under Wine).
#
#   add_google_test_files(PROGRAM SOURCES file... [PROPERTIES property value...])
#
# A file without GoogleTest's macros (one of static_asserts) gets no test.
#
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

function(add_google_test_files program)
    cmake_parse_arguments(arg "" "" "SOURCES;PROPERTIES" ${ARGN})
    foreach(source IN LISTS arg_SOURCES)
        # A file of checks made as it compiles (static_assert) has no cases to run; one that names
        # GoogleTest's macros anywhere goes on to the filter, which stops where it finds no suite.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
        file(STRINGS ${source} cases REGEX "TEST")
        if(NOT cases)
            continue()
        endif()
        get_filename_component(name ${source} NAME_WE)
        google_test_file_filter(filter ${source} ${program})
        add_test(NAME ${name} COMMAND ${program} --gtest_filter=${filter})
        if(arg_PROPERTIES)
            set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
        endif()
    endforeach()
endfunction()

# The --gtest_filter that picks the cases of one GoogleTest source file out of a program that holds
# several: every suite that the file's TEST, TEST_F and TEST_P lines name, with the instances of
# its parameterised suites (Prefix/Suite.Case/N). A file that names no suite stops the
# configuration, since an empty filter would run every case of the program.
#
#   google_test_file_filter(VARIABLE SOURCE)
function(google_test_file_filter variable source)
    file(STRINGS ${source} lines REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]+,")
    set(suites)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
        list(APPEND suites ${suite})
    endforeach()
    list(REMOVE_DUPLICATES suites)
    if(NOT suites)
        message(FATAL_ERROR "${source} names no GoogleTest suite")
    endif()
    set(patterns)
    foreach(suite IN LISTS suites)
        list(APPEND patterns "${suite}.*" "*/${suite}.*")
    endforeach()
    list(JOIN patterns ":" filter)
    set(${variable} ${filter} PARENT_SCOPE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

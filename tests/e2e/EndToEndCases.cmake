# Registers the cases of an end-to-end script (see tests/e2e/harness.sh) with ctest, each case the
# test <group>.<name>: a case is a function whose line starts with "case_<name>()". The test runs
# `bash SCRIPT <name> ARGS...`; with PREFIX, the fixture <group>.MakePrefix first makes the Wine
# prefix that every case copies (the script's --make-prefix), and <group>.RemovePrefix removes it.
# Each case starts its own session and display, so ctest -j runs them side by side; they take
# the longest, and a cost makes ctest start them early (until it has timings of its own). Adding a
# case to the script adds its test at the next build. SHARED names files of cases that the script
# sources (tests/e2e/BothLaunchersCases.sh), whose cases are the script's too. ENVIRONMENT gives
# every case these NAME=VALUE variables.
#
#   add_end_to_end_cases(GROUP SCRIPT LABEL label [PREFIX folder] [SHARED file...]
#                        [ENVIRONMENT NAME=VALUE...] ARGS argument...)
set(QUORBEL_END_TO_END_TIMEOUT 300)
function(add_end_to_end_cases group script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL;PREFIX" "SHARED;ARGS;ENVIRONMENT")
    set(prefix_arguments)
    set(fixture)
    if(arg_PREFIX)
        set(fixture ${group}_prefix)
        set(prefix_arguments ${arg_PREFIX})
        add_test(NAME ${group}.MakePrefix COMMAND bash ${script} --make-prefix ${arg_PREFIX})
        set_tests_properties(${group}.MakePrefix PROPERTIES
            FIXTURES_SETUP ${fixture} LABELS ${arg_LABEL} TIMEOUT ${QUORBEL_END_TO_END_TIMEOUT})
        add_test(NAME ${group}.RemovePrefix COMMAND ${CMAKE_COMMAND} -E rm -rf ${arg_PREFIX})
        set_tests_properties(${group}.RemovePrefix PROPERTIES
            FIXTURES_CLEANUP ${fixture} LABELS ${arg_LABEL})
    endif()
    # The names first: a case's line may hold a semicolon, which a list of whole lines would split.
    set(cases)
    foreach(file IN ITEMS ${script} ${arg_SHARED})
        file(STRINGS ${file} case_lines REGEX "^case_[A-Za-z0-9_]+\\(\\)")
        foreach(line IN LISTS case_lines)
            string(REGEX REPLACE "^case_([A-Za-z0-9_]+).*" "\\1" case "${line}")
            list(APPEND cases ${case})
        endforeach()
    endforeach()
    foreach(case IN LISTS cases)
        add_test(NAME ${group}.${case} COMMAND bash ${script} ${case} ${arg_ARGS} ${prefix_arguments})
        set_tests_properties(${group}.${case} PROPERTIES
            LABELS ${arg_LABEL} TIMEOUT ${QUORBEL_END_TO_END_TIMEOUT} COST 100)
        if(arg_ENVIRONMENT)
            set_tests_properties(${group}.${case} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
        endif()
        if(fixture)
            set_tests_properties(${group}.${case} PROPERTIES FIXTURES_REQUIRED ${fixture})
        endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${arg_SHARED})
endfunction()

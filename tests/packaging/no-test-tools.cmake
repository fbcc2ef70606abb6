# Included before the project by WithoutTestToolsTest.sh: a search for a test tool stops the
# configuration with the name of what was sought.
macro(find_package)
    set(_sought ${ARGV})
    if("${ARGV0}" STREQUAL "GTest" OR ("${ARGV0}" STREQUAL "Qt6" AND "Test" IN_LIST _sought))
        message(FATAL_ERROR "a test tool was sought: find_package(${ARGV})")
    endif()
    _find_package(${ARGV})
endmacro()

function(find_program)
    if("${ARGV1}" MATCHES "^(clang\\+\\+|clang-format)$")
        message(FATAL_ERROR "a test tool was sought: find_program(${ARGV})")
    endif()
    _find_program(${ARGV})
endfunction()

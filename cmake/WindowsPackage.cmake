# `cpack -G ZIP` in the Windows build folder makes quorbel-launcher-<version>-win64.zip: whatever
# is installed with the component "runtime" (the launcher program), and a short readme, all at
# the top of the zip, to unpack into the game's folder.

configure_file(${PROJECT_SOURCE_DIR}/packaging/windows-readme.txt.in
               ${PROJECT_BINARY_DIR}/quorbel-launcher-readme.txt @ONLY NEWLINE_STYLE WIN32)
install(FILES ${PROJECT_BINARY_DIR}/quorbel-launcher-readme.txt DESTINATION . COMPONENT runtime)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quorbel-launcher)
set(CPACK_PACKAGE_VENDOR Quorbel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME quorbel-launcher-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Only the runtime component goes in; nothing of the tests or of GoogleTest.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};runtime;/")
include(CPack)

# The Debian package quorbel-launcher_<version>_<arch>.deb: everything the install puts under the
# /usr prefix, its Depends found by dpkg-shlibdeps, the copyright file, the changelog and the
# manual page.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quorbel-launcher)
install(FILES copyright DESTINATION ${doc_dir})

set(QUORBEL_PACKAGE_MAINTAINER "The Quorbel launcher developers <launcher@quorbel.org>" CACHE STRING
    "The Debian package's maintainer, name and address")

# Debian wants the changelog and the manual page compressed, reproducibly (no name, no time).
function(compress source)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${name}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${name}.new
        COMMAND gzip -9nf ${name}.new
        COMMAND ${CMAKE_COMMAND} -E rename ${name}.new.gz ${name}.gz
        DEPENDS ${source}
        VERBATIM)
endfunction()
configure_file(changelog.in changelog @ONLY)
compress(${CMAKE_CURRENT_BINARY_DIR}/changelog)
compress(${CMAKE_CURRENT_SOURCE_DIR}/quorbel-launcher.1)
add_custom_target(debian_compressed ALL DEPENDS changelog.gz quorbel-launcher.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quorbel-launcher.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorbel-launcher)
set(CPACK_PACKAGE_VENDOR "The Quorbel launcher developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "launcher for the game Quorbel and its dedicated servers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORBEL_PACKAGE_MAINTAINER})
# Not "games": Debian keeps that section for packages with programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is the summary above; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The small desktop front end of the game Quorbel. It starts
the game with the display options the player picked (resolution, window mode,
level of detail), and starts dedicated servers with a name, a password and a
player limit.
.
The settings are kept in the game's folder; the server password is kept in the
desktop's keyring through the Secret Service.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform plugin, without which the launcher needs XWayland on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

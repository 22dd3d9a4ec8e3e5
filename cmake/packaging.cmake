# What `cmake --install` puts in place besides the player: its manual, and the changelog and
# copyright file that a Debian package must have. The manual and the changelog take the version
# from project() and the date from PLAYER_RELEASE_DATE; they are compressed without a name or
# time stamp in the gzip header, so that the same source gives the same bytes.
set(PLAYER_MAINTAINER "The player developers <maintainers@users.noreply.c-seed-bab5e287.example>")
execute_process(COMMAND date --utc --date=${PLAYER_RELEASE_DATE} --rfc-email
  OUTPUT_VARIABLE PLAYER_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date --utc --date=${PLAYER_RELEASE_DATE} +%s
  OUTPUT_VARIABLE PLAYER_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
find_program(GZIP gzip REQUIRED)

# The package's name. Debian names the statically linked build of a program after the program
# with -static (busybox-static, zsh-static), and the dynamically linked one, which its policy
# prefers, after the program alone. Both hold /usr/bin/player, so the static one takes the
# other's place, as busybox-static takes busybox's. Its documentation is under its own name.
if(PLAYER_STATIC_PIE)
  set(PLAYER_PACKAGE player-static)
  set(CPACK_DEBIAN_PACKAGE_PROVIDES player)
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS player)
  set(CPACK_DEBIAN_PACKAGE_REPLACES player)
  install(FILES cmake/player-static.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME player-static)
else()
  set(PLAYER_PACKAGE player)
endif()
set(player_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PLAYER_PACKAGE})

function(install_compressed template destination)  # TEMPLATE.in becomes TEMPLATE.gz
  cmake_path(GET template STEM LAST_ONLY name)
  set(text ${PROJECT_BINARY_DIR}/doc/${name})
  configure_file(${template} ${text} @ONLY)
  execute_process(COMMAND ${GZIP} -9 --no-name --stdout INPUT_FILE ${text} OUTPUT_FILE ${text}.gz
    COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${text}.gz DESTINATION ${destination})
endfunction()

install_compressed(doc/player.1.in ${CMAKE_INSTALL_MANDIR}/man1)
install_compressed(cmake/changelog.in ${player_docdir})
install(FILES LICENSE DESTINATION ${player_docdir} RENAME copyright)

# The Debian package of all of it, under /usr: `cpack --preset release` makes
# player-static_VERSION_ARCH.deb from the release build, `cpack --preset release-dynamic`
# player_VERSION_ARCH.deb. Its dependencies are those that dpkg-shlibdeps finds the player linked
# against: none for a static PIE, the C and C++ libraries otherwise. The player is installed
# stripped by its own install rule (src/), so the package holds what `cmake --install` puts in
# place, and every time in it is the release date's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "The player developers")
set(CPACK_PACKAGE_CONTACT ${PLAYER_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION
  "The player answers a peer process that writes it turns of eight integer lines
on its standard input. For each turn it writes one line to standard output, the
smallest of the turn's first seven values, and a trace to standard error. It
plays until its input ends, a line is not an integer, or a read or write is
refused, and then it exits with status 2.")
set(CPACK_DEBIAN_PACKAGE_NAME ${PLAYER_PACKAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PLAYER_RELEASE_EPOCH ${PLAYER_RELEASE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-time.cmake)
include(CPack)

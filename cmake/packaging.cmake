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
# prefers, after the program alone. Both hold /usr/bin/player, so each conflicts with and
# replaces the other: either installs over the other, with dpkg as with apt, which removes the
# one installed. The static one also provides player, for what needs the program by that name.
# Its documentation is under its own name, and its manual says how it is linked.
if(PLAYER_STATIC_PIE)
  set(PLAYER_PACKAGE player-static)
  set(PLAYER_OTHER_PACKAGE player)
  set(PLAYER_MANUAL_LINK
    "It is linked statically, which spares it the dynamic loader's \\%start-up.")
  set(CPACK_DEBIAN_PACKAGE_PROVIDES player)
  install(FILES cmake/player-static.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME player-static)
else()
  set(PLAYER_PACKAGE player)
  set(PLAYER_OTHER_PACKAGE player-static)
  set(PLAYER_MANUAL_LINK "It is linked dynamically, so that fixes to the C library reach it.")
endif()
set(CPACK_DEBIAN_PACKAGE_CONFLICTS ${PLAYER_OTHER_PACKAGE})
set(CPACK_DEBIAN_PACKAGE_REPLACES ${PLAYER_OTHER_PACKAGE})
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
# against: none for a static PIE, and otherwise the C library (libc6) alone, as the player calls
# nothing in the C++ library. For a static PIE cpack says "CPACK_DEBIAN_PACKAGE_DEPENDS not set,
# the package will have no dependencies", which is so. The player is installed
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
# A cross build's package is for the processor it targets, by Debian's name for it (arm64 for
# aarch64), not for this machine's, which cpack takes by default. dpkg-shlibdeps finds that
# processor's C library in the sysroot (its loader, which mips64el's player names too, in lib64
# on 64-bit MIPS and POWER), and its dependency in the shlibs file of Debian's cross C library,
# which names it with its architecture: libc6:s390x (>= 2.36).
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE compiler_target OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-architecture --host-type ${compiler_target} --query DEB_HOST_ARCH
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_FIND_ROOT_PATH}/lib
    ${CMAKE_FIND_ROOT_PATH}/lib64)
endif()
set(CPACK_PLAYER_RELEASE_EPOCH ${PLAYER_RELEASE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-time.cmake)
# Its modes are set, not left to the builder's umask.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-directories.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-members.cmake)
include(CPack)

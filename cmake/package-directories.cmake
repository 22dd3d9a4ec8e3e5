# Run by cpack once the package's files are in place, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): every directory of the package is made 0755. CMake creates the
# directories that install rules imply with the builder's umask, which
# CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS does not override (mkdir takes the umask off the
# mode it is given): under umask 077 each would be 0700. The files have the modes their install
# rules give them whatever the umask: 0755 for the player, 0644 for the others.
file(CHMOD_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY} DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

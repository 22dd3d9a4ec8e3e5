# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE): every file of the package,
# and the package's own members, take the release date as their time, so that the same source
# makes the same package whenever it is built.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_PLAYER_RELEASE_EPOCH})

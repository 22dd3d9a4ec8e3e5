# Run by cpack once it has made the package (CPACK_POST_BUILD_SCRIPTS): each member of the .deb's
# ar archive (debian-binary, control.tar.gz, data.tar.gz) gets the mode 0644 in its header, as
# dpkg-deb gives them. cpack writes there the mode of the file it made the member from, which
# the builder's umask decides (0600 under umask 077), and has no setting for it. The mode is the
# 8 bytes at 40 of a member's 60-byte header, its size the 10 bytes at 48; a member's data is
# padded to an even size.
set(mode_file ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode)
file(WRITE ${mode_file} "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(READ ${package} magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package} is not an ar archive")
  endif()
  file(SIZE ${package} package_size)
  set(header 8)
  while(header LESS package_size)
    file(READ ${package} header_text OFFSET ${header} LIMIT 60)
    string(SUBSTRING "${header_text}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${header}")
    endif()
    math(EXPR mode_at "${header} + 40")
    execute_process(COMMAND dd of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
      INPUT_FILE ${mode_file} COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR header "${header} + 60 + (${member_size} + 1) / 2 * 2")
  endwhile()
endforeach()

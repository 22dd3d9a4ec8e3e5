# 32-bit MIPS, little-endian (Debian's mipsel). Usage: .ci/cross mipsel
set(CMAKE_SYSTEM_PROCESSOR mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

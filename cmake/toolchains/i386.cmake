# 32-bit x86 (Debian's i386), little-endian, with 32-bit words and pointers. Usage: .ci/cross i386
set(CMAKE_SYSTEM_PROCESSOR i686)
set(qemu_processor i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

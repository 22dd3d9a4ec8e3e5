# 32-bit ARM with software floating point (Debian's armel, ARMv5TE), little-endian, where plain
# char is unsigned. Usage: .ci/cross armel
set(CMAKE_SYSTEM_PROCESSOR arm)
set(target_triplet arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

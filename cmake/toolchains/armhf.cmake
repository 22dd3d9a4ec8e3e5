# 32-bit ARMv7 with hardware floating point (Debian's armhf), little-endian, where plain char is
# unsigned. Usage: .ci/cross armhf
set(CMAKE_SYSTEM_PROCESSOR arm)
set(target_triplet arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# 64-bit ARM, little-endian, where plain char is unsigned. Usage: .ci/cross aarch64
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# 64-bit POWER, little-endian (Debian's ppc64el), where plain char is unsigned.
# Usage: .ci/cross ppc64el
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(target_triplet powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

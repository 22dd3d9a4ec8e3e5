# 64-bit MIPS, little-endian, N64 ABI (Debian's mips64el). Usage: .ci/cross mips64el
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(target_triplet mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

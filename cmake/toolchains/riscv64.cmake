# 64-bit RISC-V, RV64GC (Debian's riscv64), little-endian, where plain char is unsigned.
# Usage: .ci/cross riscv64
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

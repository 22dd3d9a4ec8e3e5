# Shared by the toolchain files beside it, which set CMAKE_SYSTEM_PROCESSOR first: Debian's
# cross compiler for that processor (package g++-PROCESSOR-linux-gnu), and qemu's user-mode
# emulator (package qemu-user) to run what it builds, given the target's C library and loader
# from the cross compiler's sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(target_triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_C_COMPILER ${target_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${target_triplet}-g++)

# Headers, libraries and packages come from the sysroot only, never from this machine's own;
# programs such as the emulator come from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${target_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L /usr/${target_triplet})

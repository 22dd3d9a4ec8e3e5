# Shared by the toolchain files beside it, which set CMAKE_SYSTEM_PROCESSOR first, and where
# Debian's names differ from it, the target triplet and qemu's name for the processor: Debian's
# cross compiler for that target (package g++-TRIPLET, TRIPLET PROCESSOR-linux-gnu unless set),
# and qemu's user-mode emulator (package qemu-user, qemu-PROCESSOR unless set) to run what it
# builds, given the target's C library and loader from the cross compiler's sysroot.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT DEFINED target_triplet)
  set(target_triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
endif()
if(NOT DEFINED qemu_processor)
  set(qemu_processor ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CMAKE_C_COMPILER ${target_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${target_triplet}-g++)

# Headers, libraries and packages come from the sysroot only, never from this machine's own;
# programs such as the emulator come from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${target_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_processor} -L /usr/${target_triplet})

# Run as a script (cmake -P TOOLCHAIN), it prints the triplet and the emulator's command on
# one line, for .ci/cross to install the compiler and run the package's player.
if(CMAKE_SCRIPT_MODE_FILE)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  message(NOTICE "${target_triplet} ${emulator}")
endif()

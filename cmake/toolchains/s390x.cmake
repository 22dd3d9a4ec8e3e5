# IBM Z, big-endian. Its cross C library has no start file for a static PIE, so the player
# links dynamically there (the top level finds that out itself). Usage: .ci/cross s390x
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

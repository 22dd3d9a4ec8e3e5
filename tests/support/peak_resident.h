#pragma once

#include <sys/types.h>

// Peak resident set of a live process, in KiB, or -1 if it cannot be read. (The rusage of a
// child would count the memory of its parent too, as it was when the child was started.)
long peak_resident_kib(pid_t pid);

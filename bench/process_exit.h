#pragma once

#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include "deadline.h"

// Whether the process `child` exits before the deadline, seen through a pidfd at once, without
// reaping it. The system call itself: this C library's <sys/pidfd.h> declares pidfd_open
// without C linkage.
inline bool exits_before(pid_t child, const Deadline& deadline) {
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (process < 0) return false;
  pollfd exit_event{.fd = process, .events = POLLIN, .revents = 0};
  const bool exited = ::poll(&exit_event, 1, deadline.milliseconds_left()) == 1;
  ::close(process);
  return exited;
}

#include "file_batch.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "deadline.h"
#include "process_exit.h"

namespace {

// The longest batch, 200,000 turns in Python, takes about two seconds.
constexpr std::chrono::seconds longest_batch{60};

double milliseconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) * 1e-3;
}

// Runs `body` with this thread's affinity set to `processor` alone, then sets it back: a child
// spawned meanwhile keeps that processor, and this process waits for it elsewhere.
template <typename Body>
auto on_processor(int processor, Body body) {
  cpu_set_t allowed;
  sched_getaffinity(0, sizeof allowed, &allowed);
  cpu_set_t only;
  CPU_ZERO(&only);
  CPU_SET(processor, &only);
  sched_setaffinity(0, sizeof only, &only);
  const auto result = body();
  sched_setaffinity(0, sizeof allowed, &allowed);
  return result;
}

pid_t spawn(const FileBatch& batch) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, batch.input_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> arguments;
  for (const std::string& word : batch.command)
    arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  pid_t child = -1;
  const int error = on_processor(batch.processor, [&] {
    return posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  });
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : -1;
}

// The child's time once it has exited, or nothing, after killing it, if it has not by the
// deadline.
std::optional<double> reaped_time(pid_t child, const Deadline& deadline) {
  const bool exited = exits_before(child, deadline);
  if (!exited) ::kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !exited) return std::nullopt;
  return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

}  // namespace

std::vector<std::optional<double>> time_file_batches(const std::vector<FileBatch>& batches) {
  const Deadline deadline(longest_batch);
  std::vector<pid_t> children;
  for (const FileBatch& batch : batches) children.push_back(spawn(batch));
  std::vector<std::optional<double>> times;
  for (const pid_t child : children) {
    times.push_back(child < 0 ? std::nullopt : reaped_time(child, deadline));
  }
  return times;
}

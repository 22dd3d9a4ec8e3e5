/*
 * Starts the player as a child with pipes on its standard streams, feeds and drains them, and
 * records how it ended. The constructor spawns the child; write_all, await_line and finish then
 * repeat exchange, which moves whatever bytes are ready in either direction, so a player blocked
 * on a full output pipe cannot stall the writing of its input. When a step fails or runs out of
 * time, give_up notes the reason, kills the child's process group and yields the false that the
 * caller returns.
 */
#include "player_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>

extern char** environ;

namespace {

// The command that starts the built player: the emulator for one built for another processor,
// and nothing for one built for this machine.
constexpr std::initializer_list<const char*> player_launcher{PLAYER_LAUNCHER};

// An end of -1 is not open, the value that close_if_open leaves behind.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

// Both ends close on exec: the child gets only the copies put on its standard streams.
Pipe make_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    std::perror("pipe2");
    std::abort();
  }
  return {ends[0], ends[1]};
}

// The mode belongs to the open file description, which dup2 shares, so setting it on the player's
// end before the spawn sets it for the player too.
void set_nonblocking(int descriptor) {
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

// Puts the pipe's writing end in non-blocking mode and fills the pipe until it takes no more.
void fill_nonblocking(const Pipe& pipe) {
  // Nobody reads this pipe yet, so a blocking write would hang once it is full; this way the write
  // fails and ends the loop.
  set_nonblocking(pipe.write_end);
  const std::string filler(4096, 'f');
  while (::write(pipe.write_end, filler.data(), filler.size()) > 0) {
  }
}

// Resetting the caller's variable makes a second call harmless: the number may by then belong to
// another descriptor.
void close_if_open(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

// The child's standard streams as `setup` asks, and no other descriptor of this process.
void set_up_streams(posix_spawn_file_actions_t& actions, const Setup& setup, const Pipe& in,
                    const Pipe& out, const Pipe& err) {
  if (setup.in == StandardInput::closed) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, in.read_end, 0);
  }
  if (setup.out == StandardOutput::closed) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else if (setup.out == StandardOutput::dev_full) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
  }
  // Both streams share one pipe here, so their bytes arrive in output_ in the order written, and
  // the error pipe reports its end at once.
  if (setup.out == StandardOutput::joined_with_error) {
    posix_spawn_file_actions_adddup2(&actions, out.write_end, 2);
  } else if (setup.err == StandardError::closed) {
    posix_spawn_file_actions_addclose(&actions, 2);
  } else if (setup.err == StandardError::dev_null) {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);
  }
  // Comes last because the actions run in order and the pipe ends copied above are normally among
  // the descriptors it closes.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
}

pid_t spawn(const Setup& setup, const Pipe& in, const Pipe& out, const Pipe& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  set_up_streams(actions, setup, in, out, err);
  // A group of its own, so that a kill reaches whatever the runner or the program started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  short flags = POSIX_SPAWN_SETPGROUP;
  sigset_t to_default;
  sigemptyset(&to_default);
  // An ignored signal stays ignored across exec, so SIGPIPE has to be put back to its default
  // explicitly.
  if (!setup.ignore_broken_pipe) {
    sigaddset(&to_default, SIGPIPE);
    flags |= POSIX_SPAWN_SETSIGDEF;
    posix_spawnattr_setsigdefault(&attributes, &to_default);
  }
  posix_spawnattr_setflags(&attributes, flags);
  // Zero makes the child's pid its group id too, which is what lets kill_and_reap signal -pid_.
  posix_spawnattr_setpgroup(&attributes, 0);

  // The words go in the order runner, launcher, program, arguments, with the launcher only before
  // the built player. argv holds bare pointers, so this string must live until the spawn returns.
  const std::string program = setup.program.empty() ? PLAYER_PATH : setup.program;
  std::vector<char*> argv;
  for (const auto& word : setup.runner) argv.push_back(const_cast<char*>(word.c_str()));
  if (setup.program.empty()) {
    for (const char* word : player_launcher) argv.push_back(const_cast<char*>(word));
  }
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : setup.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  // The error comes back as the result, not in errno.
  const int failure = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  if (failure != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(failure));
    std::abort();
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

}  // namespace

bool player_is_emulated() {
  return player_launcher.size() != 0;
}

PlayerProcess::PlayerProcess(const Setup& setup)
    : drain_output_(setup.out != StandardOutput::nonblocking_full),
      drain_error_(setup.err != StandardError::nonblocking_full) {
  // The player inherits the ignored SIGPIPE only where `ignore_broken_pipe` asks for it.
  ::signal(SIGPIPE, SIG_IGN);
  Pipe in = make_pipe(), out = make_pipe(), err = make_pipe();
  if (setup.in == StandardInput::nonblocking_empty) set_nonblocking(in.read_end);
  if (setup.out == StandardOutput::nonblocking_full) fill_nonblocking(out);
  if (setup.err == StandardError::nonblocking_full) fill_nonblocking(err);
  pid_ = spawn(setup, in, out, err);
  // While this process held a writing end of the output pipes, reading them would never reach the
  // end, and finish would wait until its deadline.
  close_if_open(in.read_end);
  close_if_open(out.write_end);
  close_if_open(err.write_end);
  if (setup.in == StandardInput::closed) close_if_open(in.write_end);
  if (setup.out == StandardOutput::reader_gone) close_if_open(out.read_end);
  input_ = in.write_end;
  output_end_ = out.read_end;
  error_end_ = err.read_end;
  // A read or write on these ends must not block, or exchange could overrun its deadline.
  for (int end : {input_, output_end_, error_end_}) {
    if (end >= 0) set_nonblocking(end);
  }
}

PlayerProcess::~PlayerProcess() {
  kill_and_reap();
  close_if_open(input_);
  close_if_open(output_end_);
  close_if_open(error_end_);
}

// True does not prove that the player got everything: once its input is closed, the rest is
// dropped and that counts as success.
bool PlayerProcess::write_all(std::string_view text, const Deadline& deadline) {
  while (!text.empty() && input_ >= 0) {
    if (!exchange(text, deadline)) return false;
  }
  return true;
}

void PlayerProcess::close_input() {
  close_if_open(input_);
}

// Drains before waiting, since a player blocked on a full pipe could not exit. It leaves the input
// open, so a player that reads to the end needs close_input first.
bool PlayerProcess::finish(const Deadline& deadline) {
  std::string_view nothing;
  while ((drain_output_ && output_end_ >= 0) || (drain_error_ && error_end_ >= 0)) {
    if (!exchange(nothing, deadline)) return false;
  }
  if (!wait_for_exit(deadline)) return false;
  read_what_is_left(output_end_, output_, deadline);
  read_what_is_left(error_end_, error_, deadline);
  return true;
}

// The address of `collected` tells which stream is meant, so it must be output_ or error_ itself,
// not a copy.
bool PlayerProcess::await_line(const std::string& collected, const Deadline& deadline) {
  const bool is_output = &collected == &output_;
  const int& end = is_output ? output_end_ : error_end_;
  std::string_view nothing;
  // Only the new bytes are searched, so a long line costs no more than its length.
  for (std::size_t searched = 0; collected.find('\n', searched) == std::string::npos;) {
    // With "12" collected, searched becomes 2; if "3\n" follows, the search resumes at index 2 and
    // finds the line feed at 3.
    searched = collected.size();
    if (end < 0) {
      return give_up(std::string(is_output ? "standard output" : "standard error") +
                     " ended without a line feed");
    }
    if (!exchange(nothing, deadline)) return false;
  }
  return true;
}

bool PlayerProcess::exchange(std::string_view& pending, const Deadline& deadline) {
  if (deadline.passed()) return give_up("the deadline passed");
  pollfd ends[3];
  nfds_t count = 0;
  // Polled only with bytes to send, as a writable pipe would otherwise make every poll return at
  // once.
  if (!pending.empty() && input_ >= 0) ends[count++] = {input_, POLLOUT, 0};
  if (drain_output_ && output_end_ >= 0) ends[count++] = {output_end_, POLLIN, 0};
  if (drain_error_ && error_end_ >= 0) ends[count++] = {error_end_, POLLIN, 0};
  // After a timeout or an interruption revents is still 0, so nothing is moved and the caller's
  // loop comes back to check the deadline.
  if (::poll(ends, count, deadline.milliseconds_left()) < 0 && errno != EINTR) {
    return give_up(std::string("poll failed: ") + std::strerror(errno));
  }
  for (const pollfd& end : std::span(ends, count)) {
    if (end.revents == 0) continue;
    if (end.fd == input_) {
      const ssize_t written = ::write(input_, pending.data(), pending.size());
      if (written > 0) pending.remove_prefix(static_cast<std::size_t>(written));
      // Any other failure means the player has closed its input: the rest is dropped.
      if (written < 0 && errno != EAGAIN && errno != EINTR) close_input(), pending = {};
      continue;
    }
    const bool is_output = end.fd == output_end_;
    char buffer[65536];
    // One read per stream and call, so a player that writes without pause cannot keep the loop
    // from the deadline and size checks.
    const ssize_t count_read = ::read(end.fd, buffer, sizeof buffer);
    if (count_read > 0) {
      (is_output ? output_ : error_).append(buffer, static_cast<std::size_t>(count_read));
    } else if (count_read == 0 || (errno != EAGAIN && errno != EINTR)) {
      close_if_open(is_output ? output_end_ : error_end_);
    }
  }
  // Bounds memory against a runaway player; a caller that expects more must remove bytes from the
  // strings as it goes.
  if (output_.size() > most_untaken || error_.size() > most_untaken) {
    return give_up("the player wrote more than " + std::to_string(most_untaken) +
                   " bytes that were not taken");
  }
  return true;
}

bool PlayerProcess::wait_for_exit(const Deadline& deadline) {
  for (;;) {
    int status = 0;
    // Returns 0 while the child runs. Asking before the deadline check means a player that has
    // already ended counts as ended even if time is up.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      if (WIFEXITED(status)) exit_status_ = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) signal_number_ = WTERMSIG(status);
      ended_ = true;
      return true;
    }
    if (deadline.passed()) return give_up("the player had not ended by the deadline");
    ::usleep(1000);
  }
}

void PlayerProcess::read_what_is_left(int& descriptor, std::string& collected,
                                      const Deadline& deadline) {
  // Drained streams were closed at their end, so this normally concerns only pipes filled
  // beforehand, whose filler comes first in `collected`.
  if (descriptor < 0) return;
  char buffer[65536];
  ssize_t count;
  while (!deadline.passed() && (count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
    collected.append(buffer, static_cast<std::size_t>(count));
  }
  close_if_open(descriptor);
}

bool PlayerProcess::give_up(const std::string& why) {
  trouble_ = why;
  kill_and_reap();
  return false;
}

void PlayerProcess::kill_and_reap() {
  // Once reaped, the pid may be given to another process, so it must not be signalled again.
  if (ended_) return;
  ::kill(-pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  if (WIFSIGNALED(status)) signal_number_ = WTERMSIG(status);
  ended_ = true;
}

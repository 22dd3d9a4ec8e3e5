/*
 * Runs the player as a child process on real pipes and gathers the bytes it leaves and the way it
 * ends. start_player forks; the child wires up its streams and executes the player, while the
 * parent keeps only its own pipe ends. run_player then feeds and drains those in one poll loop,
 * reaps the child and reads what is left. A descriptor of -1 means closed, which is what takes a
 * stream out of the loop.
 */
#include "player_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int ends[2];
    if (::pipe(ends) != 0) std::abort();
    read_end = ends[0];
    write_end = ends[1];
  }
};

// Puts the pipe's writing end in non-blocking mode and fills the pipe until it takes no more.
void fill_nonblocking(const Pipe& pipe) {
  ::fcntl(pipe.write_end, F_SETFL, ::fcntl(pipe.write_end, F_GETFL) | O_NONBLOCK);
  const std::string filler(4096, 'f');
  // In non-blocking mode a write to a full pipe fails with -1 instead of waiting, which ends this
  // loop.
  while (::write(pipe.write_end, filler.data(), filler.size()) > 0) {
  }
}

// An ignored SIGPIPE stays ignored across exec, so the signal is set explicitly both ways. Control
// does not come back from here: if exec fails, the child exits with status 127.
[[noreturn]] void exec_player(const Setup& setup, Pipe& in, Pipe& out, Pipe& err) {
  ::signal(SIGPIPE, setup.ignore_broken_pipe ? SIG_IGN : SIG_DFL);
  ::dup2(in.read_end, 0);
  if (setup.out == Output::dev_full) {
    ::dup2(::open("/dev/full", O_WRONLY), 1);
  } else {
    ::dup2(out.write_end, 1);
  }
  ::dup2(setup.out == Output::joined_with_error ? out.write_end : err.write_end, 2);
  // Drops the inherited pipe ends. With its own copy of the input's writing end the player would
  // see no end of input, and with a copy of the output's reading end no broken pipe.
  for (int descriptor = 3; descriptor < 64; ++descriptor) ::close(descriptor);
  if (setup.in == Input::closed) ::close(0);
  if (setup.out == Output::closed) ::close(1);
  if (setup.err == Error::closed) ::close(2);
  std::vector<char*> argv;
  for (const auto& word : setup.runner) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(const_cast<char*>(PLAYER_PATH));
  for (const auto& argument : setup.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

void close_if_open(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

Started start_player(const Setup& setup) {
  Pipe in, out, err;
  if (setup.in == Input::nonblocking_empty) {
    ::fcntl(in.read_end, F_SETFL, ::fcntl(in.read_end, F_GETFL) | O_NONBLOCK);
  }
  // O_NONBLOCK belongs to the open file description, which fork and dup2 share, so the player's
  // own writes fail on the full pipe too.
  if (setup.out == Output::nonblocking_full) fill_nonblocking(out);
  if (setup.err == Error::nonblocking_full) fill_nonblocking(err);
  const pid_t child = ::fork();
  if (child == 0) exec_player(setup, in, out, err);
  // If the parent kept a writing end, its reads from that pipe would find no end after the player
  // has gone.
  close_if_open(in.read_end);
  close_if_open(out.write_end);
  close_if_open(err.write_end);
  // No input has been fed yet, so an answer that depends on it meets a pipe without a reader.
  if (setup.out == Output::reader_gone) close_if_open(out.read_end);
  if (setup.in == Input::closed) close_if_open(in.write_end);
  return {child, in.write_end, out.read_end, err.read_end};
}

void wait_for_end(pid_t child, Outcome& outcome) {
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal_number = WTERMSIG(status);
}

Outcome run_player(const Setup& setup) {
  Started player = start_player(setup);
  Outcome outcome;
  // A full pipe is read only after the end, or the player would find room in it.
  const bool drain_output = setup.out != Output::nonblocking_full;
  const bool drain_error = setup.err != Error::nonblocking_full;
  std::size_t written = setup.in == Input::pipe ? 0 : setup.input.size();
  // Feed the input and drain the outputs together, so that no pipe fills up.
  for (;;) {
    if (setup.in == Input::pipe && written == setup.input.size()) close_if_open(player.input);
    std::vector<pollfd> waiting;
    if (setup.in == Input::pipe && player.input >= 0) waiting.push_back({player.input, POLLOUT, 0});
    if (drain_output && player.output >= 0) waiting.push_back({player.output, POLLIN, 0});
    if (drain_error && player.error >= 0) waiting.push_back({player.error, POLLIN, 0});
    if (waiting.empty()) break;
    // The 20000 ms limit one wait without any event, not the whole run.
    if (::poll(waiting.data(), waiting.size(), 20000) <= 0) {
      ADD_FAILURE() << "the player is stuck";
      ::kill(player.pid, SIGKILL);
      break;
    }
    for (const pollfd& ready : waiting) {
      // A hang-up counts as well: the read below then gives 0 and closes the descriptor.
      if (ready.revents == 0) continue;
      if (ready.fd == player.input) {
        const ssize_t count = ::write(player.input, setup.input.data() + written,
                                      std::min<std::size_t>(setup.input.size() - written, 65536));
        // A failed write means the player has gone: the rest of the input is dropped.
        written = count < 0 ? setup.input.size() : written + static_cast<std::size_t>(count);
        continue;
      }
      const bool is_output = ready.fd == player.output;
      char buffer[65536];
      const ssize_t count = ::read(ready.fd, buffer, sizeof buffer);
      if (count > 0) {
        (is_output ? outcome.out : outcome.err).append(buffer, static_cast<std::size_t>(count));
      } else {
        close_if_open(is_output ? player.output : player.error);
      }
    }
  }
  wait_for_end(player.pid, outcome);
  // Kept open until the player has ended: with Input::nonblocking_empty an earlier close would
  // turn the read that would block into an end of input.
  close_if_open(player.input);
  if (player.output >= 0) outcome.out += read_to_end(player.output);
  if (player.error >= 0) outcome.err += read_to_end(player.error);
  close_if_open(player.output);
  close_if_open(player.error);
  return outcome;
}

std::string read_to_end(int descriptor) {
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

// Takes one byte at a time, so that what follows the line feed stays in the pipe for the next
// call. A line cut short comes back with a marker, such as "12(end)".
std::string read_line_within_seconds(int descriptor) {
  std::string line;
  for (;;) {
    pollfd ready{descriptor, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) return line + "(kept waiting)";
    char byte;
    if (::read(descriptor, &byte, 1) != 1) return line + "(end)";
    line += byte;
    if (byte == '\n') return line;
  }
}

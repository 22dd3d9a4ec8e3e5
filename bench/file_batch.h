#pragma once

#include <optional>
#include <string>
#include <vector>

// A batch read from a regular file: the command runs with the file as its standard input and
// /dev/null as its standard output and error, pinned to one processor, and its user+system time
// is what wait4 reports of it. A file, unlike a pipe, has every byte ready at each read, and
// /dev/null takes every write at once, so no program waits on another: what is left is the
// program's own work and its system calls, which is what a ratio to the floor needs.
struct FileBatch {
  std::vector<std::string> command;  // the program, or an interpreter and its script
  std::string input_path;
  int processor;  // where the command runs; the caller waits on another one
};

// The command's user+system time in milliseconds, or nothing when it could not be started or
// had not ended after a minute, by when it has been killed.
std::optional<double> time_file_batch(const FileBatch& batch);

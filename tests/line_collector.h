#pragma once

#include <cstring>
#include <string>

// A sink for InputStream::read_line that keeps the line's bytes.
struct LineCollector {
  const char* take(const char* first, const char* last) {
    const void* line_feed = std::memchr(first, '\n', static_cast<std::size_t>(last - first));
    const char* stop = line_feed != nullptr ? static_cast<const char*>(line_feed) : last;
    line.append(first, stop);
    return stop;
  }

  std::string line;
};

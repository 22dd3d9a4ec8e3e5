/*
 * Reads a process's peak resident size from the VmHWM line of its /proc status.
 */
#include "peak_resident.h"

#include <fstream>
#include <string>

long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// What the benchmarks read of their own process's memory.
#pragma once

#include <unistd.h>

#include <cstdio>

namespace gs_bench {

// Resident bytes of the process (0 when /proc cannot tell).
inline double ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace gs_bench

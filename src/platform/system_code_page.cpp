#include "platform/system_code_page.h"

#include <atomic>
#include <cstdlib>

namespace gs {
namespace {

int FromEnvironment(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  return (end && *end == 0 && n > 0 && n < 70000) ? static_cast<int>(n) : fallback;
}

std::atomic<int>& Ansi() {
  static std::atomic<int> cp{FromEnvironment("GLOSSANT_ACP", 1252)};
  return cp;
}

std::atomic<int>& Oem() {
  static std::atomic<int> cp{FromEnvironment("GLOSSANT_OEMCP", 850)};
  return cp;
}

}  // namespace

int SystemAnsiCodePage() { return Ansi().load(); }
void SetSystemAnsiCodePage(int codePage) { Ansi().store(codePage); }
int SystemOemCodePage() { return Oem().load(); }
void SetSystemOemCodePage(int codePage) { Oem().store(codePage); }

}  // namespace gs

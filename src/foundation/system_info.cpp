#include "foundation/system_info.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os_release.h"

namespace gs {

std::string SystemErrorMessage(int code) {
  if (code == -1) code = errno;
  char buffer[512];
  const char* text = strerror_r(code, buffer, sizeof buffer);
  std::string s = text ? text : "";
  if (s.size() > 256) s.resize(256);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

int GetPlatformId() { return VER_PLATFORM_WIN32_NT; }
bool IsWindowsNT() { return GetPlatformId() == VER_PLATFORM_WIN32_NT; }
int GetWindowsVersionKind() { return 6; }

void GetWindowsVersionInfo(int& kind, int& major, int& minor, std::string& servicePack, int& build) {
  kind = GetWindowsVersionKind();
  major = minor = build = 0;
  servicePack.clear();
  const TOsRelease os = GetOsRelease();
  std::sscanf(os.Release.c_str(), "%d.%d.%d", &major, &minor, &build);
}

}  // namespace gs

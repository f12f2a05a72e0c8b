// Facts about the system: the text of an error number, the platform and its
// version as the Windows-minded code asks for them, and language identifiers.
#pragma once

#include <cstdint>
#include <string>

namespace gs {

// The system's text for an error number (-1: the calling thread's errno),
// without trailing white space, at most 256 characters.
std::string SystemErrorMessage(int code);
// This system is reported as the NT family at its latest known version, so
// every code path meant for current Windows is taken.
constexpr int VER_PLATFORM_WIN32_NT = 2;
int GetPlatformId();
bool IsWindowsNT();
int GetWindowsVersionKind();  // 6, "XP or later"
// Kind 6; major, minor and build from the kernel release; no service pack.
void GetWindowsVersionInfo(int& kind, int& major, int& minor, std::string& servicePack, int& build);
constexpr std::uint16_t MakeLangId(std::uint16_t primary, std::uint16_t sub) {
  return static_cast<std::uint16_t>(primary | (sub << 10));
}
constexpr std::uint32_t MakeLcid(std::uint16_t langId, std::uint16_t sortId) {
  return static_cast<std::uint32_t>(langId) | (static_cast<std::uint32_t>(sortId) << 16);
}
constexpr std::uint16_t PrimaryLangId(std::uint16_t langId) { return langId & 0x3FF; }
constexpr std::uint16_t SubLangId(std::uint16_t langId) { return langId >> 10; }

}  // namespace gs

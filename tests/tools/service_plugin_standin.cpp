// A stand-in service plug-in, built at test time: the exports of a service
// library over an in-memory store. It accepts the user "anna" with the
// password "secret", holds the projects "Alpha" (empty) and "Beta" (with a
// package "package"), fails an upload named "Broken" with 5 and a download
// of a file it lacks with 2, and stops with 1223 when the progress callback
// asks it to. Built with SERVICE_STANDIN_MINIMAL it has no Disconnect, no
// Download and no strings.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using ProjectCallback = std::int32_t (*)(const char16_t*, void*);
using FileCallback = std::int32_t (*)(void*, const char16_t*, std::uint16_t, void*);
using ProgressCallback = std::int32_t (*)(std::int32_t, void*);

struct File {
  std::uint16_t kind;
  std::string bytes;
};

std::map<std::u16string, std::map<std::u16string, File>>& Store() {
  static std::map<std::u16string, std::map<std::u16string, File>> store = {
      {u"Alpha", {}}, {u"Beta", {{u"package", {0, "old package"}}}}};
  return store;
}

std::int32_t gLastKindMask = -1;
std::int32_t gDisconnects = 0;
constexpr std::int32_t kHandle = 7;

// Paths in the tests are ASCII.
std::string Narrow(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) out += static_cast<char>(*s);
  return out;
}

void PutU16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutTime(std::uint8_t* at, const std::uint16_t (&parts)[8]) {
  for (int i = 0; i < 8; ++i) PutU16(at + 2 * i, parts[i]);
}

void PutText(std::uint8_t* at, const char16_t* text) {
  for (int i = 0; text[i] && i < 259; ++i) PutU16(at + 2 * i, text[i]);
}

bool Report(ProgressCallback progress, void* data) {
  for (std::int32_t percent : {0, 50, 100})
    if (progress && !progress(percent, data)) return false;
  return true;
}

}  // namespace

EXPORT std::int32_t GetFeatures(std::int32_t) { return 0x7F00 | 0x06; }

EXPORT std::int32_t Connect(const char16_t* user, const char16_t* password) {
  return std::u16string(user) == u"anna" && std::u16string(password) == u"secret" ? kHandle : 0;
}

#ifndef SERVICE_STANDIN_MINIMAL
EXPORT std::int32_t Disconnect(std::int32_t handle) {
  if (handle == kHandle) ++gDisconnects;
  return 0;
}
#endif

EXPORT std::int32_t EnumProjects(std::int32_t handle, ProjectCallback callback, void* data) {
  if (handle != kHandle) return 1;
  for (const auto& project : Store())
    if (!callback(project.first.c_str(), data)) break;
  return 0;
}

EXPORT std::int32_t EnumFiles(std::int32_t handle, const char16_t* project, std::int32_t mask, FileCallback callback,
                              void* data) {
  gLastKindMask = mask;
  if (handle != kHandle) return 1;
  for (const auto& file : Store()[project])
    if (mask == 0 || (mask & (1 << file.second.kind)))
      if (!callback(nullptr, file.first.c_str(), file.second.kind, data)) break;
  return 0;
}

EXPORT std::int32_t GetFileInfo(std::int32_t handle, const char16_t* project, const char16_t* name,
                                std::uint8_t* info) {
  if (handle != kHandle) return 1;
  auto& files = Store()[project];
  auto it = files.find(name);
  if (std::u16string(name) == u"Cancel") return 1223;
  if (it == files.end()) return 2;
  PutU16(info + 2, static_cast<std::uint16_t>(0xAB00 | it->second.kind));
  const std::uint32_t size = static_cast<std::uint32_t>(it->second.bytes.size());
  std::memcpy(info + 4, &size, 4);
  PutTime(info + 8, {2024, 3, 2, 5, 7, 8, 9, 10});
  PutTime(info + 24, {2025, 12, 1, 31, 23, 59, 58, 0});
  PutText(info + 40, u"Anna");
  PutText(info + 560, u"Package for Anne");
  return 0;
}

EXPORT std::int32_t Upload(std::int32_t handle, const char16_t* project, const char16_t* name,
                           const char16_t* localFile, std::int32_t kind, ProgressCallback progress, void* data) {
  if (handle != kHandle) return 1;
  if (std::u16string(name) == u"Broken") return 5;
  if (!Report(progress, data)) return 1223;
  std::FILE* f = std::fopen(Narrow(localFile).c_str(), "rb");
  if (!f) return 3;
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  Store()[project][name] = {static_cast<std::uint16_t>(kind), bytes};
  return 0;
}

#ifndef SERVICE_STANDIN_MINIMAL
EXPORT std::int32_t Download(std::int32_t handle, const char16_t* project, const char16_t* name,
                             const char16_t* localFile, ProgressCallback progress, void* data) {
  if (handle != kHandle) return 1;
  auto& files = Store()[project];
  auto it = files.find(name);
  if (it == files.end()) return 2;
  if (!Report(progress, data)) return 1223;
  std::FILE* f = std::fopen(Narrow(localFile).c_str(), "wb");
  if (!f) return 3;
  std::fwrite(it->second.bytes.data(), 1, it->second.bytes.size(), f);
  std::fclose(f);
  return 0;
}

EXPORT std::int32_t GetServiceString(std::int32_t index, char16_t* buffer, std::int32_t size) {
  static const char16_t* const strings[] = {u"Stand-in Service", u"https://standin.invalid/api"};
  if (index < 0 || index > 1 || size <= 0) return 0;
  std::int32_t n = 0;
  for (; strings[index][n] && n < size - 1; ++n) buffer[n] = strings[index][n];
  buffer[n] = 0;
  return n;
}
#endif

EXPORT std::int32_t ServiceStandinLastKindMask() { return gLastKindMask; }
EXPORT std::int32_t ServiceStandinDisconnects() { return gDisconnects; }

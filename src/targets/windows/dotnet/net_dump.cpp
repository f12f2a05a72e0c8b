/*
 * Renders parsed .NET data as plain text: the object graph of a binary-formatter stream, the
 * values of a resource set, and the manifest resources of an assembly. Each public function builds
 * one string with a line per item and relies on the helpers in net_dump to quote text and shorten
 * binary data. Nothing is modified, and items come out in the order their containers give them.
 */
#include "targets/windows/dotnet/net_dump.h"

#include <cstdio>

#include "platform/unicode.h"

namespace gs {

namespace net_dump {

std::string Quoted(std::u16string_view text) {
  std::string out = "\"";
  for (char c : WideToUtf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    // The cast keeps UTF-8 bytes from 0x80 up out of this branch where char is signed. They are
    // copied unchanged, while a line feed becomes \x0a, so a quoted text stays on one line.
    if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// References and nested objects are shown by id and not followed, so objects that point at each
// other cannot cause endless recursion.
std::string ValueText(const TNrbfStream& stream, const TNrbfValue& v) {
  switch (v.Kind) {
    case nvPrimitive:
      return std::to_string(v.Integer);
    case nvString:
      return "string " + std::to_string(v.Id) + " " + Quoted(stream.TextOf(v).value_or(WideString()));
    case nvReference:
      return "ref " + std::to_string(v.Id);
    case nvObject:
      return "object " + std::to_string(v.Id);
    case nvNull:
      return "null";
  }
  return "?";
}

// Shows at most the given number of bytes and marks a cut: 4d 5a 90 with a limit of 2 gives
// "4d5a...".
std::string Hex(const std::vector<std::uint8_t>& data, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < data.size() && i < most; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x", data[i]);
    out += byte;
  }
  if (data.size() > most) out += "...";
  return out;
}

}  // namespace net_dump

std::string DumpNrbf(const TNrbfStream& stream) {
  std::string out = "root " + std::to_string(stream.RootId()) + "\n";
  for (const auto& [id, library] : stream.Libraries())
    out += "library " + std::to_string(id) + " " + net_dump::Quoted(library) + "\n";
  for (const auto& [id, object] : stream.Objects()) {
    out += "object " + std::to_string(id) + " " + (object.ClassName.empty() ? "(array)" : object.ClassName) + "\n";
    for (std::size_t i = 0; i < object.Values.size(); ++i) {
      // Values without a member name, such as array elements, are labelled by position, as in
      // "[0]".
      const std::string name = i < object.MemberNames.size() ? object.MemberNames[i] : "[" + std::to_string(i) + "]";
      out += "  " + name + " = " + net_dump::ValueText(stream, object.Values[i]) + "\n";
    }
  }
  return out;
}

std::string DumpNetResources(const std::vector<TNetResourceValue>& values) {
  static const char* const kKinds[] = {"null", "string", "primitive", "bytes", "stream", "serialized"};
  std::string out;
  for (const TNetResourceValue& v : values) {
    // Kind indexes kKinds directly, so the order of the names must follow the enum's values, from
    // 0 to 5.
    out += WideToUtf8(v.Name) + ": " + kKinds[v.Kind];
    if (!v.TypeName.empty()) out += " " + WideToUtf8(v.TypeName);
    if (v.Kind == rvString || v.Kind == rvPrimitive) out += " = " + net_dump::Quoted(v.Text);
    if (v.Kind == rvBytes || v.Kind == rvStream || v.Kind == rvSerialized)
      out += " (" + std::to_string(v.Data.size()) + " bytes) " + net_dump::Hex(v.Data, 16);
    out += "\n";
  }
  return out;
}

std::string DumpNetAssembly(const TNetAssemblyInfo& info) {
  std::string out = "assembly " + net_dump::Quoted(Utf8ToWide(info.Name)) + " culture " +
                    net_dump::Quoted(Utf8ToWide(info.Culture)) + "\n";
  for (const TNetManifestResource& r : info.Resources) {
    out +=
        "resource " + net_dump::Quoted(Utf8ToWide(r.Name)) + " flags " + std::to_string(r.Flags) +
        (r.Embedded ? " embedded " + std::to_string(r.Data.size()) + " bytes " + net_dump::Hex(r.Data, 8) : " linked") +
        "\n";
  }
  return out;
}

}  // namespace gs

/*
 * Parses and writes ini text and answers lookups over one vector of sections, each holding a
 * vector of key and value pairs, so first appearance sets the order. Loading uses the same
 * FindOrAdd and WriteString as later edits, which keeps section names and keys unique without
 * regard to case. Lookups scan in order and add nothing. Saving emits only sections and pairs, so
 * the comments of a loaded text are lost.
 */
#include "exchange/package/service_ini.h"

#include <sstream>

#include "foundation/string_utils.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"

namespace gs {

namespace {

// The carriage return is trimmed too, so text with CRLF line ends loads like text with LF.
std::string IniTrimmed(const std::string& s) { return std::string(TrimChars(s, " \t\r")); }

bool IniSameText(const WideString& a, const WideString& b) { return CompareTextNoCase(a, b) == 0; }

}  // namespace

void TServiceIni::LoadFromText(const std::string& text) {
  sections_.clear();
  std::istringstream in(text);
  TSection* current = nullptr;
  for (std::string line; std::getline(in, line);) {
    line = IniTrimmed(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // A lone "[" fails this test, so the line has at least two characters here and size() - 2
    // cannot wrap.
    if (line.front() == '[' && line.back() == ']') {
      current = &FindOrAdd(Utf8ToWide(IniTrimmed(line.substr(1, line.size() - 2))));
      continue;
    }
    const std::size_t equals = line.find('=');
    // The first equals sign splits the line: a=b=c gives the key a and the value b=c.
    if (!current || equals == std::string::npos) continue;
    const WideString key = Utf8ToWide(IniTrimmed(line.substr(0, equals)));
    const WideString value = Utf8ToWide(IniTrimmed(line.substr(equals + 1)));
    // A repeated key takes the last value. The section already exists, so this call cannot grow
    // sections_ and leave current dangling.
    WriteString(current->Name, key, value);
  }
}

std::string TServiceIni::SaveToText() const {
  std::string text;
  for (const TSection& section : sections_) {
    text += "[" + WideToUtf8(section.Name) + "]\n";
    for (const auto& [key, value] : section.Values) text += WideToUtf8(key) + "=" + WideToUtf8(value) + "\n";
  }
  return text;
}

const TServiceIni::TSection* TServiceIni::Find(const WideString& section) const {
  for (const TSection& s : sections_)
    if (IniSameText(s.Name, section)) return &s;
  return nullptr;
}

TServiceIni::TSection& TServiceIni::FindOrAdd(const WideString& section) {
  for (TSection& s : sections_)
    if (IniSameText(s.Name, section)) return s;
  sections_.push_back({section, {}});
  return sections_.back();
}

bool TServiceIni::SectionExists(const WideString& section) const { return Find(section) != nullptr; }

bool TServiceIni::ValueExists(const WideString& section, const WideString& key) const {
  if (const TSection* s = Find(section))
    for (const auto& entry : s->Values)
      if (IniSameText(entry.first, key)) return true;
  return false;
}

WideString TServiceIni::ReadString(const WideString& section, const WideString& key, const WideString& def) const {
  if (const TSection* s = Find(section))
    for (const auto& entry : s->Values)
      if (IniSameText(entry.first, key)) return entry.second;
  return def;
}

bool TServiceIni::ReadBool(const WideString& section, const WideString& key, bool def) const {
  // A missing key reads as empty text, which matches neither form and so gives def.
  const WideString value = ReadString(section, key);
  if (value == u"1" || IniSameText(value, u"true")) return true;
  if (value == u"0" || IniSameText(value, u"false")) return false;
  return def;
}

void TServiceIni::WriteString(const WideString& section, const WideString& key, const WideString& value) {
  TSection& s = FindOrAdd(section);
  for (auto& entry : s.Values)
    if (IniSameText(entry.first, key)) {
      // Only the value changes; the key keeps its first spelling and place.
      entry.second = value;
      return;
    }
  s.Values.emplace_back(key, value);
}

void TServiceIni::WriteBool(const WideString& section, const WideString& key, bool value) {
  WriteString(section, key, value ? u"true" : u"false");
}

void TServiceIni::EraseSection(const WideString& section) {
  std::erase_if(sections_, [&](const TSection& s) { return IniSameText(s.Name, section); });
}

}  // namespace gs

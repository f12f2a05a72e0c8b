// The ini-style settings of the service layer: named sections of key=value
// lines. It holds the stored form of a configured service and the
// description file (data.ini) of a local service project. Text is UTF-8;
// keys and section names compare without regard to case.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/text_types.h"

namespace gs {

class TServiceIni {
 public:
  // Lines "[section]" and "key=value"; blank lines and lines starting with
  // ';' or '#' are passed over, as is anything before the first section.
  void LoadFromText(const std::string& text);
  std::string SaveToText() const;

  bool SectionExists(const WideString& section) const;
  bool ValueExists(const WideString& section, const WideString& key) const;
  WideString ReadString(const WideString& section, const WideString& key, const WideString& def = WideString()) const;
  // "1"/"true" and "0"/"false" (any case); anything else gives the default.
  bool ReadBool(const WideString& section, const WideString& key, bool def) const;
  void WriteString(const WideString& section, const WideString& key, const WideString& value);
  void WriteBool(const WideString& section, const WideString& key, bool value);
  void EraseSection(const WideString& section);

 private:
  struct TSection {
    WideString Name;
    std::vector<std::pair<WideString, WideString>> Values;
  };
  const TSection* Find(const WideString& section) const;
  TSection& FindOrAdd(const WideString& section);

  std::vector<TSection> sections_;
};

}  // namespace gs

// Test support: the message pairs of a real compiled catalogue, read back
// with msgunfmt (the header left out; plural entries too, unless asked for:
// then the singular with the first plural form, as po2tmx writes them).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "platform/unicode.h"

namespace gs::tm_test {

using TPairs = std::vector<std::pair<WideString, WideString>>;

inline std::string UnquotePo(const std::string& line) {
  std::string r;
  const std::size_t a = line.find('"'), b = line.rfind('"');
  if (a == std::string::npos || b <= a) return r;
  for (std::size_t i = a + 1; i < b; ++i) {
    if (line[i] != '\\' || i + 1 >= b) {
      r += line[i];
      continue;
    }
    const char c = line[++i];
    r += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return r;
}

// Empty when msgunfmt or the catalogue is missing.
inline TPairs CataloguePairs(const std::string& moFile, bool withPlurals = false) {
  TProcessResult r = ExecuteProcess("msgunfmt", {moFile}, "", rpWait, true);
  TPairs pairs;
  if (!r.started || r.exitCode != 0) return pairs;
  std::string id, str, *current = nullptr;
  bool plural = false;
  auto flush = [&] {
    if (!plural && !id.empty() && !str.empty()) pairs.emplace_back(Utf8ToWide(id), Utf8ToWide(str));
    id.clear();
    str.clear();
    plural = false;
    current = nullptr;
  };
  std::size_t at = 0;
  const std::string& out = r.standardOutput;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    if (line.rfind("msgid_plural", 0) == 0) {
      plural = !withPlurals;
      current = nullptr;
    } else if (line.rfind("msgid ", 0) == 0) {
      flush();
      id = UnquotePo(line);
      current = &id;
    } else if (line.rfind("msgstr[", 0) == 0) {
      plural = !withPlurals;
      current = nullptr;
      if (withPlurals && line.rfind("msgstr[0]", 0) == 0) {
        str = UnquotePo(line);
        current = &str;
      }
    } else if (line.rfind("msgstr ", 0) == 0) {
      str = UnquotePo(line);
      current = &str;
    } else if (!line.empty() && line[0] == '"' && current) {
      *current += UnquotePo(line);
    }
  }
  flush();
  return pairs;
}

}  // namespace gs::tm_test

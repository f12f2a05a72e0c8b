// Helpers of the import tests: a scratch folder per test and a builder of
// Gsd dictionary files in either byte order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/test_files.h"

namespace gs::testing {

class TScratchDir {
 public:
  TScratchDir() : dir_(testing_tools::MakeUniqueTestDir("import-")) {}
  ~TScratchDir() { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return Path(name);
  }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// One language record of a Gsd file.
struct TGsdLanguageSpec {
  std::uint16_t Primary = 0;
  std::string Code;     // two letters or empty
  std::uint16_t Sub = 0;
  std::string Country;  // two letters or empty
  std::uint16_t CodePage = 1252;
  std::string EnglishName;
  std::uint16_t ExtraBytes = 0;  // version 3: unknown data at the record's end
};

// Writes a Gsd file: strings are given as UTF-8 and stored as UTF-16 or,
// in the 8-bit form, as their bytes (use ASCII or the code page's bytes).
class TGsdBuilder {
 public:
  int Version = 3;
  bool BigEndian = false;
  bool Ansi = false;
  int Extras = 0;
  std::vector<TGsdLanguageSpec> Languages;
  // Native, then one translation per further language; the extras come
  // after the native when Extras asks for them.
  std::vector<std::vector<std::u16string>> Entries;

  std::string Build() const {
    std::string out(42, '\0');
    out[0] = 'G';
    out[1] = 'S';
    out[2] = 'D';
    out[3] = static_cast<char>(Version);
    out[4] = BigEndian ? 0 : 1;
    if (Version == 1)
      out[7] = Ansi ? 1 : 0;
    else
      out[5] = Ansi ? 1 : 0;
    out[6] = static_cast<char>(Extras);
    PutU16(out, 12, static_cast<std::uint16_t>(Languages.size()));
    PutU32(out, 14, 42);
    PutU16(out, 18, static_cast<std::uint16_t>(Entries.size()));
    for (const TGsdLanguageSpec& l : Languages) {
      std::string r;
      AddU16(r, l.Primary);
      if (Version >= 2) AddCode(r, l.Code);
      AddU16(r, l.Sub);
      if (Version >= 2) AddCode(r, l.Country);
      AddString(r, u"name");
      if (Version >= 2) AddString(r, u"name2");
      if (Version >= 3) AddU16(r, 0);
      AddU16(r, l.CodePage);
      r.push_back('\0');
      AddString(r, std::u16string(l.EnglishName.begin(), l.EnglishName.end()));
      AddString(r, u"native");
      AddString(r, u"");
      r.push_back('\0');
      r.append(l.ExtraBytes, '\x7f');
      if (Version >= 3) {
        std::string len;
        AddU16(len, static_cast<std::uint16_t>(r.size() + 2));
        r = len + r;
      }
      out += r;
    }
    for (const auto& entry : Entries) {
      std::size_t i = 0;
      AddString(out, entry.at(i++));
      if (Extras == 1 || Extras == 3) AddString(out, u"extra1");
      if (Extras == 1 || Extras == 2) AddString(out, u"extra2");
      for (; i < entry.size(); ++i) AddString(out, entry[i]);
    }
    return out;
  }

 private:
  void PutU16(std::string& s, std::size_t at, std::uint16_t v) const {
    s[at] = static_cast<char>(BigEndian ? v >> 8 : v & 0xff);
    s[at + 1] = static_cast<char>(BigEndian ? v & 0xff : v >> 8);
  }
  void PutU32(std::string& s, std::size_t at, std::uint32_t v) const {
    for (int i = 0; i < 4; ++i) {
      const int shift = BigEndian ? 8 * (3 - i) : 8 * i;
      s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> shift) & 0xff);
    }
  }
  void AddU16(std::string& s, std::uint16_t v) const {
    s.append(2, '\0');
    PutU16(s, s.size() - 2, v);
  }
  void AddCode(std::string& s, const std::string& code) const {
    for (int i = 0; i < 2; ++i) {
      const char c = i < static_cast<int>(code.size()) ? code[static_cast<std::size_t>(i)] : '\0';
      if (Ansi)
        s.push_back(c);
      else
        AddU16(s, static_cast<std::uint16_t>(static_cast<unsigned char>(c)));
    }
  }
  void AddString(std::string& s, const std::u16string& text) const {
    AddU16(s, static_cast<std::uint16_t>(text.size()));
    for (char16_t c : text) {
      if (Ansi)
        s.push_back(static_cast<char>(c));
      else
        AddU16(s, c);
    }
  }
};

}  // namespace gs::testing

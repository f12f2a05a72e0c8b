// Small helpers shared by the resource-format tests: the fixture module,
// the bytes of one of its resources, a little-endian builder for hand-made
// resources and a check that a malformed input ends in a format error.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "platform/text_types.h"
#include "targets/windows/resources/pe_resources.h"
#include "tools/winres_fixture_builder.h"

namespace gs::testing_tools {

inline std::unique_ptr<PeModule> LoadWinResFixture(PeArch arch = PeArch::kX64) {
  const WinResFixture& f = CachedWinResFixture(arch);
  if (!f.ok()) return nullptr;
  return PeModule::LoadFromFile(f.exe);
}

inline std::vector<std::uint8_t> ResourceBytes(const PeModule& m, const TWinResourcePointer& type,
                                               const TWinResourcePointer& name) {
  const PeResource* r = m.Find(type, name);
  return r ? std::vector<std::uint8_t>(r->data.begin(), r->data.end()) : std::vector<std::uint8_t>{};
}

// Builds resource data by hand.
struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& U8(std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Bytes& U16(std::uint32_t v) { return U8(v).U8(v >> 8); }
  Bytes& U32(std::uint32_t v) { return U16(v).U16(v >> 16); }
  Bytes& Ansi(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Wide(const WideString& s) {
    for (char16_t c : s) U16(c);
    return *this;
  }
  Bytes& Align4() {
    while (b.size() % 4) b.push_back(0);
    return *this;
  }
};

// Runs parse on every one-byte change and every truncation of data (a fixed
// sample, so the run stays short): each must end normally or with a format
// error or a gs::Exception, never with anything else or a crash.
template <class Parse>
void ExpectOnlyFormatErrors(const std::vector<std::uint8_t>& data, Parse parse) {
  auto run = [&](const std::vector<std::uint8_t>& input) {
    try {
      parse(ByteSpan(input));
    } catch (const Exception&) {
    }
  };
  for (std::size_t cut = 0; cut < data.size(); cut += 1 + data.size() / 64) {
    run(std::vector<std::uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut)));
  }
  for (std::size_t i = 0; i < data.size(); ++i) {
    for (std::uint8_t v : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(data[i] ^ 0x80)}) {
      std::vector<std::uint8_t> input = data;
      input[i] = v;
      run(input);
    }
  }
}

}  // namespace gs::testing_tools

namespace gs::testing_tools {

// Bytes as hexadecimal pairs, so that a failed comparison shows where.
inline std::string Hex(ByteSpan bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += (i % 16 == 0) ? '\n' : ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// Compares a dump with tests/fixtures/<folder>/<name>.expected.txt; gtest
// prints the difference line by line.
inline void ExpectGolden(const std::string& folder, const std::string& name, const std::string& dump) {
  std::string path = std::string(GS_FIXTURES_DIR) + "/" + folder + "/" + name + ".expected.txt";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing " << path << "; the dump is:\n" << dump;
  std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(dump, expected) << "golden file " << path;
}

}  // namespace gs::testing_tools

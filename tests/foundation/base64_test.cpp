/*
 * Checks the Base64 functions in three ways: against fixed pairs, through streams, and against the
 * system's base64 tool on generated data. Decoding is lenient, so the tests pin down which bytes
 * come out of text with missing padding or foreign characters. Byte and UTF-16 input must give the
 * same result.
 */
#include "foundation/base64.h"
#include "tools/test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

namespace gs {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// "Ma" is 0x4D 0x61, which splits into the 6-bit values 19, 22 and 4, or T, W and E, plus one pad
// character. The last two cases consist purely of the values 62 and 63, to reach + and /.
TEST(Base64, EncodesGroupsOfThreeWithPadding) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"Man", "TWFu"}, {"Ma", "TWE="}, {"M", "TQ=="}, {"", ""}, {"Many hands", "TWFueSBoYW5kcw=="},
      {"\xFB\xEF\xBE", "++++"}, {"\xFF\xFF\xFF", "////"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    const std::string plain = c.plain;
    EXPECT_EQ(Base64Encode(plain.data(), plain.size()), c.encoded);
    EXPECT_EQ(Base64Decode(std::string_view(c.encoded)), Bytes(plain));
    const std::string_view enc = c.encoded;
    // The temporary UTF-16 string lives until the end of the full expression, so the view stays
    // valid during the decode.
    EXPECT_EQ(Base64Decode(std::u16string_view(std::u16string(enc.begin(), enc.end()))), Bytes(plain));
  }
}

// The size is three bytes for each started group of four characters, less one per trailing pad
// character, with at most two taken off: "====" gives 3 - 2 = 1. In "TW Fu" the leftover u carries
// six bits, too few for a byte, so its group is all zeros. U+0154 has the low byte of T, so
// cutting it to one byte would wrongly decode as T.
TEST(Base64, DecodedSizeFollowsLengthAndPadding) {
  struct Case {
    const char* text;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"TWE=", {'M', 'a'}},
      {"TQ==", {'M'}},
      // Without padding the counted size is a whole group: zero bytes fill it.
      {"TWE", {'M', 'a', 0}},
      {"TQ", {'M', 0, 0}},
      // Characters outside the alphabet are not skipped; they count as 0.
      {"TW Fu", {'M', 0x60, 0x05, 0, 0, 0}},
      {"====", {0}},
      {"=", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64Decode(std::string_view(c.text)), c.bytes);
  }
  // UTF-16 text: characters beyond one byte count as 0 as well.
  EXPECT_EQ(Base64Decode(std::u16string_view(u"\u0154WFu")), Base64Decode(std::string_view("AWFu")));
}

TEST(Base64, Streams) {
  // The explicit length of 9 keeps the leading zero byte, at which a plain C string would end.
  std::stringstream in(std::string("\0\1binary\xFF", 9));
  in.seekg(4);  // read from the start whatever the position
  EXPECT_EQ(StreamToBase64(in), "AAFiaW5hcnn/");

  std::stringstream out;
  Base64ToStream(std::string_view("TWE="), out);
  EXPECT_EQ(out.str(), "Ma");
  // Both positions are back at 0 after the write, so a caller can read the result without seeking.
  EXPECT_EQ(out.tellg(), 0);
  EXPECT_EQ(out.tellp(), 0);
  char first = 0;
  out.get(first);
  EXPECT_EQ(first, 'M');

  std::stringstream wide;
  Base64ToStream(std::u16string_view(u"TWFu"), wide);
  EXPECT_EQ(wide.str(), "Man");
}

TEST(Base64, AlphabetCharacters) {
  for (char16_t c : std::u16string_view(u"AZaz09+/=")) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_TRUE(IsBase64Char(c));
  }
  for (char16_t c : std::u16string_view(u"-_ \n.\u00C0")) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_FALSE(IsBase64Char(c));
  }
  // Zero is tested on its own because a view built from a literal ends at the first zero.
  EXPECT_FALSE(IsBase64Char(0));
}

// The system's base64 tool over the same bytes; empty when it cannot run.
bool ToolBase64(const std::vector<std::uint8_t>& data, std::string& out) {
  const std::string dir = testing_tools::TestWorkDir("base64").string();
  std::string name = dir + "/base64-XXXXXX";
  // mkstemp replaces the X characters in place, so from here on name holds the real path.
  const int fd = mkstemp(name.data());
  if (fd < 0) return false;
  const bool written = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  // Closed before the shell opens the same file for reading.
  close(fd);
  bool ok = false;
  if (written) {
    // The name comes from mkstemp: letters, digits and our own folder.
    const std::string command = "base64 -w0 < '" + name + "'";
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      out.clear();
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      // A tool that is missing or fails gives a nonzero exit status, which turns into false here.
      ok = pclose(p) == 0;
    }
  }
  std::filesystem::remove(name);
  return ok;
}

TEST(Base64, AgreesWithTheBase64Tool) {
  std::string probe;
  // The bytes 1, 2, 3 split into 0, 16, 8, 3, which is AQID. Other output means a tool that cannot
  // serve as reference.
  if (!ToolBase64({1, 2, 3}, probe) || probe != "AQID") GTEST_SKIP() << "the base64 tool is not available";
  // The fixed seed repeats the same data on every run.
  std::mt19937 rng(4648);
  std::uniform_int_distribution<int> byte(0, 255);
  // The sizes cover each remainder modulo 3. 57 bytes encode to 76 characters, so 58 and 59 go
  // just past that length, where some encoders break the line.
  for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 57u, 58u, 59u, 1000u, 4096u, 65537u}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> data(size);
    for (auto& b : data) b = static_cast<std::uint8_t>(byte(rng));
    std::string expected;
    ASSERT_TRUE(ToolBase64(data, expected));
    const AnsiString encoded = Base64Encode(data.data(), data.size());
    EXPECT_EQ(encoded, expected);
    EXPECT_EQ(encoded.size(), 4 * ((size + 2) / 3));
    EXPECT_EQ(Base64Decode(std::string_view(encoded)), data);
  }
}

}  // namespace
}  // namespace gs

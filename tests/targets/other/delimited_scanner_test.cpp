#include "targets/other/text/delimited_scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/text_file.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

TEST(DelimitedScanner, LineCountAgreesWithTheTextFileReader) {
  const fs::path folder = testing_tools::MakeUniqueTestDir("gs_line_count_");
  const std::string cases[] = {
      "",           "a",        "a\n",         "a\nb",           "\n",           "\n\n",         "a\r\n\r\nb",
      "a\n\rb",     "a\r\rb",   "a\n\r\nb",    "\xEF\xBB\xBF",   "\xEF\xBB\xBFx\n", "\r",         "x\r\n",
      std::string(3 << 20, 'x') + "\r" + "\n" + "y",  // a pair across the reading buffer
      // Buffers of LF only are counted at once; the pairs at their edges
      // must still count once.
      std::string((1 << 20) - 1, 'x') + "\r\n" + "a\nb\n",
      std::string((1 << 20) - 1, 'x') + "\r\n",
      std::string((1 << 20) - 1, 'x') + "\n\ry\r\n",
      std::string((1 << 20) - 1, 'x') + "\n\n\n",
      [] {
        std::string lines;
        while (lines.size() < (5u << 19)) lines += "key=value\n";
        return lines + "last";
      }(),
      // Breaks are looked for sixteen bytes at a time: lines of every length
      // up to past two such groups, with LF only and with each kind of
      // break, and more breaks in a row than one byte of a tally holds.
      [] {
        std::string lines;
        for (std::size_t length = 0; length < 40; ++length) lines += std::string(length, 'x') + "\n";
        return lines;
      }(),
      [] {
        const char* breaks[] = {"\n", "\r\n", "\r", "\n\r", "\r\r"};
        std::string lines;
        for (std::size_t length = 0; length < 40; ++length) lines += std::string(length, 'x') + breaks[length % 5];
        return lines + "end";
      }(),
      std::string(5000, '\n'),
      std::string(5000, '\n') + "x",
      [] {
        std::string lines;
        for (int i = 0; i < 3000; ++i) lines += "\r\n";
        return lines;
      }(),
  };
  int index = 0;
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(index);
    const std::string path = (folder / ("f" + std::to_string(index++))).string();
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(CountFileLines(path), TGsTextFile::CountLines(path));
  }
  fs::remove_all(folder);
}

TEST(DelimitedScanner, LastLineBreakIsFoundInEachEncoding) {
  const fs::path folder = testing_tools::MakeUniqueTestDir("gs_line_end_");
  struct Case {
    std::string Bytes;
    bool Utf16, BigEndian, Ends;
  } cases[] = {
      {"a\n", false, false, true},           {"a\r", false, false, true},
      {"a", false, false, false},            {"", false, false, false},
      {std::string("a\0\n\0", 4), true, false, true}, {std::string("\0a\0\n", 4), true, true, true},
      {std::string("\n\0a\0", 4), true, false, false}, {std::string("\0\n\0a", 4), true, true, false},
      {std::string("\n\x01", 2), true, false, false},  // U+010A is no break
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index);
    const std::string path = (folder / ("f" + std::to_string(index++))).string();
    std::ofstream(path, std::ios::binary) << c.Bytes;
    EXPECT_EQ(FileEndsWithLineBreak(path, c.Utf16, c.BigEndian), c.Ends);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace gs::testing

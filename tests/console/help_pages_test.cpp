/*
 * Checks the text of the gsbuild help pages by rendering them into a string and comparing lines,
 * titles and columns. The commands are given as a bit mask, where 0 asks for the general page and
 * 0xFF for the pages of all commands. One table of titles serves both as the list of pages and as
 * their expected order, so a new page or a changed order must be entered there.
 */
#include "console/help_pages.h"

#include <sstream>

#include <gtest/gtest.h>

#include "console/command_line.h"

namespace gs {
namespace {

// A line break at the end of the text yields no extra empty line, so back() is the last printed
// line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Help(std::uint8_t commands) {
  std::ostringstream out;
  THelpPages(out).ShowHelp(commands);
  return out.str();
}

const char* const kHelpBanner = "Gsbuild Version 6.2.17 - builds Glossant projects from the command line";

// The first line of each command's page.
struct Page {
  std::uint8_t bit;
  const char* title;
};
// The order of the entries matters: the test of the full help expects the titles to appear in this
// sequence.
const Page kPages[] = {
    {gcAdd, "Add new targets to the project."},
    {gcRemove, "Remove the unused items and save the project."},
    {gcScan, "Scan and save the project."},
    {gcImport, "Import a file to the project."},
    {gcExport, "Export the project to a file."},
    {gcExchange, "Create an exchange project for the translator."},
    {gcTranslate, "Translate the project by using the translation memory."},
    {gcBuild, "Create the localized items."},
};

TEST(GsbuildHelp, BannerThenTheGeneralPageForNoCommand) {
  auto lines = Lines(Help(0));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(kHelpBanner, lines[0]);
  EXPECT_EQ("Syntax: gsbuild commands project [-q] [-h]", lines[1]);
  EXPECT_EQ(" gsbuild exchange -h", lines.back());
  for (const Page& p : kPages) EXPECT_EQ(std::string::npos, Help(0).find(p.title)) << p.title;
}

TEST(GsbuildHelp, PagesFollowTheirOwnOrderNotTheBitOrder) {
  const std::string all = Help(0xFF);
  EXPECT_EQ(0u, all.find(kHelpBanner));
  EXPECT_EQ(all.find(kHelpBanner), all.rfind(kHelpBanner));  // the banner once
  EXPECT_EQ(std::string::npos, all.find("Syntax: gsbuild commands project"));
  std::size_t last = 0;
  for (const Page& p : kPages) {
    SCOPED_TRACE(p.title);
    // The title must fill a whole line. The banner stands before the first page, so even the first
    // match lies above the starting value 0 of last.
    const std::size_t at = all.find(std::string("\n") + p.title + "\n");
    ASSERT_NE(std::string::npos, at);
    EXPECT_GT(at, last);
    last = at;
    // Each page on its own shows only itself.
    const std::string one = Help(p.bit);
    for (const Page& other : kPages) {
      if (other.bit == p.bit) continue;
      EXPECT_EQ(std::string::npos, one.find(std::string("\n") + other.title + "\n"));
    }
  }
  // Pages follow each other without a separating line.
  EXPECT_NE(std::string::npos, all.find(" gsbuild r -q MyProject.gpr\nScan and save the project.\n"));
}

TEST(GsbuildHelp, OptionTextsStartInTheThirteenthColumn) {
  for (const std::string& line : Lines(Help(0xFF) + Help(0))) {
    SCOPED_TRACE(line);
    // A lone "-" is no option line. Columns count from 1, so index 11 is the blank twelfth column
    // and index 12 the first character of the text.
    if (line.size() > 1 && line[0] == '-') {
      ASSERT_GT(line.size(), 12u);
      EXPECT_EQ(' ', line[11]);
      EXPECT_NE(' ', line[12]);
    } else if (line.rfind("  ", 0) == 0) {
      // Continuation lines begin with 12 blanks (24 under the general
      // page's build), syntax continuations with 8.
      const std::size_t text = line.find_first_not_of(' ');
      // A line made up of blanks alone fails too, since the search then returns npos.
      EXPECT_TRUE(text == 8 || text == 12 || text == 24) << text;
    }
  }
}

}  // namespace
}  // namespace gs

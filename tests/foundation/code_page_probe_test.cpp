// A conversion or lookup of one code page asks the converters about that
// page alone; the whole table is asked only when it is listed. Each test
// runs in a fresh copy of this program (the table is process-wide state
// that other tests fill), so what it sees is what a program's first
// conversions see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "foundation/code_pages.h"

namespace gs {
namespace {

// Counts the pages the whole detection reports; zero while only single
// pages were probed.
struct ProbeEnumerationCounter {
  int Pages = 0;
  ProbeEnumerationCounter() {
    GlobalMLang().OnCodePage = [this](TMLang*, int, const WideString&, const WideString&) { ++Pages; };
  }
  ~ProbeEnumerationCounter() { GlobalMLang().OnCodePage = nullptr; }
};

// Runs body in a new process of this program, which exits 0 when every
// expectation in it held.
template <typename Body>
void InFreshProcess(Body body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CodePageProbe, ConvertingOnePageAsksAboutThatPageOnly) {
  InFreshProcess([] {
    ProbeEnumerationCounter counter;
    EXPECT_EQ(WideToAnsiCP(u"Stra\u00DFe", 1252), "Stra\xDF" "e");
    EXPECT_EQ(AnsiToWideCP("\xE8", 1250), u"\u010D");
    // A page only the second converter opens is routed to it on its own.
    EXPECT_EQ(WideToAnsiCP(u"\u00E9", 20269), "\xC2" "e");
    EXPECT_EQ(CodePageAvailability(1252), cpaWindows | cpaMLang);
    EXPECT_TRUE(IsMLangOnlyCodePage(20269));
    ASSERT_NE(FindCodePage(1250), nullptr);
    EXPECT_NE(FindCodePage(1250)->Availability, 0);
    EXPECT_EQ(counter.Pages, 0);
    // A listing of the available pages asks about all of them.
    std::vector<const TGsCodePageData*> rows;
    ListCodePages(rows, 0, 0, true);
    EXPECT_GT(counter.Pages, 0);
    EXPECT_FALSE(rows.empty());
  });
}

TEST(CodePageProbe, EachPageProbedAloneGetsWhatTheWholeDetectionFinds) {
  InFreshProcess([] {
    ProbeEnumerationCounter counter;
    std::map<std::uint32_t, CodePageAvailable> alone;
    for (std::uint32_t codePage = 1; codePage <= 65535; ++codePage)
      if (const TGsCodePageData* row = FindCodePage(codePage)) alone[codePage] = row->Availability;
    EXPECT_EQ(counter.Pages, 0);
    EXPECT_GT(alone.size(), 100u);
    DetectCodePageAvailability();
    EXPECT_GT(counter.Pages, 0);
    for (const auto& [codePage, availability] : alone) {
      SCOPED_TRACE(codePage);
      EXPECT_EQ(CodePageAvailability(codePage), availability);
    }
  });
}

}  // namespace
}  // namespace gs

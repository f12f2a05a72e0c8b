/*
 * Checks status names, row status pictures, the row filter and the input method modes. Names live
 * in global tables that are filled from resource strings, so the fixture clears the overrides and
 * reloads the tables after each test, besides restoring the XML flag. Drawing is checked through a
 * recording canvas whose text lines are parsed back into pixels. Filter and mode settings go
 * through XML attributes, and the filter is also run over rows to show that it remembers texts it
 * has met.
 */
#include "foundation/statuses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "platform/resource_string.h"
#include "platform/unicode.h"

namespace gs {
namespace {

class Statuses : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = OmitDefaultAttributes;
    OmitDefaultAttributes = true;
  }
  void TearDown() override {
    OmitDefaultAttributes = saved_;
    // The overrides must go first, because the two loads fill the tables from the resource
    // strings; in the other order the replaced names would stay for later tests.
    SetResourceStringOverrides({});
    LoadDataTypeNames();
    LoadImeModeNames();
  }
  // Collecting the attributes in a map makes the comparisons independent of the order in which
  // they were written.
  static std::map<WideString, WideString> Written(const TGsXmlAttributes& a) {
    std::map<WideString, WideString> m;
    for (int i = 0; i < a.Count(); ++i) m[a.GetItem(i)->Name] = a.GetItem(i)->Value;
    return m;
  }
  bool saved_ = true;
};

TEST_F(Statuses, DisplayNamesFollowTheStringTable) {
  EXPECT_EQ(TranslationStatusNames[tsAutoTranslated], u"Auto translated");
  EXPECT_EQ(RowStatusNames[rsInUse], u"In use");
  EXPECT_EQ(MessageStringNames[msNo], u"No");
  EXPECT_EQ(TranslationPriorityNames[tpHigh], u"High");
  EXPECT_EQ(JapaneseImeNames()[jiKatakanaHalf], u"Katakana, half");
  EXPECT_EQ(ImeModeNames()[imHangulHalf], u"Hangul, half");

  // A name set directly lasts until the next load: after LoadDataTypeNames below, this status is
  // called QAed again.
  SetTranslationStatusName(tsQAed, u"Checked");
  EXPECT_EQ(TranslationStatusNames[tsQAed], u"Checked");
  SetResourceStringOverrides({{"STranslationStatusReady", u"Fertig"}, {"SKoreanImeOn", u"Ein"}});
  LoadDataTypeNames();
  LoadImeModeNames();
  EXPECT_EQ(TranslationStatusNames[tsReady], u"Fertig");
  EXPECT_EQ(TranslationStatusNames[tsQAed], u"QAed");
  EXPECT_EQ(KoreanImeNames()[kiOn], u"Ein");

  std::vector<TGsNamedValue> list;
  FillTranslationStatusList(list);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[5].Name, u"Fertig");
  EXPECT_EQ(list[5].Value, 5);
}

// The SetPixel lines of a recording canvas, by position.
std::map<std::pair<int, int>, std::string> Pixels(const TRecordingCanvas& canvas) {
  std::map<std::pair<int, int>, std::string> pixels;
  for (const std::string& line : canvas.Lines) {
    int x = 0, y = 0;
    char colour[64] = {};
    // Other drawing commands do not yield three values and are skipped. The limit of 63 leaves
    // room for the closing zero in the buffer of 64, and a later pixel at the same place replaces
    // the earlier one.
    if (std::sscanf(line.c_str(), "SetPixel %d,%d %63s", &x, &y, colour) == 3) pixels[std::pair(x, y)] = colour;
  }
  return pixels;
}
// Builds the colour in the text form the canvas records, so pixels can be compared as strings.
std::string Colour(int r, int g, int b) { return WideToUtf8(ColorToString(static_cast<TColor>(RgbColor(r, g, b)))); }

TEST_F(Statuses, RowStatusPicturesAreBeadsWithTransparentCorners) {
  TRecordingCanvas none;
  DrawRowStatusBitmap(none, 0, 0, rsInUse);
  EXPECT_TRUE(none.Lines.empty());

  TRecordingCanvas canvas;
  DrawRowStatusBitmap(canvas, 10, 20, rsNew);
  auto pixels = Pixels(canvas);
  // The picture covers 4 by 4 pixels from the given origin; without its four corners 12 are drawn.
  EXPECT_EQ(pixels.size(), 12u);
  for (auto corner : {std::pair{10, 20}, {13, 20}, {10, 23}, {13, 23}}) EXPECT_FALSE(pixels.count(corner));
  // Indexing the map adds an empty entry for a missing pixel, so the size and the corners have to
  // be checked before this.
  EXPECT_EQ(pixels[std::pair(11, 20)], Colour(255, 255, 0));  // highlight
  EXPECT_EQ(pixels[std::pair(13, 21)], Colour(96, 96, 0));    // shadow
  EXPECT_EQ(pixels[std::pair(12, 22)], Colour(128, 128, 0));  // fill

  TRecordingCanvas changed;
  DrawRowStatusBitmap(changed, 0, 0, rsChanged);
  auto c = Pixels(changed);
  EXPECT_EQ(c[std::pair(0, 1)], Colour(0, 128, 0));
  EXPECT_EQ(c[std::pair(2, 3)], Colour(255, 0, 0));
  EXPECT_EQ(c[std::pair(1, 1)], Colour(0, 0, 128));
}

TEST_F(Statuses, FilterWritesOnlyWhatDiffersFromItsDefaults) {
  TFilter filter;
  TGsXmlAttributes a;
  filter.WriteAttributes(a);
  EXPECT_EQ(a.Count(), 0);

  // A ready status is selected by default, so leaving it out is written as 0. Unused rows are off
  // by default, so including them below is written as 1.
  filter.Statuses.Exclude(tsReady);
  filter.WriteAttributes(a);
  EXPECT_EQ(Written(a), (std::map<WideString, WideString>{{u"ready", u"0"}}));

  TFilter unused;
  unused.RowStatuses.Include(rsUnused);
  TGsXmlAttributes b;
  unused.WriteAttributes(b);
  EXPECT_EQ(Written(b), (std::map<WideString, WideString>{{u"unused", u"1"}}));

  TFilter other;
  other.Statuses = TTranslationStatuses{tsNotReady};
  other.RowStatuses = TRowStatuses{rsChanged};
  other.DoNotTranslate = true;
  other.Duplicates = 2;
  TGsXmlAttributes c;
  other.WriteAttributes(c);
  TFilter back;
  back.ReadFromAttributes(c);
  EXPECT_TRUE(back.IsEqual(other));

  // Reading resets whatever the attributes do not mention to its default. The writer leaves
  // defaults out, so keeping the old values would make a stored filter come back wrong.
  TFilter fromEmpty;
  fromEmpty.Statuses = TTranslationStatuses{};
  fromEmpty.ReadFromAttributes(TGsXmlAttributes());
  EXPECT_TRUE(fromEmpty.IsEqual(TFilter()));
  EXPECT_TRUE(fromEmpty.Statuses == kAllTranslationStatuses);
  EXPECT_FALSE(fromEmpty.RowStatuses.Has(rsUnused));
}

TEST_F(Statuses, FilterSelectsRowsAndDuplicates) {
  TFilter filter;
  using Row = TFilter::TRowFacts;
  // The first row fails by its status, since unused rows are not selected by default. The second
  // fails by its false second field until DoNotTranslate lets such rows through.
  EXPECT_FALSE(filter.PassesRow(Row{rsUnused, true, true, u"a", false}, false));
  EXPECT_FALSE(filter.PassesRow(Row{rsNew, false, true, u"a", false}, false));
  filter.DoNotTranslate = true;
  EXPECT_TRUE(filter.PassesRow(Row{rsNew, false, true, u"a", false}, false));

  struct Case {
    int mode;
    std::vector<bool> customized;  // three rows with one native text
    std::vector<bool> passes;
  };
  // Three rows share the text OK. Mode 0 passes each of them, mode 2 just the first, and mode 1
  // the first and any later row that is customized, here the second.
  for (const Case& k : {Case{0, {false, false, false}, {true, true, true}},
                        Case{2, {false, true, false}, {true, false, false}},
                        Case{1, {false, true, false}, {true, true, false}}}) {
    SCOPED_TRACE(k.mode);
    TFilter f;
    f.Duplicates = static_cast<std::uint8_t>(k.mode);
    // The filter collects native texts from call to call, so a new pass over the rows has to begin
    // with an empty collection, and the order of the rows matters.
    f.ClearSeen();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(f.PassesRow(Row{rsInUse, true, true, u"OK", k.customized[i]}, true), k.passes[i]) << i;
    // The text is remembered in each of the three modes, and it is compared with regard to case.
    EXPECT_TRUE(f.IsSeen(u"OK"));
    EXPECT_FALSE(f.IsSeen(u"ok"));
  }
  // Non-string rows take no part in the duplicate rule.
  TFilter f;
  f.Duplicates = 2;
  EXPECT_TRUE(f.PassesRow(Row{rsInUse, true, false, u"x", false}, true));
  EXPECT_TRUE(f.PassesRow(Row{rsInUse, true, false, u"x", false}, true));

  TFilter empty;
  empty.Statuses = TTranslationStatuses{};
  empty.RowStatuses = TRowStatuses{};
  EXPECT_TRUE(empty.IsEmpty());
  empty.DoNotTranslate = true;
  EXPECT_FALSE(empty.IsEmpty());

  TFilter copy;
  // Assign takes over the settings but not the texts already seen, so the copy starts its own
  // pass.
  f.AddSeen(u"seen");
  copy.Assign(f);
  EXPECT_EQ(copy.Duplicates, 2);
  EXPECT_TRUE(copy.SeenNatives.empty());
}

TEST_F(Statuses, ImeModesMapAndPersist) {
  TImeModes modes;
  TGsXmlAttributes none;
  modes.WriteAttributes(none);
  EXPECT_EQ(none.Count(), 0);
  EXPECT_TRUE(modes.IsDefault());

  TGsXmlAttributes a;
  a.AddString(u"japanese", u"jiKatakanaHalf");
  // A mode can be read by name or by number: 7 stands for kiHangulHalf.
  a.AddString(u"korean", u"7");
  modes.ReadFromAttributes(a);
  EXPECT_EQ(modes.Japanese, jiKatakanaHalf);
  EXPECT_EQ(modes.Korean, kiHangulHalf);
  // Both outputs start with values other than the expected ones, so the checks prove that the call
  // has set them.
  TGsImeMode mode = imDefault;
  bool localize = false;
  JapaneseImeToMode(modes.Japanese, mode, localize);
  EXPECT_EQ(mode, imKatakanaHalf);
  EXPECT_TRUE(localize);

  TGsXmlAttributes bad;
  // A number out of range and an unknown name are both ignored, and the modes read before stay.
  bad.AddString(u"japanese", u"11");
  bad.AddString(u"korean", u"kiNonsense");
  modes.ReadFromAttributes(bad);
  EXPECT_EQ(modes.Japanese, jiKatakanaHalf);
  EXPECT_EQ(modes.Korean, kiHangulHalf);

  TGsXmlAttributes written;
  modes.WriteAttributes(written);
  EXPECT_EQ(Written(written),
            (std::map<WideString, WideString>{{u"japanese", u"jiKatakanaHalf"}, {u"korean", u"kiHangulHalf"}}));

  ChineseImeToMode(ciChinese, mode, localize);
  EXPECT_EQ(mode, imOn);
  ChineseImeToMode(ciIgnore, mode, localize);
  EXPECT_FALSE(localize);
  KoreanImeToMode(kiAlphaHalf, mode, localize);
  EXPECT_EQ(mode, imAlphaHalf);

  TImeModes family;
  family.Simplified = ciOff;
  family.Traditional = ciChinese;
  // For zh the second argument chooses the field: 8 takes Simplified, which is off, and 7 takes
  // Traditional, where ciChinese means on. The Japanese mode was left at its default, so ja yields
  // no mode.
  EXPECT_TRUE(family.ModeForLanguage("zh", 8, mode));
  EXPECT_EQ(mode, imOff);
  EXPECT_TRUE(family.ModeForLanguage("zh", 7, mode));
  EXPECT_EQ(mode, imOn);
  EXPECT_FALSE(family.ModeForLanguage("ja", 6, mode));
  EXPECT_FALSE(family.ModeForLanguage("de", 1, mode));
}

}  // namespace
}  // namespace gs

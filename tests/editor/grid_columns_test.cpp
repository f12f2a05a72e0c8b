/*
 * Checks the grid's columns: their registration, the text they show and accept, their shading,
 * fonts, menus and line breaking. Rules that need no grid are tested on static functions or on a
 * column standing alone. The others scan the INI document, make a grid on it and find the column
 * by class name, kind or language; a value set through the column is then read back from the row.
 */
#include "editor/grid/grid_columns.h"

#include "editor/grid/grid_strings.h"
#include "grid_test_support.h"
#include "tools/expect_throw.h"

namespace gs::testing {
namespace {

// The items a column's header menu offers, by help topic.
class TRecordingMenu : public IGsPopupMenu {
 public:
  // Entries in the order they were added. A topic ending in "*" is a checked item, one ending in
  // ">" a submenu, and "-" a separator.
  std::vector<std::string> Items;
  // Held by pointer, because AddSubmenu hands out a reference that must stay valid when the vector
  // grows.
  std::vector<std::unique_ptr<TRecordingMenu>> Subs;
  void AddItem(const TEntry& entry) override { Items.push_back(entry.HelpTopic + (entry.Checked ? "*" : "")); }
  void AddSeparator() override { Items.push_back("-"); }
  IGsPopupMenu& AddSubmenu(const WideString&, const std::string& helpTopic) override {
    Items.push_back(helpTopic + ">");
    Subs.push_back(std::make_unique<TRecordingMenu>());
    return *Subs.back();
  }
};

TEST(GridColFactoryTest, KeepsTheFourteenClassesInOrderAndRefusesASecondRegistration) {
  TGridColFactory& factory = GridColFactory();
  ASSERT_EQ(factory.Count(), 14);
  EXPECT_STREQ(factory.GetClass(0)->Name, "TIndexCol");
  EXPECT_STREQ(factory.GetClass(5)->Name, "TNativeCol");
  EXPECT_STREQ(factory.GetClass(13)->Name, "TRowStatusCol");
  // The second registration of a class throws and leaves the list as it was, which the count
  // afterwards confirms.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { factory.Register(GridColClassOf<TContextCol>()); })) {
    EXPECT_STREQ(e->what(), "Grid column TContextCol has allready been registered");
  }
  EXPECT_EQ(factory.Count(), 14);
}

TEST(GridColTest, WidthNeverGoesBelowOne) {
  TIndexCol column;
  // Zero and a negative width both end as 1.
  for (int width : {0, -5}) {
    column.SetWidth(width);
    EXPECT_EQ(column.GetWidth(), 1) << width;
  }
}

TEST(GridColTest, LongTextShadeStartsPastTheThreshold) {
  struct Case {
    int Native, Translation;
    bool Shaded;
  } cases[] = {{100, 150, true}, {100, 120, false}, {100, 130, false}, {100, 0, false}};
  // With a native of 100 and a threshold of 30 percent the limit is 130. A length of exactly 130
  // is still unshaded, and so is an empty translation.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Translation);
    EXPECT_EQ(TTranslationCol::LongTextShade(c.Native, c.Translation, 30) != clNone, c.Shaded);
  }
  // The further past the threshold, the stronger the blue.
  const TColor mild = TTranslationCol::LongTextShade(100, 140, 30);
  // Blue stays at 255 and red falls as the text grows, so a smaller red means a stronger shade.
  const TColor strong = TTranslationCol::LongTextShade(100, 400, 30);
  EXPECT_EQ(BlueOf(mild), 255);
  EXPECT_GT(RedOf(mild), RedOf(strong));
  // Limit over length is 130 / 400 = 0.325, its root about 0.570; times 256 that is 145.9, cut to
  // 145, less one gives 144.
  EXPECT_EQ(RedOf(strong), 255 * 0 + static_cast<int>(std::trunc(std::sqrt(130.0 / 400) * 256)) - 1);
}

TEST(GridColTest, StatusMarkShowsTheFirstLetterOrTheMatchPercent) {
  EXPECT_EQ(TTranslationCol::StatusMark(tsNotReady, 100), u"");
  EXPECT_EQ(TTranslationCol::StatusMark(tsTranslated, 100), u"T");
  EXPECT_EQ(TTranslationCol::StatusMark(tsAutoTranslated, 100), u"A");
  // An automatic translation with a match of 85 shows the percentage instead of the letter A.
  EXPECT_EQ(TTranslationCol::StatusMark(tsAutoTranslated, 85), u"b 85");
  EXPECT_EQ(TTranslationCol::StatusMark(tsReady, 100), u"R");
}

class GridColumnsTest : public GridTest {};

TEST_F(GridColumnsTest, CellsShowTheRowsFields) {
  TIniTarget* target = ScanIni();
  TNode* main = target->FindNode(u"Main");
  TRow& caption = RowOf(*main, u"Caption");
  Translate(caption, 0, u"Hallo", tsAutoTranslated);
  caption.SetMaxChars(12);
  caption.SetMessageString(msNo);
  caption.SetComment(u"Row note");
  MakeGrid();
  grid->SetNode(target);
  // Row 0 of the whole target is Caption in Main, hence the index text "0" and the full context
  // "Main.Caption".
  const TGridRow& row = grid->GetRow(0);
  struct Case {
    const char* Column;
    const char16_t* Text;
  } cases[] = {
      {"TIndexCol", u"0"},           {"TDataTypeCol", u"String"},          {"TContextCol", u"Main.Caption"},
      {"TNativeCol", u"Hello"},      {"TOldNativeCol", u""},               {"TTranslationStatusCol", u"Auto translated"},
      {"TMaxCharsCol", u"12"},       {"TMaxPixelsCol", u""},               {"TMessageStringCol", u"No"},
      {"TRowCommentCol", u"Row note"}, {"TRowStatusCol", u"New"},
  };
  // A maximum in pixels was never set, and its cell is empty rather than showing a number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Column);
    EXPECT_EQ(WideToUtf8(grid->FindColumnByClassName(c.Column)->GetText(row)), WideToUtf8(c.Text));
  }
  EXPECT_EQ(grid->FindLanguageColumn(doc->GetLanguage(0))->GetText(row), u"Hallo");
  // Japanese has no translation in this row; its cell reads as empty text.
  EXPECT_EQ(grid->FindLanguageColumn(doc->GetLanguage(1))->GetText(row), u"");
}

TEST_F(GridColumnsTest, TypedRowSettingsFollowTheirNumberRules) {
  TIniTarget* target = ScanIni();
  TRow& caption = RowOf(*target->FindNode(u"Main"), u"Caption");
  MakeGrid();
  grid->SetNode(target);
  const TGridRow& row = grid->GetRow(0);
  TGridCol* maxChars = grid->FindColumnByClassName("TMaxCharsCol");
  TGridCol* message = grid->FindColumnByClassName("TMessageStringCol");
  maxChars->SetText(row, u"7");
  EXPECT_EQ(caption.GetMaxChars(), 7);
  // Text that is no number counts as 0, so the 7 set before is lost, not kept.
  maxChars->SetText(row, u"abc");
  EXPECT_EQ(caption.GetMaxChars(), 0);
  message->SetText(row, u"2");
  EXPECT_EQ(caption.GetMessageString(), msNo);
  // A number outside the known values is ignored and msNo stays, while text that is no number, as
  // in the next step, resets the setting to msAutomatic.
  message->SetText(row, u"3");
  EXPECT_EQ(caption.GetMessageString(), msNo);
  message->SetText(row, u"x");
  EXPECT_EQ(caption.GetMessageString(), msAutomatic);

  // A translator's package keeps the row settings as they are.
  doc->SetExchanged(true);
  for (const char* name : {"TMaxCharsCol", "TMaxPixelsCol", "TMessageStringCol", "TRowCommentCol", "TRowStatusCol"})
    EXPECT_TRUE(grid->FindColumnByClassName(name)->IsReadOnly()) << name;
  // SetText itself has to respect the read-only state: the 0 left by "abc" stays and 9 is not
  // taken.
  maxChars->SetText(row, u"9");
  EXPECT_EQ(caption.GetMaxChars(), 0);
  const TRowStatus status = caption.GetStatus();
  grid->FindColumnByClassName("TRowStatusCol")->KeyDown(row, Qt::Key_Space, 0);
  EXPECT_EQ(caption.GetStatus(), status);
  doc->SetExchanged(false);
  // The same key is tried again once the document is no longer exchanged. The status must still be
  // rsNew here for the step to rsInUse to mean anything.
  ASSERT_EQ(status, rsNew);
  grid->FindColumnByClassName("TRowStatusCol")->KeyDown(row, Qt::Key_Space, 0);
  EXPECT_EQ(caption.GetStatus(), rsInUse);
}

TEST_F(GridColumnsTest, OnlyTheCurrentLanguagesColumnTakesText) {
  TIniTarget* target = ScanIni();
  TRow& caption = RowOf(*target->FindNode(u"Main"), u"Caption");
  MakeGrid();
  grid->SetNode(target);
  TTranslationCol* german = grid->FindLanguageColumn(doc->GetLanguage(0));
  TTranslationCol* japanese = grid->FindLanguageColumn(doc->GetLanguage(1));
  EXPECT_FALSE(german->IsReadOnly());
  EXPECT_TRUE(japanese->IsReadOnly());
  japanese->SetText(grid->GetRow(0), u"こんにちは");
  // The refused text must not leave an empty translation behind either, so the test asks for the
  // object and not for its text.
  EXPECT_EQ(caption.FindTranslation(1), nullptr);
  german->SetText(grid->GetRow(0), u"Hallo");
  EXPECT_EQ(caption.GetTranslation(0)->GetValue()->GetAsText(), u"Hallo");
  // Clearing resets the status along with the value; otherwise an empty cell could still count as
  // translated.
  german->ClearCell(grid->GetRow(0));
  EXPECT_TRUE(caption.GetTranslation(0)->IsValueEmpty());
  EXPECT_EQ(caption.GetTranslation(0)->GetStatus(), tsNotReady);
}

TEST_F(GridColumnsTest, LanguageColumnsTakeDirectionAndFontsFromTheirLanguage) {
  ScanIni();
  doc->GetLanguage(1)->Font.Name = "MS UI Gothic";
  // A fractional size, which the column rounds to the nearest whole number, 12.
  doc->GetLanguage(1)->Font.Size = 11.6;
  MakeGrid();
  TTranslationCol* german = grid->FindLanguageColumn(doc->GetLanguage(0));
  TTranslationCol* japanese = grid->FindLanguageColumn(doc->GetLanguage(1));
  TTranslationCol* arabic = grid->FindLanguageColumn(doc->GetLanguage(2));
  // Arabic is written from right to left, so its column is aligned to the other side than the
  // German one.
  EXPECT_EQ(arabic->GetAlignment(), 1);
  EXPECT_EQ(german->GetAlignment(), 0);
  EXPECT_EQ(japanese->GetFontName(), u"MS UI Gothic");
  EXPECT_EQ(japanese->GetFontSize(), 12);
  // Without a display font: the grid's font.
  EXPECT_EQ(german->GetFontName(), grid->GetFontName());
  EXPECT_EQ(german->GetFontSize(), grid->GetFontSize());
  // A language with nothing set gives charset 1. It is declared before the column, which is given
  // a pointer to it, and so outlives it.
  TLanguage noCharset;
  TTranslationCol bare(&noCharset);
  EXPECT_EQ(bare.GetCharset(), 1);
}

TEST_F(GridColumnsTest, HeaderMenusOfferSortingAndHideWhereTheColumnCanHide) {
  ScanIni();
  MakeGrid();
  // Each column gets a menu of its own, since the recorder only appends.
  TRecordingMenu native;
  grid->FindColumnKind(gkNative)->BuildPopupMenu(native);
  // The project has a current target (the INI file): Run comes first.
  EXPECT_EQ(native.Items, (std::vector<std::string>{"GridColRun", "-", "ColSortNoneMenu*", "ColSortAscMenu",
                                                    "ColSortDescMenu", "-", "ColSelectMenu"}));
  TRecordingMenu context;
  grid->FindColumnKind(gkContext)->BuildPopupMenu(context);
  // Unlike the native column, the context column can be hidden and so offers GridColHide; it has
  // no Run entry.
  EXPECT_EQ(context.Items, (std::vector<std::string>{"ColSortNoneMenu*", "ColSortAscMenu", "ColSortDescMenu", "-",
                                                     "GridColHide", "ColSelectMenu"}));

  TRecordingMenu current;
  grid->FindLanguageColumn(doc->GetLanguage(0))->BuildPopupMenu(current);
  EXPECT_EQ(current.Items.front(), "GridColBuild");
  // The translation commands sit in the one submenu of the current language's column. The column
  // of another language has no Build entry and starts with sorting.
  ASSERT_EQ(current.Subs.size(), 1u);
  EXPECT_EQ(current.Subs[0]->Items,
            (std::vector<std::string>{"ColTranslateUsingTranslationMemoryMenu", "ColTranslateDuplicatesMenu"}));
  TRecordingMenu other;
  grid->FindLanguageColumn(doc->GetLanguage(1))->BuildPopupMenu(other);
  EXPECT_EQ(other.Items.front(), "ColSortNoneMenu*");
}

TEST_F(GridColumnsTest, PathsWrapOnlyAfterDots) {
  TRecordingCanvas canvas;  // every character Font.Size (8) pixels wide
  TContextCol column;
  // 64 pixels, room for 8 characters.
  TRect rect{0, 0, 8 * 8, 0};
  // With dtCalcRect the height of the text comes back in rect. The pieces have 6, 6 and 15
  // characters, and no two fit a line together, which makes three lines of 16 pixels.
  column.DrawText(canvas, u"Form1.Panel.ALongLongButton", dtCalcRect, rect);
  // "Form1." and "Panel." fit one line of 8 characters each; the last
  // piece is longer than the line and stays whole.
  EXPECT_EQ(rect.Height(), 3 * 16);
  // The path has 12 characters of 8 pixels, exactly the width, so it stays on one line.
  rect = TRect{0, 0, 12 * 8, 0};
  column.DrawText(canvas, u"Form1.Panel.", dtCalcRect, rect);
  EXPECT_EQ(rect.Height(), 16);
  // Emptied so that the two lines counted below come from the drawing alone.
  canvas.Lines.clear();
  rect = TRect{0, 0, 8 * 8, 0};
  // Without dtCalcRect the text is drawn. "Panel." and "X" make 7 characters and share the second
  // line.
  column.DrawText(canvas, u"Form1.Panel.X", 0, rect);
  ASSERT_EQ(canvas.Lines.size(), 2u);
  EXPECT_NE(canvas.Lines[0].find("\"Form1.\""), std::string::npos) << canvas.Text();
  EXPECT_NE(canvas.Lines[1].find("\"Panel.X\""), std::string::npos) << canvas.Text();
}

}  // namespace
}  // namespace gs::testing

// Form and menu-bar resources: the items of every form object and menu
// entry, and what a build writes back (texts, bounds, fonts, command
// characters) with the offsets and widths it repairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/format.h"
#include "targets/other/palm_test_support.h"

namespace gs::testing {
namespace {

// Builds small form and menu resources in memory, wraps each in a one-resource database and checks
// what the reader reports as lines of text. Reading tests compare the list of lines, so a missing,
// extra or misplaced item fails as well as a wrong value. Writing tests first send the resource
// through a build whose handler edits the items, then read the result again or look at its raw
// bytes. The line format therefore serves both directions, and a change to it touches expected
// strings throughout.
std::string PalmItemLine(const TPRCResource& r) {
  std::string line = WideToUtf8(r.Kind) + " " + WideToUtf8(r.Item) + " \"" + WideToUtf8(r.Text) + "\"";
  // Items of kind 1, such as labels and bitmaps, have a position but no size. A kind other than 0
  // and 1 prints no bounds.
  if (r.BoundsKind == 0)
    line += " rect=" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Width) + "," +
            std::to_string(r.Height);
  else if (r.BoundsKind == 1)
    line += " at=" + std::to_string(r.Left) + "," + std::to_string(r.Top);
  line += " extra=" + std::to_string(r.Extra);
  // A zero id is printed too, so "bitmap=0" marks a button without a picture. The parts after this
  // one appear when they are set, which is why form lines have no parent, group or cmd.
  if (r.Kind == u"Bitmap" || r.Kind.find(u"Button") != WideString::npos) line += " bitmap=" + std::to_string(r.BitmapId);
  if (!r.ParentText.empty()) line += " parent=\"" + WideToUtf8(r.ParentText) + "\"";
  if (!r.Group.empty()) line += " group=" + WideToUtf8(r.Group);
  if (r.Shortcut) line += std::string(" cmd=") + static_cast<char>(r.Shortcut);
  return line;
}

// Gives the lines of a single resource in the order the reader reports its items. The type is used
// twice, to store the resource and to select what is read: "tFRM" by default, "MBAR" for menus.
std::vector<std::string> PalmFormItems(const PalmBytes& resource, TPalmType type = PalmType("tFRM")) {
  PalmDatabaseBuilder db;
  db.Add(type, 1000, resource);
  const PalmBytes file = db.Build();
  std::vector<std::string> lines;
  TPRC prc(1252, 1252);
  prc.OnItem = [&lines](TPRC&, TPRCResource& r, bool) {
    lines.push_back(PalmItemLine(r));
    return true;
  };
  prc.ProcessResources(type, ByteSpan(file), "form.prc", false);
  return lines;
}

// The resource after a build whose handler changed the items.
template <class Handler>
PalmBytes PalmRewritten(const PalmBytes& resource, TPalmType type, Handler handler, int measure = 5) {
  PalmDatabaseBuilder db;
  db.Add(type, 1000, resource);
  // The handler edits the items in place. measure is the width of one character in pixels, so 5
  // makes a text of 13 characters 65 wide. What comes back is the bare resource, ready for
  // PalmFormItems or a comparison of bytes.
  return PalmResourceData(PalmRewrite(db.Build(), handler, measure), type, 1000);
}

// Holds 15 objects, with the title as object 0 and the label as object 1; the offset test relies
// on these numbers. The second argument of Control selects the kind: 0 gives a Button, 1 a
// PushButton, 2 a Checkbox and 3 a PopupTrigger.
PalmFormBuilder SampleForm() {
  PalmFormBuilder form;
  form.Title("Main")
      .Label(1001, 5, 20, 1, "Name:")
      .Field(1002, 50, 20, 100, 12, 0)
      .Control(1003, 0, 1, 147, 36, 12, "OK")
      .Control(1004, 2, 5, 40, 50, 12, "Sound")
      .Control(1006, 1, 80, 60, 20, 20, "", 2000)
      .Control(1009, 3, 80, 90, 40, 12, "ignored")
      .List(1005, 5, 60, 60, 33, 0, {"Red", "Green"})
      .Table(1007, 5, 100, 140, 30, 2, 3)
      .Bitmap(120, 40, 2000)
      .Bitmap(120, 60, 0)
      .Bitmap(120, 80, 2000)
      .Other(5, 10)
      .Graffiti(140, 150)
      .ScrollBar(1008, 150, 60, 7, 33);
  return form;
}

// Not all objects show up: the bitmap with id 0 and the Other object yield nothing, and the popup
// trigger loses its text. A list yields its own item and then one per string. The repeated bitmap
// 2000 becomes 2000_2; the zero bitmap between the two is not counted.
TEST(PalmFormResourceTest, EveryReadObjectYieldsItsItem) {
  PalmFormBuilder form = SampleForm();
  form.WindowFlags = 0x2000;
  form.HelpId = 1200;
  // Objects without an extra value show the last one set. The title repeats the form's 4128, and
  // the items after the table repeat its 131075, which is 2 << 16 | 3 for 2 columns and 3 rows.
  EXPECT_EQ(PalmFormItems(form.Build()), (std::vector<std::string>{
                                              "tFRM 0 \"\" rect=0,0,160,160 extra=4128",
                                              "Title 0 \"Main\" rect=0,0,160,15 extra=4128",
                                              "Label 1001 \"Name:\" at=5,20 extra=1",
                                              "Field 1002 \"\" rect=50,20,100,12 extra=0",
                                              "Button 1003 \"OK\" rect=1,147,36,12 extra=0 bitmap=0",
                                              "Checkbox 1004 \"Sound\" rect=5,40,50,12 extra=0",
                                              "PushButton 1006 \"\" rect=80,60,20,20 extra=0 bitmap=2000",
                                              "PopupTrigger 1009 \"\" rect=80,90,40,12 extra=0",
                                              "List 1005 \"\" rect=5,60,60,33 extra=0",
                                              "List 1005.0 \"Red\" rect=5,60,60,33 extra=0",
                                              "List 1005.1 \"Green\" rect=5,60,60,33 extra=0",
                                              "Table 1007 \"\" rect=5,100,140,30 extra=131075",
                                              "Bitmap 2000 \"\" at=120,40 extra=131075 bitmap=2000",
                                              "Bitmap 2000_2 \"\" at=120,80 extra=131075 bitmap=2000",
                                              "GraffitiState GraffitiState \"\" at=140,150 extra=131075",
                                              "ScrollBar 1008 \"\" rect=150,60,7,33 extra=131075",
                                          }));
}

// Window flag 0x2000 yields 0x20, and a help id then adds 0x1000: 32 + 4096 = 4128. Without that
// flag the help id has no effect. 0xDFFF sets the other fifteen bits to show that none of them
// stands in for it.
TEST(PalmFormResourceTest, FormFlagsComeFromModalWindowsOnly) {
  struct Case {
    unsigned windowFlags, help;
    const char* item;
  } cases[] = {
      {0, 0, "tFRM 0 \"\" rect=0,0,160,160 extra=0"},
      {0, 7, "tFRM 0 \"\" rect=0,0,160,160 extra=0"},
      {0x2000, 0, "tFRM 0 \"\" rect=0,0,160,160 extra=32"},
      {0x2000, 7, "tFRM 0 \"\" rect=0,0,160,160 extra=4128"},
      {0xDFFF, 7, "tFRM 0 \"\" rect=0,0,160,160 extra=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowFlags);
    PalmFormBuilder form;
    form.WindowFlags = c.windowFlags;
    form.HelpId = c.help;
    // A form without objects still yields its own item, so one line is the whole result.
    EXPECT_EQ(PalmFormItems(form.Build()), (std::vector<std::string>{c.item}));
  }
}

TEST(PalmFormResourceTest, LongerTextMovesOnlyTheLaterObjects) {
  const PalmBytes original = SampleForm().Build();
  const PalmBytes rebuilt = PalmRewritten(original, PalmType("tFRM"), [](TPRCResource& r) {
    if (r.Kind == u"Label") r.Text = u"Vorname:";  // 5 -> 8 bytes: 3, kept even as 4
  });
  ASSERT_EQ(rebuilt.size(), original.size() + 4);
  // The header and the object list up to the label, and the data in front
  // of the label's text, stay as they were.
  const std::size_t label = PalmFormBuilder::ObjectOffset(original, 1);
  // The header takes 68 bytes and an entry of the object list 6. The entries of title and label
  // come before the first moved object, so bytes 0 to 79 must match.
  for (std::size_t i = 0; i < 68 + 6 * 2; ++i) ASSERT_EQ(rebuilt[i], original[i]) << i;
  for (std::size_t i = 68 + 6 * 2 + 6; i < label + 14; ++i) {
    // An entry is two bytes followed by a four-byte offset. For i = 86, (86 - 68) % 6 is 0 and the
    // byte is compared; i = 88 gives 2, the start of an offset, and is skipped. The list ends at
    // 68 + 6 * 15 = 158, and from there on nothing is skipped.
    if ((i - 68) % 6 >= 2 && i < 68 + 6 * 15) continue;  // the later offsets
    ASSERT_EQ(rebuilt[i], original[i]) << i;
  }
  for (std::size_t i = 2; i < 15; ++i)
    EXPECT_EQ(PalmFormBuilder::ObjectOffset(rebuilt, i), PalmFormBuilder::ObjectOffset(original, i) + 4) << i;
  // The 68k processors of Palm devices cannot read 16-bit values at odd addresses, so an object
  // must not start at an odd offset.
  for (std::size_t i = 2; i < 15; ++i) EXPECT_EQ(PalmFormBuilder::ObjectOffset(rebuilt, i) % 2, 0u);
  std::vector<std::string> items = PalmFormItems(rebuilt);
  // Reading both resources and replacing one expected line shows that the moved objects still read
  // as before.
  std::vector<std::string> expected = PalmFormItems(original);
  expected[2] = "Label 1001 \"Vorname:\" at=5,20 extra=1";
  EXPECT_EQ(items, expected);
}

TEST(PalmFormResourceTest, BoundsFontsAndTextsAreWrittenBack) {
  const PalmBytes rebuilt = PalmRewritten(SampleForm().Build(), PalmType("tFRM"), [](TPRCResource& r) {
    // The shift is applied to all items, even where it cannot be stored. The title shows the
    // form's left and width, so it ends at 1 and 162, moved once and not twice. A label has no
    // width, so the 2 added to it leaves no trace.
    r.Left = static_cast<std::int16_t>(r.Left + 1);
    r.Width = static_cast<std::int16_t>(r.Width + 2);
    if (r.Kind == u"Label" || r.Kind == u"Field") r.Extra = 2;
    if (r.Kind == u"Title") r.Text = u"Haupt";
    if (r.Kind == u"Button") r.Text = u"Gut";
    // The sample's push button shows a bitmap and its popup trigger yields no text, so the text
    // set here must not turn up in either item.
    if (r.Kind == u"PushButton" || r.Kind == u"PopupTrigger") r.Text = u"never written";
  });
  const std::vector<std::string> items = PalmFormItems(rebuilt);
  // Widths grow by just the 2 added above. The button ends at 36 + 2 = 38 although "Gut" is longer
  // than "OK", and the checkbox, whose text is unchanged, at 52.
  const std::vector<std::string> expected = {
      "tFRM 0 \"\" rect=1,0,162,160 extra=0",
      "Title 0 \"Haupt\" rect=1,0,162,15 extra=0",
      "Label 1001 \"Name:\" at=6,20 extra=2",
      "Field 1002 \"\" rect=51,20,102,12 extra=2",
      "Button 1003 \"Gut\" rect=2,147,38,12 extra=0 bitmap=0",
      "Checkbox 1004 \"Sound\" rect=6,40,52,12 extra=0",
      "PushButton 1006 \"\" rect=81,60,22,20 extra=0 bitmap=2000",
      "PopupTrigger 1009 \"\" rect=81,90,42,12 extra=0",
      // A list's own item never writes; its strings do.
      "List 1005 \"\" rect=5,60,60,33 extra=0",
      "List 1005.0 \"Red\" rect=5,60,60,33 extra=0",
      "List 1005.1 \"Green\" rect=5,60,60,33 extra=0",
      "Table 1007 \"\" rect=6,100,142,30 extra=131075",
      "Bitmap 2000 \"\" at=121,40 extra=131075 bitmap=2000",
      "Bitmap 2000_2 \"\" at=121,80 extra=131075 bitmap=2000",
      "GraffitiState GraffitiState \"\" at=141,150 extra=131075",
      "ScrollBar 1008 \"\" rect=151,60,9,33 extra=131075",
  };
  EXPECT_EQ(items, expected);
}

// Both edits happen in one build, so the second and third strings must follow the grown first one,
// and the label must move by the sum: 4 - 1 = 3, or 4 with the filler. An item name such as "5.1"
// is the list's id and the string's index, counted from 0.
TEST(PalmFormResourceTest, ListStringsStayOneAfterTheOther) {
  PalmFormBuilder form;
  form.List(5, 0, 0, 40, 30, 0, {"a", "bb", "c"}).Label(6, 1, 2, 0, "after");
  const PalmBytes rebuilt = PalmRewritten(form.Build(), PalmType("tFRM"), [](TPRCResource& r) {
    if (r.Item == u"5.0") r.Text = u"alpha";  // +4
    if (r.Item == u"5.1") r.Text = u"b";      // -1: an odd total gets one filler byte after the list
  });
  EXPECT_EQ(PalmFormItems(rebuilt), (std::vector<std::string>{
                                        "tFRM 0 \"\" rect=0,0,160,160 extra=0",
                                        "List 5 \"\" rect=0,0,40,30 extra=0",
                                        "List 5.0 \"alpha\" rect=0,0,40,30 extra=0",
                                        "List 5.1 \"b\" rect=0,0,40,30 extra=0",
                                        "List 5.2 \"c\" rect=0,0,40,30 extra=0",
                                        "Label 6 \"after\" at=1,2 extra=0",
                                    }));
  EXPECT_EQ(PalmFormBuilder::ObjectOffset(rebuilt, 1) % 2, 0u);
}

// At five pixels a character, 13 characters need 65 and widen the checkbox from 50 to exactly
// that. Ten characters need 50 and just fit, and the 15 of "Ton" do not make it narrower.
TEST(PalmFormResourceTest, CheckBoxesWidenToTheirTranslation) {
  struct Case {
    const char16_t* text;
    int width;
  } cases[] = {{u"Ton", 50}, {u"Tonausgabe an", 65}, {u"0123456789", 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    PalmFormBuilder form;
    form.Control(1004, 2, 5, 40, 50, 12, "Sound");
    const PalmBytes rebuilt = PalmRewritten(form.Build(), PalmType("tFRM"), [&c](TPRCResource& r) {
      if (r.Kind == u"Checkbox") r.Text = c.text;
    });
    // The form's own item is at index 0 and there is no title, which puts the checkbox at index 1.
    EXPECT_EQ(PalmFormItems(rebuilt)[1], "Checkbox 1004 \"" + WideToUtf8(c.text) + "\" rect=5,40," +
                                              std::to_string(c.width) + ",12 extra=0");
  }
}

// --- menus -----------------------------------------------------------------------

PalmMenuBuilder SampleMenu() {
  PalmMenuBuilder menu;
  // "About" has command character 0, the case of an entry without one; its line then has no cmd
  // part.
  menu.Add("File", {{1301, 'N', "New"}, {1302, 'D', "Delete"}}).Add("Options", {{1311, 'P', "Preferences"}, {1312, 0, "About"}});
  return menu;
}

// group is the index of the pull-down, shared by a title and its entries, while parent repeats the
// title's text.
TEST(PalmMenuResourceTest, TitlesAndItemsYieldTheirItems) {
  EXPECT_EQ(PalmFormItems(SampleMenu().Build(), PalmType("MBAR")),
            (std::vector<std::string>{
                "MenuTitle 0 \"File\" rect=0,0,0,0 extra=0 group=0",
                "MenuItem 1301 \"New\" rect=0,0,0,0 extra=0 parent=\"File\" group=0 cmd=N",
                "MenuItem 1302 \"Delete\" rect=0,0,0,0 extra=0 parent=\"File\" group=0 cmd=D",
                "MenuTitle 1 \"Options\" rect=0,0,0,0 extra=0 group=1",
                "MenuItem 1311 \"Preferences\" rect=0,0,0,0 extra=0 parent=\"Options\" group=1 cmd=P",
                "MenuItem 1312 \"About\" rect=0,0,0,0 extra=0 parent=\"Options\" group=1",
            }));
}

TEST(PalmMenuResourceTest, ItemCountIsReadWithBit0x10Cleared) {
  PalmBytes menu = PalmMenuBuilder().Add("File", {{1, 'N', "New"}}).Build();
  // 17 is 0x11, and clearing 0x10 leaves 1: the title and its single entry make two lines. Taken
  // as it stands, the count would reach far beyond the one entry stored.
  PalmPatch16(menu, PalmMenuBuilder::Header(0) + 28, 17);
  EXPECT_EQ(PalmFormItems(menu, PalmType("MBAR")).size(), 2u);
}

// Growing and shrinking texts are mixed, by +1, -3 and +1, so the shifts have to be summed
// correctly for the unedited "About" to read back intact.
TEST(PalmMenuResourceTest, ChangedStringsMoveEveryLaterOffset) {
  const PalmBytes rebuilt = PalmRewritten(SampleMenu().Build(), PalmType("MBAR"), [](TPRCResource& r) {
    if (r.Text == u"File") r.Text = u"Datei";
    if (r.Text == u"Delete") r.Text = u"Del";
    if (r.Text == u"Options") r.Text = u"Optionen";
  });
  const std::vector<std::string> items = PalmFormItems(rebuilt, PalmType("MBAR"));
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0], "MenuTitle 0 \"Datei\" rect=0,0,0,0 extra=0 group=0");
  EXPECT_EQ(items[2], "MenuItem 1302 \"Del\" rect=0,0,0,0 extra=0 parent=\"Datei\" group=0 cmd=D");
  EXPECT_EQ(items[3], "MenuTitle 1 \"Optionen\" rect=0,0,0,0 extra=0 group=1");
  EXPECT_EQ(items[5], "MenuItem 1312 \"About\" rect=0,0,0,0 extra=0 parent=\"Optionen\" group=1");
}

TEST(PalmMenuResourceTest, WidthsFollowTranslatedTitlesAndItems) {
  // Five pixels a character: "File" is 20 wide; its title box 40.
  const PalmBytes rebuilt = PalmRewritten(SampleMenu().Build(), PalmType("MBAR"), [](TPRCResource& r) {
    if (r.Text == u"File") r.Text = u"Dateien";                                  // 35: +15
    if (r.Text == u"Preferences") r.Text = u"Einstellungen fuer alle Fenster";  // 31 chars, wider than 140
    if (r.Text == u"New") r.Text = u"Neu";                                      // as wide as before
  });
  // In the header of a pull-down, offsets 4 and 8 hold its left and width, 16 and 20 the left and
  // width of its title.
  const std::size_t first = PalmMenuBuilder::Header(0), second = PalmMenuBuilder::Header(1);
  EXPECT_EQ(PalmGet16(rebuilt, first + 20), 55u);   // title width: 35 + (40 - 20)
  EXPECT_EQ(PalmGet16(rebuilt, first + 8), 80u);    // the pull-down keeps its width
  EXPECT_EQ(PalmGet16(rebuilt, second + 16), 55u);  // the later title moves by 15
  // The wide item gives its pull-down the width 152; moved by the title to
  // 55, the pull-down is then placed at 158 - 152.
  EXPECT_EQ(PalmGet16(rebuilt, second + 8), 152u);
  // The text alone needs 31 * 5 = 155, so 152 acts as an upper limit. Starting at 55 the pull-down
  // would end at 207; starting at 6 it ends at 158.
  EXPECT_EQ(PalmGet16(rebuilt, second + 4), 6u);
}

TEST(PalmMenuResourceTest, ChangedCommandCharactersAreWritten) {
  const PalmBytes rebuilt = PalmRewritten(SampleMenu().Build(), PalmType("MBAR"), [](TPRCResource& r) {
    // No text changes in this build, so the new character must be written without a string edit
    // beside it.
    if (r.Text == u"New") r.Shortcut = 'U';
  });
  EXPECT_EQ(PalmFormItems(rebuilt, PalmType("MBAR"))[1],
            "MenuItem 1301 \"New\" rect=0,0,0,0 extra=0 parent=\"File\" group=0 cmd=U");
}

}  // namespace
}  // namespace gs::testing

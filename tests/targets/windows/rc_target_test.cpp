// The resource-script target: the statements it reads into folders, nodes
// and rows, what a build writes back (only the values that changed), the
// dialogs as form models, and the scripts it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formmodel/controls/standard_controls.h"
#include "foundation/picture.h"
#include "platform/format.h"
#include "project/model/typed_links.h"
#include "project/targets/targets.h"
#include "targets/windows/rc/rc_dialog.h"
#include "targets/windows/rc/rc_target.h"
#include "tools/test_files.h"
#include "binary_target_test_support.h"

namespace gs {
namespace {

// A test scans a script, translates some of its rows and compares the built German script with the
// expected bytes. The targets belong to the document, so after NewDocument a test has to scan
// again and use the new pointers.
class RcTargetTest : public testing_tools::WinBinaryTest {
 protected:
  void SetUp() override {
    WinBinaryTest::SetUp();
    // The factory lookup by file extension and the loading of a saved project need the registered
    // class.
    RegisterWinRcTarget();
  }

  // The script written into the test's folder, added and scanned.
  TWinRcTarget* Scanned(const std::string& script, const std::string& name = "app.rc") {
    const std::string path = (dir / name).string();
    testing_tools::WriteFileBytes(path, script);
    auto target = std::make_unique<TWinRcTarget>();
    // The plain pointer is taken before the move, since the unique pointer is empty once SetParent
    // has been called.
    TWinRcTarget* raw = target.get();
    raw->SetFileName(path);
    // The native language decides which LANGUAGE sections of a script are read, so it has to be
    // set before the scan.
    raw->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en"));
    raw->SetName(Utf8ToWide(name));
    raw->SetParent(doc.get(), std::move(target));
    // A script that cannot be read does not throw here. The scan counts an error in the task and
    // the target is returned all the same, so a test that depends on a good scan checks GetErrors.
    doc->Scan();
    return raw;
  }
  // Builds German; the localized script, or "<none>".
  std::string BuiltGerman(TWinRcTarget* target) {
    doc->BuildTarget(target, 0);
    // The output name is asked for with German as the current language, the one just built.
    doc->SetCurrentLanguageIndex(0);
    const std::string out = target->GetOutputFileName();
    // A refused script leaves no output file. The marker keeps that case apart from a script that
    // was built but is empty.
    if (!std::filesystem::exists(out)) return "<none>";
    return testing_tools::ReadFileBytes(out);
  }
  // Gives null when the script has no Dialogs folder, no node of that name, or a node of another
  // class. The form is part of its node and must not be deleted by the test.
  TWinForm* FormOf(TNode& target, const WideString& name) {
    TNode* folder = target.FindNode(u"Dialogs");
    auto* node = folder ? dynamic_cast<TWinRcDialogNode*>(folder->FindNode(name)) : nullptr;
    return node ? &node->Form() : nullptr;
  }
  // Counts lines, not occurrences, and matches any part of a line. A short text such as "Unknown
  // control " therefore counts the warnings for all names together.
  int WarningsWith(const std::string& text) const {
    int count = 0;
    for (const std::string& line : LogLines()) count += line.find(text) != std::string::npos;
    return count;
  }
};

// Holds the forms of entry that are easily lost: a name used twice and once more in small letters,
// an entry without a comma, a text in two pieces, an octal escape, and a table in braces. Several
// tests compare it byte for byte, so a change here changes their expected texts too.
const char kStrings[] =
    "#include \"resource.h\"\r\n"
    "STRINGTABLE\r\n"
    "BEGIN\r\n"
    "  IDS_OPEN, \"Open\"\r\n"
    "  IDS_OPEN, \"Open again\"\r\n"
    "  ids_open \"Third\"\r\n"
    "  IDS_LONG \"First half, \"\r\n"
    "           \"second half\"\r\n"
    "  IDS_TAB \"a\\tb\\012c\"\r\n"
    "END\r\n"
    "STRINGTABLE { 7, \"seven\" }\r\n";

TEST_F(RcTargetTest, StringTablesGiveOneNodeEachAndUniqueRowNames) {
  TWinRcTarget* target = Scanned(kStrings);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  struct Case {
    const char16_t* node;
    const char16_t* row;
    const char16_t* native;
  };
  // Tables have no names and are numbered in their order. Row names are compared without regard to
  // case: the second IDS_OPEN gets _#1, and ids_open, the third, gets _#2 but keeps its own
  // spelling. The two pieces of IDS_LONG are joined into one value.
  const Case cases[] = {
      {u"1", u"IDS_OPEN", u"Open"},
      {u"1", u"IDS_OPEN_#1", u"Open again"},
      {u"1", u"ids_open_#2", u"Third"},
      {u"1", u"IDS_LONG", u"First half, second half"},
      {u"1", u"IDS_TAB", u"a\tb\r\nc"},
      {u"2", u"7", u"seven"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.row));
    auto* link = LinkAt<TStringLink>(*target, u"Strings", c.node, c.row);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetNative(), c.native);
  }
}

TEST_F(RcTargetTest, AnUntranslatedBuildIsTheScriptItself) {
  // The numbers are written in ways that a rewrite from their values would lose: 0x0A could come
  // back as 10, 010 as 10 and +1 as 1. The line ends are mixed as well, CR LF in the string tables
  // and LF after them.
  const std::string script = std::string(kStrings) +
                             "1 MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n    MENUITEM \"&Open\\tCtrl+O\", 100\n"
                             "    MENUITEM SEPARATOR\n  END\nEND\n"
                             "IDD_X DIALOG 0x0A, 010, 100, 50\nCAPTION \"Title\"\nFONT 8, \"MS Shell Dlg\"\n"
                             "BEGIN\n  LTEXT \"a\\x41\", -1, +1, 2, 30, 8\nEND\n"
                             "/* trailing comment */\n";
  TWinRcTarget* target = Scanned(script);
  EXPECT_EQ(BuiltGerman(target), script) << Log();
}

TEST_F(RcTargetTest, ATranslatedStringGoesIntoTheFirstPieceAndTheOthersGo) {
  TWinRcTarget* target = Scanned(kStrings);
  Translate(*LinkAt(*target, u"Strings", u"1", u"IDS_LONG"), 0, u"Erste \"H\u00E4lfte\"");
  // The suffix exists only in the row name. The translation must reach the second IDS_OPEN of the
  // script and leave the first as it is.
  Translate(*LinkAt(*target, u"Strings", u"1", u"IDS_OPEN_#1"), 0, u"Noch\tmal");
  Translate(*LinkAt(*target, u"Strings", u"2", u"7"), 0, u"sieben");
  const std::string built = BuiltGerman(target);
  // The second piece of IDS_LONG goes together with the line break and blanks before it. The
  // quotes in the translation are doubled, and its a with diaeresis is written as the single byte
  // E4. IDS_TAB was not translated and keeps its \012.
  EXPECT_EQ(built,
            "#include \"resource.h\"\r\n"
            "STRINGTABLE\r\n"
            "BEGIN\r\n"
            "  IDS_OPEN, \"Open\"\r\n"
            "  IDS_OPEN, \"Noch\\tmal\"\r\n"
            "  ids_open \"Third\"\r\n"
            "  IDS_LONG \"Erste \"\"H\xE4lfte\"\"\"\r\n"
            "  IDS_TAB \"a\\tb\\012c\"\r\n"
            "END\r\n"
            "STRINGTABLE { 7, \"sieben\" }\r\n");
}

TEST_F(RcTargetTest, SwappedStringTablesAreMatchedByTheirOrder) {
  const std::string path = (dir / "app.rc").string();
  TWinRcTarget* target = Scanned("STRINGTABLE { 1, \"one\" }\nSTRINGTABLE { 2, \"two\" }\n");
  // The same target is scanned a second time with the tables exchanged. Node 1 stands for the
  // first table in the file, whatever it holds, so it now has row 2, and node 2 has row 1.
  testing_tools::WriteFileBytes(path, "STRINGTABLE { 2, \"two\" }\nSTRINGTABLE { 1, \"one\" }\n");
  doc->Scan();
  EXPECT_NE(LinkAt(*target, u"Strings", u"1", u"2"), nullptr);
  EXPECT_NE(LinkAt(*target, u"Strings", u"2", u"1"), nullptr);
}

TEST_F(RcTargetTest, AScriptOfSeveralLanguagesIsReadInTheNativeOne) {
  // English is given as the number 9 and German by name, and both forms have to be understood.
  // Both languages have a menu 1, so reading both sections would bring two menus under one name.
  const std::string script =
      "LANGUAGE 0, 0\nSTRINGTABLE { 1, \"neutral\" }\n"
      "LANGUAGE LANG_GERMAN, SUBLANG_GERMAN\n"
      "1 MENU\nBEGIN\n  POPUP \"&Datei\"\n  BEGIN\n    MENUITEM \"&Neu\", 100\n  END\nEND\n"
      "STRINGTABLE { 2, \"zwei\" }\n"
      "IDI_X ICON \"x.ico\"\n"
      "LANGUAGE 9, 1\n"
      "1 MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n    MENUITEM \"&New\", 100\n  END\nEND\n"
      "STRINGTABLE { 2, \"two\" }\n";
  TWinRcTarget* target = Scanned(script);
  auto* menu = dynamic_cast<TWinRcMenuNode*>(target->FindNode(u"Menus")->FindNode(u"1"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Menu().GetMenuItem(0)->GetText(), u"&File");
  EXPECT_EQ(LinkAt<TStringLink>(*target, u"Strings", u"1", u"1")->GetNative(), u"neutral");
  // Only the tables that are read are counted: the neutral one is 1 and the English one is 2,
  // although the German table stands between them.
  EXPECT_EQ(LinkAt<TStringLink>(*target, u"Strings", u"2", u"2")->GetNative(), u"two");
  // The icon stands in the German section, and the skipping covers its statements of every kind.
  EXPECT_EQ(target->FindNode(u"Icons"), nullptr);
  Translate(*LinkAt(*target, u"Strings", u"2", u"2"), 0, u"zwo");
  std::string expected = script;
  // The replaced part is five characters long, the word and its two quotes. The German section
  // must come out unchanged although it was never read into rows.
  expected.replace(expected.rfind("\"two\""), 5, "\"zwo\"");
  EXPECT_EQ(BuiltGerman(target), expected);
}

TEST_F(RcTargetTest, AScriptWithoutTheNativeLanguageIsReadWhole) {
  // The target's language is English and no section has it. The choice by language is then
  // dropped, because otherwise the target would be empty.
  TWinRcTarget* target = Scanned(
      "LANGUAGE LANG_GERMAN, SUBLANG_GERMAN\nSTRINGTABLE { 1, \"eins\" }\n"
      "LANGUAGE LANG_FRENCH, SUBLANG_FRENCH\nSTRINGTABLE { 2, \"deux\" }\n");
  EXPECT_NE(LinkAt(*target, u"Strings", u"1", u"1"), nullptr);
  EXPECT_NE(LinkAt(*target, u"Strings", u"2", u"2"), nullptr);
}

TEST_F(RcTargetTest, KeywordsAreReadOnlyInCapitalsAndOutsideIncludeBlocks) {
  // The word dialog in small letters is no keyword. In the DESIGNINFO block the inner BEGIN and
  // END have to be counted: if the skipping stopped at the first END, 4 DIALOG would be read as a
  // dialog. The menu at the end shows that reading goes on after the blocks.
  TWinRcTarget* target = Scanned(
      "1 dialog 0, 0, 10, 10\nBEGIN\nEND\n"
      "1 TEXTINCLUDE\nBEGIN\n  \"2 DIALOG 0, 0, 1, 1\"\n  \"DIALOG\"\nEND\n"
      "3 DESIGNINFO\nBEGIN\n  IDD_X DIALOG\n  BEGIN\n    DIALOG\n  END\n  4 DIALOG\nEND\n"
      "5 MENU BEGIN MENUITEM \"x\", 1 END\n");
  EXPECT_EQ(target->FindNode(u"Dialogs"), nullptr);
  EXPECT_NE(target->FindNode(u"Menus"), nullptr);
}

TEST_F(RcTargetTest, MenuItemsAreNamedByCommandOrCounterAndKeepEscapes) {
  const std::string script =
      "IDM_MAIN MENU DISCARDABLE\r\nBEGIN\r\n"
      "  POPUP \"&File\"\r\n  BEGIN\r\n"
      "    MENUITEM \"&Open\\tCtrl+O\", ID_OPEN, GRAYED\r\n"
      "    MENUITEM SEPARATOR\r\n"
      "    POPUP \"&Recent\"\r\n    BEGIN\r\n      MENUITEM \"None\" INACTIVE\r\n    END\r\n"
      "  END\r\n"
      "  MENUITEM \"&Help\", ID_HELP\r\n"
      "END\r\n";
  TWinRcTarget* target = Scanned(script);
  auto* node = dynamic_cast<TWinRcMenuNode*>(target->FindNode(u"Menus")->FindNode(u"IDM_MAIN"));
  ASSERT_NE(node, nullptr);
  TRadMenu& menu = node->Menu();
  ASSERT_EQ(menu.GetItemCount(), 2);
  TRadMenuItem* file = menu.GetMenuItem(0);
  // Popups and items without a command are numbered by two separate counters that run through the
  // whole menu. The separator is #MENUITEM1, and "None", one level deeper, is #MENUITEM2. Adding
  // such an item in front shifts the names of those behind it.
  EXPECT_EQ(file->GetName(), u"#POPUP1");
  EXPECT_EQ(file->GetText(), u"&File");
  ASSERT_EQ(file->GetItemCount(), 3);
  EXPECT_EQ(file->GetMenuItem(0)->GetName(), u"ID_OPEN");
  EXPECT_EQ(file->GetMenuItem(0)->GetText(), u"&Open\tCtrl+O");
  EXPECT_EQ(file->GetMenuItem(1)->GetName(), u"#MENUITEM1");
  EXPECT_EQ(file->GetMenuItem(1)->GetText(), u"");
  EXPECT_EQ(file->GetMenuItem(2)->GetName(), u"#POPUP2");
  EXPECT_EQ(file->GetMenuItem(2)->GetMenuItem(0)->GetName(), u"#MENUITEM2");
  EXPECT_EQ(menu.GetMenuItem(1)->GetName(), u"ID_HELP");

  Translate(*file->GetMenuItem(0)->GetTextLink(), 0, u"\u00D6&ffnen\tStrg+O");
  std::string expected = script;
  // The 13 characters count the tab as the two characters of its escape. The tab of the
  // translation must be written as that escape again, and the O with diaeresis as the byte D6.
  expected.replace(expected.find("&Open\\tCtrl+O"), 13, "\xD6&ffnen\\tStrg+O");
  EXPECT_EQ(BuiltGerman(target), expected);
}

TEST_F(RcTargetTest, AnAcceleratorRowIsItsKeyAndTheTranslationIsWritten) {
  const std::string script =
      "IDA_MAIN ACCELERATORS\nBEGIN\n  \"^C\", ID_COPY, ASCII, NOINVERT\n  VK_F5, ID_REFRESH, VIRTKEY\nEND\n";
  TWinRcTarget* target = Scanned(script);
  // The row name joins the command and the key, so two keys for one command would still give two
  // rows. A virtual key written without quotes, such as VK_F5, is a row too.
  auto* copy = LinkAt<TStringLink>(*target, u"Accelerators", u"IDA_MAIN", u"ID_COPY_^C");
  auto* refresh = LinkAt<TStringLink>(*target, u"Accelerators", u"IDA_MAIN", u"ID_REFRESH_VK_F5");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ(copy->GetNative(), u"^C");
  Translate(*copy, 0, u"^K");
  std::string expected = script;
  expected.replace(expected.find("^C"), 2, "^K");
  EXPECT_EQ(BuiltGerman(target), expected);
}

TEST_F(RcTargetTest, PictureStatementsNameTheirFilesAndAreNotRewritten) {
  std::filesystem::create_directories(dir / "res");
  const std::vector<std::uint8_t> bmp = testing_tools::MakeBitmapFile();
  testing_tools::WriteFileBytes(dir / "res" / "logo.bmp", std::string(bmp.begin(), bmp.end()));
  // The four statements differ in how they give the picture: a file in a folder with a doubled
  // backslash, a file that does not exist, a name without quotes, and data in a block. The block
  // must be passed up to its END for the string table to be found.
  const std::string script =
      "IDB_LOGO BITMAP \"res\\\\logo.bmp\"\n"
      "IDB_GONE BITMAP DISCARDABLE \"missing.bmp\"\n"
      "IDI_APP ICON app.ico\n"
      "IDC_HAND CURSOR\nBEGIN\n  '00 00'\nEND\n"
      "STRINGTABLE { 1, \"after\" }\n";
  TWinRcTarget* target = Scanned(script);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  auto* logo = dynamic_cast<TWinRcPictureNode*>(target->FindNode(u"Bitmaps")->FindNode(u"IDB_LOGO"));
  auto* gone = dynamic_cast<TWinRcPictureNode*>(target->FindNode(u"Bitmaps")->FindNode(u"IDB_GONE"));
  auto* icon = dynamic_cast<TWinRcPictureNode*>(target->FindNode(u"Icons")->FindNode(u"IDI_APP"));
  ASSERT_TRUE(logo && gone && icon);
  // The name is kept as the script writes it, with both backslashes. The picture is loaded all the
  // same, so the escape is resolved only when the file is opened.
  EXPECT_EQ(logo->GetFileName(), "res\\\\logo.bmp");
  ASSERT_NE(logo->ImageLink()->GetNativePicture(), nullptr);
  EXPECT_FALSE(IsEmptyPicture(*logo->ImageLink()->GetNativePicture()));
  EXPECT_EQ(gone->GetFileName(), "missing.bmp");
  // A missing picture file is no error of the scan. The link may then have no picture or an empty
  // one, and the test accepts both.
  const TGsPicture* none = gone->ImageLink()->GetNativePicture();
  EXPECT_TRUE(!none || IsEmptyPicture(*none));
  EXPECT_EQ(icon->GetFileName(), "app.ico");
  EXPECT_NE(target->FindNode(u"Cursors")->FindNode(u"IDC_HAND"), nullptr);
  // The statements after the pictures are read as statements.
  EXPECT_NE(LinkAt(*target, u"Strings", u"1", u"1"), nullptr);
  EXPECT_EQ(BuiltGerman(target), script);
}

TEST_F(RcTargetTest, WithDialogsDisabledTheirIconsAreTopLevelIcons) {
  const std::string script =
      "IDD_ABOUT DIALOG 0, 0, 100, 50\nBEGIN\n  ICON IDI_APP, IDC_LOGO, 5, 5, 20, 20\nEND\n";
  // This repeats the steps of Scanned because the disabled types have to be set between creating
  // the target and scanning.
  const std::string path = (dir / "app.rc").string();
  testing_tools::WriteFileBytes(path, script);
  auto target = std::make_unique<TWinRcTarget>();
  TWinRcTarget* raw = target.get();
  raw->SetFileName(path);
  // The number is the Windows resource type of dialogs, RT_DIALOG.
  raw->DisabledResources().AddPointer(TWinResourcePointer(5));
  raw->SetParent(doc.get(), std::move(target));
  doc->Scan();
  EXPECT_EQ(raw->FindNode(u"Dialogs"), nullptr);
  ASSERT_NE(raw->FindNode(u"Icons"), nullptr);
  // A disabled dialog is not skipped as a block, so its lines are read as statements. The name of
  // a resource is the token before its keyword, and before this ICON that is the word BEGIN.
  EXPECT_NE(raw->FindNode(u"Icons")->FindNode(u"BEGIN"), nullptr);
}

TEST_F(RcTargetTest, TheTypesTheScriptDeclaresAreListedOnce) {
  TWinRcTarget* target = Scanned(
      "1 DIALOG 0,0,1,1 BEGIN END\n2 DIALOGEX 0,0,1,1 BEGIN END\n3 MENUEX BEGIN END\n"
      "4 FONT f.fnt\n5 MESSAGETABLE m.bin\n6 TEXTINCLUDE BEGIN \"x\" END\n");
  TWinResourceItems types;
  target->GetResourceTypes(types);
  // Six statements give four types. DIALOG and DIALOGEX share type 5, MENUEX is the menu type 4,
  // FONT is 8 and MESSAGETABLE is 11. TEXTINCLUDE adds nothing to the list.
  ASSERT_EQ(types.Count(), 4u);
  EXPECT_TRUE(types.Contains(TWinResourcePointer(5)));
  EXPECT_TRUE(types.Contains(TWinResourcePointer(4)));
  EXPECT_TRUE(types.Contains(TWinResourcePointer(8)));
  EXPECT_TRUE(types.Contains(TWinResourcePointer(11)));
}

TEST_F(RcTargetTest, AMalformedScriptIsAnErrorAtItsPlaceAndNothingIsWritten) {
  struct Case {
    const char* script;
    const char* where;
  };
  const Case cases[] = {
      {"1 MENU\nBEGIN\n  MENUITEM \"a\", 1\n", "app.rc, line 2, column 1: expected END for this BEGIN"},
      {"STRINGTABLE\nBEGIN\n  1 \"no end\nEND\n", "app.rc, line 3, column 5: expected the closing quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case needs a new document and an empty log, since exactly one error is expected and the
    // target of the case before would be scanned again.
    NewDocument({"de_DE"});
    task.ClearLog();
    TWinRcTarget* target = Scanned(c.script);
    EXPECT_EQ(task.GetErrors(), 1) << Log();
    EXPECT_NE(Log().find(c.where), std::string::npos) << Log();
    // The failed scan also stops the build: no partial script may be left behind as output.
    EXPECT_EQ(BuiltGerman(target), "<none>");
  }
}

TEST_F(RcTargetTest, ScriptsAreFoundByTheirExtensionAndTheConsoleName) {
  TTargetFactory* factory = TTargetFactory::Instance();
  ASSERT_NE(factory, nullptr);
  // Neither file is written by the test, so the class has to be found from the name alone.
  // Capitals in the extension make no difference.
  for (const char* name : {"app.rc", "APP.RC2"}) {
    SCOPED_TRACE(name);
    TTargetClass found = factory->FindClassForFile((dir / name).string());
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->Name, "TWinRcTarget");
  }
  TTargetClass named = factory->FindClass("TWinRcTarget");
  ASSERT_NE(named, nullptr);
  // Position 0 means that the list of masks starts with this one.
  EXPECT_EQ(named->Create()->GetFileFilterMasks().find("*.rc"), 0u);
}

TEST_F(RcTargetTest, OlderProjectsNamingTheFolderBaseGetTheFolderOfTheName) {
  TWinRcTarget target;
  TGsXmlTag element;
  // The class name is passed by reference and replaced according to the name of the child. A name
  // that is not one of the known folders, such as Other, keeps the base class.
  for (const auto& [name, expected] : std::initializer_list<std::pair<const char16_t*, const char*>>{
           {u"Accelerators", "TWinRcAcceleratorFolder"}, {u"Dialogs", "TWinRcDialogFolder"},
           {u"Strings", "TWinRcStringFolder"}, {u"Other", "TWinRcFolder"}}) {
    AnsiString className = "TWinRcFolder";
    target.BeforeCreateChild(className, name, element);
    EXPECT_EQ(className, expected);
  }
}

TEST_F(RcTargetTest, AProjectKeepsTheScriptsNodesAndTranslations) {
  // One script with a dialog, a menu, a string table, a bitmap and accelerators, so that saving
  // and loading pass through each of these kinds of node.
  TWinRcTarget* target = Scanned(
      "IDD_X DIALOG 0, 0, 100, 50\nCAPTION \"Title\"\nBEGIN\n  LTEXT \"Name\", IDC_NAME, 5, 5, 40, 8\nEND\n"
      "1 MENU BEGIN MENUITEM \"&Open\", 100 END\nSTRINGTABLE { 1, \"one\" }\n"
      "IDB_X BITMAP \"x.bmp\"\nIDA_X ACCELERATORS BEGIN \"^C\", 1 END\n");
  Translate(*LinkAt(*target, u"Strings", u"1", u"1"), 0, u"eins");
  Translate(*LinkAt(*target, u"Accelerators", u"IDA_X", u"1_^C"), 0, u"^K");
  const std::string project = (dir / "p.gpr").string();
  ASSERT_TRUE(doc->SaveToFile(project));
  // The new document starts without languages, so the German translations found below can only
  // come from the project file.
  NewDocument({});
  doc->LoadFromFile(project);
  ASSERT_EQ(doc->GetTargetCount(), 1);
  auto* loaded = dynamic_cast<TWinRcTarget*>(doc->GetTarget(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(dynamic_cast<TWinRcDialogFolder*>(loaded->FindNode(u"Dialogs")), nullptr);
  EXPECT_NE(dynamic_cast<TWinRcMenuFolder*>(loaded->FindNode(u"Menus")), nullptr);
  auto* one = LinkAt<TStringLink>(*loaded, u"Strings", u"1", u"1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetRow()->GetTranslation(0)->GetValue()->GetAsText(), u"eins");
  TWinForm* form = FormOf(*loaded, u"IDD_X");
  // The form is checked before the next scan, so its one control has been restored from the
  // project and not read from the script.
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetCount(), 1);
  auto* bitmap = dynamic_cast<TWinRcPictureNode*>(loaded->FindNode(u"Bitmaps")->FindNode(u"IDB_X"));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetFileName(), "x.bmp");
  // A picture row without a picture is not kept; the next scan makes it once.
  doc->Scan();
  EXPECT_EQ(bitmap->LinkCount(), 1);
  EXPECT_NE(bitmap->ImageLink(), nullptr);
  const std::string built = BuiltGerman(loaded);
  EXPECT_NE(built.find("\"eins\""), std::string::npos) << Log();
  // The comma and the command after the key show that only the text of the accelerator was
  // replaced.
  EXPECT_NE(built.find("\"^K\", 1"), std::string::npos) << built;
}

// ---------------------------------------------------------------------------
// Dialogs

TEST_F(RcTargetTest, DialogStylesCombineWithTheDefaultPopupStyle) {
  struct Case {
    const char* options;
    std::uint32_t style;
    std::uint32_t exStyle;
  };
  // A STYLE statement starts from the popup default 0x80880000 and adds to it: WS_CHILD,
  // 0x40000000, gives 0xC0880000. Without the statement the style stays 0. NOT removes bits:
  // WS_CAPTION brings in 0x00C00000, and NOT WS_BORDER takes 0x00800000 out again. In the fourth
  // case 0x10L and 16 set the same bit and 0X20 adds another, which makes 0x30.
  const Case cases[] = {
      {"STYLE WS_CHILD", 0xC0880000, 0},
      {"", 0, 0},
      {"STYLE DS_MODALFRAME | WS_CAPTION | NOT WS_BORDER", 0x80C80080 & ~0x00800000u, 0},
      {"STYLE 0x10L | 16 | 0X20\nEXSTYLE WS_EX_TOOLWINDOW | WS_EX_STATICEDGE", 0x80880030, 0x00020000},
      {"STYLE WS_CHILD|WS_VISIBLE", 0x80880000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    NewDocument({"de_DE"});
    task.ClearLog();
    // The fifth number is the help identifier that DIALOGEX allows. It has to be consumed with the
    // coordinates, or the options after it would not be found.
    TWinRcTarget* target = Scanned(std::string("IDD_X DIALOGEX 0, 0, 100, 50, 77\n") + c.options +
                                   "\nBEGIN\nEND\n");
    TWinForm* form = FormOf(*target, u"IDD_X");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetStyle(), c.style);
    EXPECT_EQ(form->GetExStyle(), c.exStyle);
    EXPECT_EQ(form->GetTypeName(), "DIALOGEX");
  }
  // The log is cleared at the start of each case, so only the warnings of the last one are left.
  // Without blanks around the bar the two names are one token, which no style matches, and the
  // form above kept just the default.
  EXPECT_EQ(WarningsWith("Unknown style WS_CHILD|WS_VISIBLE"), 1) << Log();
}

TEST_F(RcTargetTest, AnUnknownStyleNameWarnsAndAStyleThatIsNoNumberEndsTheScript) {
  // A name that is not known costs only a warning, and the dialog is still read.
  TWinRcTarget* target = Scanned("IDD_X DIALOG 0, 0, 100, 50\nSTYLE WS_NOSUCH\nBEGIN\nEND\n");
  EXPECT_EQ(WarningsWith("Unknown style WS_NOSUCH"), 1) << Log();
  EXPECT_NE(FormOf(*target, u"IDD_X"), nullptr);
  NewDocument({"de_DE"});
  task.ClearLog();
  // This value starts like a number but its suffix makes it none, so the scan counts an error
  // where the unknown name gave a warning.
  Scanned("IDD_Y DIALOG 0, 0, 100, 50\nSTYLE 16L\nBEGIN\nEND\n");
  EXPECT_EQ(task.GetErrors(), 1) << Log();
}

// The tests replace parts of this text at their first occurrence. A change must keep "200, 100",
// "143, 79" and the caption from appearing earlier in another place.
const char kDialog[] =
    "IDD_ABOUT DIALOGEX 10, 20, 200, 100\r\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\r\n"
    "CAPTION \"About\"\r\n"
    "FONT 8, \"MS Shell Dlg\", 400, 0, 0x1\r\n"
    "BEGIN\r\n"
    "    LTEXT           \"Line one\\nLine two\", IDC_TEXT, 7, 7, 120, 16, NOT WS_GROUP\r\n"
    "    ICON            1, IDC_ICON1, 150, 7, 20, 20\r\n"
    "    ICON            IDI_APP, IDC_ICON2, 175, 7, 20, 20\r\n"
    "    AUTOCHECKBOX    \"Check\", IDC_CHECK, 7, 30, 50, 10\r\n"
    "    CONTROL         \"Go\", IDC_GO, \"Button\", BS_AUTORADIOBUTTON | WS_TABSTOP, 7, 50, 40, 10, WS_EX_STATICEDGE\r\n"
    "    DEFPUSHBUTTON   \"OK\", IDOK, 143, 79, 50, 14\r\n"
    "    EDITTEXT        IDC_EDIT, 7, 65, 100, 12, ES_AUTOHSCROLL\r\n"
    "END\r\n";

TEST_F(RcTargetTest, ControlStatementsBecomeControlsOfTheirKind) {
  TWinRcTarget* target = Scanned(kDialog);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  TWinForm* form = FormOf(*target, u"IDD_ABOUT");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetCaptionLink()->GetNative(), u"About");
  EXPECT_EQ(form->GetNativeLeft(), 10);
  EXPECT_EQ(form->GetNativeClientWidth(), 200);
  ASSERT_NE(form->FontLink()->GetNative(), nullptr);
  EXPECT_EQ(form->FontLink()->GetNative()->Name, u"MS Shell Dlg");
  EXPECT_EQ(form->FontLink()->GetNative()->Size, 8);
  // The check box is no control of the table: the statement and each of
  // its operands are reported.
  EXPECT_EQ(form->GetCount(), 6);
  EXPECT_EQ(WarningsWith("Unknown control AUTOCHECKBOX"), 1) << Log();
  EXPECT_EQ(WarningsWith("Unknown control IDC_CHECK"), 1) << Log();
  // The seven lines are AUTOCHECKBOX, Check, IDC_CHECK, 7, 30, 50 and 10. The next statement is
  // recognized again, as the six controls show.
  EXPECT_EQ(WarningsWith("Unknown control "), 7) << Log();

  auto* text = dynamic_cast<TRadControl*>(form->FindComponent(u"IDC_TEXT"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetCaptionLink()->GetNative(), u"Line one\r\nLine two");
  EXPECT_EQ(text->GetNativeWidth(), 120);
  EXPECT_NE(dynamic_cast<TRadLabel*>(text), nullptr);
  EXPECT_NE(dynamic_cast<TRadIconPicture*>(form->FindComponent(u"IDC_ICON1")), nullptr);
  // For a CONTROL statement the keyword tells nothing about the kind. It follows from the class
  // "Button" together with the style BS_AUTORADIOBUTTON.
  EXPECT_NE(dynamic_cast<TRadRadioButton*>(form->FindComponent(u"IDC_GO")), nullptr);
  EXPECT_NE(dynamic_cast<TRadButton*>(form->FindComponent(u"IDOK")), nullptr);
  EXPECT_NE(dynamic_cast<TRadEdit*>(form->FindComponent(u"IDC_EDIT")), nullptr);
  auto* go = dynamic_cast<TRadControl*>(form->FindComponent(u"IDC_GO"));
  // The extended style stands after the four coordinates, and it has to arrive as a property of
  // the control.
  EXPECT_TRUE(go->StaticEdgeProperty()->GetValue());
}

TEST_F(RcTargetTest, AControlMovedInGermanChangesOnlyItsCoordinatesThenTextsFollow) {
  TWinRcTarget* target = Scanned(kDialog);
  TWinForm* form = FormOf(*target, u"IDD_ABOUT");
  ASSERT_NE(form, nullptr);
  auto* ok = dynamic_cast<TRadControl*>(form->FindComponent(u"IDOK"));
  auto* text = dynamic_cast<TRadControl*>(form->FindComponent(u"IDC_TEXT"));
  ASSERT_TRUE(ok && text);
  // Coordinates are rows like texts and take their translation as text. Width and height are not
  // translated, so 50 and 14 must stay untouched behind the new 133 and 80.
  Translate(*ok->LeftLink(), 0, u"133");
  Translate(*ok->TopLink(), 0, u"80");
  std::string expected = kDialog;
  expected.replace(expected.find("143, 79"), 7, "133, 80");
  EXPECT_EQ(BuiltGerman(target), expected);

  // A build replaces the form's components: look them up again.
  form = FormOf(*target, u"IDD_ABOUT");
  ASSERT_NE(form, nullptr);
  text = dynamic_cast<TRadControl*>(form->FindComponent(u"IDC_TEXT"));
  ASSERT_NE(text, nullptr);
  Translate(*form->ClientWidthLink(), 0, u"210");
  Translate(*text->GetCaptionLink(), 0, u"Zeile eins\r\nZeile\tzwei");
  Translate(*form->GetCaptionLink(), 0, u"\u00DCber");
  // The search text includes the height to find the right place, but only its first three
  // characters, the width, are replaced. The expected script still has the moved button, as those
  // translations outlast the first build.
  expected.replace(expected.find("200, 100"), 3, "210");
  // The literal is split after the escape because b and e are hexadecimal digits and would
  // otherwise be read as part of it.
  expected.replace(expected.find("\"About\""), 7, "\"\xDC" "ber\"");
  // The 18 characters are two lines of eight and the two characters of the escape. The CR LF of
  // the translation goes back to a single \n.
  expected.replace(expected.find("Line one\\nLine two"), 18, "Zeile eins\\nZeile\\tzwei");
  EXPECT_EQ(BuiltGerman(target), expected);
}

TEST_F(RcTargetTest, TheDialogFontIsWrittenOnlyWhenTranslated) {
  TWinRcTarget* target = Scanned(kDialog);
  TWinForm* form = FormOf(*target, u"IDD_ABOUT");
  ASSERT_NE(form, nullptr);
  // This build comes first to show that having read the font is no reason to write it.
  EXPECT_EQ(BuiltGerman(target), kDialog);
  TTranslation* t = form->FontLink()->GetRow()->GetTranslation(0);
  // The value has to be created before GetValue can be used on it. The text gives name and size
  // together, and they go to two different operands of the FONT statement.
  t->CreateValue();
  t->GetValue()->SetAsText(u"Tahoma, 9pt");
  t->SetStatus(tsTranslated);
  const std::string built = BuiltGerman(target);
  // Only size and name are exchanged. The weight, the italic flag and the character set stay as
  // the script has them, down to the spelling 0x1.
  EXPECT_NE(built.find("FONT 9, \"Tahoma\", 400, 0, 0x1\r\n"), std::string::npos) << built;
}

}  // namespace
}  // namespace gs

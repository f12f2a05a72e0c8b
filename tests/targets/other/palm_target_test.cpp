// The Palm target in a project: scanning a database into folders of
// resource nodes, building a localized copy and overlay databases, its
// settings in the project file, and finding the target kind for a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/locales.h"
#include "project/model/typed_links.h"
#include "targets/other/file_target_test_support.h"
#include "targets/other/palm/palm_nodes.h"
#include "targets/other/palm/palm_target.h"
#include "targets/other/palm_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Shared steps for the Palm target tests: AddPalm puts a database into the test folder, NodeAt and
// Component find what a scan made of it, and TranslateSample and ExpectGermanItems form a pair,
// the one setting translations and the other naming the lines a reader must then find in the built
// bytes.
class PalmTargetTest : public FileTargetTest {
 protected:
  void RegisterClasses() override { RegisterPalmTarget(); }

  // Several tests open Path("Sample.prc") again to compare it with the original, so they rely on
  // the default name.
  TPalmPRCTarget* AddPalm(const PalmBytes& bytes, const std::string& name = "Sample.prc") {
    WriteFile(Path(name), std::string(bytes.begin(), bytes.end()));
    return AddFileTarget<TPalmPRCTarget>(Path(name));
  }
  static PalmBytes Bytes(const std::string& file) {
    const std::string bytes = ReadFile(file);
    return PalmBytes(bytes.begin(), bytes.end());
  }
  // Looks up a folder of the target and then the node inside it. A missing node records a failure
  // without ending the test and gives null, so callers that go on with a typed node assert it
  // first.
  template <class T = TNode>
  static T* NodeAt(const TNode& target, const char16_t* folder, const char16_t* id) {
    TNode* f = target.FindNode(folder);
    TNode* node = f ? f->FindNode(id) : nullptr;
    if (!node) ADD_FAILURE() << "no node " << WideToUtf8(folder) << "/" << WideToUtf8(id);
    // A node of another type also gives null, but without the "no node" message, since the node
    // itself was found.
    return dynamic_cast<T*>(node);
  }
  // Component names are made of the control's kind and its resource id, as in "Label.1001". As
  // with NodeAt, a miss is recorded and null comes back.
  static TRadControl* Component(TPalmFormNode& node, const char16_t* name) {
    auto* control = dynamic_cast<TRadControl*>(node.Form().FindComponent(name));
    if (!control) ADD_FAILURE() << "no component " << WideToUtf8(name);
    return control;
  }
  // Whole lines are compared, so a text that is merely contained in a longer one does not count.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  // Translations into German of one of each kind.
  void TranslateSample(TPalmPRCTarget& target) {
    // The nodes come from a scan, so Scan must have run before this. Each text changed here has
    // its line in ExpectGermanItems; change both together.
    Translate(NodeAt(target, u"Strings", u"1400")->FindLink(u"Text"), u"Bereit");
    Translate(NodeAt(target, u"AppInfoStrings", u"1600")->FindLink(u"1"), u"Gesch\u00E4ft");
    Translate(NodeAt(target, u"StringLists", u"1500")->FindLink(u"Prefix"), u"Eintrag ");
    auto* main = NodeAt<TPalmFormNode>(target, u"Forms", u"1000");
    // This assertion leaves only this helper, not the calling test, which would go on with part of
    // the translations missing.
    ASSERT_TRUE(main);
    Translate(main->Form().GetCaptionLink(), u"Haupt");
    Translate(Component(*main, u"Label.1001")->GetCaptionLink(), u"Vorname:");
    // A position is translated like a text: the label moves from x = 5 to 7, which the German
    // build test reads back from the form's raw bytes.
    Translate(Component(*main, u"Label.1001")->LeftLink(), u"7");
    Translate(Component(*main, u"Button.1003")->GetCaptionLink(), u"Gut");
    Translate(Component(*main, u"List.1005")->FindLink(u"1005.1"), u"Gr\u00FCn");
    auto* alert = NodeAt<TPalmAlertNode>(target, u"Alerts", u"1200");
    ASSERT_TRUE(alert);
    Translate(alert->Alert().GetCaptionLink(), u"L\u00F6schen");
    // Alert buttons count from one, so Buttons[1] is "Yes" and "No" stays untranslated as button
    // 2.
    Translate(dynamic_cast<TRadComponent*>(alert->Alert().FindComponent(u"Buttons[1]"))->GetCaptionLink(), u"Ja");
    auto* menu = NodeAt<TPalmMenuNode>(target, u"Menus", u"1300");
    ASSERT_TRUE(menu);
    // Menus and their items count from zero here: item 0 of the bar is "Record", and its own item
    // 0 is "New".
    TRadMenuItem* record = menu->Menu().GetMenuItem(0);
    Translate(record->GetCaptionLink(), u"Datensatz");
    Translate(record->GetMenuItem(0)->GetCaptionLink(), u"Neu");
  }
  static void ExpectGermanItems(const std::vector<std::string>& items) {
    // The lines have the form written by PalmItemLog, in UTF-8. The literal is split before "ft"
    // because f is a hex digit and would otherwise be read as part of the \xA4 escape. Lines such
    // as "Personal", "Blue" and "No" were not translated and must come through unchanged.
    for (const char* line : {"tSTR 1400 tSTR 0 \"Bereit\"", "tAIS 1600 tAIS 1 \"Gesch\xC3\xA4" "ft\"",
                             "tAIS 1600 tAIS 2 \"Personal\"", "tSTL 1500 ListItem Prefix \"Eintrag \"",
                             "tFRM 1000 Title 0 \"Haupt\"", "tFRM 1000 Label 1001 \"Vorname:\"",
                             "tFRM 1000 Button 1003 \"Gut\"", "tFRM 1000 List 1005.1 \"Gr\xC3\xBCn\"",
                             "tFRM 1000 List 1005.2 \"Blue\"", "Talt 1200 Title 0 \"L\xC3\xB6schen\"",
                             "Talt 1200 Button 1 \"Ja\"", "Talt 1200 Button 2 \"No\"",
                             "MBAR 1300 MenuTitle 0 \"Datensatz\"", "MBAR 1300 MenuItem 1301 \"Neu\"",
                             "MBAR 1300 MenuItem 1302 \"Delete\"", "tFRM 1100 Label 1101 \"Version 1.0\""})
      EXPECT_TRUE(Has(items, line)) << line;
  }
};

TEST_F(PalmTargetTest, ScanMakesAFolderPerTypeAndANodePerResource) {
  const PalmBytes original = PalmSampleDatabase();
  TPalmPRCTarget* target = AddPalm(original);
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
  // A set is used because the order of the folders is not what is tested. The sample has thirteen
  // resources of twelve types; both forms share one folder and "code" gets none, which leaves
  // eleven.
  std::set<std::string> folders;
  for (int i = 0; i < target->GetNodeCount(); ++i) folders.insert(WideToUtf8(target->GetChild(i)->GetName()));
  EXPECT_EQ(folders, (std::set<std::string>{"Alerts", "AppDefaultCategoryString", "AppIconBitmaps", "AppInfoStrings",
                                            "Bitmaps", "Forms", "IconNames", "Menus", "StringLists", "Strings",
                                            "Versions"}));
  EXPECT_TRUE(dynamic_cast<TPalmFormFolder*>(target->FindNode(u"Forms")));
  EXPECT_EQ(target->FindNode(u"AppIconBitmaps")->GetCaption(), u"App Icon Bitmaps");
  EXPECT_TRUE(NodeAt<TPalmAlertNode>(*target, u"Alerts", u"1200"));
  EXPECT_TRUE(NodeAt<TPalmAppIconBitmapNode>(*target, u"AppIconBitmaps", u"1000"));
  EXPECT_TRUE(NodeAt<TPalmVersionNode>(*target, u"Versions", u"1000"));

  EXPECT_EQ(NodeAt(*target, u"Strings", u"1400")->FindLinkOf<TStringLink>(u"Text")->GetNative(), u"Ready to go");
  TNode* info = NodeAt(*target, u"AppInfoStrings", u"1600");
  // The resource holds three category names followed by 13 zero bytes, each of them an empty
  // string: 3 + 13 = 16 links.
  EXPECT_EQ(info->LinkCount(), 16);
  EXPECT_EQ(info->FindLinkOf<TStringLink>(u"2")->GetNative(), u"Personal");
  TNode* list = NodeAt(*target, u"StringLists", u"1500");
  EXPECT_EQ(list->FindLinkOf<TStringLink>(u"Prefix")->GetNative(), u"Item ");
  // Items count from zero behind the prefix, so link 1 is the second item, "Two".
  EXPECT_EQ(list->FindLinkOf<TStringLink>(u"1")->GetNative(), u"Two");

  auto* main = NodeAt<TPalmFormNode>(*target, u"Forms", u"1000");
  ASSERT_TRUE(main);
  EXPECT_EQ(main->Form().GetName(), u"1000");
  EXPECT_EQ(main->Form().GetCaptionLink()->GetNative(), u"Main");
  EXPECT_EQ(Component(*main, u"Label.1001")->GetCaptionLink()->GetNative(), u"Name:");
  EXPECT_EQ(Component(*main, u"Label.1001")->GetNativeLeft(), 5);
  EXPECT_EQ(Component(*main, u"Field.1002")->GetNativeWidth(), 100);
  // List entries are named by the list's id and a position from zero: of Red, Green and Blue,
  // 1005.2 is the last.
  EXPECT_EQ(Component(*main, u"List.1005")->FindLinkOf<TStringLink>(u"1005.2")->GetNative(), u"Blue");
  auto* about = NodeAt<TPalmFormNode>(*target, u"Forms", u"1100");
  ASSERT_TRUE(about);
  // The about form is the one built with window flags of 0x2000; the main form leaves them at 0.
  EXPECT_EQ(about->Form().GetBorderStyle(), fbsDialog);

  auto* alert = NodeAt<TPalmAlertNode>(*target, u"Alerts", u"1200");
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Alert().GetAlertType(), 1);
  EXPECT_TRUE(alert->IsLayoutReadOnly());
  EXPECT_EQ(dynamic_cast<TRadComponent*>(alert->Alert().FindComponent(u"Message"))->GetCaptionLink()->GetNative(),
            u"Delete the record?");

  auto* menu = NodeAt<TPalmMenuNode>(*target, u"Menus", u"1300");
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->Menu().GetItemCount(), 2);
  TRadMenuItem* record = menu->Menu().GetMenuItem(0);
  // A pull-down has no id of its own in the resource and is named by its position, while its items
  // are named by their ids, such as 1302 below.
  EXPECT_EQ(record->GetName(), u"0");
  EXPECT_EQ(record->GetCaptionLink()->GetNative(), u"Record");
  ASSERT_EQ(record->GetItemCount(), 2);
  EXPECT_EQ(record->GetMenuItem(1)->GetName(), u"1302");
  EXPECT_EQ(record->GetMenuItem(1)->GetShortCutLink()->GetValue(), 'D');

  TNode* bitmap = NodeAt(*target, u"Bitmaps", u"2000");
  ASSERT_TRUE(bitmap);
  // Each picture link is named by the pixel size of its bitmap. The width of 2 tells the colour
  // bitmap from the one-bit one, which is 16 wide.
  auto* depth8 = bitmap->FindLinkOf<TPictureLink>(u"8");
  ASSERT_TRUE(depth8 && depth8->GetNativePicture());
  EXPECT_EQ(depth8->GetNativePicture()->Width(), 2);
  EXPECT_TRUE(bitmap->FindLinkOf<TPictureLink>(u"1"));
  // Loaded forms show the bitmap of the screen's depth in their pictures.
  EXPECT_EQ(Component(*main, u"Bitmap.2000")->BackgroundImageLink()->GetRow(), depth8->GetRow());
  // The button refers to bitmap 2000 through its own bitmap field, not through a bitmap object on
  // the form, and must end up with the same row.
  EXPECT_EQ(Component(*main, u"PushGraphicButton.1006")->BackgroundImageLink()->GetRow(), depth8->GetRow());

  EXPECT_TRUE(LogHas("tSTR 1400...OK")) << WideToUtf8(task.GetText());
  // Scanning never writes the database.
  EXPECT_EQ(Bytes(Path("Sample.prc")), original);
}

TEST_F(PalmTargetTest, RescanFindsTheNodesAndRowsItMadeBefore) {
  TPalmPRCTarget* target = AddPalm(PalmSampleDatabase());
  Scan();
  TNode* strings = NodeAt(*target, u"Strings", u"1400");
  auto* main = NodeAt<TPalmFormNode>(*target, u"Forms", u"1000");
  // The counts are taken before the second scan. Together with the pointer comparison below they
  // show that nodes are reused and that neither rows nor components are doubled.
  const int rows = target->TotalRowCount();
  const int components = main->Form().GetCount();
  Scan();
  EXPECT_EQ(NodeAt(*target, u"Strings", u"1400"), strings);
  EXPECT_EQ(target->TotalRowCount(), rows);
  EXPECT_EQ(main->Form().GetCount(), components);
}

TEST_F(PalmTargetTest, AnUntranslatedBuildGivesTheSameBytes) {
  const PalmBytes original = PalmSampleDatabase();
  TPalmPRCTarget* target = AddPalm(original);
  Scan();
  Build();
  EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
  // The number is the position of the language in the project.
  const std::string output = OutputFor(*target, 0);
  ASSERT_TRUE(fs::exists(output)) << WideToUtf8(task.GetText());
  EXPECT_EQ(Bytes(output), original);
  // The build met every row of the scan again.
  int rows = 0;
  ForEachRow(*target, [&rows](TRow& row) {
    ++rows;
    EXPECT_NE(row.GetStatus(), rsUnused) << WideToUtf8(row.GetContext());
  });
  // Guards the loop above: without rows it would pass while checking nothing.
  EXPECT_GT(rows, 90);
}

TEST_F(PalmTargetTest, AGermanBuildHoldsTheTranslations) {
  const PalmBytes original = PalmSampleDatabase();
  TPalmPRCTarget* target = AddPalm(original);
  Scan();
  TranslateSample(*target);
  Build();
  EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
  const PalmBytes built = Bytes(OutputFor(*target, 0));
  // The result is read back from the built bytes by the plain reader, not taken from the project's
  // nodes, so the translations must really be in the file.
  const std::vector<std::string> items = PalmScanItems(built);
  ExpectGermanItems(items);
  // The translated position reached the label.
  const PalmBytes form = PalmResourceData(built, PalmType("tFRM"), 1000);
  // Object 0 is the form's title and object 1 the label. A label starts with its 16-bit id, so its
  // x is two bytes in; it was 5 in the original.
  EXPECT_EQ(PalmGet16(form, PalmFormBuilder::ObjectOffset(form, 1) + 2), 7u);
  // The header stays; untouched resources keep their bytes.
  EXPECT_TRUE(std::equal(original.begin(), original.begin() + 78, built.begin()));
  // Resources are compared by type and id, not by position in the file, because translated texts
  // of other lengths move whatever follows them.
  EXPECT_EQ(PalmResourceData(built, PalmType("code"), 1), PalmResourceData(original, PalmType("code"), 1));
  EXPECT_EQ(PalmResourceData(built, PalmType("tFRM"), 1100), PalmResourceData(original, PalmType("tFRM"), 1100));
}

TEST_F(PalmTargetTest, QuotedTextAndLineBreaksAreDecodedForTheRow) {
  PalmDatabaseBuilder db;
  // The doubled backslash puts a backslash and the letter n into the resource, two characters and
  // not a line break.
  db.Add(PalmType("tSTR"), 1, PalmStringResource("Say \"hi\" now\\nplease"));
  TPalmPRCTarget* target = AddPalm(db.Build());
  Scan();
  // The quoted part goes together with its quotes, which leaves the two spaces around it side by
  // side, and the two-character line break becomes a carriage return.
  EXPECT_EQ(NodeAt(*target, u"Strings", u"1")->FindLinkOf<TStringLink>(u"Text")->GetNative(), u"Say  now\rplease");
  // "a" is dropped as a quoted part and b is kept; the third quote has no partner, so everything
  // from there to the end goes too.
  EXPECT_EQ(DecodePalmText(u"\"a\"b\"c"), u"b");
}

TEST_F(PalmTargetTest, AMenuItemWithoutItsTitleMakesNoRow) {
  // The node is used on its own, without a project or a scan, so that an item can arrive before
  // any title of its pull-down.
  TPalmMenuNode node;
  TPRCResource item;
  item.ResId = u"1300";
  item.Kind = u"MenuItem";
  item.Group = u"3";
  item.Item = u"1301";
  item.Text = u"New";
  node.ApplyResource(item);
  // Group 3 never got a title, so the item is dropped instead of making a nameless pull-down for
  // it.
  EXPECT_EQ(node.Menu().GetItemCount(), 0);
}

TEST_F(PalmTargetTest, OverlaysAreWrittenAndTranslatedInPlace) {
  const PalmBytes original = PalmSampleDatabase();
  TPalmPRCTarget* target = AddPalm(original);
  // Asks for overlays in place of a localized copy; the option on the next line adds the stripped
  // base.
  target->SetOutputItems({oiResourceLibrary});
  target->SetOverlayOptions(kPalmStrippedBase);
  Scan();
  TranslateSample(*target);
  Build();
  EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
  // The overlay stands beside the localized file's name, with the extension replaced by the
  // language and country: Sample_deDE.oprc.
  const std::string overlay =
      fs::path(OutputFor(*target, 0)).replace_extension().string() + "_deDE.oprc";
  ASSERT_TRUE(fs::exists(overlay)) << WideToUtf8(task.GetText());
  EXPECT_TRUE(LogHas("the German (Germany) overlay of")) << WideToUtf8(task.GetText());
  const PalmBytes bytes = Bytes(overlay);
  const TPalmDatabase read = TPalmDatabase::Read(ByteSpan(bytes), "overlay");
  EXPECT_EQ(read.Header.Name(), "Sample_deDE");
  EXPECT_EQ(read.Header.DatabaseType(), PalmType("ovly"));
  EXPECT_EQ(read.Entries.size(), 13u);  // the description and the twelve localizable resources
  ExpectGermanItems(PalmScanItems(bytes));
  // The description keeps the base's lengths and checksums.
  const PalmBytes ovly = PalmResourceData(bytes, PalmType("ovly"), 1000);
  const PalmBytes baseString = PalmResourceData(original, PalmType("tSTR"), 1400);
  bool found = false;
  // From offset 32 the description lists 16-byte entries: the type at +2, the length at +8 and the
  // checksum at +12. The numbers must be those of the untranslated base: "Ready to go" with its
  // end byte is 12 long, while "Bereit" would be 7. The loop condition keeps every read inside the
  // data.
  for (std::size_t at = 32; at + 16 <= ovly.size(); at += 16)
    if (PalmGet32(ovly, at + 2) == PalmType("tSTR")) {
      found = true;
      EXPECT_EQ(PalmGet32(ovly, at + 8), baseString.size());
      EXPECT_EQ(PalmGet32(ovly, at + 12), PalmCrc16(ByteSpan(baseString)));
    }
  // Without this the test would also pass if the loop met no string entry at all.
  EXPECT_TRUE(found);
  EXPECT_EQ(PalmGet16(ovly, 10), plGerman);

  // The stripped base of the first language, in "all".
  const std::string stripped = target->LocalizedFile().GetFileNameForLanguage(target->GetFileName(), nullptr, false);
  ASSERT_TRUE(fs::exists(stripped)) << stripped;
  const PalmBytes strippedBytes = Bytes(stripped);
  const TPalmDatabase strippedDb = TPalmDatabase::Read(ByteSpan(strippedBytes), "stripped");
  // All localizable resources are gone from the stripped base; the code and the description that
  // overlays are matched against remain.
  ASSERT_EQ(strippedDb.Entries.size(), 2u);
  EXPECT_EQ(strippedDb.Entries[0].Type, PalmType("code"));
  EXPECT_EQ(strippedDb.Entries[1].Type, PalmType("ovly"));
  EXPECT_EQ(Bytes(Path("Sample.prc")), original);
}

TEST_F(PalmTargetTest, ALanguageWithoutCountryTakesItsDefaultCountry) {
  // The fixture has already opened a project, so that one is released before another takes its
  // place in doc.
  TDocument::Release(std::move(doc));
  OpenProject("en");
  TPalmPRCTarget* target = AddPalm(PalmSampleDatabase());
  target->SetOutputItems({oiResourceLibrary});
  Scan();
  Build();
  EXPECT_EQ(ErrorCount(), 0) << WideToUtf8(task.GetText());
  const std::string overlay = fs::path(OutputFor(*target, 0)).replace_extension().string() + "_enUS.oprc";
  EXPECT_TRUE(fs::exists(overlay)) << WideToUtf8(task.GetText());
  // Outside a build, the output item set on the document decides which file GetOutputFileName
  // names, so the library item is needed to get the overlay's name here.
  doc->SetOutputItem(oiResourceLibrary);
  EXPECT_EQ(target->GetOutputFileName(), overlay);
  target->SetOverlayOptions(kPalmCountryOverlays);
  const std::string countries = target->GetOutputFileName();
  // With country overlays one name stands for several files, so XX takes the place of the country.
  EXPECT_EQ(countries.substr(countries.rfind('/') + 1), "Sample_enXX.oprc");
  EXPECT_NE(target->GetTaskCaption().find(u"country specific overlays"), WideString::npos);
}

TEST_F(PalmTargetTest, CountryOverlaysCoverTheLocalesOfTheLanguage) {
  TDocument::Release(std::move(doc));
  OpenProject("de");
  TGsSystemLanguages& system = SystemLanguages();
  const TGsScriptIndex latin = doc->GetLanguage(0)->Script;
  // The list of system languages is shared and may or may not hold German on the machine running
  // the test. The test adds an entry only if there is none, and remembers that so as to remove
  // just its own at the end.
  const bool had = system.Find("de", latin, "") != nullptr;
  if (!had) {
    TGsSystemLanguage german;
    german.SetCode("de");
    german.Script = latin;
    for (const char* country : {"DE", "AT", "CH", "LU"}) german.AddLocale(TGsSystemLocale(nullptr, country));
    system.Add(german);
  }
  TPalmPRCTarget* target = AddPalm(PalmSampleDatabase());
  target->SetOutputItems({oiResourceLibrary});
  target->SetOverlayOptions(kPalmCountryOverlays);
  Scan();
  Build();
  // Looked up afresh, as the expectations must follow whichever entry is in the list, the
  // machine's or the one added above.
  const TGsSystemLanguage* german = system.Find("de", latin, "");
  ASSERT_TRUE(german);
  const std::string base = fs::path(OutputFor(*target, 0)).replace_extension().string();
  for (int i = 0; i < german->Locales.Count(); ++i) {
    // One overlay is expected for each locale, for example Sample_deAT.oprc for Austria.
    const std::string file = base + "_de" + german->Locales.GetLocale(i)->Country + ".oprc";
    EXPECT_TRUE(fs::exists(file)) << file;
  }
  int subSteps = 0;
  doc->SetOutputItem(oiResourceLibrary);
  doc->SetBuilding(true);
  target->Prepare(true, subSteps);
  // Each country costs one step per child node of the target and one more. With eleven nodes and
  // the four countries added above that makes 100 + 12 x 4 = 148.
  EXPECT_EQ(subSteps, 100 + (target->GetNodeCount() + 1) * german->Locales.Count());
  doc->SetBuilding(false);
  // The german pointer refers to an entry of this list, so the removal comes after its last use.
  if (!had) system.Delete(system.IndexOf("de", latin, ""));
}

TEST_F(PalmTargetTest, SettingsAreKeptInTheProjectFile) {
  TPalmPRCTarget* target = AddPalm(PalmSampleDatabase());
  target->SetUseEmulator(true);
  // The options are bits that combine; both together are written as 3 in the attributes below.
  target->SetOverlayOptions(kPalmStrippedBase | kPalmCountryOverlays);
  target->SetOutputItems({oiResourceLibrary});
  target->Emulator().Executable = "/opt/pose/emulator";
  target->Emulator().Close = false;
  TGsXmlAttributes attributes;
  target->WriteAttributes(attributes);
  EXPECT_EQ(attributes.ReadString(u"useemulator"), u"1");
  EXPECT_EQ(attributes.ReadInteger(u"overlayoptions"), 3);
  EXPECT_EQ(attributes.ReadString(u"emulator"), u"/opt/pose/emulator");
  // False is written out as 0 rather than left away, so a closed setting survives loading.
  EXPECT_EQ(attributes.ReadString(u"emulatorclose"), u"0");
  EXPECT_FALSE(attributes.Find(u"simulator"));  // as the program's

  doc->SaveToFile(Path("project.gpr"));
  // The first document goes before the file is loaded into a new one, so what is checked below can
  // only come from the file. The target pointer from above must not be used after this.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  auto* loaded = dynamic_cast<TPalmPRCTarget*>(doc->GetTarget(0));
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->GetUseEmulator());
  EXPECT_EQ(loaded->GetOverlayOptions(), 3);
  EXPECT_EQ(loaded->GetOutputItems(), TOutputItems{oiResourceLibrary});
  EXPECT_EQ(loaded->Emulator().Executable, "/opt/pose/emulator");
  EXPECT_FALSE(loaded->Emulator().Close);
  EXPECT_EQ(loaded->GetFileName(), Path("Sample.prc"));
}

TEST_F(PalmTargetTest, TheTargetKindIsFoundForPalmFiles) {
  TTargetFactory* factory = TTargetFactory::Instance();
  ASSERT_TRUE(factory);
  for (const char* name : {"Sample.prc", "Sample_deDE.oprc"}) {
    SCOPED_TRACE(name);
    // The content is no Palm database, so the kind has to be found from the file name.
    WriteFile(Path(name), "x");
    TTargetClass found = factory->FindClassForFile(Path(name));
    ASSERT_TRUE(found);
    EXPECT_STREQ(found->Name, "TPalmPRCTarget");
  }
  // These properties belong to the kind itself, so a target outside any project is enough to ask
  // for them.
  TPalmPRCTarget target;
  EXPECT_EQ(target.GetKindName(), u"Palm file");
  EXPECT_EQ(target.GetFileCategories(), 32);
  EXPECT_EQ(target.GetFileTypeCount(), 2);
}

}  // namespace
}  // namespace gs::testing

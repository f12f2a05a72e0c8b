// Dialogs, menus and accelerators of a mingw-built program in English and
// German: what a scan makes of them, what a build changes (only what was
// translated), the shortcut flags, the extended menu's own fields, the
// templates' layouts, and the German program's dialog under wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "formmodel/controls/standard_controls.h"
#include "formmodel/graph/form_model.h"
#include "formmodel/graph/menu_editor.h"
#include "formmodel/graph/menu_model.h"
#include "targets/windows/binary_target_test_support.h"
#include "targets/windows/dialog_fixture.h"
#include "targets/windows/resources/binary_target.h"
#include "targets/windows/resources/dialog_resources.h"
#include "targets/windows/resources/menu_resources.h"
#include "tools/expect_throw.h"

namespace gs::testing_tools {
namespace {

// Under a virtual display: starts the program ($0 $1) showing its dialog,
// waits (up to three minutes: with the whole suite running, wine has taken
// more than one to show its first window) until a window titled $3 is on
// the screen, then takes the screen's picture into $2 while the dialog
// shows.
constexpr const char* kShowAndShoot =
    "\"$0\" \"$1\" --show & i=0; "
    "while [ $i -lt 900 ] && ! xwininfo -root -tree 2>/dev/null | grep -q \"$3\"; do sleep 0.2; i=$((i+1)); done; "
    "sleep 0.5; import -window root \"$2\"; wait";

class WinDialogTest : public WinBinaryTest {
 protected:
  std::string CopyDialogs(std::string& why, const std::string& name = "dialogs.exe") {
    const DialogFixture& f = CachedDialogFixture();
    if (!f.ok()) {
      why = f.error;
      return {};
    }
    return CopyIntoTest(f.exe, name);
  }

  static TWinBinaryDialogNode* Dialog(TNode& target, const WideString& name) {
    TNode* folder = target.FindNode(u"Dialogs");
    return folder ? dynamic_cast<TWinBinaryDialogNode*>(folder->FindNode(name)) : nullptr;
  }
  static TWinBinaryMenuNode* Menu(TNode& target, const WideString& name) {
    TNode* folder = target.FindNode(u"Menus");
    return folder ? dynamic_cast<TWinBinaryMenuNode*>(folder->FindNode(name)) : nullptr;
  }
  static TWinBinaryAcceleratorNode* Accelerators(TNode& target, const WideString& name) {
    TNode* folder = target.FindNode(u"Accelerators");
    return folder ? dynamic_cast<TWinBinaryAcceleratorNode*>(folder->FindNode(name)) : nullptr;
  }
  static TRadControl* Control(TWinBinaryDialogNode& node, const WideString& name) {
    return dynamic_cast<TRadControl*>(node.Form().FindComponent(name));
  }
  static WideString Native(const TLink* link) {
    return link && link->GetRow() && link->GetRow()->GetNative() ? link->GetRow()->GetNative()->GetAsText()
                                                                 : u"<no row>";
  }
  static WideString Translation(const TLink* link, int language) {
    const TTranslation* t = link && link->GetRow() ? link->GetRow()->GetTranslation(language) : nullptr;
    return t && !t->IsValueEmpty() ? t->GetValue()->GetAsText() : u"<none>";
  }
  static void TranslateInteger(TIntegerLink& link, int value) {
    TTranslation* t = link.GetRow()->GetTranslation(0);
    t->CreateValue();
    t->GetValue()->SetAsInteger(value);
    t->SetStatus(tsTranslated);
  }

  // The template of a dialog in the file, in one language.
  static TWinDialogTemplate TemplateOf(const PeModule& module, std::uint16_t id, std::uint16_t language) {
    const PeResource* r = module.Find(5, id, language);
    if (!r) throw Exception(u"no dialog");
    ByteReader in(r->data, "dialog");
    return TWinDialogTemplate::Read(in);
  }
  static std::string Wine() {
    if (HaveTool("wine64")) return "wine64";
    if (HaveTool("wine")) return "wine";
    return {};
  }
  // The program's own lines, "key=value".
  static std::map<std::string, std::string> ProgramLines(std::string out) {
    std::erase(out, '\r');
    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (auto eq = line.find('='); eq != std::string::npos) lines[line.substr(0, eq)] = line.substr(eq + 1);
    return lines;
  }
};

// Skipped where the tools are missing; a program they cannot build fails.
#define DIALOGS_REQUIRE_FIXTURE(path)                            \
  std::string why_;                                              \
  const std::string path = CopyDialogs(why_);                    \
  if (path.empty() && why_.rfind("skipped:", 0) == 0) GTEST_SKIP() << why_; \
  ASSERT_FALSE(path.empty()) << why_

// Every window class of the table becomes its model class; styles give
// the form's border, caption and icons; unnamed statics get counter names.
TEST_F(WinDialogTest, ScanMapsEveryControlClass) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_EQ(Log().find("not localized yet"), std::string::npos) << Log();
  TWinBinaryDialogNode* settings = Dialog(*target, u"100");
  ASSERT_NE(settings, nullptr) << Log();
  const TWinForm& form = settings->Form();
  EXPECT_EQ(Native(form.GetCaptionLink()), u"Settings");
  EXPECT_EQ(form.GetBorderStyle(), fbsDialog);
  EXPECT_TRUE(form.GetShowCaption());
  EXPECT_EQ(form.GetBorderIcons(), kIconSystemMenu | kIconHelp);
  EXPECT_EQ(form.GetNativeClientWidth(), 240);
  EXPECT_EQ(form.GetNativeClientHeight(), 200);
  EXPECT_EQ(form.HelpContextProperty()->GetValue(), 7000);

  struct Case {
    const char16_t* name;
    const char* modelClass;
  };
  const Case cases[] = {
      {u"1001", "TRadLabel"},          {u"1100", "TRadEdit"},          {u"1002", "TRadLabel"},
      {u"1003", "TRadLabel"},          {u"1004", "TRadCheckBox"},      {u"1005", "TRadRadioButton"},
      {u"1006", "TRadGroupBox"},       {u"1", "TRadButton"},           {u"1007", "TRadButton"},
      {u"1101", "TRadListBox"},        {u"1102", "TRadComboBox"},      {u"1103", "TRadScrollBar"},
      {u"1104", "TRadFramePicture"},   {u"1105", "TRadRectanglePicture"}, {u"1106", "TRadIconPicture"},
      {u"1107", "TRadProgressBar"},    {u"1108", "TRadTrackBar"},      {u"1109", "TRadUpDown"},
      {u"1110", "TRadAnimate"},        {u"1111", "TRadDateTimePicker"}, {u"1112", "TRadIPAddress"},
      {u"1113", "TRadListView"},       {u"1114", "TRadTabControl"},    {u"1115", "TRadTreeView"},
      {u"#static1", "TRadLabel"},      {u"#static2", "TRadLabel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    TRadControl* control = Control(*settings, c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->ClassName(), c.modelClass);
  }
  EXPECT_EQ(form.GetCount(), static_cast<int>(std::size(cases)));
  TRadControl* cancel = Control(*settings, u"1007");
  EXPECT_EQ(Native(cancel->GetCaptionLink()), u"Cancel");
  EXPECT_FALSE(cancel->EnabledProperty()->GetValue()) << "WS_DISABLED";
  EXPECT_EQ(cancel->GetNativeLeft(), 185);
  EXPECT_EQ(cancel->GetNativeTop(), 180);
  EXPECT_EQ(cancel->GetNativeWidth(), 50);
  EXPECT_EQ(cancel->GetNativeHeight(), 14);
  EXPECT_TRUE(Control(*settings, u"1115")->ClientEdgeProperty()->GetValue()) << "WS_EX_CLIENTEDGE";

  // The other libraries' classes: the table's Borland classes, and a class
  // no table knows made a generic control.
  TWinBinaryDialogNode* other = Dialog(*target, u"101");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Form().GetBorderStyle(), fbsSizeable);
  const Case others[] = {{u"2001", "TRadButton"},   {u"2002", "TRadLabel"}, {u"2003", "TRadCheckBox"},
                         {u"2004", "TRadRadioButton"}, {u"2005", "TRadShade"}, {u"2006", "TRadEdit"},
                         {u"2007", "TRadEdit"},     {u"2008", "TRadComboBox"}};
  for (const Case& c : others) {
    SCOPED_TRACE(WideToUtf8(c.name));
    TRadControl* control = Control(*other, c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->ClassName(), c.modelClass);
  }
  ASSERT_NE(Control(*other, u"2009"), nullptr);
  EXPECT_EQ(Control(*other, u"2009")->GetTypeName(), "MYOWNCLASS") << "windres writes class names in capitals";

  TWinBinaryDialogNode* plain = Dialog(*target, u"102");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Form().GetBorderStyle(), fbsDialog) << "WS_CAPTION comes with CAPTION";
  EXPECT_EQ(Native(Control(*plain, u"3001")->GetCaptionLink()), u"Standard template");
}

// The German variants are German translations with the import status;
// the scan of a second time makes nothing new.
TEST_F(WinDialogTest, GermanVariantsAreTakenAsTranslations) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  TWinBinaryDialogNode* settings = Dialog(*target, u"100");
  ASSERT_NE(settings, nullptr);
  const TLink* caption = settings->Form().GetCaptionLink();
  EXPECT_EQ(Translation(caption, 0), u"Einstellungen");
  EXPECT_EQ(caption->GetRow()->GetTranslation(0)->GetStatus(),
            static_cast<TTranslationStatus>(options->Settings.ImportStatus));
  EXPECT_EQ(Translation(caption, 1), u"<none>") << "the program has no French";
  EXPECT_EQ(Translation(Control(*settings, u"1007")->GetCaptionLink(), 0), u"Abbrechen");
  EXPECT_EQ(Translation(Control(*settings, u"1007")->LeftLink(), 0), u"<none>") << "the same position";

  TWinBinaryMenuNode* menu = Menu(*target, u"200");
  ASSERT_NE(menu, nullptr);
  TWinMenuItem* open = menu->Items().Find(u"201");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(Native(open->GetTextLink()), u"&Open\tCtrl+O");
  EXPECT_EQ(Translation(open->GetTextLink(), 0), u"&Oeffnen\tStrg+O");
  EXPECT_EQ(Translation(LinkAt(*target, u"Strings", u"1", u"1"), 0), u"Hallo, Welt");

  const int rows = target->TotalRowCount();
  doc->Scan();
  EXPECT_EQ(target->TotalRowCount(), rows);
  EXPECT_EQ(task.GetErrors(), 0) << Log();
}

// A target without a native language of its own reads the variant of the
// options' native language, as the scan driver sets it after the first
// scan; without that either, the lowest language (German, 0x407, before
// 0x409) with a note.
TEST_F(WinDialogTest, NativeVariantFromTheOptionsElseTheLowestLanguage) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  for (const char16_t* native : {u"en_US", u""}) {
    SCOPED_TRACE(WideToUtf8(native));
    options->Languages.Native = native;
    NewDocument({"fr_FR"});
    auto owned = std::make_unique<TWindowsResourceBinaryTarget>();
    owned->SetFileName(exe);
    owned->SetName(u"dialogs.exe");
    TWindowsResourceBinaryTarget* target = owned.get();
    target->SetParent(doc.get(), std::move(owned));
    task.ClearLog();
    doc->Scan();
    ASSERT_EQ(task.GetErrors(), 0) << Log();
    const bool english = native[0] != 0;
    EXPECT_EQ(Native(LinkAt(*target, u"Strings", u"1", u"1")), english ? u"Hello, world" : u"Hallo, Welt");
    TWinBinaryDialogNode* settings = Dialog(*target, u"100");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Native(settings->Form().GetCaptionLink()), english ? u"Settings" : u"Einstellungen");
    EXPECT_EQ(Log().find("is read as the native text") != std::string::npos, !english) << Log();
    // A second scan reads the same natives: nothing changed.
    doc->Scan();
    EXPECT_EQ(Native(settings->Form().GetCaptionLink()), english ? u"Settings" : u"Einstellungen");
  }
}

// Items are named by identifier; repeats (pop-ups, separators, a second
// accelerator of a command) by "#<id>_<n>"; every item keeps its option.
TEST_F(WinDialogTest, MenuAndAcceleratorItemsAreNamedByIdentifier) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  TWinBinaryMenuNode* extended = Menu(*target, u"200");
  TWinBinaryMenuNode* standard = Menu(*target, u"201");
  ASSERT_NE(extended, nullptr);
  ASSERT_NE(standard, nullptr);
  struct Item {
    const char16_t* name;
    const char16_t* text;  // nullptr: no row
    std::uint16_t option;
  };
  const Item extendedItems[] = {{u"0", u"&File", 0x10},          {u"201", u"&Open\tCtrl+O", 0},
                                {u"#0_0", nullptr, 0},          {u"202", u"&Recent", 0},
                                {u"203", u"E&xit", 0x80},        {u"#0_1", u"&Help", 0x90},
                                {u"204", u"&About", 0x80}};
  const Item standardItems[] = {{u"0", u"&Edit", 0x90}, {u"301", u"&Copy", 0}, {u"#0_0", nullptr, 0},
                                {u"302", u"&Paste", 0x81}};
  for (auto [node, items, count] : {std::tuple{extended, extendedItems, std::size(extendedItems)},
                                    std::tuple{standard, standardItems, std::size(standardItems)}}) {
    ASSERT_EQ(node->Items().Count(), static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(WideToUtf8(items[i].name));
      TWinMenuItem* item = node->Items().Item(static_cast<int>(i));
      EXPECT_EQ(item->GetName(), items[i].name);
      EXPECT_EQ(item->Option, items[i].option);
      if (items[i].text)
        EXPECT_EQ(Native(item->GetTextLink()), items[i].text);
      else
        EXPECT_EQ(item->GetTextLink(), nullptr);
    }
  }
  TWinBinaryAcceleratorNode* table = Accelerators(*target, u"300");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Accelerators().Count(), 4);
  const char16_t* names[] = {u"201", u"204", u"203", u"#201_0"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table->Accelerators().Item(i)->GetName(), names[i]);
  TWinAcceleratorItem* ctrlO = table->Accelerators().Find(u"201");
  EXPECT_EQ(ctrlO->GetNativeKey(), 'O');
  EXPECT_EQ(ctrlO->GetNativeFlags(), kAccelVirtualKey | kAccelControl);
  EXPECT_EQ(AcceleratorKeyText(ctrlO->GetKind(), static_cast<std::uint16_t>(ctrlO->GetKey()), ctrlO->GetModifiers()),
            u"Ctrl + VK_O");
  TWinAcceleratorItem* exit = table->Accelerators().Find(u"203");
  EXPECT_EQ(exit->GetKind(), 0);
  EXPECT_EQ(AcceleratorKeyText(exit->GetKind(), static_cast<std::uint16_t>(exit->GetKey()), 0), u"a");
  EXPECT_EQ(AcceleratorKeyText(0, 1, kModifierAlt | kModifierCtrl), u"Alt + ^A") << "an ASCII key takes Alt only";
  EXPECT_EQ(AcceleratorKeyText(1, 38, 0), u"38") << "the arrows have no names";
}

// The German copy of an untranslated project (the program's own German
// taken in) holds the German variants byte for byte; a French copy (no
// French in the program) holds the English ones, still English.
TEST_F(WinDialogTest, UntranslatedBuildsAreByteIdenticalInEveryResource) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    doc->BuildTarget(target, language);
    ASSERT_EQ(task.GetErrors(), 0) << Log();
    const std::uint16_t expected = language == 0 ? 0x407 : 0x409;
    auto original = PeModule::LoadFromFile(exe);
    auto copy = PeModule::LoadFromFile((dir / (language == 0 ? "de_DE" : "fr_FR") / "dialogs.exe").string());
    for (const PeResource& r : copy->Resources()) {
      SCOPED_TRACE(WideToUtf8(ResourceNameText(r.type)) + "/" + WideToUtf8(ResourceNameText(r.name)));
      const bool twoLanguages =
          original->Find(r.type, r.name, 0x407) != nullptr && original->Find(r.type, r.name, 0x409) != nullptr;
      EXPECT_EQ(r.language, twoLanguages ? expected : original->Find(r.type, r.name)->language);
      const PeResource* source = original->Find(r.type, r.name, r.language);
      ASSERT_NE(source, nullptr);
      std::vector<std::uint8_t> a, b;
      ByteSpan before = original->DataOf(*source, a), after = copy->DataOf(r, b);
      EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin(), after.end()));
    }
  }
}

// A translated caption, two control texts and one control moved: in the
// German template only those change (compared item by item and in windres's
// listing of both programs).
TEST_F(WinDialogTest, TranslationChangesOnlyItsOwnPartsOfTheTemplate) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  TWinBinaryDialogNode* settings = Dialog(*target, u"100");
  ASSERT_NE(settings, nullptr);
  Translate(*settings->Form().GetCaptionLink(), 0, u"Einstellungen für alles");
  Translate(*Control(*settings, u"1001")->GetCaptionLink(), 0, u"&Vorname:");
  Translate(*Control(*settings, u"1004")->GetCaptionLink(), 0, u"&Speichern");
  TranslateInteger(*Control(*settings, u"1007")->LeftLink(), 150);
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  const std::string built = (dir / "de_DE" / "dialogs.exe").string();
  auto original = PeModule::LoadFromFile(exe);
  auto copy = PeModule::LoadFromFile(built);
  TWinDialogTemplate before = TemplateOf(*original, 100, 0x407);
  TWinDialogTemplate after = TemplateOf(*copy, 100, 0x407);
  EXPECT_EQ(after.Title.Name, u"Einstellungen für alles");
  after.Title = before.Title;
  ASSERT_EQ(after.Items.size(), before.Items.size());
  std::set<std::uint32_t> changed;
  for (std::size_t i = 0; i < before.Items.size(); ++i) {
    TWinDialogItem& a = before.Items[i];
    TWinDialogItem& b = after.Items[i];
    if (a.Title.Name != b.Title.Name || a.X != b.X) changed.insert(a.Id);
  }
  EXPECT_EQ(changed, (std::set<std::uint32_t>{1001, 1004, 1007}));
  EXPECT_EQ(after.Items[8].X, 150);
  // Undo the three changes: nothing else differs.
  for (std::size_t i = 0; i < before.Items.size(); ++i) {
    after.Items[i].Title = before.Items[i].Title;
    after.Items[i].X = before.Items[i].X;
  }
  EXPECT_EQ(after.Dump(), before.Dump());

  const std::string windres = MingwPrefix(PeArch::kX64) + "windres";
  if (!HaveTool(windres)) GTEST_SKIP() << windres << " is not installed";
  std::string out;
  const std::string beforeRc = (dir / "before.rc").string(), afterRc = (dir / "after.rc").string();
  ASSERT_TRUE(RunTool(windres, {"-i", exe, "-o", beforeRc}, out));
  ASSERT_TRUE(RunTool(windres, {"-i", built, "-o", afterRc}, out));
  std::multiset<std::string> beforeLines;
  std::istringstream beforeIn(ReadFileBytes(beforeRc)), afterIn(ReadFileBytes(afterRc));
  for (std::string line; std::getline(beforeIn, line);) beforeLines.insert(line);
  std::vector<std::string> added;
  for (std::string line; std::getline(afterIn, line);) {
    auto it = beforeLines.find(line);
    if (it == beforeLines.end())
      added.push_back(line);
    else
      beforeLines.erase(it);
  }
  ASSERT_EQ(added.size(), 4u) << ::testing::PrintToString(added);
  const char* expected[] = {"Einstellungen f", "&Vorname:", "&Speichern", "1007, 150, 180"};
  for (std::size_t i = 0; i < added.size(); ++i)
    EXPECT_NE(added[i].find(expected[i]), std::string::npos) << added[i];
}

// A language without a dialog of its own takes the target's font for its
// script; one with its own dialog keeps that dialog's font.
TEST_F(WinDialogTest, TheTargetsScriptFontReplacesTheDialogFontWhereNoVariantHasOne) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  target->FontChanges().FontChange = fcAll;
  TPurposeFont* latin = target->FontChanges().GetFont(kScriptLatin);
  ASSERT_NE(latin, nullptr);
  latin->Name = u"Tahoma";
  latin->Size = 11;
  doc->BuildTarget(target, 0);
  doc->BuildTarget(target, 1);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  auto original = PeModule::LoadFromFile(exe);
  auto french = PeModule::LoadFromFile((dir / "fr_FR" / "dialogs.exe").string());
  auto german = PeModule::LoadFromFile((dir / "de_DE" / "dialogs.exe").string());
  const TWinDialogTemplate source = TemplateOf(*original, 100, 0x409);
  ASSERT_TRUE(source.HasFont);
  // The copies hold one dialog 100, in the language built.
  auto templateOf = [](const PeModule& module) {
    const PeResource* r = module.Find(5, 100);
    if (!r) throw Exception(u"no dialog");
    ByteReader in(r->data, "dialog");
    return TWinDialogTemplate::Read(in);
  };
  const TWinDialogTemplate replaced = templateOf(*french);
  EXPECT_EQ(replaced.Face, u"Tahoma");
  EXPECT_EQ(replaced.PointSize, 11);
  const TWinDialogTemplate own = templateOf(*german);
  const TWinDialogTemplate variant = TemplateOf(*original, 100, 0x407);
  EXPECT_EQ(own.Face, variant.Face);
  EXPECT_EQ(own.PointSize, variant.PointSize);
  // With the default exact match the dialog's font is not the native
  // script's font: nothing is replaced.
  target->FontChanges().FontChange = fcExactMatch;
  doc->BuildTarget(target, 1);
  french = PeModule::LoadFromFile((dir / "fr_FR" / "dialogs.exe").string());
  EXPECT_EQ(templateOf(*french).Face, source.Face);
}

// A canvas for the node editors the nodes give.
class TEditorCanvasHost : public INodeEditorHost {
 public:
  TCanvas& EditorCanvas() override { return canvas_; }
  void InvalidateEditor(TNodeEditor&) override {}

 private:
  TRecordingCanvas canvas_;
};

// The dialog node gives the form editor showing its form; a menu node a
// menu editor over a model nested as the flags say, its items sharing the
// rows of the node's items.
TEST_F(WinDialogTest, DialogAndMenuNodesGiveTheirEditors) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  TEditorCanvasHost host;
  TWinBinaryDialogNode* dialog = Dialog(*target, u"100");
  ASSERT_NE(dialog, nullptr);
  std::unique_ptr<TNodeEditor> formEditor = CreateNodeEditor(*dialog, host);
  auto* shown = dynamic_cast<TRadFormEditor*>(formEditor.get());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetForm(), &dialog->Form());
  EXPECT_EQ(shown->GetNode(), dialog);
  shown->SetForm(nullptr);
  EXPECT_EQ(CreateNodeEditor(*target, host), nullptr);

  struct Expected {
    const char16_t* menu;
    std::vector<std::vector<const char16_t*>> popups;  // caption, then the children's captions
    const char16_t* disabled;
  } cases[] = {
      {u"200", {{u"&File", u"&Open", u"", u"&Recent", u"E&xit"}, {u"&Help", u"&About"}}, nullptr},
      {u"201", {{u"&Edit", u"&Copy", u"", u"&Paste"}}, u"&Paste"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.menu));
    TWinBinaryMenuNode* node = Menu(*target, c.menu);
    ASSERT_NE(node, nullptr);
    std::unique_ptr<TNodeEditor> editor = CreateNodeEditor(*node, host);
    auto* menuEditor = dynamic_cast<TMenuEditor*>(editor.get());
    ASSERT_NE(menuEditor, nullptr);
    TRadMainMenu* menu = node->GetMenuModel();
    ASSERT_EQ(menuEditor->GetMenu(), menu);
    ASSERT_EQ(menu->GetItemCount(), static_cast<int>(c.popups.size()));
    for (std::size_t p = 0; p < c.popups.size(); ++p) {
      TRadMenuItem* popup = menu->GetMenuItem(static_cast<int>(p));
      EXPECT_EQ(popup->GetCaption(), c.popups[p][0]);
      ASSERT_EQ(popup->GetItemCount(), static_cast<int>(c.popups[p].size()) - 1);
      for (int k = 0; k < popup->GetItemCount(); ++k) {
        TRadMenuItem* item = popup->GetMenuItem(k);
        EXPECT_EQ(item->GetCaption(), c.popups[p][static_cast<std::size_t>(k) + 1]);
        const bool disabled = c.disabled && item->GetCaption() == c.disabled;
        EXPECT_EQ(item->EnabledProperty()->GetValue(), !disabled) << WideToUtf8(item->GetCaption());
      }
    }
    // One row: a translation of the node's item is the menu item's text.
    TWinMenuItem* first = node->Items().Item(1);
    EXPECT_EQ(menu->GetMenuItem(0)->GetMenuItem(0)->GetTextLink()->GetRow(), first->GetTextLink()->GetRow());
    menuEditor->SetMenu(nullptr);
  }
}

// Ctrl+O becomes Ctrl+Shift+O: the Shift flag comes in, the virtual-key
// bit stays; an extended menu keeps the type, state and help identifiers
// of every item when a text of it is translated.
TEST_F(WinDialogTest, ShortcutModifiersAndExtendedMenuFields) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  TWinAcceleratorItem* ctrlO = Accelerators(*target, u"300")->Accelerators().Find(u"201");
  ASSERT_NE(ctrlO, nullptr);
  doc->SetCurrentLanguageIndex(0);  // the translator's German
  ctrlO->SetModifiers(kModifierCtrl | kModifierShift);
  EXPECT_TRUE(ctrlO->IsTranslated());
  EXPECT_EQ(ctrlO->GetFlags(), kAccelVirtualKey | kAccelControl | kAccelShift);
  EXPECT_EQ(AcceleratorKeyText(1, 'O', ctrlO->GetModifiers()), u"Ctrl + Shift + VK_O");
  TWinMenuItem* about = Menu(*target, u"200")->Items().Find(u"204");
  Translate(*about->GetTextLink(), 0, u"Ü&ber das Programm");
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  auto original = PeModule::LoadFromFile(exe);
  auto copy = PeModule::LoadFromFile((dir / "de_DE" / "dialogs.exe").string());

  const PeResource* table = copy->Find(9, 300, 0x407);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->data.size(), 32u);
  EXPECT_EQ(table->data[0], 0x01 | 0x04 | 0x08) << "Shift added, the virtual-key bit kept";
  EXPECT_EQ(table->data[24] & 0x80, 0x80) << "the last entry still ends the table";

  // The extended menu's fields, item by item.
  struct Fields {
    std::uint32_t type, state, id, help;
    std::uint16_t flags;
    WideString text;
  };
  auto fieldsOf = [](const PeResource& r) {
    ByteReader in(r.data, "menu");
    in.Skip(4, "header");
    const std::uint32_t help = in.ReadU32LE("help");
    std::vector<Fields> items{{0, 0, 0, help, 0, u""}};
    while (true) {
      in.Seek(std::min((in.Position() + 3) & ~std::size_t{3}, in.Size()), "align");
      if (in.Eof()) break;
      Fields f{};
      f.type = in.ReadU32LE("type");
      f.state = in.ReadU32LE("state");
      f.id = in.ReadU32LE("id");
      f.flags = in.ReadU16LE("flags");
      f.text = in.ReadZWideLE("text");
      if (f.flags & 1) {
        in.Seek((in.Position() + 3) & ~std::size_t{3}, "align");
        f.help = in.ReadU32LE("help");
      }
      items.push_back(f);
    }
    return items;
  };
  const PeResource* before = original->Find(4, 200, 0x407);
  const PeResource* after = copy->Find(4, 200, 0x407);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  std::vector<Fields> a = fieldsOf(*before), b = fieldsOf(*after);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].type, b[i].type);
    EXPECT_EQ(a[i].state, b[i].state);
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].help, b[i].help);
    EXPECT_EQ(a[i].flags, b[i].flags);
    if (a[i].id != 204) {
      EXPECT_EQ(a[i].text, b[i].text);
    }
  }
  EXPECT_EQ(a[0].help, 0u);
  EXPECT_EQ(a[1].help, 9100u);
  EXPECT_EQ(b.back().text, u"Ü&ber das Programm");
}

// Menus, accelerators and dialog forms with their translations come back
// from the project file.
TEST_F(WinDialogTest, ProjectFileKeepsItemsAndControls) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  doc->SetCurrentLanguageIndex(0);
  Accelerators(*target, u"300")->Accelerators().Find(u"201")->SetModifiers(kModifierCtrl | kModifierShift);
  Translate(*Control(*Dialog(*target, u"100"), u"1004")->GetCaptionLink(), 1, u"&Retenir");
  const std::string project = (dir / "dialogs.gpr").string();
  ASSERT_TRUE(doc->SaveToFile(project));
  auto again = std::make_unique<TDocument>();
  again->LoadFromFile(project);
  ASSERT_EQ(again->GetTargetCount(), 1);
  TNode& loaded = *again->GetTarget(0);
  TWinBinaryDialogNode* settings = Dialog(loaded, u"100");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Translation(Control(*settings, u"1004")->GetCaptionLink(), 1), u"&Retenir");
  EXPECT_EQ(Translation(Control(*settings, u"1004")->GetCaptionLink(), 0), u"&Merken");
  TWinAcceleratorItem* ctrlO = Accelerators(loaded, u"300")->Accelerators().Find(u"201");
  ASSERT_NE(ctrlO, nullptr);
  again->SetCurrentLanguageIndex(0);
  EXPECT_EQ(ctrlO->GetFlags(), kAccelVirtualKey | kAccelControl | kAccelShift);
  TWinMenuItem* open = Menu(loaded, u"200")->Items().Find(u"201");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->Id, 201u);
  EXPECT_EQ(Translation(open->GetTextLink(), 0), u"&Oeffnen\tStrg+O");
}

// Damaged templates fail with the format error of the reader.
TEST(WinDialogTemplateTest, DamagedTemplatesRaise) {
  // An extended header whose item count promises more than the data holds.
  ByteWriter w;
  w.WriteU16LE(1);
  w.WriteU16LE(0xFFFF);
  for (int i = 0; i < 3; ++i) w.WriteU32LE(0);
  w.WriteU16LE(500);
  for (int i = 0; i < 4; ++i) w.WriteU16LE(0);
  for (int i = 0; i < 3; ++i) w.WriteU16LE(0);
  const std::vector<std::uint8_t> bytes = w.Take();
  ByteReader in(bytes, "dialog");
  EXPECT_THROW(TWinDialogTemplate::Read(in), EFormatError);
  // A header cut inside its title.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 20);
  ByteReader short_(cut, "dialog");
  EXPECT_THROW(TWinDialogTemplate::Read(short_), EFormatError);
}

// A header of version 1 with another signature is read in the extended
// layout and written in the standard one; an ordinal title stays one.
TEST(WinDialogTemplateTest, ExtendedVersionWithoutSignatureIsWrittenStandard) {
  ByteWriter w;
  w.WriteU16LE(1);
  w.WriteU16LE(0);  // no 0xFFFF signature
  w.WriteU32LE(5);  // help
  w.WriteU32LE(0);  // extended style
  w.WriteU32LE(0x80C00000);
  w.WriteU16LE(1);
  for (int v : {1, 2, 30, 40}) w.WriteU16LE(static_cast<std::uint16_t>(v));
  for (int i = 0; i < 3; ++i) w.WriteU16LE(0);
  w.Align(4);
  w.WriteU32LE(0);
  w.WriteU32LE(0);
  w.WriteU32LE(0x50000003);  // an icon static
  for (int v : {1, 1, 10, 10}) w.WriteU16LE(static_cast<std::uint16_t>(v));
  w.WriteU32LE(77);
  w.WriteU16LE(0xFFFF);
  w.WriteU16LE(0x82);
  w.WriteU16LE(0xFFFF);
  w.WriteU16LE(9);  // icon 9
  w.WriteU16LE(0);
  const std::vector<std::uint8_t> bytes = w.Take();
  ByteReader in(bytes, "dialog");
  TWinDialogTemplate d = TWinDialogTemplate::Read(in);
  EXPECT_TRUE(d.Extended);
  EXPECT_FALSE(d.WriteExtended);
  ByteWriter out;
  d.Write(out);
  ByteReader again(out.Data(), "dialog");
  TWinDialogTemplate s = TWinDialogTemplate::Read(again);
  EXPECT_FALSE(s.Extended);
  ASSERT_EQ(s.Items.size(), 1u);
  EXPECT_TRUE(s.Items[0].Title.IsOrdinal);
  EXPECT_EQ(s.Items[0].Title.Ordinal, 9);
  EXPECT_EQ(s.Items[0].Id, 77u);
  EXPECT_STREQ(TWinForm::ControlClassOf(DialogItemClassName(s.Items[0]), s.Items[0].Style)->Name, "TRadIconPicture");
}

// The static type is taken with the mask 0x7F: SS_REALSIZECONTROL with
// SS_BITMAP is a label; buttons by the 0x1F type.
TEST(WinDialogTemplateTest, ControlClassesByStyle) {
  struct Case {
    const char16_t* className;
    std::uint32_t style;
    const char* expected;
  };
  const Case cases[] = {
      {u"static", 0x40 | 0x0E, "TRadLabel"}, {u"static", 0x0E, "TRadBitmapPicture"},
      {u"STATIC", 0x0F, "TRadMetafilePicture"}, {u"static", 0x12, "TRadFramePicture"},
      {u"button", 0x01, "TRadButton"},       {u"Button", 0x09, "TRadRadioButton"},
      {u"button", 0x06, "TRadCheckBox"},     {u"button", 0x07, "TRadGroupBox"},
      {u"button", 0x0B, "TRadButton"},       {u"LTEXT", 0, "TRadLabel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.className) + " " + std::to_string(c.style));
    TRadComponentClass cls = TWinForm::ControlClassOf(c.className, c.style);
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->Name, c.expected);
  }
  EXPECT_EQ(TWinForm::ControlClassOf(u"NoSuchClass", 0), nullptr);
}

// The German program under wine: the dialog's texts read back through the
// Windows API are the German ones, translated or the program's own; under
// a virtual display its picture is kept as an artifact.
TEST_F(WinDialogTest, XvfbGermanDialogUnderWine) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  const std::string wine = Wine();
  if (wine.empty()) GTEST_SKIP() << "wine is not installed";
  // Wine makes no window without a display.
  const std::string xvfb = FindTool("xvfb-run");
  if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  TWinBinaryDialogNode* settings = Dialog(*target, u"100");
  ASSERT_NE(settings, nullptr);
  Translate(*Control(*settings, u"1001")->GetCaptionLink(), 0, u"&Vorname:");
  TranslateInteger(*Control(*settings, u"1007")->LeftLink(), 150);
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  const std::string built = (dir / "de_DE" / "dialogs.exe").string();
  TProcessResult run = RunUnderXvfb(xvfb, {wine, built});
  ASSERT_TRUE(run.started);
  const std::string out = run.standardOutput;
  ASSERT_EQ(run.exitCode, 0) << out << run.standardError;
  std::map<std::string, std::string> lines = ProgramLines(out);
  EXPECT_EQ(lines["title"], "Einstellungen") << out;
  EXPECT_EQ(lines["1001"], "&Vorname:");
  EXPECT_EQ(lines["1002"], "Zentriert");
  EXPECT_EQ(lines["1004"], "&Merken");
  EXPECT_EQ(lines["1006"], "Optionen");
  EXPECT_EQ(lines["1007"], "Abbrechen");
  EXPECT_EQ(lines["cancel"], "150,180") << "the moved button, in dialog units";
  EXPECT_EQ(lines["string1"], "Hallo, Welt");

  if (!HaveTool("import") || !HaveTool("xwininfo")) GTEST_SKIP() << "ImageMagick's import or xwininfo is not installed";
  const char* artifacts = std::getenv("GS_TEST_ARTIFACTS");
  const std::filesystem::path folder =
      artifacts ? std::filesystem::path(artifacts) : std::filesystem::current_path() / "test-artifacts";
  std::filesystem::create_directories(folder);
  const std::string shot = (folder / "windows_dialog_de.png").string();
  std::filesystem::remove(shot);
  TProcessResult r = RunUnderXvfb(xvfb, {"sh", "-c", kShowAndShoot, wine, built, shot, "Einstellungen"});
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(std::filesystem::exists(shot)) << r.standardError;
  if (std::filesystem::exists(shot)) {
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  }
}

// The dialog in its form editor, German shown: a drag of one snap step
// stores the new Left as the German translation, and the rebuilt program
// shows the control there under wine.
TEST_F(WinDialogTest, XvfbDraggedControlInGermanMovesUnderWine) {
  DIALOGS_REQUIRE_FIXTURE(exe);
  TWindowsResourceBinaryTarget* target = ScannedTarget(exe);
  TWinBinaryDialogNode* settings = Dialog(*target, u"100");
  ASSERT_NE(settings, nullptr);
  doc->SetCurrentLanguageIndex(0);  // German
  TEditorCanvasHost host;
  std::unique_ptr<TNodeEditor> made = CreateNodeEditor(*settings, host);
  auto* editor = dynamic_cast<TRadFormEditor*>(made.get());
  ASSERT_NE(editor, nullptr);
  editor->SetClientSize(800, 600);
  TRadControl* cancel = Control(*settings, u"1007");
  ASSERT_NE(cancel, nullptr);
  const int native = cancel->GetNativeLeft();
  const int step = editor->GetGrid().HorzSpacing;
  const int x = cancel->GetViewLeft() + 3, y = cancel->GetViewTop() + 3;
  const int dx = editor->ToViewX(native + step) - editor->ToViewX(native);
  editor->MouseDownShift(mbLeft, 0, x, y);
  editor->MouseMove(x + dx, y);
  editor->MouseUpShift(mbLeft, 0, x + dx, y);
  EXPECT_EQ(cancel->GetLeft(), native + step);
  EXPECT_EQ(Translation(cancel->LeftLink(), 0), Utf8ToWide(std::to_string(native + step)));
  EXPECT_EQ(cancel->GetNativeLeft(), native);
  editor->SetForm(nullptr);
  made.reset();

  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  const std::string built = (dir / "de_DE" / "dialogs.exe").string();
  auto copy = PeModule::LoadFromFile(built);
  const TWinDialogTemplate after = TemplateOf(*copy, 100, 0x407);
  bool found = false;
  for (const TWinDialogItem& item : after.Items)
    if (item.Id == 1007) {
      found = true;
      EXPECT_EQ(item.X, native + step);
    }
  EXPECT_TRUE(found);

  const std::string wine = Wine();
  if (wine.empty()) GTEST_SKIP() << "wine is not installed";
  const std::string xvfb = FindTool("xvfb-run");
  if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  TProcessResult run = RunUnderXvfb(xvfb, {wine, built});
  ASSERT_TRUE(run.started);
  ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  std::map<std::string, std::string> lines = ProgramLines(run.standardOutput);
  EXPECT_EQ(lines["cancel"].substr(0, lines["cancel"].find(',')), std::to_string(native + step)) << run.standardOutput;

  if (!HaveTool("import") || !HaveTool("xwininfo")) GTEST_SKIP() << "ImageMagick's import or xwininfo is not installed";
  const char* artifacts = std::getenv("GS_TEST_ARTIFACTS");
  const std::filesystem::path folder =
      artifacts ? std::filesystem::path(artifacts) : std::filesystem::current_path() / "test-artifacts";
  std::filesystem::create_directories(folder);
  const std::string shot = (folder / "windows_dialog_dragged_de.png").string();
  std::filesystem::remove(shot);
  TProcessResult r = RunUnderXvfb(xvfb, {"sh", "-c", kShowAndShoot, wine, built, shot, "Einstellungen"});
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(std::filesystem::exists(shot)) << r.standardError;
}

}  // namespace
}  // namespace gs::testing_tools

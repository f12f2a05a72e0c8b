// The file-selection frame, the file-type frame and the file-type dialog:
// the filter list with and without a project, which files a filter lists,
// what the type list offers for a chosen file, and the dialog's platforms.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <string>

#include "editor/wizard/select_file_frames.h"
#include "exchange/import/import_targets.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "project/document_test_support.h"
#include "project/options/options.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"
#include "targets/other/xml/xml_target.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

// Checks what a TSelectFileFrame lists for a folder of sample files and what the type frame and
// type dialog then offer. Fill turns the registered kinds and the project's languages into filter
// items, and the filter chosen in the box, or given as text, decides which paths are listed.
// TSelectFileTypeFrame reads the selected files and the kinds from that frame. The order matters:
// kinds are registered before Fill, and the type frame has to be filled again after each new
// selection. The test of TFilterItem stands alone and needs no folder.
class SelectFileFrameTest : public DocumentTest {
 protected:
  // The frame member already exists when this runs, but it is filled only inside the tests, so the
  // kinds registered here are known by then.
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterIniTarget();
    RegisterXmlTarget();
    RegisterKeyTarget();
    RegisterImportTargets();
    // The names carry the cases: note.qqq has an extension no kind lists, c.zip is an archive, and
    // Form1.de-DE.resx and Messages_de.properties are localized copies of the files next to them.
    for (const char* name : {"a.ini", "b.xml", "c.zip", "Form1.resx", "Form1.de-DE.resx", "Messages.properties",
                             "Messages_de.properties", "note.qqq", "list.txt"})
      WriteFile(Path(name), "x=1\n");
    std::filesystem::create_directories(folder / "sub");
    // One language without a country and one with, because the two produce different resource DLL
    // patterns.
    document.AddLanguageCode("de");
    document.AddLanguageCode("fr_FR");
  }
  // The frame goes before the base fixture takes down what it was working on.
  void TearDown() override {
    frame.reset();
    DocumentTest::TearDown();
  }
  // Reduces the listed paths to their last part. Folders are included, so "sub" can be looked up
  // like a file.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const std::string& path : frame->ListedPaths()) names.push_back(std::filesystem::path(path).filename().string());
    return names;
  }
  bool IsListed(const std::string& name) const {
    const std::vector<std::string> names = Listed();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  TDocument document;
  std::unique_ptr<TSelectFileFrame> frame = std::make_unique<TSelectFileFrame>();
};

TEST_F(SelectFileFrameTest, WithoutAProjectTheImportKindsAndNoTypeChooser) {
  // Set before Fill, because Fill decides which kinds become filter items.
  frame->ImportMode = true;
  frame->Fill(nullptr, -1);
  const int importKinds = TImportTargetFactory::Instance()->Count();
  // Item 0 is "All files" and item 1 "All supported files"; the import kinds follow from index 2,
  // one item each.
  ASSERT_EQ(frame->GetFilterCount(), 2 + importKinds);
  // With a project the box has one more entry than there are filter items, the one that opens the
  // type chooser; equal counts show that it is absent.
  EXPECT_EQ(frame->FilterCombo()->count(), frame->GetFilterCount()) << "no \"Select file types...\"";
  EXPECT_EQ(frame->FilterCombo()->itemText(0).toStdString(), "All files (*.*)");
  EXPECT_EQ(frame->FilterCombo()->currentText().toStdString(), "All supported files");
  for (int i = 2; i < frame->GetFilterCount(); ++i) EXPECT_NE(frame->GetFilterItem(i)->GetImportClass(), nullptr);
  // The last entry filters by its kind.
  const int last = frame->FilterCombo()->count() - 1;
  frame->SelectFilterIndex(last);
  EXPECT_EQ(frame->GetSelectedFilter(), frame->GetFilterItem(last));
  EXPECT_EQ(frame->GetFilter(), frame->GetFilterItem(last)->GetPatterns());
}

TEST_F(SelectFileFrameTest, AllSupportedFilesHoldsEachPatternOnce) {
  frame->ImportMode = true;
  frame->Fill(&document, -1);
  const WideString all = frame->GetFilterItem(1)->GetPatterns();
  std::vector<std::string> seen;
  std::string rest = WideToUtf8(all);
  std::size_t start = 0;
  // Splits at the semicolons. For "*.a;*.b", 7 characters long, the pieces end at 3 and 7 and
  // start becomes 4 and then 8, which ends the loop. Taking the smaller of find's result and the
  // size handles the last piece, which has no semicolon after it.
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find(';', start), rest.size());
    // Lower case, so that two patterns differing only in case count as the same one.
    const std::string pattern = AsciiLowerCase(rest.substr(start, end - start));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), pattern), 0) << pattern << " twice";
    seen.push_back(pattern);
    start = end + 1;
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), "*.ini"), seen.end());
  // The resource DLLs of both languages, in import mode only.
  bool delphi = false;
  // Searched by description, because the entry's place depends on which kinds are registered. The
  // flag makes the test fail if the entry is missing, when the pattern check inside would never
  // run.
  for (int i = 0; i < frame->GetFilterCount(); ++i)
    if (WideToUtf8(frame->GetFilterItem(i)->GetDescription()) == "Delphi resource file") {
      delphi = true;
      // A language without a country has a two-letter abbreviation.
      EXPECT_EQ(WideToUtf8(frame->GetFilterItem(i)->GetPatterns()), "*.de*;*.fra");
    }
  EXPECT_TRUE(delphi);
  // Entries in byte order of their descriptions.
  for (int i = 3; i < frame->GetFilterCount(); ++i)
    EXPECT_LE(frame->GetFilterItem(i - 1)->GetDescription(), frame->GetFilterItem(i)->GetDescription());
}

TEST_F(SelectFileFrameTest, WhatEachFilterLists) {
  frame->Fill(&document, -1);
  EXPECT_EQ(frame->FilterCombo()->itemText(frame->FilterCombo()->count() - 1).toStdString(), "Select file types...");
  // No filter has been chosen yet, so the checks below see the default one, "All supported files".
  frame->SetPath(folder.string());
  EXPECT_EQ(frame->GetPath(), folder.string()) << "read without a trailing separator";
  EXPECT_TRUE(IsListed("sub")) << "folders are always listed";
  EXPECT_TRUE(IsListed("a.ini"));
  EXPECT_FALSE(IsListed("note.qqq"));
  EXPECT_FALSE(IsListed("c.zip")) << "archives only when the filter names them";
  frame->SetFilterText(u"*.zip;*.ini");
  // A typed filter belongs to no item, so there is no selected filter until an entry of the box is
  // chosen again.
  EXPECT_EQ(frame->GetSelectedFilter(), nullptr);
  EXPECT_TRUE(IsListed("c.zip"));
  EXPECT_FALSE(IsListed("b.xml"));
  frame->SetFilterText(u"*.resx;*.properties");
  EXPECT_TRUE(IsListed("Form1.resx"));
  EXPECT_FALSE(IsListed("Form1.de-DE.resx")) << "a localized file is no input";
  EXPECT_TRUE(IsListed("Messages.properties"));
  EXPECT_FALSE(IsListed("Messages_de.properties"));
  // "All files" also lifts the rules that hide archives and localized files, not just the match on
  // the extension.
  frame->SelectFilterIndex(0);
  for (const char* name : {"c.zip", "Form1.de-DE.resx", "Messages_de.properties", "note.qqq"})
    EXPECT_TRUE(IsListed(name)) << name << " with All files";
  // Changed after Fill, so the filter items stay as they were; setting the filter text afterwards
  // builds the listing anew with the mode in force.
  frame->ImportMode = true;
  frame->SetFilterText(u"*.resx");
  EXPECT_TRUE(IsListed("Form1.de-DE.resx")) << "import mode lists every file";
}

TEST_F(SelectFileFrameTest, TheTypeChooserEntry) {
  frame->Fill(&document, -1);
  const int chooser = frame->FilterCombo()->count() - 1;
  {
    // The script must exist before the entry is selected, because that call opens a modal dialog
    // and returns only once the dialog is closed. Each script lives in its own block, so it is
    // gone before the next one starts.
    gui_testing::TModalScript script;
    script.Then(gui_testing::Click("CancelButton"));
    frame->SelectFilterIndex(chooser);
    EXPECT_EQ(frame->FilterCombo()->currentIndex(), 1) << "cancel: All supported files";
  }
  {
    gui_testing::TModalScript script;
    script.Then(gui_testing::Click("OkButton"));
    frame->SelectFilterIndex(chooser);
    EXPECT_EQ(frame->FilterCombo()->currentIndex(), 0) << "no type checked: All files";
  }
  {
    gui_testing::TModalScript script;
    std::string chosen;
    script.Then([&](QDialog& dialog) {
      auto& types = static_cast<TSelectFileTypeDialog&>(dialog);
      // Clicking a platform also checks its first file type, so there is a name to read without
      // clicking a type.
      types.ClickPlatform(7);
      chosen = types.GetFileTypeName();
      gui_testing::GrabToGallery(types, "editor", "select_file_type_dialog");
      // Click returns a step, which is run at once on this same dialog, so the name and the
      // picture are taken before it closes.
      return gui_testing::Click("OkButton")(dialog);
    });
    frame->SelectFilterIndex(chooser);
    ASSERT_FALSE(chosen.empty());
    ASSERT_NE(frame->GetSelectedFilter(), nullptr);
    // The kind accepted in the dialog has become the current filter of the frame.
    EXPECT_EQ(frame->GetSelectedFilter()->GetClassName(), chosen);
  }
}

TEST_F(SelectFileFrameTest, FileNameOfAFolderIsEmptyAndKeepsTheCurrentFolder) {
  frame->Fill(&document, -1);
  // A marker value: if it is still there after the folder is selected, nothing has written to the
  // setting.
  options->Settings.LastPicked = "/nowhere";
  frame->SelectFiles({Path("sub")});
  EXPECT_EQ(frame->GetFileCount(), 1);
  EXPECT_EQ(frame->GetFileName(), "");
  EXPECT_EQ(options->Settings.LastPicked, "/nowhere");
  frame->SelectFiles({Path("a.ini"), Path("b.xml")});
  frame->resize(460, 340);
  gui_testing::GrabToGallery(*frame, "editor", "select_file_frame");
  EXPECT_EQ(frame->GetFileCount(), 2);
  EXPECT_EQ(frame->GetFile(1), Path("b.xml"));
  // With several files selected the name is that of the first, and its folder is what LastPicked
  // takes over below.
  EXPECT_EQ(frame->GetFileName(), Path("a.ini"));
  EXPECT_EQ(options->Settings.LastPicked, folder.string());
}

// The folder box lists the folders from the root down to the current one,
// which the closed box shows by its name where its text starts; only the
// opened list sets each folder in by its depth.
TEST_F(SelectFileFrameTest, TheFolderBoxNamesEachFolderAndIndentsOnlyItsList) {
  frame->Fill(&document, -1);
  frame->SetPath(Path("sub"));
  QComboBox* box = frame->DirCombo();
  ASSERT_GE(box->count(), 2);
  EXPECT_EQ(box->currentText().toStdString(), "sub");
  // The current folder is the last entry, so its index is also its depth below the root.
  EXPECT_EQ(box->currentIndex(), box->count() - 1);
  for (int i = 0; i < box->count(); ++i) EXPECT_FALSE(box->itemText(i).startsWith(QLatin1Char(' '))) << i;
  QStyleOptionViewItem option;
  // Takes the font from the list's own view, so that the measured text and the delegate's size
  // hint are based on the same metrics.
  option.initFrom(box->view());
  const QModelIndex last = box->model()->index(box->count() - 1, 0);
  const int plain = option.fontMetrics.horizontalAdvance(box->itemText(box->count() - 1));
  // The text itself has no leading spaces, so the extra width must come from the delegate: more
  // than one space for each level of depth.
  EXPECT_GT(box->itemDelegate()->sizeHint(option, last).width(),
            plain + (box->count() - 1) * option.fontMetrics.horizontalAdvance(QLatin1Char(' ')));
  frame->resize(460, 340);
  frame->show();
  // The frame has to be shown before its list can open, and the events are processed so that the
  // list is painted before the picture is taken.
  box->showPopup();
  QApplication::processEvents();
  gui_testing::GrabToGallery(*box->view()->window(), "editor", "select_file_folder_list");
  box->hidePopup();
}

TEST_F(SelectFileFrameTest, AListingPreselectsAFileItsKindsLocate) {
  frame->Fill(&document, -1);
  frame->SetPath(folder.string());
  // No file was selected by the test, so the one counted here comes from the listing alone. The
  // folder also holds "sub", which must not be chosen.
  ASSERT_EQ(frame->GetFileCount(), 1);
  EXPECT_FALSE(std::filesystem::is_directory(frame->GetFile(0))) << "a file, never a folder";
}

// ---- the file-type frame ------------------------------------------------------------------

TEST_F(SelectFileFrameTest, TypeListForAFile) {
  frame->Fill(&document, -1);
  TSelectFileTypeFrame types;
  // An extension no kind lists: every kind.
  frame->SelectFilterIndex(0);
  frame->SelectFiles({Path("note.qqq")});
  types.Fill(frame.get());
  EXPECT_EQ(types.FileLabel()->text().toStdString(), "Select the &file type of \"" + Path("note.qqq") + "\":");
  int kinds = 0;
  // Counts only the items with a target, which leaves out the two general entries; this is the
  // number expected whenever every kind is offered.
  for (int i = 0; i < frame->GetFilterCount(); ++i) kinds += frame->GetFilterItem(i)->Target() ? 1 : 0;
  EXPECT_EQ(types.BuildList(), kinds);

  frame->SelectFiles({Path("a.ini")});
  types.Fill(frame.get());
  ASSERT_EQ(types.BuildList(), 1);
  EXPECT_EQ(types.GetFileType(), TargetClassOf<TIniTarget>());
  EXPECT_FALSE(types.IsMultiFileKind());
  EXPECT_FALSE(types.AllFilesCheck()->isVisibleTo(&types));
  // The click rebuilds the list by itself, so Count is right without another call to BuildList.
  types.ShowAllCheck()->click();
  EXPECT_EQ(types.Count(), kinds) << "show all: every kind";

  // A multi-file kind offers the other files of the folder.
  types.ShowAllCheck()->click();
  frame->SelectFiles({Path("list.txt")});
  // The type frame does not follow the selection by itself, so it is filled again for list.txt
  // before its list is built.
  types.Fill(frame.get());
  types.BuildList();
  // More than one kind may take .txt files, so the key kind is picked by its class and not by its
  // position.
  for (int i = 0; i < types.Count(); ++i)
    if (types.GetItem(i)->GetTargetClass() == TargetClassOf<TKeyTarget>()) types.SelectItem(i);
  ASSERT_TRUE(types.IsMultiFileKind());
  EXPECT_TRUE(types.AllFilesCheck()->isVisibleTo(&types));
  EXPECT_EQ(types.AllFilesCheck()->text().toStdString(), "Localize also &all other .txt files in the directory");
  // The subfolder box depends on the one above it and becomes enabled only when that is checked.
  EXPECT_FALSE(types.SubDirsCheck()->isEnabled());
  types.AllFilesCheck()->click();
  EXPECT_TRUE(types.SubDirsCheck()->isEnabled());
  EXPECT_TRUE(types.AllFiles());
  // Two files: no such box.
  frame->SelectFiles({Path("a.ini"), Path("list.txt")});
  types.Fill(frame.get());
  EXPECT_EQ(types.FileLabel()->text().toStdString(), "Select the &file type");
  EXPECT_FALSE(types.AllFilesCheck()->isVisibleTo(&types));
}

TEST(FilterItemTest, MatchesTheExtensionAgainstEachPattern) {
  // One pattern is in upper case and one in lower, to show that case is ignored on both sides.
  // Only the last extension counts: c.ini.bak is a .bak file and does not match, and a name
  // without an extension matches neither pattern.
  TFilterItem item(std::make_unique<TIniTarget>(), TargetClassOf<TIniTarget>(), nullptr, u"*.ini;*.SHL");
  EXPECT_TRUE(item.Matches("/x/a.INI"));
  EXPECT_TRUE(item.Matches("b.shl"));
  EXPECT_FALSE(item.Matches("c.ini.bak"));
  EXPECT_FALSE(item.Matches("noext"));
  EXPECT_FALSE(item.IsGeneric());
  // An item without a target and with the pattern *.* is a general entry; having no class behind
  // it, it gives an empty class name.
  TFilterItem generic(nullptr, nullptr, nullptr, u"*.*", u"All files (*.*)");
  EXPECT_TRUE(generic.IsGeneric());
  EXPECT_EQ(generic.GetClassName(), "");
}

TEST_F(SelectFileFrameTest, TypeDialogOffersThePlatformsTheKindsDeclare) {
  TSelectFileTypeDialog dialog;
  dialog.ImportMode = true;
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  ASSERT_NE(dialog.PlatformRadio(0), nullptr);
  EXPECT_TRUE(dialog.PlatformRadio(0)->isEnabled());
  EXPECT_TRUE(dialog.PlatformRadio(7)->isEnabled()) << "INI, XML and key kinds are data";
  // 2 is the value returned while no platform is checked, and the list of types stays empty until
  // one is clicked.
  EXPECT_EQ(dialog.GetPlatform(), 2) << "none checked";
  EXPECT_TRUE(dialog.FileTypeRadios().empty());
  dialog.ClickPlatform(0);
  // In import mode platform 0 offers the import kinds, one radio button each, so GetImportType has
  // a value and GetFileType is null.
  EXPECT_EQ(static_cast<int>(dialog.FileTypeRadios().size()), TImportTargetFactory::Instance()->Count());
  EXPECT_NE(dialog.GetImportType(), nullptr) << "the first is checked";
  EXPECT_EQ(dialog.GetFileType(), nullptr);
  dialog.ClickPlatform(7);
  EXPECT_EQ(dialog.GetPlatform(), 7);
  // Platform 7 offers target kinds even in import mode, so here it is GetFileType that has a
  // value.
  EXPECT_NE(dialog.GetFileType(), nullptr);
}

}  // namespace
}  // namespace gs::testing

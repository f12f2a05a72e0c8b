// Every form of the toolkit, in English and in German, grabbed into the
// gallery (<artifacts>/uikit/<form>.<language>.png) for a reviewer; German
// captions, the longer ones, must fit their widgets.
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <functional>

#include "tools/gui_test_support.h"
#include "uikit/browse_dialogs.h"
#include "uikit/font_dialog.h"
#include "uikit/forms.h"
#include "uikit/qt_services.h"
#include "uikit/uikit_test_support.h"
#include "uikit/wizard.h"

namespace gs {
namespace {

// One picture of the gallery. The name becomes the first part of the file name, so it has to be
// unique in the table, and the maker receives the test's folder for forms that need something on
// disk to show.
struct TGalleryForm {
  const char* name;
  std::function<std::unique_ptr<QWidget>(const std::filesystem::path& folder)> make;
};

// A wizard of three pages as the program's wizards are: a page of fields.
std::unique_ptr<QWidget> MakeWizard(const std::filesystem::path&) {
  auto wizard = std::make_unique<TGsWizardDialog>();
  wizard->setObjectName("SampleWizard");
  for (const char* name : {"SourcePage", "OptionsPage", "FinishPage"}) {
    TGsTabSheet* page = wizard->AddPage(name);
    auto* form = new QFormLayout(page);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString(name) + "Edit");
    edit->setText(name);
    // The label is made from the page name, so "SourcePage" reads "Source:".
    form->addRow(new QLabel(QString(name).replace("Page", ":"), page), edit);
  }
  wizard->Wizard()->SetCaption(u"Sample Wizard - %s");
  wizard->Start();
  // Moving on after Start puts the wizard past its starting page, so the picture shows it in the
  // middle of its run.
  wizard->Wizard()->Next();
  return wizard;
}

std::unique_ptr<QWidget> MakeFontDialog(const std::filesystem::path&) {
  auto dialog = std::make_unique<TGsFontDialog>();
  TPurposeFont font(fpWindows, kScriptLatin);
  font.SetName(u"Arial");
  // A fixed name and size keep the picture from depending on whatever font the dialog would begin
  // with.
  font.SetSize(10);
  dialog->FontFrame()->SetFont(font);
  return dialog;
}

std::unique_ptr<QWidget> MakeFolderDialog(const std::filesystem::path& folder) {
  auto dialog = std::make_unique<TGsBrowseDirectoryDialog>();
  dialog->SetDirectory(folder.string());
  return dialog;
}

std::unique_ptr<QWidget> MakeQuestion(const std::filesystem::path&) {
  // The box is built but not run, so the gallery can grab it like the other forms without waiting
  // for an answer.
  std::unique_ptr<QMessageBox> box = MakeMessageBox("question", u"Replace the file?", nullptr);
  return box;
}

// A row added here is grabbed and checked in both languages. Forms that need some content first
// have a maker function above; the others are built as they are.
const TGalleryForm kGalleryForms[] = {
    {"GsForm", [](const std::filesystem::path&) { return std::make_unique<TGsForm>(); }},
    {"GsOkDialog", [](const std::filesystem::path&) { return std::make_unique<TGsOkDialog>(); }},
    {"GsOkCancelDialog", [](const std::filesystem::path&) { return std::make_unique<TGsOkCancelDialog>(); }},
    {"GsStandardDialog", [](const std::filesystem::path&) { return std::make_unique<TGsStandardDialog>(); }},
    {"GsDefaultDialog", [](const std::filesystem::path&) { return std::make_unique<TGsDefaultDialog>(); }},
    {"GsWizardDialog", MakeWizard},
    {"GsBrowseDirectoryDialog", MakeFolderDialog},
    {"GsFontDialog", MakeFontDialog},
    {"QuestionBox", MakeQuestion},
};

class GalleryTest : public uikit_testing::TProgramFolder {};

TEST_F(GalleryTest, EveryFormInEnglishAndInGermanFits) {
  // The German texts have to exist before the language is switched to them. 1031 is the Windows
  // language id of German, and 0 stands for English in the loop below.
  WriteGerman("DEU");
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(SetUiLanguage(std::string(language) == "de" ? 1031 : 0, false));
    for (const TGalleryForm& form : kGalleryForms) {
      SCOPED_TRACE(form.name);
      // Each form is built anew after the switch, so its captions are made in the language under
      // test.
      std::unique_ptr<QWidget> widget = form.make(folder_);
      const std::string file = gui_testing::GrabToGallery(*widget, "uikit", std::string(form.name) + "." + language);
      EXPECT_FALSE(file.empty());
      EXPECT_GT(std::filesystem::file_size(file), 0u);
      // Checked after the grab, once the form has been laid out for its picture. The texts found
      // are printed so a failure names the widgets.
      const std::vector<std::string> cut = gui_testing::FindCutOffTexts(*widget);
      EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
      widget->hide();
    }
  }
}

// Tests the checker itself, since a check that found nothing would let the gallery test pass with
// cut captions. Two widgets are too narrow for their text and one has ample room, and no layout is
// used that could widen them.
TEST_F(GalleryTest, TheWidthCheckFindsACutOffCaption) {
  QWidget form;
  auto* label = new QLabel("A caption far too long for its room", &form);
  label->setObjectName("NarrowLabel");
  label->setGeometry(0, 0, 40, 20);
  auto* button = new QPushButton("&Standardwerte", &form);
  button->setObjectName("NarrowButton");
  button->setGeometry(0, 30, 50, 25);
  auto* fits = new QPushButton("OK", &form);
  fits->setObjectName("WideButton");
  fits->setGeometry(0, 60, 100, 25);
  form.resize(120, 100);
  const std::vector<std::string> cut = gui_testing::FindCutOffTexts(form);
  ASSERT_EQ(cut.size(), 2u) << ::testing::PrintToString(cut);
  // Each entry begins with the widget's object name and a colon. Only that prefix is compared, 12
  // characters for the label and 13 for the button.
  EXPECT_EQ(cut[0].substr(0, 12), "NarrowLabel:");
  EXPECT_EQ(cut[1].substr(0, 13), "NarrowButton:");
}

}  // namespace
}  // namespace gs

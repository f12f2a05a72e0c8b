/*
 * Edits an XML target: its output files, its tags, its format and entity options, and the
 * delimiters and exceptions of its segmentation. While the dialog is open, the widgets are the
 * working copy of the segmentation. SetSegmentation fills them from a TXmlSegmentation and
 * GetSegmentation gathers them into segmentation_; loading, defaults and import use the first,
 * saving and export the second. UpdateControls then derives from the check box, edit fields and
 * current rows what can be used. Code that calls SetSegmentation outside the constructor has to
 * call UpdateControls afterwards.
 */
#include "editor/target_dialogs/xml_target_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/properties/localized_file_frame.h"
#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "editor/wizard/target_option_frames.h"
#include "editor/wizard/xml_frame.h"
#include "targets/other/xml/xml_target.h"
#include "platform/exception.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

using target_dialogs::AddToPage;
using target_dialogs::FramePage;

namespace {

// Delimiters often are or end with a blank: the list shows each blank as a
// middle dot, in grey while the list is disabled.
class TDelimiterDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base version copies the text from the model into the option, so it must run first or it
    // would overwrite the replaced text. Only this copy is changed: the item keeps its real
    // blanks, which GetSegmentation reads.
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = TXmlTargetDialog::DelimiterDisplayText(option->text);
  }
};

// Takes the entries through a function by index, so one routine serves both delimiters and
// exceptions. Old entries are dropped first; a count of 0 leaves the list empty.
void FillSegmentationList(QListWidget* list, int count, const std::function<const WideString&(int)>& item) {
  list->clear();
  for (int i = 0; i < count; ++i) list->addItem(ToQString(item(i)));
}

// The comparison is exact: case counts and so do blanks, so a full stop and a full stop followed
// by a blank are two different entries.
bool SegmentationListHolds(const QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return true;
  return false;
}

}  // namespace

QString TXmlTargetDialog::DelimiterDisplayText(const QString& delimiter) {
  QString text = delimiter;
  // Each blank becomes one dot, so the length stays the same and two blanks show as two dots. Tabs
  // and other white space are left alone.
  text.replace(u' ', QChar(0x00B7));
  return text;
}

TXmlTargetDialog::TXmlTargetDialog(QWidget* parent)
    : TTreeViewTargetDialog(parent), segmentation_(std::make_unique<TXmlSegmentation>()) {
  setObjectName(QStringLiteral("XmlTargetDialog"));
  OutputFilesFrame = new TLocalizedMultilingualOutputFilesFrame(OutputSheet());
  OutputFilesFrame->setObjectName(QStringLiteral("OutputFilesFrame"));
  // The layout of the output page belongs to the base dialog and can be a box or a grid, which
  // take a new widget in different ways.
  if (auto* box = qobject_cast<QBoxLayout*>(OutputSheet()->layout())) {
    box->addWidget(OutputFilesFrame);
  } else if (auto* grid = qobject_cast<QGridLayout*>(OutputSheet()->layout())) {
    // rowCount() is the index of the first row below the present ones, and a column span of -1
    // stretches the frame to the right edge of the grid.
    grid->addWidget(OutputFilesFrame, grid->rowCount(), 0, 1, -1);
  }
  // Assigned once the frame is in place, so that later changes of the output kinds refresh the
  // dialog.
  OutputFilesFrame->OnChange = [this](TGsFrame&) { UpdateControls(); };

  TagsSheet = AddPage("TagsSheet");
  XmlFrame = new TXmlFrame(TagsSheet);
  XmlFrame->setObjectName(QStringLiteral("XmlFrame"));
  (new QVBoxLayout(TagsSheet))->addWidget(XmlFrame);

  OptionsSheet = AddPage("OptionsSheet");
  OptionsFrame = new TXmlOptionsFrame(OptionsSheet);
  OptionsFrame->setObjectName(QStringLiteral("OptionsFrame"));
  auto* options = new QVBoxLayout(OptionsSheet);
  options->addWidget(OptionsFrame);
  options->addStretch(1);

  // Has to come before the next two calls, which use the widgets of this page without testing them
  // for null.
  BuildSegmentationPage();
  TXmlTargetDialog::Retranslate();
  // Shows the rules of a newly constructed segmentation, so widgets and segmentation_ agree from
  // the start.
  SetSegmentation(*segmentation_);
}

// Defined in this source because unique_ptr needs the complete TXmlSegmentation to delete it.
TXmlTargetDialog::~TXmlTargetDialog() = default;

void TXmlTargetDialog::BuildSegmentationPage() {
  SegmentationSheet = AddPage("SegmentationSheet");
  auto* page = new QGridLayout(SegmentationSheet);
  // This helper and the next three create a widget and give it an object name; placing it in a
  // layout is left to the code below.
  auto check = [](QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };
  auto button = [](QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  auto list = [](QWidget* parent, const char* name) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto edit = [](QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  UseSegmentationCheck = check(SegmentationSheet, "UseSegmentationCheck");
  page->addWidget(UseSegmentationCheck, 0, 0, 1, 2);

  DelimiterGroup = new QGroupBox(SegmentationSheet);
  DelimiterGroup->setObjectName(QStringLiteral("DelimiterGroup"));
  auto* delimiters = new QGridLayout(DelimiterGroup);
  DelimiterList = list(DelimiterGroup, "DelimiterList");
  // A view does not take ownership of its delegate, so the list is made its parent and deletes it.
  DelimiterList->setItemDelegate(new TDelimiterDelegate(DelimiterList));
  DelimiterEdit = edit(DelimiterGroup, "DelimiterEdit");
  AddDelimiterButton = button(DelimiterGroup, "AddDelimiterButton");
  RemoveDelimiterButton = button(DelimiterGroup, "RemoveDelimiterButton");
  IgnoreLabel = new QLabel(DelimiterGroup);
  IgnoreLabel->setObjectName(QStringLiteral("IgnoreLabel"));
  WhiteSpaceCheck = check(DelimiterGroup, "WhiteSpaceCheck");
  NumberCheck = check(DelimiterGroup, "NumberCheck");
  UpperCaseCheck = check(DelimiterGroup, "UpperCaseCheck");
  LowerCaseCheck = check(DelimiterGroup, "LowerCaseCheck");
  auto* delimiterButtons = new QVBoxLayout;
  delimiterButtons->addWidget(AddDelimiterButton);
  delimiterButtons->addWidget(RemoveDelimiterButton);
  delimiterButtons->addStretch(1);
  // The list and the button column span six rows, one for each widget in the right column: the
  // edit field, the label and four check boxes in rows 0 to 5.
  delimiters->addWidget(DelimiterList, 0, 0, 6, 1);
  delimiters->addLayout(delimiterButtons, 0, 1, 6, 1);
  delimiters->addWidget(DelimiterEdit, 0, 2);
  delimiters->addWidget(IgnoreLabel, 1, 2);
  delimiters->addWidget(WhiteSpaceCheck, 2, 2);
  delimiters->addWidget(NumberCheck, 3, 2);
  delimiters->addWidget(UpperCaseCheck, 4, 2);
  delimiters->addWidget(LowerCaseCheck, 5, 2);
  page->addWidget(DelimiterGroup, 1, 0, 1, 2);

  ExceptionGroup = new QGroupBox(SegmentationSheet);
  ExceptionGroup->setObjectName(QStringLiteral("ExceptionGroup"));
  auto* exceptions = new QGridLayout(ExceptionGroup);
  ExceptionList = list(ExceptionGroup, "ExceptionList");
  ExceptionEdit = edit(ExceptionGroup, "ExceptionEdit");
  AddExceptionButton = button(ExceptionGroup, "AddExceptionButton");
  RemoveExceptionButton = button(ExceptionGroup, "RemoveExceptionButton");
  MatchCaseCheck = check(ExceptionGroup, "MatchCaseCheck");
  auto* exceptionButtons = new QVBoxLayout;
  exceptionButtons->addWidget(AddExceptionButton);
  exceptionButtons->addWidget(RemoveExceptionButton);
  exceptionButtons->addStretch(1);
  // Two rows here, to match the edit field and the check box on the right.
  exceptions->addWidget(ExceptionList, 0, 0, 2, 1);
  exceptions->addLayout(exceptionButtons, 0, 1, 2, 1);
  exceptions->addWidget(ExceptionEdit, 0, 2);
  // Aligned to the top so that the box stays close to the edit field when the list makes this row
  // taller.
  exceptions->addWidget(MatchCaseCheck, 1, 2, Qt::AlignTop);
  page->addWidget(ExceptionGroup, 2, 0, 1, 2);

  ImportButton = button(SegmentationSheet, "ImportButton");
  ExportButton = button(SegmentationSheet, "ExportButton");
  auto* files = new QHBoxLayout;
  // The leading stretch pushes the two buttons to the right edge.
  files->addStretch(1);
  files->addWidget(ImportButton);
  files->addWidget(ExportButton);
  page->addLayout(files, 3, 0, 1, 2);

  // Connected only now that the widgets of the page exist: UpdateControls tests
  // UseSegmentationCheck alone, which is created first, and then uses the others without a test.
  auto changed = [this] { UpdateControls(); };
  // The clicked signal is not sent for setChecked, so LoadFromNode, SetDefaults and
  // ImportButtonClick refresh the controls themselves after SetSegmentation.
  for (QCheckBox* box : {UseSegmentationCheck, WhiteSpaceCheck, NumberCheck, UpperCaseCheck, LowerCaseCheck,
                         MatchCaseCheck})
    connect(box, &QCheckBox::clicked, this, changed);
  // Unlike clicked, textChanged is also sent when code sets the text, as the Remove buttons do, so
  // the Add buttons follow that as well.
  connect(DelimiterEdit, &QLineEdit::textChanged, this, changed);
  connect(ExceptionEdit, &QLineEdit::textChanged, this, changed);
  connect(DelimiterList, &QListWidget::currentRowChanged, this, changed);
  connect(ExceptionList, &QListWidget::currentRowChanged, this, changed);
  connect(AddDelimiterButton, &QPushButton::clicked, this, [this] { AddDelimiterButtonClick(); });
  connect(RemoveDelimiterButton, &QPushButton::clicked, this, [this] { RemoveDelimiterButtonClick(); });
  connect(AddExceptionButton, &QPushButton::clicked, this, [this] { AddExceptionButtonClick(); });
  connect(RemoveExceptionButton, &QPushButton::clicked, this, [this] { RemoveExceptionButtonClick(); });
  connect(ImportButton, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
}

// The entries of the two lists are data, not captions, and are left alone here.
void TXmlTargetDialog::Retranslate() {
  TTreeViewTargetDialog::Retranslate();
  setWindowTitle(ToQString(SXmlTargetCaption));
  SetPageCaption(TagsSheet, ToQString(SXmlTagsSheet));
  SetPageCaption(OptionsSheet, ToQString(SXmlOptionsSheet));
  SetPageCaption(SegmentationSheet, ToQString(SXmlSegmentationSheet));
  SetCaption(UseSegmentationCheck, ToQString(SXmlUseSegmentation));
  SetCaption(DelimiterGroup, ToQString(SXmlDelimiterGroup));
  SetCaption(AddDelimiterButton, ToQString(SXmlAddDelimiter));
  SetCaption(RemoveDelimiterButton, ToQString(SXmlRemoveDelimiter));
  SetCaption(IgnoreLabel, ToQString(SXmlIgnoreLabel));
  SetCaption(WhiteSpaceCheck, ToQString(SXmlWhiteSpace));
  SetCaption(NumberCheck, ToQString(SXmlNumber));
  SetCaption(UpperCaseCheck, ToQString(SXmlUpperCase));
  SetCaption(LowerCaseCheck, ToQString(SXmlLowerCase));
  SetCaption(ExceptionGroup, ToQString(SXmlExceptionGroup));
  SetCaption(AddExceptionButton, ToQString(SXmlAddException));
  SetCaption(RemoveExceptionButton, ToQString(SXmlRemoveException));
  SetCaption(MatchCaseCheck, ToQString(SXmlMatchCase));
  SetCaption(ImportButton, ToQString(SXmlImport));
  SetCaption(ExportButton, ToQString(SXmlExport));
}

WideString TXmlTargetDialog::GetFileDialogTitle() const { return LoadResString(SXmlBrowseTitle); }

TOutputItems TXmlTargetDialog::GetOutputItems() const { return OutputFilesFrame->GetItems(); }
void TXmlTargetDialog::ShowOutputItems(TOutputItems items) { OutputFilesFrame->SetItems(items); }

void TXmlTargetDialog::FormShow() {
  TTreeViewTargetDialog::FormShow();
  // Fitted when the dialog is shown, because the sheet has its real size only then.
  XmlFrame->resize(TagsSheet->contentsRect().size());
}

void TXmlTargetDialog::FileNameChanged() {
  TTreeViewTargetDialog::FileNameChanged();
  // The tags page depends on the content of the file, so a new name makes the frame load it again.
  XmlFrame->LoadFile(GetFileName());
}

void TXmlTargetDialog::SetDefaults() {
  TTreeViewTargetDialog::SetDefaults();
  OptionsFrame->SetDefaults();
  // A new object supplies the default rules; segmentation_ itself is not touched until
  // GetSegmentation gathers the widgets.
  TXmlSegmentation fresh;
  SetSegmentation(fresh);
  UpdateControls();
}

void TXmlTargetDialog::LoadFromNode(const TNode& node) {
  const auto& target = static_cast<const TXmlTarget&>(node);
  // The file is read with the target's settings.
  OptionsFrame->SetOptions(target.GetFormatOptions().Bits());
  OptionsFrame->SetEntities(target.GetEntities().Bits());
  TTreeViewTargetDialog::LoadFromNode(node);
  // Set after the base load, which may make XmlFrame load the file by way of FileNameChanged, so
  // that the target's key is applied last.
  XmlFrame->SetKey(target.Key());
  SetSegmentation(target.Segmentation());
  UpdateControls();
}

void TXmlTargetDialog::SaveToNode(TNode& node) {
  TTreeViewTargetDialog::SaveToNode(node);
  auto& target = static_cast<TXmlTarget&>(node);
  target.SetKey(XmlFrame->GetKey());
  target.SetFormatOptions(TXmlFormatOptions::FromBits(OptionsFrame->GetOptions()));
  target.SetEntities(TXmlEntityOptions::FromBits(OptionsFrame->GetEntities()));
  // GetSegmentation reads the widgets at this moment, so entries added or removed since the load
  // are included.
  target.SetSegmentation(GetSegmentation());
  // The family is found when the file is scanned; the dialog only carries it.
  if (const TTarget* edited = EditedTarget(); edited && edited != &target)
    target.SetEncodingFamily(edited->GetEncodingFamily());
}

// Returns the member itself, not a copy: the next call empties and refills the object that an
// earlier caller still refers to.
TXmlSegmentation& TXmlTargetDialog::GetSegmentation() {
  TXmlSegmentation& s = *segmentation_;
  // The object is reused between calls, so without this the entries would be added to those
  // gathered last time.
  s.ClearLists();
  s.Enabled = UseSegmentationCheck->isChecked();
  s.MatchCase = MatchCaseCheck->isChecked();
  s.IgnoreAfterWhiteSpace = WhiteSpaceCheck->isChecked();
  s.IgnoreAfterNumber = NumberCheck->isChecked();
  s.IgnoreAfterUpperCase = UpperCaseCheck->isChecked();
  s.IgnoreBeforeLowerCase = LowerCaseCheck->isChecked();
  // Reads the item text, not the displayed one, so a blank arrives as a blank and not as the dot
  // drawn by the delegate.
  for (int i = 0; i < DelimiterList->count(); ++i) s.AddDelimiter(FromQString(DelimiterList->item(i)->text()));
  for (int i = 0; i < ExceptionList->count(); ++i) s.AddException(FromQString(ExceptionList->item(i)->text()));
  return s;
}

// Writes to the widgets only and leaves segmentation_ alone. Text typed into the two edit fields
// is kept.
void TXmlTargetDialog::SetSegmentation(const TXmlSegmentation& segmentation) {
  UseSegmentationCheck->setChecked(segmentation.Enabled);
  MatchCaseCheck->setChecked(segmentation.MatchCase);
  WhiteSpaceCheck->setChecked(segmentation.IgnoreAfterWhiteSpace);
  NumberCheck->setChecked(segmentation.IgnoreAfterNumber);
  UpperCaseCheck->setChecked(segmentation.IgnoreAfterUpperCase);
  LowerCaseCheck->setChecked(segmentation.IgnoreBeforeLowerCase);
  FillSegmentationList(DelimiterList, segmentation.DelimiterCount(),
           [&](int i) -> const WideString& { return segmentation.GetDelimiter(i); });
  FillSegmentationList(ExceptionList, segmentation.ExceptionCount(),
           [&](int i) -> const WideString& { return segmentation.GetException(i); });
}

void TXmlTargetDialog::UpdateControls() {
  TTreeViewTargetDialog::UpdateControls();
  if (!UseSegmentationCheck) return;  // still being built
  const bool on = UseSegmentationCheck->isChecked();
  // The element type is spelled out because the pointers are of different widget classes and no
  // common type would be deduced. Import and Export are not in the list and stay usable while
  // segmentation is off.
  for (QWidget* w : std::initializer_list<QWidget*>{DelimiterGroup, DelimiterList, DelimiterEdit, IgnoreLabel,
                                                    WhiteSpaceCheck, NumberCheck, UpperCaseCheck, LowerCaseCheck,
                                                    ExceptionGroup, ExceptionList, ExceptionEdit, MatchCaseCheck})
    w->setEnabled(on);
  // Adding depends on the text and removing on the current row. With "." typed and no row current,
  // Add is enabled and Remove is not.
  AddDelimiterButton->setEnabled(on && !DelimiterEdit->text().isEmpty());
  RemoveDelimiterButton->setEnabled(on && DelimiterList->currentRow() >= 0);
  AddExceptionButton->setEnabled(on && !ExceptionEdit->text().isEmpty());
  RemoveExceptionButton->setEnabled(on && ExceptionList->currentRow() >= 0);
}

void TXmlTargetDialog::AddDelimiterButtonClick() {
  const QString text = DelimiterEdit->text();
  // A text that is already listed is skipped without a message. The edit field keeps its text in
  // either case.
  if (!text.isEmpty() && !SegmentationListHolds(DelimiterList, text)) DelimiterList->addItem(text);
  UpdateControls();
}

void TXmlTargetDialog::AddExceptionButtonClick() {
  const QString text = ExceptionEdit->text();
  // The duplicate test ignores MatchCaseCheck and always compares case, so "Mr." and "mr." can
  // both be listed.
  if (!text.isEmpty() && !SegmentationListHolds(ExceptionList, text)) ExceptionList->addItem(text);
  UpdateControls();
}

void TXmlTargetDialog::RemoveDelimiterButtonClick() {
  // Null when no entry is current; then there is nothing to take out.
  if (QListWidgetItem* item = DelimiterList->currentItem()) {
    // The removed text goes back to the edit field, where it can be corrected and added again. It
    // must be read before the item is deleted.
    DelimiterEdit->setText(item->text());
    // Deleting a QListWidgetItem also takes it out of its list.
    delete item;
  }
  UpdateControls();
}

void TXmlTargetDialog::RemoveExceptionButtonClick() {
  // Works like the delimiter version: save the text to the edit field, then delete the item.
  if (QListWidgetItem* item = ExceptionList->currentItem()) {
    ExceptionEdit->setText(item->text());
    delete item;
  }
  UpdateControls();
}

void TXmlTargetDialog::ImportButtonClick() {
  std::string fileName;
  // Leaving the browse dialog without a choice ends here, before anything is read.
  if (!BrowseOpenFile(LoadResString(SXmlSegmentationTitle), LoadResString(SXmlSegmentationFilter), fileName, this))
    return;
  // Loaded into a local object that reaches the page only after the whole load has succeeded, so
  // an exception halfway leaves no partly filled lists.
  TXmlSegmentation imported;
  try {
    imported.LoadFromFile(fileName);
  } catch (const Exception& e) {
    // A file that is no segmentation file changes nothing on the page.
    UserInterface().ShowError(e.Message());
    return;
  }
  // The imported rules replace the check boxes and both lists; they are not merged with the
  // present entries.
  SetSegmentation(imported);
  UpdateControls();
}

void TXmlTargetDialog::ExportButtonClick() {
  std::string chosen;
  BrowseSaveFile(LoadResString(SXmlSegmentationTitle), LoadResString(SXmlSegmentationFilter), "gxs", chosen, this, 1,
                 std::string(), WideToUtf8(LoadResString(SXmlSegmentationDefaultName)));
  // Writes what the page shows now, including edits not yet saved to the target. An empty name
  // means that no file was chosen, and nothing is written.
  if (!chosen.empty()) GetSegmentation().SaveToFile(chosen);
}

}  // namespace gs

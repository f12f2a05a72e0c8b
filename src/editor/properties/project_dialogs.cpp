/*
 * Edits a document's settings and its list of targets, and offers the registered target kinds for
 * selection. TDocumentDialog copies values between its controls and a document in one load and one
 * save. TTargetsDialog works on a private document filled with copies; its buttons change that
 * document, whose added and removed callbacks update the list, and rows_ is kept in the list's
 * order so that a row number finds its target. TSelectTargetDialog creates one sample per
 * registered class and sorts the samples before filling its list, so a row there also indexes
 * samples_.
 */
#include "editor/properties/project_dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/properties/properties_strings.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "project/document/document.h"
#include "project/targets/targets.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// A class picture of the model as an icon.
QIcon TargetIcon(const TNode& node) {
  const TBitmap* bitmap = node.GetBitmap();
  // A node without a picture gets a null icon, which leaves its row with text alone.
  if (!bitmap || bitmap->Empty()) return QIcon();
  QImage image(bitmap->Width(), bitmap->Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap->Height(); ++y)
    for (int x = 0; x < bitmap->Width(); ++x) {
      const TColor c = bitmap->Pixel(x, y);
      // TColor keeps red in the low byte, then green, then blue, the reverse of qRgb's layout:
      // 0xFF8040 becomes red 0x40, green 0x80 and blue 0xFF.
      image.setPixel(x, y, qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                static_cast<int>((c >> 16) & 0xFF)));
    }
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

// ---- TDocumentDialog ---------------------------------------------------------------------

TDocumentDialog::TDocumentDialog(QWidget* parent)
    : TGsPageControlDialog(parent),
      settingsSheet_(AddPage("SettingsTabSheet")),
      summarySheet_(AddPage("SummaryTabSheet")),
      useExcludeChars_(new QCheckBox(settingsSheet_)),
      excludeGroup_(new QGroupBox(settingsSheet_)),
      excludeChars_(new QLineEdit(excludeGroup_)),
      excludeControl_(new QCheckBox(excludeGroup_)),
      excludeWhite_(new QCheckBox(excludeGroup_)),
      exchanged_(new QCheckBox(settingsSheet_)),
      symbolsGroup_(new QGroupBox(settingsSheet_)),
      symbolChars_(new QLineEdit(symbolsGroup_)),
      authorLabel_(new QLabel(summarySheet_)),
      author_(new QLineEdit(summarySheet_)),
      organizationLabel_(new QLabel(summarySheet_)),
      organization_(new QLineEdit(summarySheet_)),
      descriptionLabel_(new QLabel(summarySheet_)),
      description_(new QPlainTextEdit(summarySheet_)) {
  setObjectName("DocumentDialog");
  useExcludeChars_->setObjectName("UseExcludeCharsCheckBox");
  excludeGroup_->setObjectName("ExcludeCharsGroup");
  excludeChars_->setObjectName("ExcludeCharsEdit");
  excludeControl_->setObjectName("ExcludeControlCharsCheckBox");
  excludeWhite_->setObjectName("ExcludeWhiteSpacesCheckBox");
  exchanged_->setObjectName("ExchangedCheckBox");
  symbolsGroup_->setObjectName("SymbolsGroup");
  symbolChars_->setObjectName("SymbolCharsEdit");
  author_->setObjectName("SummaryAuthorEdit");
  organization_->setObjectName("SummaryOrganizationEdit");
  description_->setObjectName("SummaryDescriptionMemo");
  // A buddy takes the focus when the label's mnemonic key is pressed.
  authorLabel_->setBuddy(author_);
  organizationLabel_->setBuddy(organization_);
  descriptionLabel_->setBuddy(description_);

  auto* exclude = new QVBoxLayout(excludeGroup_);
  exclude->addWidget(excludeChars_);
  exclude->addWidget(excludeControl_);
  exclude->addWidget(excludeWhite_);
  auto* symbols = new QVBoxLayout(symbolsGroup_);
  symbols->addWidget(symbolChars_);
  auto* settings = new QVBoxLayout(settingsSheet_);
  settings->addWidget(useExcludeChars_);
  settings->addWidget(excludeGroup_);
  settings->addWidget(exchanged_);
  settings->addWidget(symbolsGroup_);
  settings->addStretch(1);
  auto* summary = new QVBoxLayout(summarySheet_);
  summary->addWidget(authorLabel_);
  summary->addWidget(author_);
  summary->addWidget(organizationLabel_);
  summary->addWidget(organization_);
  summary->addWidget(descriptionLabel_);
  summary->addWidget(description_, 1);
  // The clicked signal comes from user action and not from setChecked, so code that sets the box,
  // such as LoadFromDocument, has to call UpdateControls itself.
  connect(useExcludeChars_, &QCheckBox::clicked, this, [this] { UpdateControls(); });
  PageControl()->setCurrentWidget(settingsSheet_);
  SetDesignSize(420, 340);
  TDocumentDialog::Retranslate();
}

void TDocumentDialog::Retranslate() {
  TGsPageControlDialog::Retranslate();
  setWindowTitle(ToQString(SDocumentCaption));
  // Pages are found by widget, so the titles do not depend on the order of the tabs.
  PageControl()->setTabText(PageControl()->indexOf(settingsSheet_), ToQString(SDocumentSettingsSheet));
  PageControl()->setTabText(PageControl()->indexOf(summarySheet_), ToQString(SDocumentSummarySheet));
  SetCaption(useExcludeChars_, ToQString(SDocumentUseExcludeChars));
  SetCaption(excludeGroup_, ToQString(SDocumentExcludeCharsGroup));
  SetCaption(excludeControl_, ToQString(SDocumentExcludeControlChars));
  SetCaption(excludeWhite_, ToQString(SDocumentExcludeWhiteSpaces));
  SetCaption(exchanged_, ToQString(SDocumentExchanged));
  SetCaption(symbolsGroup_, ToQString(SDocumentSymbolsGroup));
  SetCaption(authorLabel_, ToQString(SDocumentAuthor));
  SetCaption(organizationLabel_, ToQString(SDocumentOrganization));
  SetCaption(descriptionLabel_, ToQString(SDocumentDescription));
}

void TDocumentDialog::LoadFromDocument(const TDocument& document) {
  useExcludeChars_->setChecked(document.UseExcludeChars);
  excludeChars_->setText(ToQString(document.ExcludeChars));
  excludeControl_->setChecked(document.ExcludeControlChars);
  excludeWhite_->setChecked(document.ExcludeWhiteSpaces);
  exchanged_->setChecked(document.IsExchanged());
  symbolChars_->setText(ToQString(document.SymbolChars));
  author_->setText(ToQString(document.Summary().Author));
  organization_->setText(ToQString(document.Summary().Organization));
  description_->setPlainText(ToQString(document.Summary().Description));
  // Brings the enabled state of the exclusion controls in line with the box just loaded.
  UpdateControls();
}

void TDocumentDialog::SaveToDocument(TDocument& document) {
  // The exclusion values below are written even when this box is off, so the user's characters
  // survive switching the feature off and on again.
  document.UseExcludeChars = useExcludeChars_->isChecked();
  document.ExcludeChars = FromQString(excludeChars_->text());
  document.ExcludeControlChars = excludeControl_->isChecked();
  document.ExcludeWhiteSpaces = excludeWhite_->isChecked();
  document.SetExchanged(exchanged_->isChecked());
  document.SymbolChars = FromQString(symbolChars_->text());
  document.Summary().Author = FromQString(author_->text());
  document.Summary().Organization = FromQString(organization_->text());
  document.Summary().Description = FromQString(description_->toPlainText());
  // Called after all fields are written, and also when no value differs from before.
  document.Modified();
}

void TDocumentDialog::SetDefaults() {
  TGsPageControlDialog::SetDefaults();
  // Defaults go into the controls alone; the document receives them when SaveToDocument runs. The
  // summary page is not reset here.
  useExcludeChars_->setChecked(true);
  excludeChars_->setText(ToQString(TDocument::DefaultExcludeChars()));
  excludeControl_->setChecked(true);
  excludeWhite_->setChecked(true);
  exchanged_->setChecked(false);
  symbolChars_->setText(QStringLiteral(u"\u00A9\u00AE"));
}

void TDocumentDialog::UpdateControls() {
  TGsPageControlDialog::UpdateControls();
  const bool use = useExcludeChars_->isChecked();
  // Disabling keeps the text and check marks, which SaveToDocument still reads.
  excludeChars_->setEnabled(use);
  excludeControl_->setEnabled(use);
  excludeWhite_->setEnabled(use);
}

// ---- TTargetsDialog ---------------------------------------------------------------------------

TTargetsDialog::TTargetsDialog(QWidget* parent)
    : TGsStandardDialog(parent),
      document_(std::make_unique<TDocument>()),
      listView_(new QTreeWidget(ClientArea())),
      newButton_(new TGsButton(this)),
      addButton_(new TGsButton(this)),
      editButton_(new TGsButton(this)),
      removeButton_(new TGsButton(this)) {
  setObjectName("TargetsDialog");
  listView_->setObjectName("ListView");
  newButton_->setObjectName("NewButton");
  addButton_->setObjectName("AddButton");
  editButton_->setObjectName("EditButton");
  removeButton_->setObjectName("RemoveButton");
  listView_->setColumnCount(2);
  listView_->setRootIsDecorated(false);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView_->setIconSize(QSize(16, 16));
  listView_->setUniformRowHeights(true);
  listView_->setColumnWidth(0, 200);
  // Lets eventFilter see Delete and Enter before the list handles them.
  listView_->installEventFilter(this);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(listView_);
  AddButtonGap(Spacing());
  for (QPushButton* button : {newButton_, addButton_, editButton_, removeButton_}) TGsDialog::AddButton(button);
  connect(newButton_, &QPushButton::clicked, this, [this] { NewButtonClick(); });
  connect(addButton_, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(editButton_, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(removeButton_, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  connect(listView_, &QTreeWidget::itemDoubleClicked, this, [this] { EditButtonClick(); });
  // Moving the current row changes what SelectedTarget returns, so the Edit and Remove buttons
  // must be updated with it.
  connect(listView_, &QTreeWidget::currentItemChanged, this, [this] { UpdateControls(); });
  // Connected before SetDocument can run, because the copied targets get their rows through this
  // callback.
  document_->OnTargetAdded = [this](TTarget& target) { TargetAdded(target); };
  document_->OnTargetRemoved = [this](TTarget& target) { TargetRemoved(target); };
  SetDesignSize(480, 300);
  TTargetsDialog::Retranslate();
}

TTargetsDialog::~TTargetsDialog() {
  // The callbacks capture this dialog, so they are detached before the document is released;
  // otherwise a removal reported during the release would call into a dialog that is being
  // destroyed.
  document_->OnTargetAdded = nullptr;
  document_->OnTargetRemoved = nullptr;
  // Ownership passes to Release, which leaves document_ empty.
  TDocument::Release(std::move(document_));
}

void TTargetsDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(STargetsCaption));
  listView_->setHeaderLabels({ToQString(STargetsTypeColumn), ToQString(STargetsNameColumn)});
  SetCaption(newButton_, ToQString(STargetsNew));
  SetCaption(addButton_, ToQString(STargetsAdd));
  SetCaption(editButton_, ToQString(STargetsEdit));
  SetCaption(removeButton_, ToQString(STargetsRemove));
}

void TTargetsDialog::ShowRow(int row, const TTarget& target) {
  QTreeWidgetItem* item = listView_->topLevelItem(row);
  // A row number outside the list gives null and is ignored.
  if (!item) return;
  item->setIcon(0, TargetIcon(target));
  item->setText(0, ToQString(target.GetKindName()));
  item->setText(1, ToQString(target.GetCaption()));
}

void TTargetsDialog::TargetAdded(TTarget& target) {
  // Stored before the item becomes current: setCurrentItem fires currentItemChanged, and
  // UpdateControls then looks the new row up in rows_. Both the vector and the list append at the
  // end, which keeps their positions equal.
  rows_.push_back(&target);
  auto* item = new QTreeWidgetItem(listView_);
  const int row = listView_->indexOfTopLevelItem(item);
  ShowRow(row, target);
  listView_->setCurrentItem(item);
  UpdateControls();
}

void TTargetsDialog::TargetRemoved(TTarget& target) {
  auto it = std::find(rows_.begin(), rows_.end(), &target);
  // A target that never got a row needs no cleanup.
  if (it == rows_.end()) return;
  const int row = static_cast<int>(it - rows_.begin());
  // The same position is removed from both sides. With targets A, B and C, removing B takes index
  // 1 from each, and C becomes row 1 in both.
  rows_.erase(it);
  // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
  delete listView_->takeTopLevelItem(row);
  UpdateControls();
}

void TTargetsDialog::SetDocument(const TDocument& document) {
  document_->CopyLanguages(document);
  for (int i = 0; i < document.GetTargetCount(); ++i) {
    const TTarget* target = document.GetTarget(i);
    std::unique_ptr<TGsObject> object = target->CreateSameClass();
    auto* copy = dynamic_cast<TTarget*>(object.get());
    // If the new object is not a TTarget, the smart pointer still owns it and destroys it on the
    // way to the next target.
    if (!copy) continue;
    // Given up only after the cast succeeded; the next line takes over the same object through the
    // TTarget pointer, so it has one owner throughout.
    object.release();
    std::unique_ptr<TTarget> owned(copy);
    owned->Assign(*target);
    // The name is carried over in a separate step after Assign.
    owned->SetName(target->GetName());
    // The raw pointer makes the call while owned moves ownership into it. No row is added here; it
    // arrives through TargetAdded.
    copy->SetParent(document_.get(), std::move(owned));
  }
  // TargetAdded makes each new row current, so after the loop the last one would be selected; this
  // moves the selection back to the first.
  if (listView_->topLevelItemCount() > 0) listView_->setCurrentItem(listView_->topLevelItem(0));
  UpdateControls();
}

TTarget* TTargetsDialog::SelectedTarget() const {
  // Without a current item the index is -1, and the range check below turns that into null. The
  // check also covers moments when rows_ and the list differ in length during a change.
  const int row = listView_->indexOfTopLevelItem(listView_->currentItem());
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

// The wizard works on the private document, so a new target shows up through TargetAdded and the
// document given to SetDocument is not touched.
void TTargetsDialog::NewButtonClick() { document_->NewTargetWizard(false); }

void TTargetsDialog::AddButtonClick() { document_->AddTargetDialog(false); }

void TTargetsDialog::EditButtonClick() {
  TTarget* target = SelectedTarget();
  // A double click or the Enter key can get here with nothing selected, even though the Edit
  // button is disabled then.
  if (!target) return;
  const int row = listView_->indexOfTopLevelItem(listView_->currentItem());
  // The row is redrawn after a confirmed edit because the target's caption may have changed; no
  // callback of the document is used for that.
  if (target->EditProperties()) {
    ShowRow(row, *target);
    listView_->setCurrentItem(listView_->topLevelItem(row));
  }
  UpdateControls();
}

void TTargetsDialog::RemoveButtonClick() {
  TTarget* target = SelectedTarget();
  // The Delete key bypasses the disabled state of the Remove button, so an empty selection is
  // checked here too.
  if (!target) return;
  if (!UserInterface().AskYesNo(Format(STargetsAskRemove, {target->GetCaption()}), std::string())) return;
  // Read before the deletion, because TargetRemoved deletes the current item and the selection
  // then moves.
  const int row = listView_->indexOfTopLevelItem(listView_->currentItem());
  // The target pointer must not be used after this call.
  document_->DeleteTarget(target->GetIndex());
  const int count = listView_->topLevelItemCount();
  // Selects the row that moved into the gap, or the new last row. Removing row 2 of three leaves a
  // count of 2, and min(2, 1) selects row 1; removing row 0 selects row 0 again. An emptied list
  // has nothing to select.
  if (count > 0) listView_->setCurrentItem(listView_->topLevelItem(std::min(row, count - 1)));
  UpdateControls();
}

void TTargetsDialog::UpdateControls() {
  TGsStandardDialog::UpdateControls();
  const bool selected = SelectedTarget() != nullptr;
  editButton_->setEnabled(selected);
  removeButton_->setEnabled(selected);
  // A list without targets cannot be confirmed.
  OkButton()->setEnabled(document_->GetTargetCount() > 0);
}

bool TTargetsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == listView_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Delete) {
      RemoveButtonClick();
      // Returning true consumes the key, so neither the list nor the dialog acts on it as well.
      return true;
    }
    // Qt reports the main Enter key and the keypad one as different codes. Consuming them makes
    // Enter edit the target instead of pressing the dialog's default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EditButtonClick();
      return true;
    }
  }
  return TGsStandardDialog::eventFilter(watched, event);
}

// ---- TSelectTargetDialog -------------------------------------------------------------------------

TSelectTargetDialog::TSelectTargetDialog(QWidget* parent)
    : TGsStandardDialog(parent), listBox_(new QListWidget(ClientArea())) {
  setObjectName("SelectTargetDialog");
  listBox_->setObjectName("ListBox");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(listBox_);
  UserInterface().SetBusyCursor(true);
  // Without a factory the list stays empty, and both getters return null.
  if (TTargetFactory* factory = TTargetFactory::Instance())
    for (int i = 0; i < factory->Count(); ++i) {
      TTargetClass targetClass = factory->GetClass(i);
      // Kind name and picture are read from an object, so each class is instantiated once; the
      // dialog owns these samples for its whole life.
      samples_.push_back({targetClass, targetClass->Create()});
    }
  // Has to precede the filling of the list, since rows are later used as indexes into samples_.
  // The order follows the displayed names regardless of case, and the stable sort keeps kinds with
  // equal names in factory order.
  std::stable_sort(samples_.begin(), samples_.end(), [](const TSample& a, const TSample& b) {
    return QString::compare(ToQString(a.Target->GetKindName()), ToQString(b.Target->GetKindName()),
                            Qt::CaseInsensitive) < 0;
  });
  int iconHeight = 16;
  for (const TSample& sample : samples_) {
    // The list box given as parent adds the item and owns it.
    new QListWidgetItem(TargetIcon(*sample.Target), ToQString(sample.Target->GetKindName()), listBox_);
    // Tracks the tallest picture, starting from 16: heights of 16, 32 and 24 give 32, which is
    // then used for the width as well.
    if (const TBitmap* bitmap = sample.Target->GetBitmap()) iconHeight = std::max(iconHeight, bitmap->Height());
  }
  listBox_->setIconSize(QSize(iconHeight, iconHeight));
  listBox_->setSpacing(2);
  // Preselects the first kind so that confirming at once gives a result; SelectTargetKind or
  // Preselect can move the choice later.
  if (listBox_->count() > 0) listBox_->setCurrentRow(0);
  UserInterface().SetBusyCursor(false);
  // A double click confirms the dialog like OK.
  connect(listBox_, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(mrOk); });
  SetDesignSize(320, 360);
  TSelectTargetDialog::Retranslate();
}

TSelectTargetDialog::~TSelectTargetDialog() = default;

void TSelectTargetDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SSelectTargetCaption));
}

void TSelectTargetDialog::SelectTargetKind(const TTarget* target) {
  if (!target) return;
  for (std::size_t i = 0; i < samples_.size(); ++i)
    if (std::string_view(samples_[i].Target->ClassName()) == target->ClassName()) {
      listBox_->setCurrentRow(static_cast<int>(i));
      return;
    }
}

TTarget* TSelectTargetDialog::GetSelectedTarget() const {
  const int row = listBox_->currentRow();
  // The sample stays owned by the dialog, so the pointer is valid no longer than the dialog
  // itself.
  return row >= 0 && row < static_cast<int>(samples_.size()) ? samples_[static_cast<std::size_t>(row)].Target.get()
                                                             : nullptr;
}

void TSelectTargetDialog::Preselect(TTargetClass targetClass) {
  if (!targetClass) return;
  for (std::size_t i = 0; i < samples_.size(); ++i)
    if (samples_[i].Class == targetClass) {
      listBox_->setCurrentRow(static_cast<int>(i));
      return;
    }
}

TTargetClass TSelectTargetDialog::GetSelected() const {
  const int row = listBox_->currentRow();
  // Null when no row is current, so callers have to check the result before creating a target from
  // it.
  return row >= 0 && row < static_cast<int>(samples_.size()) ? samples_[static_cast<std::size_t>(row)].Class : nullptr;
}

}  // namespace gs

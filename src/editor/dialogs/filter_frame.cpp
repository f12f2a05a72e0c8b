/*
 * Builds three groups of check boxes and a combo box, and converts between their state and plain
 * bit masks, a flag and an index. The controls are where the user's choice lives: setters write to
 * them, getters read them back, and GetFilter copies the getters' results into filter_ when it is
 * called. The check box arrays are indexed by status value and bit n of a mask belongs to entry n,
 * so names, captions and masks have to keep that order.
 */
#include "editor/dialogs/filter_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "editor/dialogs/dialogs_strings.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Top to bottom as the frame shows them: Ready first, Not ready last.
constexpr TTranslationStatus kStatusOrder[] = {tsReady, tsQAed, tsTranslated, tsAutoTranslated, tsBestGuess, tsNotReady};
// Indexed by status value, not by screen position: kStatusOrder gives the position, and the
// constructor looks up the name here. Reordering this table would give boxes the wrong object
// names.
constexpr const char* kStatusNames[] = {"NotReadyCheck",        "BestGuessCheck", "AutoTranslatedCheck",
                                        "TranslatedCheck",      "QACheck",        "ReadyCheck"};
constexpr const char* kRowNames[] = {"NewCheck", "UnusedCheck", "InUseCheck", "ChangedCheck"};

}  // namespace

TFilterFrame::TFilterFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("FilterFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  translationGroup_ = new QGroupBox(this);
  translationGroup_->setObjectName(QStringLiteral("TranslationGroup"));
  auto* translation = new QVBoxLayout(translationGroup_);
  // Boxes are added in screen order but stored under their status value, so other methods can loop
  // from 0 to 5 without regard to the layout.
  for (TTranslationStatus status : kStatusOrder) {
    auto* check = new QCheckBox(translationGroup_);
    check->setObjectName(QString::fromUtf8(kStatusNames[status]));
    translation->addWidget(check);
    statusChecks_[status] = check;
  }
  rowGroup_ = new QGroupBox(this);
  rowGroup_->setObjectName(QStringLiteral("RowGroup"));
  auto* rows = new QGridLayout(rowGroup_);
  for (int i = 0; i < 4; ++i) {
    rowChecks_[i] = new QCheckBox(rowGroup_);
    rowChecks_[i]->setObjectName(QString::fromUtf8(kRowNames[i]));
  }
  // Two columns of equal width: in use and changed, new and unused.
  rows->addWidget(rowChecks_[rsInUse], 0, 0);
  rows->addWidget(rowChecks_[rsChanged], 0, 1);
  rows->addWidget(rowChecks_[rsNew], 1, 0);
  rows->addWidget(rowChecks_[rsUnused], 1, 1);
  rows->setColumnStretch(0, 1);
  rows->setColumnStretch(1, 1);
  doNotTranslate_ = new QCheckBox(rowGroup_);
  doNotTranslate_->setObjectName(QStringLiteral("DoNotTranslateCheck"));
  rows->addWidget(doNotTranslate_, 2, 0, 1, 2);
  duplicateGroup_ = new QGroupBox(this);
  duplicateGroup_->setObjectName(QStringLiteral("DuplicateGroup"));
  auto* duplicate = new QVBoxLayout(duplicateGroup_);
  duplicates_ = new QComboBox(duplicateGroup_);
  duplicates_->setObjectName(QStringLiteral("DuplicateStringCombo"));
  // Three blank entries must exist before Retranslate runs, because setItemText fills existing
  // entries and adds none.
  duplicates_->addItems({QString(), QString(), QString()});
  duplicates_->setMinimumWidth(257);
  duplicate->addWidget(duplicates_);
  layout->addWidget(translationGroup_);
  layout->addWidget(rowGroup_);
  layout->addWidget(duplicateGroup_);
  layout->addStretch();

  // Only these report a change to the wizard; the others change the
  // filter quietly.
  for (QCheckBox* check : {statusChecks_[tsReady], statusChecks_[tsAutoTranslated], statusChecks_[tsQAed],
                           rowChecks_[rsNew], doNotTranslate_, rowChecks_[rsUnused], rowChecks_[rsChanged]})
    connect(check, &QCheckBox::clicked, this, [this] { Changed(); });
  // The clicked and activated signals come from user actions, not from setChecked or
  // setCurrentIndex, so the setters and ShowDefaults don't call Changed().
  connect(duplicates_, &QComboBox::activated, this, [this](int) { Changed(); });
  // Both calls dereference the controls, so they come after the last one is created.
  TFilterFrame::Retranslate();
  ShowDefaults();
}

void TFilterFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(translationGroup_, ToQString(SFilterTranslationGroup));
  const ResourceString* statuses[] = {&SFilterNotReady,   &SFilterBestGuess, &SFilterAutoTranslated,
                                      &SFilterTranslated, &SFilterQAed,      &SFilterReady};
  for (int i = 0; i < 6; ++i) SetCaption(statusChecks_[i], ToQString(*statuses[i]));
  SetCaption(rowGroup_, ToQString(SFilterRowGroup));
  const ResourceString* rows[] = {&SFilterNew, &SFilterUnused, &SFilterInUse, &SFilterChanged};
  for (int i = 0; i < 4; ++i) SetCaption(rowChecks_[i], ToQString(*rows[i]));
  SetCaption(doNotTranslate_, ToQString(SFilterDoNotTranslate));
  SetCaption(duplicateGroup_, ToQString(SFilterDuplicateGroup));
  const ResourceString* modes[] = {&SFilterDuplicatesAll, &SFilterDuplicatesCustomized, &SFilterDuplicatesFirst};
  for (int i = 0; i < 3; ++i) duplicates_->setItemText(i, ToQString(*modes[i]));
  SetAccessibleName(duplicates_, ToQString(SFilterDuplicateGroup).trimmed());
}

void TFilterFrame::ShowDefaults() {
  SetStatuses(0x3F);
  SetRowStatuses(0x0F);
  SetDoNotTranslate(false);
  SetDuplicates(0);
}

void TFilterFrame::SetDefaults() {
  TGsFrame::SetDefaults();
  ShowDefaults();
}

// Boxes 0 and 2 checked give 1 | 4 = 5; no box checked gives 0.
std::uint32_t TFilterFrame::GetStatuses() const {
  std::uint32_t bits = 0;
  for (int i = 0; i < 6; ++i)
    if (statusChecks_[i]->isChecked()) bits |= 1u << i;
  return bits;
}

// Overwrites all six boxes, clearing those whose bit is 0. Bits from 6 up are ignored: 0x45 has
// bits 0, 2 and 6 set and checks the same boxes as 5.
void TFilterFrame::SetStatuses(std::uint32_t bits) {
  for (int i = 0; i < 6; ++i) statusChecks_[i]->setChecked((bits >> i) & 1u);
}

std::uint32_t TFilterFrame::GetRowStatuses() const {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    if (rowChecks_[i]->isChecked()) bits |= 1u << i;
  return bits;
}

void TFilterFrame::SetRowStatuses(std::uint32_t bits) {
  for (int i = 0; i < 4; ++i) rowChecks_[i]->setChecked((bits >> i) & 1u);
}

bool TFilterFrame::GetDoNotTranslate() const { return doNotTranslate_->isChecked(); }

void TFilterFrame::SetDoNotTranslate(bool value) { doNotTranslate_->setChecked(value); }

// A combo box without a selection reports -1, which is returned as 0.
int TFilterFrame::GetDuplicates() const { return std::max(0, duplicates_->currentIndex()); }

void TFilterFrame::SetDuplicates(int value) { duplicates_->setCurrentIndex(std::clamp(value, 0, 2)); }

// Between calls filter_ can lag behind the controls. A caller that needs a lasting snapshot has to
// copy the result.
TFilter& TFilterFrame::GetFilter() {
  filter_.Statuses = TTranslationStatuses::FromBits(GetStatuses());
  filter_.RowStatuses = TRowStatuses::FromBits(GetRowStatuses());
  filter_.DoNotTranslate = GetDoNotTranslate();
  // GetDuplicates gives 0 to 2, so the narrowing loses nothing.
  filter_.Duplicates = static_cast<std::uint8_t>(GetDuplicates());
  return filter_;
}

}  // namespace gs

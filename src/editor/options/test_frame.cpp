/*
 * Edits the pseudo-translation settings of a language and shows their effect on a sample text.
 * TTestFrame keeps one working copy, test_: SetTest spreads it over the controls and GetTest reads
 * the controls back into it. The type combo and the script together choose the stacked page, and
 * UpdateControls reads the copy again and applies it to the sample. While code fills the controls,
 * setting_ holds these refreshes back, so code that fills them raises the flag first and restores
 * it afterwards. TTestDialog puts the frame into a dialog.
 */
#include "editor/options/test_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "editor/options/options_dialog_strings.h"
#include "foundation/string_utils.h"
#include "platform/ui_services.h"
#include "uikit/qt_text.h"

namespace gs {

namespace test_frame {

// The limit of one holds for typed, pasted and programmatic text alike, so FirstOr has nothing to
// read beyond the first character.
QLineEdit* CharacterEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(1);
  edit->setMaximumWidth(40);
  return edit;
}

// An empty field gives the fallback, so the settings still get a usable character: a cleared
// ReplaceCharacter counts as a full stop.
WideChar FirstOr(const QLineEdit* edit, WideChar fallback) {
  const QString text = edit->text();
  return text.isEmpty() ? fallback : static_cast<WideChar>(text.at(0).unicode());
}

}  // namespace test_frame

TTestFrame::TTestFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("TestFrame"));
  // No refresh until every control exists.
  setting_ = true;
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  typeLabel_ = new QLabel(this);
  TestSelectCombo = new QComboBox(this);
  TestSelectCombo->setObjectName(QStringLiteral("TestSelectCombo"));
  typeLabel_->setBuddy(TestSelectCombo);
  top->addRow(typeLabel_, TestSelectCombo);
  layout->addLayout(top);

  TestPageControl = new QStackedWidget(this);
  TestPageControl->setObjectName(QStringLiteral("TestPageControl"));
  // The pages are added in the order of the numbers PageOfType returns, from 0 for none to 5 for
  // bidirectional. A page inserted in between shifts the later numbers. The pages need no parent
  // here because the stacked widget takes them over.
  TestPageControl->addWidget(new QWidget);  // None
  {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    coverLabel_ = new QLabel(page);
    ReplaceCharacter = test_frame::CharacterEdit(page);
    coverLabel_->setBuddy(ReplaceCharacter);
    l->addWidget(coverLabel_);
    l->addWidget(ReplaceCharacter);
    l->addStretch(1);
    TestPageControl->addWidget(page);
  }
  {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    reductionGroup_ = new QGroupBox(page);
    auto* g = new QGridLayout(reductionGroup_);
    // Qt makes radio buttons with the same parent exclusive, so checking one of this pair clears
    // the other.
    ReduceToFirstRadio = new QRadioButton(reductionGroup_);
    ReduceToCustomRadio = new QRadioButton(reductionGroup_);
    ReductionCharacter = new QLineEdit(reductionGroup_);
    g->addWidget(ReduceToFirstRadio, 0, 0, 1, 2);
    g->addWidget(ReduceToCustomRadio, 1, 0);
    g->addWidget(ReductionCharacter, 1, 1);
    ReduceToFirstRadio->setChecked(true);
    l->addWidget(reductionGroup_);
    l->addStretch(1);
    TestPageControl->addWidget(page);
  }
  {
    auto* page = new QWidget;
    auto* l = new QGridLayout(page);
    optionsGroup_ = new QGroupBox(page);
    auto* o = new QVBoxLayout(optionsGroup_);
    // The loop runs over the addresses of the member pointers, so each box is created and stored
    // in its member in one step. The toggled signal also comes from setChecked, which is why
    // SetTest has to raise setting_.
    for (QCheckBox** box : {&ExpandCheck, &EncloseCheck, &AlternateCaseCheck, &UpperCaseCheck, &DiacriticsCheck}) {
      *box = new QCheckBox(optionsGroup_);
      o->addWidget(*box);
      connect(*box, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    }
    l->addWidget(optionsGroup_, 0, 0, 2, 1);
    ExpandCharsGroup = new QGroupBox(page);
    auto* c = new QFormLayout(ExpandCharsGroup);
    expandCharLabel_ = new QLabel(ExpandCharsGroup);
    lastCharLabel_ = new QLabel(ExpandCharsGroup);
    ExpandCharEdit = test_frame::CharacterEdit(ExpandCharsGroup);
    ExpandLastCharEdit = test_frame::CharacterEdit(ExpandCharsGroup);
    expandCharLabel_->setBuddy(ExpandCharEdit);
    lastCharLabel_->setBuddy(ExpandLastCharEdit);
    c->addRow(expandCharLabel_, ExpandCharEdit);
    c->addRow(lastCharLabel_, ExpandLastCharEdit);
    l->addWidget(ExpandCharsGroup, 0, 1);
    ExpandPercentGroup = new QGroupBox(page);
    auto* p = new QGridLayout(ExpandPercentGroup);
    // Two entries share a row and each takes three columns: label, field and percent sign. Entry 3
    // lands in row 1 with columns 3, 4 and 5.
    for (int i = 0; i < 6; ++i) {
      percentLabels_[i] = new QLabel(ExpandPercentGroup);
      PercentEdits[i] = new QLineEdit(ExpandPercentGroup);
      percentLabels_[i]->setBuddy(PercentEdits[i]);
      p->addWidget(percentLabels_[i], i / 2, (i % 2) * 3);
      p->addWidget(PercentEdits[i], i / 2, (i % 2) * 3 + 1);
      p->addWidget(new QLabel(QStringLiteral("%"), ExpandPercentGroup), i / 2, (i % 2) * 3 + 2);
      // The textEdited signal comes from user input but not from setText, so SetTest can fill the
      // field without a refresh.
      connect(PercentEdits[i], &QLineEdit::textEdited, this, [this] { UpdateControls(); });
    }
    l->addWidget(ExpandPercentGroup, 1, 1);
    connect(ExpandCharEdit, &QLineEdit::textEdited, this, [this] { UpdateControls(); });
    connect(ExpandLastCharEdit, &QLineEdit::textEdited, this, [this] { UpdateControls(); });
    TestPageControl->addWidget(page);
  }
  {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    methodGroup_ = new QGroupBox(page);
    auto* m = new QVBoxLayout(methodGroup_);
    for (QRadioButton*& radio : DoubleByteRadios) {
      radio = new QRadioButton(methodGroup_);
      m->addWidget(radio);
      connect(radio, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    }
    // This already fires the toggled signal connected above, while NativeGroup and the sample
    // labels are still null. Only the setting_ test in UpdateControls keeps it from reaching them.
    DoubleByteRadios[0]->setChecked(true);
    l->addWidget(methodGroup_);
    l->addStretch(1);
    TestPageControl->addWidget(page);
  }
  TestPageControl->addWidget(new QWidget);  // Bidirectional
  layout->addWidget(TestPageControl, 1);

  NativeGroup = new QGroupBox(this);
  NativeLabel = new QLabel(NativeGroup);
  (new QVBoxLayout(NativeGroup))->addWidget(NativeLabel);
  TranslatedGroup = new QGroupBox(this);
  TranslatedLabel = new QLabel(TranslatedGroup);
  TranslatedLabel->setObjectName(QStringLiteral("TranslatedLabel"));
  (new QVBoxLayout(TranslatedGroup))->addWidget(TranslatedLabel);
  layout->addWidget(NativeGroup);
  layout->addWidget(TranslatedGroup);

  // The guard matters for Retranslate, whose clear() takes the index through -1, a value that is
  // no test type.
  connect(TestSelectCombo, &QComboBox::currentIndexChanged, this, [this] {
    if (!setting_) TypeChanged();
  });
  // The enabled state follows the radio even while setting_ is on; only the refresh is held back.
  connect(ReduceToCustomRadio, &QRadioButton::toggled, this, [this] {
    ReductionCharacter->setEnabled(ReduceToCustomRadio->isChecked());
    UpdateControls();
  });

  Retranslate();
  // The creation defaults.
  SetTest(TGsTest());
  setting_ = false;
  // With the flag down, SetTest gets past its early return and so also enables the right fields
  // and builds the first sample.
  SetTest(TGsTest());
}

// The flag is put back to its former value rather than cleared, so the call from the constructor
// leaves it raised and the closing UpdateControls does nothing there. Later calls rebuild the
// sample from the reloaded text.
void TTestFrame::Retranslate() {
  const bool wasSetting = setting_;
  setting_ = true;
  typeLabel_->setText(ToQString(STestTypeLabel));
  const int index = TestSelectCombo->currentIndex();
  TestSelectCombo->clear();
  // The order of the captions must match the values of TGsTestType, because the combo index is
  // cast to the type and back.
  for (const ResourceString* caption : {&STestTypeNone, &STestTypeCover, &STestTypeMinimum, &STestTypePseudo})
    TestSelectCombo->addItem(ToQString(*caption));
  // On the first run the combo was empty and the saved index is -1, which becomes entry 0, no
  // test.
  TestSelectCombo->setCurrentIndex(index < 0 ? 0 : index);
  coverLabel_->setText(ToQString(STestCoverLabel));
  reductionGroup_->setTitle(ToQString(STestReductionGroup));
  ReduceToFirstRadio->setText(ToQString(STestReduceToFirst));
  ReduceToCustomRadio->setText(ToQString(STestReduceToCustom));
  optionsGroup_->setTitle(ToQString(STestOptionsGroup));
  ExpandCheck->setText(ToQString(STestExpand));
  EncloseCheck->setText(ToQString(STestEnclose));
  AlternateCaseCheck->setText(ToQString(STestAlternateCase));
  UpperCaseCheck->setText(ToQString(STestUpperCase));
  DiacriticsCheck->setText(ToQString(STestDiacritics));
  ExpandCharsGroup->setTitle(ToQString(STestExpandCharsGroup));
  expandCharLabel_->setText(ToQString(STestExpandChar));
  lastCharLabel_->setText(ToQString(STestLastChar));
  ExpandPercentGroup->setTitle(ToQString(STestExpandPercentGroup));
  // The ampersand marks the shortcut that leads to the buddy field, and each caption has its own:
  // 1, 6, 2, 3, 5 and O.
  const char* percentCaptions[] = {"&1..5:", "&6..10:", "11..&20:", "21..&30:", "31..&50:", "&Over 50:"};
  for (int i = 0; i < 6; ++i) percentLabels_[i]->setText(QString::fromLatin1(percentCaptions[i]));
  methodGroup_->setTitle(ToQString(STestMethodGroup));
  DoubleByteRadios[0]->setText(ToQString(STestMethodPseudo));
  DoubleByteRadios[1]->setText(ToQString(STestMethodDoubleByte));
  NativeGroup->setTitle(ToQString(STestNativeSampleGroup));
  TranslatedGroup->setTitle(ToQString(STestTranslatedSampleGroup));
  NativeLabel->setText(ToQString(STestSampleText));
  setting_ = wasSetting;
  UpdateControls();
}

// Only ttPseudo leaves the switch, and its page then depends on the script: script 7 gives page 4,
// script 5 gives page 5 and script 1 gives page 3.
int TTestFrame::PageOfType(TGsTestType type) const {
  switch (type) {
    case ttNone: return 0;
    case ttCover: return 1;
    case ttMinimum: return 2;
    case ttPseudo: break;
  }
  if (script_ >= 6 && script_ <= 9) return 4;  // Japanese, Chinese, Korean
  if (script_ == 4 || script_ == 5) return 5;  // Arabic, Hebrew
  return 3;
}

void TTestFrame::TypeChanged() {
  TestPageControl->setCurrentIndex(PageOfType(static_cast<TGsTestType>(TestSelectCombo->currentIndex())));
  UpdateControls();
}

// The page is chosen again because the same type can need another one: with ttPseudo, going from
// script 1 to script 7 moves from page 3 to page 4. The sample is then rebuilt, since Apply also
// takes the script.
void TTestFrame::SetScript(TGsScriptIndex script) {
  script_ = script;
  const bool rtl = script == 4 || script == 5;
  TranslatedLabel->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  TranslatedLabel->setAlignment(rtl ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
  TestPageControl->setCurrentIndex(PageOfType(static_cast<TGsTestType>(TestSelectCombo->currentIndex())));
  UpdateControls();
}

void TTestFrame::SetTestType(TGsTestType type) {
  TestSelectCombo->setCurrentIndex(type);
  // The combo signals only a changed index, so this call covers the case where the type was
  // already chosen.
  TypeChanged();
}

// The result refers to test_ itself, which the next GetTest or SetTest overwrites; a caller that
// wants to keep it needs a copy. Fields of the types not chosen keep their earlier values.
const TGsTest& TTestFrame::GetTest() {
  const auto type = static_cast<TGsTestType>(TestSelectCombo->currentIndex() < 0 ? 0 : TestSelectCombo->currentIndex());
  test_.Type = type;
  switch (type) {
    case ttCover:
      test_.ReplaceChar = test_frame::FirstOr(ReplaceCharacter, u'.');
      break;
    case ttMinimum:
      // Empty text stands for reducing to the first character. A custom choice with an empty field
      // therefore comes back from SetTest as the first radio.
      test_.ReductionText = ReduceToFirstRadio->isChecked() ? WideString() : FromQString(ReductionCharacter->text());
      break;
    case ttPseudo: {
      // Read every percentage first, so a bad one changes nothing.
      int percents[6];
      // The pseudo fields are read whichever of pages 3 to 5 is showing, so the percentages must
      // be valid numbers even for script 7, whose page does not show them.
      for (int i = 0; i < 6; ++i) percents[i] = StrToInt(FromQString(PercentEdits[i]->text()));
      TGsTestOptions options;
      const std::pair<QCheckBox*, TGsTestOption> boxes[] = {{ExpandCheck, toExpand}, {EncloseCheck, toEnclose},
                                                            {AlternateCaseCheck, toAlternateCase},
                                                            {UpperCaseCheck, toUpperCase}, {DiacriticsCheck, toDiacritic}};
      for (const auto& [box, option] : boxes)
        if (box->isChecked()) options.Include(option);
      test_.Options = options;
      test_.Percent1To5 = percents[0];
      test_.Percent6To10 = percents[1];
      test_.Percent11To20 = percents[2];
      test_.Percent21To30 = percents[3];
      test_.Percent31To50 = percents[4];
      test_.PercentOver50 = percents[5];
      test_.ExpandChar = static_cast<AnsiChar>(test_frame::FirstOr(ExpandCharEdit, u'_'));
      test_.LastChar = static_cast<AnsiChar>(test_frame::FirstOr(ExpandLastCharEdit, u'X'));
      test_.DoubleByte = DoubleByteRadios[1]->isChecked();
      break;
    }
    case ttNone:
      break;
  }
  return test_;
}

// The flag stays up until all controls agree with test_. A refresh halfway would call GetTest and
// write the old state of the remaining controls over the new settings.
void TTestFrame::SetTest(const TGsTest& test) {
  const bool wasSetting = setting_;
  setting_ = true;
  test_.Assign(test);
  TestSelectCombo->setCurrentIndex(test_.Type);
  TestPageControl->setCurrentIndex(PageOfType(test_.Type));
  ReplaceCharacter->setText(QString(QChar(test_.ReplaceChar)));
  const bool custom = !test_.ReductionText.empty();
  (custom ? ReduceToCustomRadio : ReduceToFirstRadio)->setChecked(true);
  ReductionCharacter->setText(custom ? ToQString(test_.ReductionText) : QString());
  ExpandCheck->setChecked(test_.Options.Has(toExpand));
  EncloseCheck->setChecked(test_.Options.Has(toEnclose));
  AlternateCaseCheck->setChecked(test_.Options.Has(toAlternateCase));
  UpperCaseCheck->setChecked(test_.Options.Has(toUpperCase));
  DiacriticsCheck->setChecked(test_.Options.Has(toDiacritic));
  const int percents[6] = {test_.Percent1To5,   test_.Percent6To10,  test_.Percent11To20,
                           test_.Percent21To30, test_.Percent31To50, test_.PercentOver50};
  for (int i = 0; i < 6; ++i) PercentEdits[i]->setText(QString::number(percents[i]));
  // The step through unsigned char prevents sign extension where char is signed: byte 0xE4 becomes
  // U+00E4 and not U+FFE4.
  ExpandCharEdit->setText(QString(QChar(static_cast<char16_t>(static_cast<unsigned char>(test_.ExpandChar)))));
  ExpandLastCharEdit->setText(QString(QChar(static_cast<char16_t>(static_cast<unsigned char>(test_.LastChar)))));
  DoubleByteRadios[test_.DoubleByte ? 1 : 0]->setChecked(true);
  setting_ = wasSetting;
  // A caller that had already raised the flag does its own refresh once it is done.
  if (setting_) return;
  TypeChanged();
  // The toggled signal comes only when the radio changes, so the field is set here for the case
  // where it kept its state.
  ReductionCharacter->setEnabled(ReduceToCustomRadio->isChecked());
  UpdateControls();
}

void TTestFrame::UpdateControls() {
  if (setting_) return;
  const bool expand = ExpandCheck->isChecked();
  ExpandCharsGroup->setEnabled(expand);
  ExpandPercentGroup->setEnabled(expand);
  // Index 0 is no test, and then both sample groups are hidden.
  const bool any = TestSelectCombo->currentIndex() > 0;
  NativeGroup->setVisible(any);
  TranslatedGroup->setVisible(any);
  try {
    // GetTest raises on a percentage such as "1x", before the label is touched.
    const TGsTest& test = GetTest();
    // The sample stays Unicode: the script's letters show as they are.
    TranslatedLabel->setText(ToQString(test.Apply(LoadResString(STestSampleText), script_)));
  } catch (const ECancelException&) {
    // A cancel goes on to the caller instead of into an error box.
    throw;
  } catch (const Exception& e) {
    // The sample keeps its previous text.
    UserInterface().ShowError(e.Message());
  }
}

TTestDialog::TTestDialog(QWidget* parent) : TGsDefaultDialog(parent) {
  setObjectName(QStringLiteral("TestDialog"));
  Frame = new TTestFrame(ClientArea());
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Frame);
  // The base constructor cannot reach this class's override, so the title is set by a call from
  // here.
  Retranslate();
}

void TTestDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(STestDialogCaption));
}

}  // namespace gs

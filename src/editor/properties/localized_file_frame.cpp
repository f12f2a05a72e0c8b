/*
 * Edits where localized files go and how they are named, with a sample name that follows the
 * settings. The controls themselves hold the current state: Load writes a target's settings into
 * them, and GetLocalizedFile reads them back into settings_, which otherwise only keeps the owner.
 * Choosing a coding puts its default separators into the two edits, so separators of one's own
 * have to be set after the coding. UpdateControls enables the separators that matter and rebuilds
 * the sample from the controls.
 */
#include "editor/properties/localized_file_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/properties/properties_strings.h"
#include "foundation/language_tables.h"
#include "foundation/project_languages.h"
#include "platform/unicode.h"
#include "platform/format.h"
#include "uikit/browse_dialogs.h"
#include "uikit/combo_routines.h"
#include "uikit/locale_formats.h"
#include "uikit/qt_text.h"
#include "uikit/ui_language.h"

namespace gs {

namespace {

// First letter upper case, the rest lower case.
WideString CapitalizedName(const WideString& name) {
  // For example "deutsch" becomes "Deutsch". An empty name is returned as it is.
  const QString text = ToQString(name);
  if (text.isEmpty()) return name;
  return FromQString(text.left(1).toUpper() + text.mid(1).toLower());
}

// What a locale's name is in the user-interface language in use: the native
// names once a language file is loaded, else the English ones.
WideString SampleLocaleName(std::uint32_t lcid, bool country) {
  const bool native = UiLocale() != 0;
  const TGsLocaleInfo info = country ? (native ? liNativeCountryName : liEnglishCountryName)
                                     : (native ? liNativeLanguageName : liEnglishLanguageName);
  WideString value;
  // A failed query and an empty answer are treated alike, so the sample caption always has a text
  // to show.
  if (!GetPlatformLocaleInfo(lcid, info, value) || value.empty()) return LoadResString(SLocalizedUnknownName);
  return CapitalizedName(value);
}

}  // namespace

// The sample starts with the user's default locale. The combos are filled and set before the
// signals are connected, and the last two calls then bring captions, enabled states and sample in
// line.
TLocalizedFileFrame::TLocalizedFileFrame(QWidget* parent)
    : TGsFrame(parent),
      SampleLocale(UserDefaultLocale()),
      outputDirLabel_(new QLabel(this)),
      outputDirEdit_(new QLineEdit(this)),
      outputDirButton_(new QPushButton(this)),
      nameGroup_(new QGroupBox(this)),
      kindLabel_(new QLabel(nameGroup_)),
      kindCombo_(new QComboBox(nameGroup_)),
      codingLabel_(new QLabel(nameGroup_)),
      codingCombo_(new QComboBox(nameGroup_)),
      localeSeparatorLabel_(new QLabel(nameGroup_)),
      localeSeparatorEdit_(new QLineEdit(nameGroup_)),
      countrySeparatorLabel_(new QLabel(nameGroup_)),
      countrySeparatorEdit_(new QLineEdit(nameGroup_)),
      sampleLabel_(new QLabel(nameGroup_)),
      sampleTextLabel_(new QLabel(nameGroup_)),
      settings_(std::make_unique<TLocalizedFile>()) {
  setObjectName("LocalizedFileFrame");
  outputDirLabel_->setObjectName("OutputDirLabel");
  outputDirEdit_->setObjectName("OutputDirEdit");
  outputDirButton_->setObjectName("OutputDirButton");
  nameGroup_->setObjectName("LocalizedFileNameGroup");
  kindLabel_->setObjectName("KindLabel");
  kindCombo_->setObjectName("KindCombo");
  codingLabel_->setObjectName("CodingLabel");
  codingCombo_->setObjectName("CodingCombo");
  localeSeparatorLabel_->setObjectName("LocaleSeparatorLabel");
  localeSeparatorEdit_->setObjectName("LocaleSeparatorEdit");
  countrySeparatorLabel_->setObjectName("CountrySeparatorLabel");
  countrySeparatorEdit_->setObjectName("CountrySeparatorEdit");
  sampleLabel_->setObjectName("SampleLabel");
  sampleTextLabel_->setObjectName("SampleTextLabel");
  sampleTextLabel_->setAlignment(Qt::AlignCenter);
  outputDirLabel_->setBuddy(outputDirEdit_);
  kindLabel_->setBuddy(kindCombo_);
  codingLabel_->setBuddy(codingCombo_);
  localeSeparatorLabel_->setBuddy(localeSeparatorEdit_);
  countrySeparatorLabel_->setBuddy(countrySeparatorEdit_);
  // Makes the browse button about as wide as the edit is high, so that it looks square beside it.
  outputDirButton_->setFixedWidth(outputDirEdit_->sizeHint().height() + 2);
  localeSeparatorEdit_->setMaximumWidth(60);
  countrySeparatorEdit_->setMaximumWidth(60);

  auto* dirRow = new QHBoxLayout;
  dirRow->addWidget(outputDirEdit_, 1);
  dirRow->addWidget(outputDirButton_);
  auto* grid = new QGridLayout(nameGroup_);
  grid->addWidget(kindLabel_, 0, 0);
  grid->addWidget(kindCombo_, 0, 1);
  grid->addWidget(codingLabel_, 0, 2);
  grid->addWidget(codingCombo_, 0, 3);
  grid->addWidget(localeSeparatorLabel_, 1, 0);
  grid->addWidget(localeSeparatorEdit_, 1, 1);
  grid->addWidget(countrySeparatorLabel_, 1, 2);
  grid->addWidget(countrySeparatorEdit_, 1, 3);
  grid->addWidget(sampleLabel_, 2, 0, 1, 4);
  grid->addWidget(sampleTextLabel_, 3, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Spacing(), Spacing(), Spacing(), Spacing());
  layout->addWidget(outputDirLabel_);
  layout->addLayout(dirRow);
  layout->addWidget(nameGroup_);
  layout->addStretch(1);

  // Each item carries its enum value as data. As the values are added in order from 0, the index
  // of an item equals its value, which Retranslate relies on when it renames the items in place.
  for (int kind = 0; kind < kLocalizedFileKindCount; ++kind)
    AddComboInteger(kindCombo_, LocalizedFileKindName(static_cast<TLocalizedFileKind>(kind)), kind);
  for (int coding = 0; coding < kLocalizedFileCodingCount; ++coding)
    AddComboInteger(codingCombo_, LocalizedFileCodingName(static_cast<TLocalizedFileCoding>(coding)), coding);
  kindCombo_->setCurrentIndex(0);
  codingCombo_->setCurrentIndex(0);

  connect(outputDirButton_, &QPushButton::clicked, this, [this] { OutputDirButtonClick(); });
  // textEdited and activated fire for input by the user only, not for setText or setCurrentIndex.
  // Filling the controls from code thus causes no Changed, and the setters below have to refresh
  // the frame themselves.
  connect(outputDirEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
  connect(kindCombo_, qOverload<int>(&QComboBox::activated), this, [this] { Changed(); });
  connect(codingCombo_, qOverload<int>(&QComboBox::activated), this, [this] { CodingComboChange(); });
  connect(localeSeparatorEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
  connect(countrySeparatorEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
  TLocalizedFileFrame::Retranslate();
  TLocalizedFileFrame::UpdateControls();
}

TLocalizedFileFrame::~TLocalizedFileFrame() = default;

void TLocalizedFileFrame::Retranslate() {
  SetCaption(outputDirLabel_, ToQString(SLocalizedOutputDir));
  outputDirButton_->setText(ToQString(STargetBrowseButton));
  SetCaption(nameGroup_, ToQString(SLocalizedFileNameGroup));
  SetCaption(kindLabel_, ToQString(SLocalizedKind));
  SetCaption(codingLabel_, ToQString(SLocalizedCoding));
  SetCaption(localeSeparatorLabel_, ToQString(SLocalizedLocaleSeparator));
  SetCaption(countrySeparatorLabel_, ToQString(SLocalizedCountrySeparator));
  // Renames the items instead of refilling the combos, which keeps the selection and the stored
  // values.
  for (int i = 0; i < kindCombo_->count(); ++i)
    kindCombo_->setItemText(i, ToQString(LocalizedFileKindName(static_cast<TLocalizedFileKind>(i))));
  for (int i = 0; i < codingCombo_->count(); ++i)
    codingCombo_->setItemText(i, ToQString(LocalizedFileCodingName(static_cast<TLocalizedFileCoding>(i))));
  UpdateControls();
}

// A negative value from the combo is read as 0, the first kind, so the result is usable as an enum
// value in any case; GetCoding does the same.
TLocalizedFileKind TLocalizedFileFrame::GetKind() const {
  return static_cast<TLocalizedFileKind>(std::max(0, GetComboInteger(kindCombo_)));
}

// Setting the combo from code fires no activated signal, so the sample and the enabled states are
// refreshed here.
void TLocalizedFileFrame::SetKind(TLocalizedFileKind kind) {
  SetComboInteger(kindCombo_, kind, false);
  UpdateControls();
}

TLocalizedFileCoding TLocalizedFileFrame::GetCoding() const {
  return static_cast<TLocalizedFileCoding>(std::max(0, GetComboInteger(codingCombo_)));
}

// Acts like a choice by the user: both separators are replaced by the defaults of the coding, and
// Changed is called unless Load is running. Call SetLocaleSeparator and SetCountrySeparator after
// this, or their values are lost.
void TLocalizedFileFrame::SetCoding(TLocalizedFileCoding coding) {
  SetComboInteger(codingCombo_, coding, false);
  CodingComboChange();
}

void TLocalizedFileFrame::SetLocaleSeparator(const AnsiString& separator) {
  localeSeparatorEdit_->setText(Utf8ToQString(separator));
  UpdateControls();
}

void TLocalizedFileFrame::SetCountrySeparator(const AnsiString& separator) {
  countrySeparatorEdit_->setText(Utf8ToQString(separator));
  UpdateControls();
}

// With the base folder "C:\App", the text "C:\App" gives an empty string and "C:\App\Out" is
// returned as it stands. The comparison is by exact text, so BaseFolder must be set before this is
// called.
std::string TLocalizedFileFrame::GetOutputDir() const {
  const std::string text = QStringToUtf8(outputDirEdit_->text());
  // The edit always shows a folder; the base folder is stored as none.
  return text == BaseFolder ? std::string() : text;
}

// Fills all controls from the settings, then calls Changed once for the whole. The settings object
// is not kept; only its Owner pointer is, so the owner has to live as long as settings_ is used
// with it.
void TLocalizedFileFrame::Load(const TLocalizedFile& settings) {
  loading_ = true;
  // The owner's folder is what an empty output folder stands for when the
  // settings are compared with the target's.
  settings_->Owner = settings.Owner;
  // An empty output folder is shown as the folder it stands for: the base directory of the
  // settings, or BaseFolder if that is empty too.
  std::string folder = settings.OutputDir;
  if (folder.empty()) folder = settings.GetBaseDirectory();
  if (folder.empty()) folder = BaseFolder;
  outputDirEdit_->setText(Utf8ToQString(folder));
  // The combos are set directly, not through SetKind and SetCoding: SetCoding would put the
  // default separators into the edits, while here the separators stored in the settings are to be
  // shown.
  SetComboInteger(kindCombo_, settings.Kind, false);
  SetComboInteger(codingCombo_, settings.Coding, false);
  localeSeparatorEdit_->setText(Utf8ToQString(settings.LocaleSeparator));
  countrySeparatorEdit_->setText(Utf8ToQString(settings.CountrySeparator));
  loading_ = false;
  Changed();
}

// Reads the controls into settings_ at each call and returns a reference to it, so the next call
// overwrites what an earlier caller sees. Owner remains the one from the last Load.
const TLocalizedFile& TLocalizedFileFrame::GetLocalizedFile() {
  settings_->OutputDir = GetOutputDir();
  settings_->Kind = GetKind();
  settings_->Coding = GetCoding();
  settings_->LocaleSeparator = QStringToUtf8(localeSeparatorEdit_->text());
  settings_->CountrySeparator = QStringToUtf8(countrySeparatorEdit_->text());
  return *settings_;
}

// Takes over the naming part of a preset and leaves the output folder alone. The coding goes
// straight to the combo so that the preset's own separators, not the coding's defaults, end up in
// the edits. Changed is not called.
void TLocalizedFileFrame::ApplyPreset(int index) {
  TLocalizedFile preset;
  preset.ApplyPreset(index);
  SetComboInteger(kindCombo_, preset.Kind, false);
  SetComboInteger(codingCombo_, preset.Coding, false);
  localeSeparatorEdit_->setText(Utf8ToQString(preset.LocaleSeparator));
  countrySeparatorEdit_->setText(Utf8ToQString(preset.CountrySeparator));
  UpdateControls();
}

// Resets only the folder; showing BaseFolder makes GetOutputDir return an empty string. Kind,
// coding and separators stay as they are.
void TLocalizedFileFrame::SetDefaults() {
  outputDirEdit_->setText(Utf8ToQString(BaseFolder));
  UpdateControls();
}

// GetOutputDir returns an empty string for the base folder, so the folder is put back in before
// the dialog gets it. Cancelling leaves the edit and the settings untouched.
void TLocalizedFileFrame::OutputDirButtonClick() {
  std::string folder = GetOutputDir();
  if (folder.empty()) folder = BaseFolder;
  if (!BrowseDirectoryWithHelp(folder, LoadResString(SLocalizedSelectOutputDir), std::string())) return;
  outputDirEdit_->setText(Utf8ToQString(folder));
  Changed();
}

// The separators belong to the coding, so a new coding replaces both, including any the user has
// typed. During Load the method stops before Changed, since Load calls it once at its end.
void TLocalizedFileFrame::CodingComboChange() {
  const TLocalizedFileCoding coding = GetCoding();
  localeSeparatorEdit_->setText(Utf8ToQString(DefaultLocaleSeparator(coding)));
  countrySeparatorEdit_->setText(Utf8ToQString(DefaultCountrySeparator(coding)));
  if (loading_) return;
  Changed();
}

// The locale separator can be edited only for the bundle kind, the country separator for every
// coding but lfcWindows. A disabled edit keeps its text, and GetLocalizedFile still reads it.
void TLocalizedFileFrame::UpdateControls() {
  const TLocalizedFileKind kind = GetKind();
  const TLocalizedFileCoding coding = GetCoding();
  const bool bundle = kind == lfkBundle;
  localeSeparatorLabel_->setEnabled(bundle);
  localeSeparatorEdit_->setEnabled(bundle);
  const bool country = coding != lfcWindows;
  countrySeparatorLabel_->setEnabled(country);
  countrySeparatorEdit_->setEnabled(country);

  // The sample is made for SampleLocale as it is now; a new value there shows up only after the
  // next run of this method.
  TGsProjectLanguage language;
  language.SetLcid(SampleLocale);
  sampleLabel_->setText(ToQString(
      Format(SLocalizedSample, {SampleLocaleName(SampleLocale, false), SampleLocaleName(SampleLocale, true)})));
  // A temporary object is used rather than settings_, so drawing the sample does not alter what
  // GetLocalizedFile returned earlier.
  TLocalizedFile sample;
  sample.Kind = kind;
  sample.Coding = coding;
  sample.LocaleSeparator = QStringToUtf8(localeSeparatorEdit_->text());
  sample.CountrySeparator = QStringToUtf8(countrySeparatorEdit_->text());
  const WideString file = LoadResString(SLocalizedSampleFile);
  WideString localized;
  // When the name cannot be built, localized stays empty and the sample text is shown without it,
  // instead of the error leaving a method that runs at each refresh.
  try {
    localized = Utf8ToWide(sample.GetFileNameForLanguage(WideToUtf8(file), &language, false));
  } catch (const ELocalizedFileError&) {
    // A separator that would leave the folder gives no sample.
  }
  // The extension kind has a text of its own; both texts get the same three arguments in the same
  // order.
  sampleTextLabel_->setText(ToQString(Format(kind == lfkExtension ? SLocalizedSampleTextExtension : SLocalizedSampleText,
                                             {file, localized, Utf8ToWide(kSampleExtension)})));
}

}  // namespace gs

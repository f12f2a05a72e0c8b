/*
 * Implements the panels for choosing a database connection and a table field. The connection panel
 * turns its type, address and name controls into one TGsDatabase that it keeps, hands out, opens
 * and closes. ListTextFields reads a table of such a database, and its name and type pairs fit the
 * AddField call of the field panel, which adds an encoding to the field. The language variant has
 * a language list as well and guesses the language from the field's name. A list is filled before
 * a value is selected in it, because selection searches the item data.
 */
#include "editor/exchange/database_frames.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "db/dataset.h"
#include "editor/exchange/exchange_strings.h"
#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "foundation/project_languages.h"
#include "foundation/string_utils.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/qt_text.h"

namespace gs {

WideString CultureCaption(const AnsiString& code) {
  const WideString name = TGsProjectLanguage::CreateFromCode(code)->GetDisplayName(false);
  return name.empty() ? Utf8ToWide(code) : name;
}

// The order here is the order of the type combo, and the first entry is the fallback: for a type
// not in this vector findData gives -1, which is raised to index 0.
const std::vector<TGsDatabaseType>& OfferedDatabaseTypes() {
  static const std::vector<TGsDatabaseType> types = {dtDBISAM, dtMySQL, dtInterbase, dtADO};
  return types;
}

// ---------------------------------------------------------------------------
// TConnectionFrame

TConnectionFrame::TConnectionFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("DatabaseFrame"));
  typeLabel_ = new QLabel(this);
  typeCombo_ = new QComboBox(this);
  typeCombo_->setObjectName(QStringLiteral("TypeCombo"));
  addressLabel_ = new QLabel(this);
  addressEdit_ = new QLineEdit(this);
  addressEdit_->setObjectName(QStringLiteral("AddressEdit"));
  nameLabel_ = new QLabel(this);
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("NameEdit"));
  browseButton_ = new QPushButton(QStringLiteral("..."), this);
  browseButton_->setObjectName(QStringLiteral("BrowseButton"));
  browseButton_->setFixedWidth(28);
  connectButton_ = new TGsButton(this);
  connectButton_->setObjectName(QStringLiteral("ConnectButton"));
  typeLabel_->setBuddy(typeCombo_);
  addressLabel_->setBuddy(addressEdit_);
  nameLabel_->setBuddy(nameEdit_);
  for (TGsDatabaseType type : OfferedDatabaseTypes())
    typeCombo_->addItem(QString::fromUtf8(DatabaseData(type).DisplayName), static_cast<int>(type));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(typeLabel_, 0, 0);
  grid->addWidget(typeCombo_, 0, 1, 1, 2);
  grid->addWidget(addressLabel_, 1, 0);
  grid->addWidget(addressEdit_, 1, 1, 1, 2);
  grid->addWidget(nameLabel_, 2, 0);
  grid->addWidget(nameEdit_, 2, 1);
  grid->addWidget(browseButton_, 2, 2);
  grid->addWidget(connectButton_, 3, 1, 1, 2, Qt::AlignRight);
  grid->setColumnStretch(1, 1);
  // Qt emits activated and textEdited for user actions, not for setCurrentIndex or setText. Code
  // that changes the controls itself, such as SetDatabaseType or BrowseButtonClick, therefore has
  // to call RebuildDatabase on its own.
  connect(typeCombo_, &QComboBox::activated, this, [this] {
    addressEdit_->clear();
    nameEdit_->clear();
    RebuildDatabase();
    Changed();
  });
  for (QLineEdit* edit : {addressEdit_, nameEdit_})
    connect(edit, &QLineEdit::textEdited, this, [this] {
      RebuildDatabase();
      Changed();
    });
  connect(browseButton_, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(connectButton_, &QPushButton::clicked, this, [this] {
    if (IsConnected())
      Disconnect();
    else
      Connect();
  });
  TConnectionFrame::Retranslate();
}

TConnectionFrame::~TConnectionFrame() = default;

void TConnectionFrame::Retranslate() {
  SetCaption(typeLabel_, ToQString(SConnectionTypeLabel));
  UpdateControls();
}

// Derives the visible controls from the data of the chosen type. A type without an AddressCaption
// loses its address row, while the name row stays. The one connect button serves both directions,
// so its caption follows the connection state.
void TConnectionFrame::UpdateControls() {
  const TGsDatabaseData& data = DatabaseData(GetDatabaseType());
  const QString address = data.AddressCaption ? ToQString(*data.AddressCaption) : QString();
  SetCaption(addressLabel_, address);
  addressLabel_->setVisible(!address.isEmpty());
  addressEdit_->setVisible(!address.isEmpty());
  SetCaption(nameLabel_, data.NameCaption ? ToQString(*data.NameCaption) : QString());
  browseButton_->setVisible(data.Flags & dfBrowse);
  connectButton_->setVisible(data.Flags & dfServer);
  SetCaption(connectButton_, ToQString(IsConnected() ? SDatabaseDisconnect : SDatabaseConnect));
}

TGsDatabaseType TConnectionFrame::GetDatabaseType() const {
  const int index = std::max(0, typeCombo_->currentIndex());
  return static_cast<TGsDatabaseType>(typeCombo_->itemData(index).toInt());
}

// Unlike a choice made by the user in the combo, this keeps the address and name texts and applies
// them to the new type.
void TConnectionFrame::SetDatabaseType(TGsDatabaseType type) {
  typeCombo_->setCurrentIndex(std::max(0, typeCombo_->findData(static_cast<int>(type))));
  RebuildDatabase();
  Changed();
}

// Carries the trimmed control texts into the database object. An existing object is closed and
// changed in place, so a pointer got earlier from GetDatabase stays valid.
void TConnectionFrame::RebuildDatabase() {
  const TGsDatabaseType type = GetDatabaseType();
  const WideString name = FromQString(nameEdit_->text().trimmed());
  const WideString address = FromQString(addressEdit_->text().trimmed());
  if (database_) {
    database_->Close();
    // A changed connection asks for its log-in again.
    database_->SetConnectionParams(type, AnsiString(), name, address, WideString(), WideString(), WideString());
  } else {
    database_ = std::make_unique<TGsDatabase>(type, AnsiString(), name, address, u"", u"", u"", false);
  }
}

TGsDatabase* TConnectionFrame::GetDatabase() {
  if (!database_) RebuildDatabase();
  return database_.get();
}

// Shows the given connection and keeps a clone of it. Setting the controls from code emits neither
// activated nor textEdited, so RebuildDatabase does not run and the clone is not overwritten from
// the controls here.
void TConnectionFrame::SetDatabase(const TGsDatabase& database) {
  typeCombo_->setCurrentIndex(std::max(0, typeCombo_->findData(static_cast<int>(database.GetDatabaseType()))));
  addressEdit_->setText(ToQString(database.GetDatabaseAddress()));
  nameEdit_->setText(ToQString(database.GetDatabaseName()));
  if (database_) database_->Close();
  database_ = std::unique_ptr<TGsDatabase>(static_cast<TGsDatabase*>(database.Clone().release()));
  Changed();
}

std::unique_ptr<TGsDatabase> TConnectionFrame::CreateDatabaseCopy() {
  return std::unique_ptr<TGsDatabase>(static_cast<TGsDatabase*>(GetDatabase()->Clone().release()));
}

// A cancelled login is silent and other errors are shown; both leave connected false. OnConnect
// may be unset, and it comes last, when the button caption already reflects the open connection.
bool TConnectionFrame::Connect() {
  bool connected = false;
  try {
    connected = GetDatabase()->Open();
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(e.Message());
  }
  UpdateControls();
  Changed();
  if (connected && OnConnect) OnConnect();
  return connected;
}

void TConnectionFrame::Disconnect() {
  if (database_) database_->Close();
  Changed();
}

void TConnectionFrame::BrowseButtonClick() {
  const TGsDatabaseData& data = DatabaseData(GetDatabaseType());
  QFileDialog dialog(this, ToQString(SDatabaseBrowse), nameEdit_->text());
  if (data.Flags & dfDirectory) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
  }
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  nameEdit_->setText(dialog.selectedFiles().front());
  // setText does not emit textEdited, so the connection is rebuilt by hand, before Connect opens
  // it. Connect calls Changed itself, which is why the other branch does so alone.
  RebuildDatabase();
  // A folder database is there once chosen.
  if (data.Flags & dfDirectory)
    Connect();
  else
    Changed();
}

// Appends to fields without clearing it. An exception from opening the table passes to the caller,
// and the unique_ptr still frees the dataset.
void ListTextFields(TGsDatabase& database, const std::string& table, std::vector<std::pair<std::string, int>>& fields) {
  std::unique_ptr<TGsTableDataSet> dataset = database.CreateTableDataSet(table, true);
  dataset->Open();
  for (int i = 0; i < dataset->FieldCount(); ++i) {
    const TGsFieldDef& def = dataset->Field(i).Def();
    if (def.DataType == ftString || def.DataType == ftWideString || def.DataType == ftMemo)
      fields.emplace_back(def.Name, static_cast<int>(def.DataType));
  }
  dataset->Close();
}

// ---------------------------------------------------------------------------
// TFieldFrame

TFieldFrame::TFieldFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("FieldFrame"));
  fieldCombo_ = new QComboBox(this);
  fieldCombo_->setObjectName(QStringLiteral("FieldCombo"));
  encodingLabel_ = new QLabel(this);
  encodingCombo_ = new QComboBox(this);
  encodingCombo_->setObjectName(QStringLiteral("EncodingCombo"));
  encodingLabel_->setBuddy(encodingCombo_);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(fieldCombo_, 0, 0);
  grid->addWidget(encodingLabel_, 1, 0);
  grid->addWidget(encodingCombo_, 2, 0);
  // Rows 3 and 4 stay empty here; TLanguageFieldFrame puts its label and combo there, above this
  // stretch.
  grid->setRowStretch(5, 1);
  FillEncodings(0);
  SetEncoding("windows-1252");
  connect(fieldCombo_, &QComboBox::activated, this, [this] { FieldChanged(); });
  connect(encodingCombo_, &QComboBox::activated, this, [this] { Changed(); });
  TFieldFrame::Retranslate();
}

TFieldFrame::~TFieldFrame() = default;

void TFieldFrame::Retranslate() {
  SetCaption(encodingLabel_, ToQString(SFieldEncoding));
  // Item 0 is the UTF-8 entry that FillEncodings puts first. Its text is replaced in place, so its
  // data and the current selection survive.
  if (encodingCombo_->count() > 0) encodingCombo_->setItemText(0, ToQString(SFieldUtf8));
}

void TFieldFrame::ClearFields() { fieldCombo_->clear(); }

void TFieldFrame::AddField(const std::string& name, int dataType) { fieldCombo_->addItem(Utf8ToQString(name), dataType); }

// Qt selects the first item added to an empty combo without emitting activated, so FieldChanged is
// called here to apply that field's type.
void TFieldFrame::SelectFirst() {
  if (fieldCombo_->count() == 0) return;
  fieldCombo_->setCurrentIndex(0);
  FieldChanged();
}

std::string TFieldFrame::GetFieldName() const { return QStringToUtf8(fieldCombo_->currentText()); }

int TFieldFrame::GetFieldType() const {
  return fieldCombo_->currentIndex() < 0 ? 0 : fieldCombo_->currentData().toInt();
}

AnsiString TFieldFrame::GetEncoding() const {
  if (GetFieldType() == ftWideString) return AnsiString();
  return encodingCombo_->currentIndex() < 0 ? AnsiString() : QStringToUtf8(encodingCombo_->currentData().toString());
}

void TFieldFrame::SetEncoding(const AnsiString& name) {
  encodingCombo_->setCurrentIndex(encodingCombo_->findData(Utf8ToQString(name)));
}

AnsiString TFieldFrame::GetLanguage() const { return field_.Language; }

// Turns the script number of the code into a one-bit mask, so a script number of 3 would give 8,
// and refills the encodings for that script. The encoding chosen before is discarded.
void TFieldFrame::SetLanguage(const AnsiString& code) {
  field_.Language = code;
  FillEncodings(1u << DefaultScriptOfCode(code));
}

// The page name is the item data that SetEncoding searches and GetEncoding returns. UTF-8 must
// stay first, because Retranslate finds it by position.
void TFieldFrame::FillEncodings(std::uint32_t scripts) {
  encodingCombo_->clear();
  encodingCombo_->addItem(ToQString(SFieldUtf8), QStringLiteral("utf-8"));
  std::vector<const TGsCodePageData*> pages;
  ListCodePages(pages, scripts == 0 ? ~TGsScripts(0) : scripts, ~TGsEncodingFamilies(0), true);
  for (const TGsCodePageData* page : pages)
    encodingCombo_->addItem(ToQString(page->Description), Utf8ToQString(page->Name));
  SelectDefaultEncoding();
}

// Without a language the script of "en" decides. If the wanted page is not listed the selection is
// left alone, which right after a refill is item 0, UTF-8.
void TFieldFrame::SelectDefaultEncoding() {
  const AnsiString code = GetLanguage();
  const AnsiString name = ScriptCodePageName(DefaultScriptOfCode(code.empty() ? "en" : code), ~TGsEncodingFamilies(0));
  const int index = encodingCombo_->findData(Utf8ToQString(name));
  if (index >= 0) encodingCombo_->setCurrentIndex(index);
}

// Returns a reference to the frame's own member, which the next call overwrites. GetLanguage is
// virtual, so the language variant supplies its combo's value.
const TGsField& TFieldFrame::GetField() {
  field_.Name = GetFieldName();
  field_.Encoding = GetEncoding();
  field_.Language = GetLanguage();
  return field_;
}

void TFieldFrame::FieldChanged() {
  const bool wide = GetFieldType() == ftWideString;
  encodingLabel_->setVisible(!wide);
  encodingCombo_->setVisible(!wide);
  Changed();
}

// ---------------------------------------------------------------------------
// TLanguageFieldFrame

namespace {

// A locale code for a name equal (ignoring case) to a language name or a
// culture display name; '' when none.
AnsiString LanguageNameToCode(const WideString& name) {
  // An empty display name matches nothing, not even an empty field name.
  auto same = [](const WideString& a, const WideString& b) {
    return !a.empty() && QString::compare(ToQString(a), ToQString(b), Qt::CaseInsensitive) == 0;
  };
  const TGsSystemLanguages& system = SystemLanguages();
  for (int i = 0; i < system.Count(); ++i) {
    const TGsSystemLanguage* language = system.GetLanguage(i);
    if (!language) continue;
    // The language is compared before its locales and the first hit ends the search, so a field
    // named like the language gets the plain language code.
    if (same(language->GetDisplayName(false), name)) return language->Language;
    for (int l = 0; l < language->Locales.Count(); ++l) {
      const TGsSystemLocale* locale = language->Locales.GetLocale(l);
      if (locale && same(CultureCaption(GetCultureCode(*locale)), name)) return GetCultureCode(*locale);
    }
  }
  return AnsiString();
}

}  // namespace

TLanguageFieldFrame::TLanguageFieldFrame(QWidget* parent) : TFieldFrame(parent) {
  setObjectName(QStringLiteral("LanguageFieldFrame"));
  languageLabel_ = new QLabel(this);
  languageCombo_ = new QComboBox(this);
  languageCombo_->setObjectName(QStringLiteral("LanguageCombo"));
  languageLabel_->setBuddy(languageCombo_);
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(languageLabel_, 3, 0);
  grid->addWidget(languageCombo_, 4, 0);
  FillLanguages();
  // The languages are filled first so that the code can be found, and the encoding comes last
  // because SetLanguage refills the encoding list.
  SetLanguage("en");
  SetEncoding("windows-1252");
  connect(languageCombo_, &QComboBox::activated, this, [this] {
    TFieldFrame::SetLanguage(GetLanguage());
    Changed();
  });
  TLanguageFieldFrame::Retranslate();
}

void TLanguageFieldFrame::Retranslate() {
  TFieldFrame::Retranslate();
  SetCaption(languageLabel_, ToQString(SFieldLanguage));
}

void TLanguageFieldFrame::FillLanguages() {
  languageCombo_->clear();
  std::vector<std::pair<QString, QString>> entries;
  const TGsSystemLanguages& system = SystemLanguages();
  for (int i = 0; i < system.Count(); ++i) {
    const TGsSystemLanguage* language = system.GetLanguage(i);
    if (!language || language->Language.empty()) continue;
    entries.emplace_back(ToQString(language->GetDisplayName(false)), Utf8ToQString(language->Language));
    for (int l = 0; l < language->Locales.Count(); ++l)
      if (const TGsSystemLocale* locale = language->Locales.GetLocale(l))
        entries.emplace_back(ToQString(CultureCaption(GetCultureCode(*locale))), Utf8ToQString(GetCultureCode(*locale)));
  }
  // The sort is stable, so if a language and one of its locales have equal captions, the language
  // stays first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
  for (const auto& [caption, code] : entries) languageCombo_->addItem(caption, code);
}

AnsiString TLanguageFieldFrame::GetLanguage() const {
  return languageCombo_->currentIndex() < 0 ? AnsiString() : QStringToUtf8(languageCombo_->currentData().toString());
}

// A code missing from the list clears the combo, and GetLanguage then returns ''.
void TLanguageFieldFrame::SetLanguage(const AnsiString& code) {
  TFieldFrame::SetLanguage(code);
  languageCombo_->setCurrentIndex(languageCombo_->findData(Utf8ToQString(code)));
}

void TLanguageFieldFrame::SetLanguageVisible(bool visible) {
  languageLabel_->setVisible(visible);
  languageCombo_->setVisible(visible);
}

// Guesses the language from the field name. A full match with a language or culture name wins;
// otherwise the text after the first underscore is taken as the code, so Text_de gives "de" and
// Text_pt_BR gives "pt_BR". A name without an underscore leaves the language unchanged. The base
// call comes last, so that Changed runs when the language is already set.
void TLanguageFieldFrame::FieldChanged() {
  const std::string name = GetFieldName();
  const AnsiString code = LanguageNameToCode(Utf8ToWide(name));
  if (!code.empty())
    SetLanguage(code);
  else if (const std::size_t underscore = name.find('_'); underscore != std::string::npos)
    SetLanguage(name.substr(underscore + 1));
  TFieldFrame::FieldChanged();
}

}  // namespace gs

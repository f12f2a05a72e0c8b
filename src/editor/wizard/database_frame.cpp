/*
 * Lets the user describe a database connection and open or close it, keeping one TGsDatabase in
 * step with the controls. While the connection is closed, GetDatabase copies the controls into the
 * description; while it is open, the description is left alone. An edit by the user therefore
 * closes the connection first and then reports the change. Connect, Disconnect and the type choice
 * end in UpdateControls or Changed, so the visible fields and the owner follow the state.
 */
#include "editor/wizard/database_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "db/client_libraries.h"
#include "db/database.h"
#include "editor/wizard/frames_strings.h"
#include "platform/exception.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/options.h"
#include "uikit/browse_dialogs.h"
#include "uikit/qt_text.h"

namespace gs {

TDatabaseFrame::TDatabaseFrame(QWidget* parent) : TGsFrame(parent), database_(std::make_unique<TGsDatabase>()) {
  setObjectName("DatabaseFrame");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Takes the label member by reference and fills it in, so the member is valid for Retranslate
  // afterwards. The buddy lets a shortcut in the label's text move the focus to the field.
  auto row = [this, layout](int r, const char* labelName, QLabel*& label, QWidget* field) {
    label = new QLabel(this);
    label->setObjectName(labelName);
    label->setBuddy(field);
    layout->addWidget(label, r, 0);
    layout->addWidget(field, r, 1);
  };
  typeCombo_ = new QComboBox(this);
  typeCombo_->setObjectName("TypeCombo");
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName("NameEdit");
  browseButton_ = new TGsButton(this);
  browseButton_->setObjectName("BrowseButton");
  addressEdit_ = new QLineEdit(this);
  addressEdit_->setObjectName("AddressEdit");
  userEdit_ = new QLineEdit(this);
  userEdit_->setObjectName("UserEdit");
  passwordEdit_ = new QLineEdit(this);
  passwordEdit_->setObjectName("PasswordEdit");
  passwordEdit_->setEchoMode(QLineEdit::Password);
  connectButton_ = new TGsButton(this);
  connectButton_->setObjectName("ConnectButton");
  stateLabel_ = new QLabel(this);
  stateLabel_->setObjectName("StateLabel");
  row(0, "TypeLabel", typeLabel_, typeCombo_);
  row(1, "NameLabel", nameLabel_, nameEdit_);
  // The browse button shares row 1 with the name, in a third column the other rows leave empty.
  layout->addWidget(browseButton_, 1, 2);
  row(2, "AddressLabel", addressLabel_, addressEdit_);
  row(3, "UserLabel", userLabel_, userEdit_);
  row(4, "PasswordLabel", passwordLabel_, passwordEdit_);
  layout->addWidget(connectButton_, 5, 1, Qt::AlignLeft);
  layout->addWidget(stateLabel_, 6, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(7, 1);
  FillDatabaseTypes(typeCombo_);
  // The default type comes from the options if they exist, otherwise dtDBISAM. findData gives -1
  // for a type not in the list, which max turns into the first entry.
  int type = dtDBISAM;
  if (const TOptions* options = GlobalOptions()) type = options->Database.DatabaseType;
  typeCombo_->setCurrentIndex(std::max(0, typeCombo_->findData(type)));
  // activated and textEdited fire only for actions of the user, so filling the controls from code,
  // as SetDatabase does, never closes the connection.
  connect(typeCombo_, &QComboBox::activated, this, [this] { SettingChanged(); });
  for (QLineEdit* edit : {nameEdit_, addressEdit_, userEdit_, passwordEdit_})
    connect(edit, &QLineEdit::textEdited, this, [this] { SettingChanged(); });
  connect(browseButton_, &QPushButton::clicked, this, [this] {
    const std::string start = QStringToUtf8(nameEdit_->text());
    std::string folder;
    if (!BrowseDirectory(start, LoadResString(SDatabaseBrowseTitle), folder).empty()) {
      nameEdit_->setText(Utf8ToQString(folder));
      // setText does not emit textEdited, so the change has to be reported by hand.
      SettingChanged();
    }
  });
  connect(connectButton_, &QPushButton::clicked, this, [this] {
    if (IsConnected())
      Disconnect();
    else
      Connect();
  });
  // Captions are set last, when all the widgets it touches exist. It also ends in UpdateControls,
  // which gives the first visibility and state text.
  TDatabaseFrame::Retranslate();
}

TDatabaseFrame::~TDatabaseFrame() {
  if (database_ && database_->IsConnected()) database_->Close();
}

void TDatabaseFrame::Retranslate() {
  TGsFrame::Retranslate();
  SetCaption(typeLabel_, ToQString(SDatabaseTypeLabel));
  SetCaption(nameLabel_, ToQString(SDatabaseNameLabel));
  SetCaption(addressLabel_, ToQString(SDatabaseAddressLabel));
  SetCaption(userLabel_, ToQString(SDatabaseUserLabel));
  SetCaption(passwordLabel_, ToQString(SDatabasePasswordLabel));
  browseButton_->setText(ToQString(SBrowseButton));
  // The type names are translated texts, so the list is rebuilt. The selection is remembered by
  // type number rather than by index and restored after the refill, with signals blocked.
  const int current = typeCombo_->currentData().toInt();
  {
    const QSignalBlocker block(typeCombo_);
    FillDatabaseTypes(typeCombo_);
    typeCombo_->setCurrentIndex(std::max(0, typeCombo_->findData(current)));
  }
  UpdateControls();
}

// Each entry carries its type number as item data; the rest of the frame looks types up by that
// number, because the index depends on which types are available.
void TDatabaseFrame::FillDatabaseTypes(QComboBox* combo) {
  combo->clear();
  const struct {
    TGsDatabaseType Type;
    const ResourceString* Name;
  } types[] = {{dtDBISAM, &SDatabaseTypeDbisam}, {dtDB2, &SDatabaseTypeDb2},         {dtInterbase, &SDatabaseTypeInterbase},
               {dtMySQL, &SDatabaseTypeMySql},   {dtOracle, &SDatabaseTypeOracle},   {dtParadox, &SDatabaseTypeParadox},
               {dtDBase, &SDatabaseTypeDbase},   {dtBDE, &SDatabaseTypeBde},         {dtADO, &SDatabaseTypeAdo}};
  // Only the types whose client library this machine has.
  for (const auto& type : types)
    if (IsDatabaseTypeAvailable(type.Type)) combo->addItem(ToQString(*type.Name), static_cast<int>(type.Type));
}

bool TDatabaseFrame::IsLocalType() const { return typeCombo_->currentData().toInt() == dtDBISAM; }

// A local type needs only a name or folder, so the server fields disappear and the browse button
// appears.
void TDatabaseFrame::UpdateControls() {
  const bool local = IsLocalType();
  const bool connected = IsConnected();
  browseButton_->setVisible(local);
  for (QWidget* w : {static_cast<QWidget*>(addressLabel_), static_cast<QWidget*>(addressEdit_),
                     static_cast<QWidget*>(userLabel_), static_cast<QWidget*>(userEdit_),
                     static_cast<QWidget*>(passwordLabel_), static_cast<QWidget*>(passwordEdit_)})
    w->setVisible(!local);
  SetCaption(connectButton_, ToQString(connected ? SDatabaseDisconnectButton : SDatabaseConnectButton));
  stateLabel_->setText(ToQString(connected ? SDatabaseConnected : SDatabaseNotConnected));
}

void TDatabaseFrame::SettingChanged() {
  // Must come before the report, so that listeners find a closed connection and GetDatabase takes
  // the new settings.
  if (IsConnected()) Disconnect();
  Changed();
}

TGsDatabase& TDatabaseFrame::GetDatabase() {
  // Parameters of an open connection are not touched, so the description keeps telling what is
  // really connected.
  if (!IsConnected())
    database_->SetConnectionParams(static_cast<TGsDatabaseType>(typeCombo_->currentData().toInt()), AnsiString(),
                                   FromQString(nameEdit_->text()), FromQString(addressEdit_->text()),
                                   FromQString(userEdit_->text()), FromQString(passwordEdit_->text()), WideString());
  return *database_;
}

void TDatabaseFrame::SetDatabase(const TGsDatabase& database) {
  // The old connection is closed before its description is overwritten.
  Disconnect();
  database_->Assign(database);
  typeCombo_->setCurrentIndex(std::max(0, typeCombo_->findData(static_cast<int>(database.GetDatabaseType()))));
  nameEdit_->setText(ToQString(database.GetDatabaseName()));
  addressEdit_->setText(ToQString(database.GetDatabaseAddress()));
  userEdit_->setText(ToQString(database.GetUserName()));
  passwordEdit_->setText(ToQString(database.GetPassword()));
  UpdateControls();
}

bool TDatabaseFrame::IsConnected() const { return database_ && database_->IsConnected(); }

// Cancelling returns false without a message; other standard exceptions are shown and then give
// the frame's real state. The busy cursor is taken back on each of these paths, before an error is
// shown.
bool TDatabaseFrame::Connect() {
  TGsDatabase& database = GetDatabase();
  try {
    UserInterface().SetBusyCursor(true);
    database.Connect(nullptr);
    UserInterface().SetBusyCursor(false);
  } catch (const ECancelException&) {
    UserInterface().SetBusyCursor(false);
    return false;
  } catch (const std::exception& e) {
    UserInterface().SetBusyCursor(false);
    UserInterface().ShowError(Utf8ToWide(e.what()));
  }
  UpdateControls();
  if (IsConnected()) {
    // The change clears what was read of the old connection; then the new
    // one is read.
    Changed();
    // Runs after Changed, so a handler that reads the new database is not cleared again by it.
    if (OnConnect) OnConnect(*this);
  }
  return IsConnected();
}

void TDatabaseFrame::Disconnect() {
  // Without an open connection there is no report, so repeated calls are harmless.
  if (!IsConnected()) return;
  database_->Close();
  UpdateControls();
  Changed();
}

bool TDatabaseFrame::CanCloneDatabase() const { return IsConnected() && database_->IsFileDatabase(); }

}  // namespace gs

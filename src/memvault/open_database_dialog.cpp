/*
 * Lets the user name a database by type, address and name, and tests that it opens. The frame
 * keeps one database object: CreateDatabase copies the controls into it, Connect opens it and then
 * calls OnConnect. The dialog around it listens to OnConnect and OnDisconnect and enables its OK
 * button accordingly. Which controls are shown follows from the flags and captions of the chosen
 * type, so UpdateControls has to run after the type or the connection changes.
 */
#include "memvault/open_database_dialog.h"

#include <QFileDialog>
#include <QGridLayout>

#include "memvault/memvault_strings.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/qt_text.h"

namespace gs {

// The controls are children of the frame, so Qt deletes them with it. The type list is filled
// before any signal is connected, and Retranslate and UpdateControls come last because they touch
// nearly all the controls.
TGsWDatabaseFrame::TGsWDatabaseFrame(QWidget* parent)
    : TGsWFrame(parent),
      typeCombo_(new QComboBox(this)),
      addressLabel_(new QLabel(this)),
      addressEdit_(new QLineEdit(this)),
      nameLabel_(new QLabel(this)),
      nameCombo_(new QComboBox(this)),
      databaseButton_(new QPushButton(QStringLiteral("..."), this)),
      connectButton_(new QPushButton(this)),
      loginCheck_(new QCheckBox(this)) {
  setObjectName("DatabaseFrame");
  typeCombo_->setObjectName("TypeCombo");
  typeCombo_->setMaxVisibleItems(10);
  addressEdit_->setObjectName("AddressEdit");
  nameCombo_->setObjectName("NameCombo");
  nameCombo_->setEditable(true);
  databaseButton_->setObjectName("DatabaseButton");
  connectButton_->setObjectName("ConnectButton");
  loginCheck_->setObjectName("LoginCheck");
  loginCheck_->setChecked(true);
  addressLabel_->setBuddy(addressEdit_);
  nameLabel_->setBuddy(nameCombo_);
  auto* grid = new QGridLayout(this);
  grid->addWidget(typeCombo_, 0, 0, 1, 2);
  grid->addWidget(addressLabel_, 1, 0, 1, 2);
  grid->addWidget(addressEdit_, 2, 0, 1, 2);
  grid->addWidget(nameLabel_, 3, 0, 1, 2);
  grid->addWidget(nameCombo_, 4, 0);
  grid->addWidget(databaseButton_, 4, 1);
  grid->addWidget(connectButton_, 5, 1);
  grid->addWidget(loginCheck_, 6, 0, 1, 2);
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(0, 1);
  databaseButton_->setFixedWidth(28);
  // The types this system has engines for; the embedded one first.
  for (TGsDatabaseType type : {dtDBISAM, dtInterbase, dtAccess, dtADO, dtMySQL})
    typeCombo_->addItem(QString::fromUtf8(DatabaseData(type).DisplayName), static_cast<int>(type));
  typeCombo_->setCurrentIndex(0);
  // activated comes only from the user's choice. SetDatabase and SetDatabaseType can therefore
  // move the selection without TypeComboChange wiping the fields and the database.
  connect(typeCombo_, &QComboBox::activated, this, [this] { TypeComboChange(); });
  connect(addressEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
  // Unlike textEdited above, this signal also comes when code sets the text, as SetDatabase and
  // the browse button do.
  connect(nameCombo_, &QComboBox::editTextChanged, this, [this] { Changed(); });
  connect(connectButton_, &QPushButton::clicked, this, [this] {
    // Exceptions are caught here because Qt does not support letting them pass out of a slot into
    // its event loop. A cancelled attempt ends quietly, other errors are shown, and the controls
    // are updated in either case.
    try {
      if (IsConnected())
        Disconnect();
      else
        CreateAndConnect(false);
    } catch (const ECancelException&) {
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    }
    UpdateControls();
  });
  connect(databaseButton_, &QPushButton::clicked, this, [this] { DatabaseButtonClick(); });
  Retranslate();
  UpdateControls();
}

TGsWDatabaseFrame::~TGsWDatabaseFrame() = default;

void TGsWDatabaseFrame::Retranslate() {
  SetCaption(loginCheck_, ToQString(SDbLoginCheck));
  UpdateControls();
}

TGsDatabaseType TGsWDatabaseFrame::GetDatabaseType() const {
  if (typeCombo_->count() == 0) return 0;
  // With nothing selected the index is -1 and the first type counts as chosen. The type is taken
  // from the item's data, since the order of the list is not the order of the type values.
  const int index = typeCombo_->currentIndex() < 0 ? 0 : typeCombo_->currentIndex();
  return static_cast<TGsDatabaseType>(typeCombo_->itemData(index).toInt());
}

void TGsWDatabaseFrame::SetDatabaseType(TGsDatabaseType type) {
  const int index = typeCombo_->findData(static_cast<int>(type));
  // A type that is not in the list selects the first entry.
  typeCombo_->setCurrentIndex(index < 0 ? 0 : index);
  Changed();
}

void TGsWDatabaseFrame::UpdateControls() {
  const TGsDatabaseData& data = DatabaseData(GetDatabaseType());
  // A type without an address caption has no address at all, so the label and the field are hidden
  // together.
  const QString address = data.AddressCaption ? ToQString(*data.AddressCaption) : QString();
  SetCaption(addressLabel_, address);
  addressLabel_->setVisible(!address.isEmpty());
  addressEdit_->setVisible(!address.isEmpty());
  SetCaption(nameLabel_, data.NameCaption ? ToQString(*data.NameCaption) : QString());
  databaseButton_->setVisible(data.Flags & dfBrowse);
  connectButton_->setVisible(data.Flags & dfServer);
  loginCheck_->setVisible(data.Flags & dfNeedsLogin);
  SetCaption(connectButton_, ToQString(IsConnected() ? SDbDisconnectButton : SDbConnectButton));
}

// Creates the database from the controls on first use. The frame goes on owning what the pointer
// refers to.
TGsDatabase* TGsWDatabaseFrame::GetDatabase() {
  if (!database_) CreateDatabase();
  return database_.get();
}

void TGsWDatabaseFrame::SetDatabase(const TGsDatabase& database) {
  const int index = typeCombo_->findData(static_cast<int>(database.GetDatabaseType()));
  typeCombo_->setCurrentIndex(index < 0 ? 0 : index);
  addressEdit_->setText(ToQString(database.GetDatabaseAddress()));
  nameCombo_->setEditText(ToQString(database.GetDatabaseName()));
  // An existing object is assigned to and not replaced, so a pointer got from GetDatabase earlier
  // stays valid. Otherwise the frame takes a copy, and the caller's database remains its own.
  if (database_)
    database_->Assign(database);
  else
    database_ = std::unique_ptr<TGsDatabase>(static_cast<TGsDatabase*>(database.Clone().release()));
  // The box is ticked only when neither a user name nor a password is known: a database with the
  // user "admin" and no password leaves it clear, so CreateDatabase keeps that name.
  loginCheck_->setChecked(database_->GetUserName().empty() && database_->GetPassword().empty());
  Changed();
}

void TGsWDatabaseFrame::CreateDatabase() {
  const TGsDatabaseType type = GetDatabaseType();
  const AnsiString protocol = QStringToUtf8(typeCombo_->currentText());
  const WideString name = FromQString(nameCombo_->currentText());
  const WideString address = FromQString(addressEdit_->text());
  if (database_) {
    // Closed before its parameters change, so that an open connection does not go on under the new
    // settings.
    database_->Close();
    // Asking for the log-in means forgetting what was typed before.
    const bool ask = loginCheck_->isChecked();
    // With the box clear, the object's own user, password and schema are handed back to it, so
    // only the type, protocol, name and address follow the controls.
    database_->SetConnectionParams(type, protocol, name, address, ask ? WideString() : database_->GetUserName(),
                                   ask ? WideString() : database_->GetPassword(),
                                   ask ? WideString() : database_->GetSchema());
  } else {
    database_ = std::make_unique<TGsDatabase>(type, protocol, name, address, u"", u"", u"", false);
  }
}

// With ask set, a database that does not exist is refused before any attempt to open it; without
// it, Open alone decides. OnConnect runs only after a successful Open, and a false result means it
// was not called.
bool TGsWDatabaseFrame::Connect(bool ask) {
  if (!database_) return false;
  if (ask && !database_->Exists()) return false;
  if (!database_->Open()) return false;
  if (OnConnect) OnConnect();
  return true;
}

bool TGsWDatabaseFrame::CreateAndConnect(bool ask) {
  // The object is refilled first, so what was typed since the last attempt takes part in this one.
  CreateDatabase();
  return Connect(ask);
}

void TGsWDatabaseFrame::Disconnect() {
  if (database_) database_->Close();
  // Called even when there was no database to close, so the listener must not count on one.
  if (OnDisconnect) OnDisconnect();
}

std::unique_ptr<TGsDatabase> TGsWDatabaseFrame::TakeDatabase() {
  // Makes sure there is a database to give away. The move leaves the frame without one, and the
  // next GetDatabase builds another from the controls.
  GetDatabase();
  return std::move(database_);
}

void TGsWDatabaseFrame::TypeComboChange() {
  addressEdit_->clear();
  nameCombo_->setEditText(QString());
  if (database_) database_->Close();
  // Dropping the object makes CreateDatabase start with an empty user, password and schema;
  // refilling the old one could carry the log-in over to the new type.
  database_.reset();
  CreateDatabase();
  Changed();
}

void TGsWDatabaseFrame::DatabaseButtonClick() {
  const TGsDatabaseType type = GetDatabaseType();
  // Here a database is a directory, so the dialog offers only directories and the choice is
  // connected at once.
  if (type == dtDBISAM) {
    QFileDialog dialog(this, QString(), nameCombo_->currentText());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    nameCombo_->setEditText(dialog.selectedFiles().front());
    try {
      CreateAndConnect(false);
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    }
  } else if (type == dtInterbase) {
    QFileDialog dialog(this, ToQString(SDbSelectFile), nameCombo_->currentText(),
                       QString::fromUtf8(DatabaseData(type).DisplayName) + QStringLiteral(" (*.gdb)"));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // A chosen file only fills in the name; connecting is left to the connect button.
    nameCombo_->setEditText(dialog.selectedFiles().front());
  }
  UpdateControls();
}

// The base class has built the client area by the time the frame is created in it.
TTmOpenDBDialog::TTmOpenDBDialog(QWidget* parent) : TTmBaseDialog(parent), frame_(new TGsWDatabaseFrame(ClientArea())) {
  setObjectName("TmOpenDBDialog");
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  frame_->OnConnect = [this] { FrameConnected(); };
  frame_->OnDisconnect = [this] { OkBtn()->setEnabled(false); };
  SetDesignSize(414, 225);
  setMinimumSize(422, 246);
  // Named with its class because virtual calls in a constructor do not reach a descendant's
  // override.
  TTmOpenDBDialog::Retranslate();
  OkBtn()->setEnabled(frame_->IsConnected());
}

void TTmOpenDBDialog::Retranslate() {
  TTmBaseDialog::Retranslate();
  setWindowTitle(ToQString(SOpenDBCaption));
  frame_->Retranslate();
  // Has to follow the frame's Retranslate, which runs UpdateControls and gives the button its
  // plain connect caption.
  SetCaption(frame_->ConnectButton(), ToQString(SDbTestConnection));
}

void TTmOpenDBDialog::FrameConnected() {
  TGsDatabase* db = frame_->GetDatabase();
  // An existing database of this type enables OK without a message. For the others the outcome is
  // reported, and OK follows the state of the connection.
  if (db && db->Exists() && db->GetDatabaseType() == dtDBISAM) {
    OkBtn()->setEnabled(true);
    return;
  }
  if (frame_->IsConnected())
    UserInterface().ShowInformation(LoadResString(SDbConnectionSucceeded));
  else
    UserInterface().ShowError(LoadResString(SDbConnectionFailed));
  OkBtn()->setEnabled(frame_->IsConnected());
}

}  // namespace gs

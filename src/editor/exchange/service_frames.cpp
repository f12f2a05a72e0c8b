/*
 * Lets the user set up online services, connect to one, and pick a project, an upload name or a
 * file to download. The editing frame works on its own clone of a service, and the selecting
 * frames share one base that keeps a pointer to the connected entry of the global service list.
 * Connecting fills the project list and then calls the virtual ProjectChanged, through which the
 * derived frames check a package name or list the files. Visibility and enabling are worked out
 * again in UpdateControls from the live connection, so connecting has to come before choosing a
 * project or file.
 */
#include "editor/exchange/service_frames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include <filesystem>
#include <QVBoxLayout>

#include "editor/exchange/exchange_strings.h"
#include "foundation/file_utils.h"
#include "foundation/scope_exit.h"
#include "foundation/time_stamp.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "uikit/qt_text.h"

namespace gs {

// ---------------------------------------------------------------------------
// TServiceFrame

TServiceFrame::TServiceFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("ServiceFrame"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromUtf8(name));
    return e;
  };
  addressLabel_ = new QLabel(this);
  addressEdit_ = edit("AddressEdit");
  applicationAddressLabel_ = new QLabel(this);
  applicationAddressEdit_ = edit("ApplicationAddressEdit");
  applicationButton_ = new TGsButton(this);
  applicationButton_->setObjectName(QStringLiteral("ApplicationButton"));
  userNameLabel_ = new QLabel(this);
  userNameEdit_ = edit("UserNameEdit");
  passwordLabel_ = new QLabel(this);
  passwordEdit_ = edit("PasswordEdit");
  passwordEdit_->setEchoMode(QLineEdit::Password);
  // The echo mode only hides the characters on screen. These hints also ask input methods not to
  // predict from the text or store it.
  passwordEdit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
  rememberPasswordCheck_ = new QCheckBox(this);
  rememberPasswordCheck_->setObjectName(QStringLiteral("RememberPasswordCheck"));
  testButton_ = new TGsButton(this);
  testButton_->setObjectName(QStringLiteral("TestButton"));
  addressLabel_->setBuddy(addressEdit_);
  applicationAddressLabel_->setBuddy(applicationAddressEdit_);
  userNameLabel_->setBuddy(userNameEdit_);
  passwordLabel_->setBuddy(passwordEdit_);
  grid->addWidget(addressLabel_, 0, 0, 1, 2);
  grid->addWidget(addressEdit_, 1, 0, 1, 2);
  grid->addWidget(applicationAddressLabel_, 2, 0, 1, 2);
  grid->addWidget(applicationAddressEdit_, 3, 0);
  grid->addWidget(applicationButton_, 3, 1);
  grid->addWidget(userNameLabel_, 4, 0, 1, 2);
  grid->addWidget(userNameEdit_, 5, 0, 1, 2);
  grid->addWidget(passwordLabel_, 6, 0, 1, 2);
  grid->addWidget(passwordEdit_, 7, 0, 1, 2);
  grid->addWidget(rememberPasswordCheck_, 8, 0);
  grid->addWidget(testButton_, 8, 1);
  grid->setRowStretch(9, 1);
  connect(testButton_, &QPushButton::clicked, this, [this] { TestButtonClick(); });
  // The qualified call names exactly the version that runs: inside a constructor a virtual call
  // would not reach an override in a derived class anyway.
  TServiceFrame::Retranslate();
}

TServiceFrame::~TServiceFrame() = default;

void TServiceFrame::Retranslate() {
  SetCaption(addressLabel_, ToQString(SServiceAddress));
  SetCaption(applicationAddressLabel_, ToQString(SServiceApplicationAddress));
  SetCaption(applicationButton_, ToQString(SServiceBrowse));
  SetCaption(userNameLabel_, ToQString(SServiceUserName));
  SetCaption(passwordLabel_, ToQString(SServicePassword));
  SetCaption(rememberPasswordCheck_, ToQString(SServiceRememberPassword));
  SetCaption(testButton_, ToQString(SServiceTest));
}

// Works on a clone, so edits and connection tests leave the caller's object alone until the caller
// copies the values back, as AddService does with Assign. The application address row is shown
// only for a service that has that feature, but its value is loaded in either case.
void TServiceFrame::SetService(TGsService& service) {
  service_.reset(static_cast<TGsService*>(service.Clone().release()));
  addressEdit_->setText(ToQString(service_->Address));
  applicationAddressEdit_->setText(ToQString(service_->ApplicationAddress));
  userNameEdit_->setText(ToQString(service_->UserName));
  passwordEdit_->setText(ToQString(service_->Password));
  rememberPasswordCheck_->setChecked(service_->RememberPassword);
  const bool application = service_->HasFeature(sfApplicationAddress);
  applicationAddressLabel_->setVisible(application);
  applicationAddressEdit_->setVisible(application);
  applicationButton_->setVisible(application);
}

// Writes the controls into the clone on each call and returns that clone, so the result is current
// only up to the last call. The frame owns the object: the pointer ends with the frame or with the
// next SetService. Before any SetService the result is null.
TGsService* TServiceFrame::GetService() {
  if (!service_) return nullptr;
  service_->Address = FromQString(addressEdit_->text());
  service_->ApplicationAddress = FromQString(applicationAddressEdit_->text());
  service_->UserName = FromQString(userNameEdit_->text());
  service_->Password = FromQString(passwordEdit_->text());
  service_->RememberPassword = rememberPasswordCheck_->isChecked();
  return service_.get();
}

// Addresses come from the service itself, so without a service there is nothing to fall back to
// and the controls stay as they are. Only the controls change here; the clone follows at the next
// GetService.
void TServiceFrame::SetDefaults() {
  if (!service_) return;
  addressEdit_->setText(ToQString(service_->GetDefaultAddress()));
  userNameEdit_->clear();
  passwordEdit_->clear();
  rememberPasswordCheck_->setChecked(false);
  applicationAddressEdit_->setText(ToQString(service_->GetDefaultApplicationAddress()));
}

// Tests the values as typed, since GetService first copies them into the clone. A missing user
// name or password stops the test only when the service has that feature, and the focus then goes
// to the empty edit.
void TServiceFrame::TestButtonClick() {
  TGsService* service = GetService();
  if (!service) return;
  if (service->HasFeature(sfUserName) && userNameEdit_->text().isEmpty()) {
    UserInterface().ShowError(LoadResString(SServiceNoUserName));
    userNameEdit_->setFocus();
    return;
  }
  if (service->HasFeature(sfPassword) && passwordEdit_->text().isEmpty()) {
    UserInterface().ShowError(LoadResString(SServiceNoPassword));
    passwordEdit_->setFocus();
    return;
  }
  try {
    if (EnsureConnected(*service)) {
      UserInterface().ShowInformation(LoadResString(SServiceConnectionOk));
      // The connection was opened only for the test, so it is closed again once the success
      // message has been dismissed.
      service->Disconnect();
    }
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    UserInterface().ShowError(Format(SServiceCouldNotConnect, {e.Message()}));
  }
}

// ---------------------------------------------------------------------------
// TServiceDialog

TServiceDialog::TServiceDialog(QWidget* parent) : TGsDefaultDialog(parent), frame_(new TServiceFrame(ClientArea())) {
  // The frame is made in the initializer list with the client area as its parent, which works
  // because the base dialog is constructed first. Qt's parent ownership deletes it with the
  // dialog.
  setObjectName(QStringLiteral("ServiceDialog"));
  frame_->setObjectName(QStringLiteral("Frame"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  TServiceDialog::Retranslate();
}

void TServiceDialog::Retranslate() {
  TGsDefaultDialog::Retranslate();
  setWindowTitle(ToQString(SServiceDialogCaption));
}

// ---------------------------------------------------------------------------
// TSelectServiceFrame

TSelectServiceFrame::TSelectServiceFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("SelectServiceFrame"));
  serviceCombo_ = new QComboBox(this);
  serviceCombo_->setObjectName(QStringLiteral("ServiceCombo"));
  connectButton_ = new TGsButton(this);
  connectButton_->setObjectName(QStringLiteral("ConnectButton"));
  projectLabel_ = new QLabel(this);
  projectCombo_ = new QComboBox(this);
  projectCombo_->setObjectName(QStringLiteral("ProjectCombo"));
  projectLabel_->setBuddy(projectCombo_);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(serviceCombo_, 0, 0);
  grid->addWidget(connectButton_, 0, 1);
  grid->addWidget(projectLabel_, 1, 0, 1, 2);
  grid->addWidget(projectCombo_, 2, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("Popup"));
  // One menu entry for each service kind. The lambda captures kind by value, because the loop
  // variable is gone by the time the entry is triggered.
  for (int kind = 0; kind < GetServiceKindCount(); ++kind) {
    QAction* action = popup_->addAction(ToQString(Format(SServiceAdd, {GetServiceKindName(kind)})));
    connect(action, &QAction::triggered, this, [this, kind] { AddService(kind); });
  }
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { popup_->exec(mapToGlobal(at)); });
  TGsServices& services = GlobalServices();
  // Combo rows and indexes into the global list must stay in step: GetSelectedService uses the row
  // directly as the index. AddService keeps this by appending to both.
  for (int i = 0; i < services.Count(); ++i) serviceCombo_->addItem(ToQString(services.Get(i).Name));
  serviceCombo_->setCurrentIndex(services.Count() > 0 ? 0 : -1);
  connect(connectButton_, &QPushButton::clicked, this, [this] {
    try {
      ConnectButtonClick();
    } catch (const ECancelException&) {
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    }
  });
  // The activated signal comes only from a choice made by the user. Code that sets the index
  // itself therefore has to call ProjectChanged, as ConnectButtonClick does at its end.
  connect(projectCombo_, &QComboBox::activated, this, [this] { ProjectChanged(); });
  TSelectServiceFrame::Retranslate();
  TSelectServiceFrame::UpdateControls();
}

void TSelectServiceFrame::Retranslate() {
  SetCaption(connectButton_, ToQString(SServiceConnect));
  SetCaption(projectLabel_, ToQString(SServiceProject));
}

void TSelectServiceFrame::SetOptions(std::uint8_t options) {
  options_ = options;
  UpdateControls();
}

// Returns a pointer into the global list, which keeps ownership. An empty combo has index -1 and
// gives null, and the upper bound covers a list that has become shorter than the combo.
TGsService* TSelectServiceFrame::GetSelectedService() const {
  const int index = serviceCombo_->currentIndex();
  TGsServices& services = GlobalServices();
  return index >= 0 && index < services.Count() ? &services.Get(index) : nullptr;
}

bool TSelectServiceFrame::IsConnected() const { return connectedService_ && connectedService_->IsConnected(); }

bool TSelectServiceFrame::HasProject() const { return IsConnected() && !projectCombo_->currentText().isEmpty(); }

WideString TSelectServiceFrame::GetProject() const { return FromQString(projectCombo_->currentText()); }

// The project controls are shown when the option asks for them or a connection exists, but they
// are enabled only with a connection. With options 2 and no connection they are visible and grey;
// with options 0 they are hidden until connected.
void TSelectServiceFrame::UpdateControls() {
  const bool connected = IsConnected();
  const bool show = (options_ & soShowProject) || connected;
  projectLabel_->setVisible(show);
  projectCombo_->setVisible(show);
  projectLabel_->setEnabled(connected);
  projectCombo_->setEnabled(connected);
}

void TSelectServiceFrame::ProjectChanged() { Changed(); }

// Connects the selected service, reloads its projects and tries to keep the project that was shown
// before. A refused connection returns early with the old project list intact. Exceptions leave
// this method, so a direct caller must handle them as the button's handler does.
void TSelectServiceFrame::ConnectButtonClick() {
  connectedService_ = GetSelectedService();
  if (!connectedService_) return;
  try {
    if (!EnsureConnected(*connectedService_)) return;
    // The old choice has to be read before the combo is cleared, or there would be nothing to look
    // for in the new list.
    const QString shown = projectCombo_->currentText();
    std::vector<WideString> projects;
    connectedService_->EnumProjects(projects);
    projectCombo_->clear();
    for (const WideString& project : projects) projectCombo_->addItem(ToQString(project));
    // Adding the first item to an empty combo box selects it by itself. Resetting to -1 makes sure
    // that a project counts as chosen only if one of the branches below picks it.
    projectCombo_->setCurrentIndex(-1);
    // Enables the project combo before the search below, which may need to give it the focus; a
    // disabled widget does not take it.
    UpdateControls();
    if (!shown.isEmpty()) {
      int found = -1;
      for (int i = 0; i < projectCombo_->count() && found < 0; ++i)
        if (projectCombo_->itemText(i).compare(shown, Qt::CaseInsensitive) == 0) found = i;
      if (found >= 0) {
        projectCombo_->setCurrentIndex(found);
      } else {
        UserInterface().ShowInformation(Format(SServiceNoSuchProject, {FromQString(shown)}));
        projectCombo_->setFocus();
      }
    } else if (projectCombo_->count() == 1 || (!(options_ & soNoAutoProject) && projectCombo_->count() > 0)) {
      // A single project is chosen whatever the options say. With three projects the first is
      // chosen only if soNoAutoProject is clear; with that bit set the combo stays empty and the
      // user has to decide.
      projectCombo_->setCurrentIndex(0);
    }
    ProjectChanged();
  } catch (...) {
    // Dropping the pointer makes IsConnected return false, so UpdateControls disables the project
    // controls again before the error travels on to the caller.
    connectedService_ = nullptr;
    UpdateControls();
    throw;
  }
}

// Edits a new service in the dialog and adds it to the global list only after OK; until then the
// local pointer owns it and a cancel simply discards it.
void TSelectServiceFrame::AddService(int kind) {
  std::unique_ptr<TGsService> service = CreateServiceOfKind(kind);
  if (!service) return;
  TServiceDialog dialog(this);
  dialog.SetService(*service);
  if (dialog.ShowModal() != mrOk) return;
  if (TGsService* values = dialog.GetService()) service->Assign(*values);
  // The name is copied while the pointer still owns the service, because Add takes it over and
  // leaves the pointer empty.
  const WideString name = service->Name;
  GlobalServices().Add(std::move(service));
  serviceCombo_->addItem(ToQString(name));
  serviceCombo_->setCurrentIndex(serviceCombo_->count() - 1);
}

// ---------------------------------------------------------------------------
// TSelectUploadPackageFrame

TSelectUploadPackageFrame::TSelectUploadPackageFrame(QWidget* parent) : TSelectServiceFrame(parent) {
  setObjectName(QStringLiteral("SelectUploadPackageFrame"));
  packageLabel_ = new QLabel(this);
  packageEdit_ = new QLineEdit(this);
  packageEdit_->setObjectName(QStringLiteral("PackageEdit"));
  packageLabel_->setBuddy(packageEdit_);
  packageExistsLabel_ = new QLabel(this);
  packageExistsLabel_->setObjectName(QStringLiteral("PackageExistsLabel"));
  packageExistsLabel_->setVisible(false);
  // Relies on the base constructor having installed a QGridLayout and used rows 0 to 2. The rows
  // added here start at 3, so a row added to the base means moving these too.
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(packageLabel_, 3, 0, 1, 2);
  grid->addWidget(packageEdit_, 4, 0, 1, 2);
  grid->addWidget(packageExistsLabel_, 5, 0, 1, 2);
  grid->setRowStretch(6, 1);
  connect(packageEdit_, &QLineEdit::textChanged, this, [this] { PackageEditChange(); });
  TSelectUploadPackageFrame::Retranslate();
  TSelectUploadPackageFrame::UpdateControls();
}

void TSelectUploadPackageFrame::Retranslate() {
  TSelectServiceFrame::Retranslate();
  SetCaption(packageLabel_, ToQString(SServicePackage));
}

void TSelectUploadPackageFrame::UpdateControls() {
  TSelectServiceFrame::UpdateControls();
  const bool connected = IsConnected();
  const bool show = (options_ & soShowProject) || connected;
  packageLabel_->setVisible(show);
  packageEdit_->setVisible(show);
  packageLabel_->setEnabled(connected);
  packageEdit_->setEnabled(connected);
}

WideString TSelectUploadPackageFrame::GetPackageName() const { return FromQString(packageEdit_->text()); }

void TSelectUploadPackageFrame::SetPackageName(const WideString& name) { packageEdit_->setText(ToQString(name)); }

// The same package name may exist in one project and not in another, so the check is repeated for
// the new project before the base reports the change.
void TSelectUploadPackageFrame::ProjectChanged() {
  if (HasProject()) PackageEditChange();
  TSelectServiceFrame::ProjectChanged();
}

// Runs at each change of the text and asks the connected service whether the name is taken. A
// lookup that throws counts as not found, so no error box interrupts the typing. The label's
// visibility keeps the result for IsValidUpload.
void TSelectUploadPackageFrame::PackageEditChange() {
  const WideString name = GetPackageName();
  bool exists = false;
  if (IsConnected() && !name.empty()) {
    try {
      exists = HasFile(*connectedService_, GetProject(), name);
    } catch (const Exception&) {
      exists = false;
    }
  }
  packageExistsLabel_->setText(exists ? ToQString(Format(SServicePackageExists, {name})) : QString());
  packageExistsLabel_->setVisible(exists);
  Changed();
}

bool TSelectUploadPackageFrame::IsValidUpload() {
  // isVisibleTo asks whether the label would show if this frame were shown. Plain isVisible would
  // be false while the frame itself is hidden, and a name already taken would then pass.
  return HasProject() && !GetPackageName().empty() && !packageExistsLabel_->isVisibleTo(this);
}

// ---------------------------------------------------------------------------
// TSelectPackageFrame

namespace {

// Indexed by the file kind number, so the entries must follow the order of the kind constants and
// match their count.
const ResourceString* const kKindNames[kServiceFileKindCount] = {&SServiceKindPackage, &SServiceKindSetupPackage, &SServiceKindMemory,
                                                                 &SServiceKindTmx,     &SServiceKindText,         &SServiceKindXliff,
                                                                 &SServiceKindTbx};

// A date and time as the system formats them.
WideString DateTimeText(TGsDateTime value) {
  const TGsDateTimeParts p = DecodeDateTime(value);
  const QDateTime when(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second));
  return FromQString(QLocale().toString(when, QLocale::ShortFormat));
}

}  // namespace

TSelectPackageFrame::TSelectPackageFrame(QWidget* parent) : TSelectServiceFrame(parent) {
  setObjectName(QStringLiteral("SelectPackageFrame"));
  fileLabel_ = new QLabel(this);
  fileCombo_ = new QComboBox(this);
  fileCombo_->setObjectName(QStringLiteral("FileCombo"));
  fileLabel_->setBuddy(fileCombo_);
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(fileLabel_, 3, 0, 1, 2);
  grid->addWidget(fileCombo_, 4, 0, 1, 2);
  connect(fileCombo_, &QComboBox::activated, this, [this] { Changed(); });
  TSelectPackageFrame::Retranslate();
  TSelectPackageFrame::UpdateControls();
}

void TSelectPackageFrame::Retranslate() {
  TSelectServiceFrame::Retranslate();
  SetCaption(fileLabel_, ToQString(SServiceFile));
}

WideString TSelectPackageFrame::GetFileName() const {
  return fileCombo_->currentIndex() < 0 ? WideString() : FromQString(fileCombo_->currentText());
}

// The kind travels as item data beside the name, put there by ProjectChanged, so no second query
// to the service is needed.
int TSelectPackageFrame::GetFileKind() const {
  return fileCombo_->currentIndex() < 0 ? -1 : fileCombo_->currentData().toInt();
}

// Besides showing and enabling the file controls, asks the service about the chosen file and puts
// the answer into the combo's tool tip. If the service gives no description or throws, the method
// ends without setting a new tip.
void TSelectPackageFrame::UpdateControls() {
  TSelectServiceFrame::UpdateControls();
  const bool connected = IsConnected();
  const bool show = (options_ & soShowProject) || connected;
  fileLabel_->setVisible(show);
  fileCombo_->setVisible(show);
  fileLabel_->setEnabled(connected);
  fileCombo_->setEnabled(connected);
  if (!connected || !HasProject() || fileCombo_->currentIndex() < 0) return;
  TGsServiceFile info;
  bool described = false;
  try {
    described = connectedService_->GetFileInfo(GetProject(), GetFileName(), info);
  } catch (const Exception&) {
    described = false;
  }
  if (!described) return;
  const auto orNa = [](const WideString& text) { return text.empty() ? LoadResString(SServiceNotAvailable) : text; };
  // A kind number beyond the table is shown with the first caption instead of reading past the
  // end. For the size line below, a Size of 1536 is divided by 1000 and appears as 1.54, with the
  // locale's decimal sign.
  const int kind = info.Kind < kServiceFileKindCount ? info.Kind : 0;
  const QStringList lines = {
      ToQString(gs::Format(SServiceInfoType, {LoadResString(*kKindNames[kind])})),
      ToQString(SServiceInfoSize).replace(QStringLiteral("%n"), QLocale().toString(info.Size / 1000.0, 'f', 2)),
      ToQString(gs::Format(SServiceInfoCreated, {DateTimeText(info.Created)})),
      ToQString(gs::Format(SServiceInfoChanged, {DateTimeText(info.Modified)})),
      ToQString(gs::Format(SServiceInfoDescription, {orNa(info.Description)})),
      ToQString(gs::Format(SServiceInfoAuthor, {orNa(info.Author)}))};
  fileCombo_->setToolTip(lines.join(QStringLiteral("\r\n")));
}

// Loads the files of the new project, limited to FileKinds, and selects the first. Changed is
// called here because setting the index from code does not raise the activated signal.
void TSelectPackageFrame::ProjectChanged() {
  if (IsConnected() && HasProject()) {
    std::vector<TGsServiceFileEntry> files;
    connectedService_->EnumFiles(GetProject(), files, FileKinds);
    fileCombo_->clear();
    for (const TGsServiceFileEntry& file : files) fileCombo_->addItem(ToQString(file.Name), static_cast<int>(file.Kind));
    if (fileCombo_->count() > 0) {
      fileCombo_->setCurrentIndex(0);
      Changed();
    }
  }
  TSelectServiceFrame::ProjectChanged();
}

// ---------------------------------------------------------------------------
// TSelectDownloadPackageFrame

TSelectDownloadPackageFrame::TSelectDownloadPackageFrame(QWidget* parent) : TSelectPackageFrame(parent) {
  setObjectName(QStringLiteral("SelectDownloadPackageFrame"));
  downloadButton_ = new TGsButton(this);
  downloadButton_->setObjectName(QStringLiteral("DownloadButton"));
  downloadBar_ = new QProgressBar(this);
  downloadBar_->setObjectName(QStringLiteral("DownloadBar"));
  downloadBar_->setRange(0, 100);
  downloadBar_->setVisible(false);
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(downloadButton_, 5, 1);
  grid->addWidget(downloadBar_, 5, 0);
  grid->setRowStretch(6, 1);
  connect(downloadButton_, &QPushButton::clicked, this, [this] {
    try {
      DownloadButtonClick();
    } catch (const ECancelException&) {
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    }
  });
  TSelectDownloadPackageFrame::Retranslate();
  TSelectDownloadPackageFrame::UpdateControls();
}

TSelectDownloadPackageFrame::~TSelectDownloadPackageFrame() {
  if (!TempFileName.empty()) {
    // The error code overload is used because a destructor must not throw: a file that is already
    // gone or still locked is left without a message.
    std::error_code ec;
    std::filesystem::remove(TempFileName, ec);
  }
}

void TSelectDownloadPackageFrame::Retranslate() {
  TSelectPackageFrame::Retranslate();
  SetCaption(downloadButton_, ToQString(SServiceDownload));
}

void TSelectDownloadPackageFrame::UpdateControls() {
  TSelectPackageFrame::UpdateControls();
  if (downloadButton_) downloadButton_->setEnabled(IsConnected() && !GetFileName().empty());
}

void TSelectDownloadPackageFrame::DownloadButtonClick() {
  if (!IsConnected() || GetFileName().empty()) return;
  UserInterface().SetBusyCursor(true);
  downloadButton_->setEnabled(false);
  // Runs on each way out, including an exception from Download. It calls UpdateControls instead of
  // just enabling the button, so the button stays grey if the connection was lost meanwhile.
  TGsScopeExit restore([this] {
    UserInterface().SetBusyCursor(false);
    UpdateControls();
  });
  downloadBar_->setValue(0);
  // The temporary name is made once and used again for later downloads, so the destructor has a
  // single file to remove.
  if (TempFileName.empty()) TempFileName = CreateTempFileName("gs");
  downloadBar_->setVisible(true);
  if (connectedService_->Download(GetProject(), GetFileName(), TempFileName)) {
    Downloaded = true;
    downloadBar_->setValue(100);
  } else {
    downloadBar_->setVisible(false);
  }
  Changed();
}

}  // namespace gs

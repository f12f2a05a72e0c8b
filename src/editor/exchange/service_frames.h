// The windows of online services: the frame that edits one service's
// settings and tests its connection, the dialog around it, the frame that
// picks a configured service, connects and picks a project, and the one
// that also takes the name of the package to upload.
#pragma once

#include <cstdint>
#include <memory>

#include "exchange/package/service_plugins.h"
#include "uikit/forms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;

namespace gs {

class TServiceFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TServiceFrame(QWidget* parent = nullptr);
  ~TServiceFrame() override;
  void Retranslate() override;
  void SetDefaults() override;

  // Takes a copy of the service.
  void SetService(TGsService& service);
  // The copy with the controls' values; the frame keeps it.
  TGsService* GetService();
  void TestButtonClick();

  QLineEdit* AddressEdit() const { return addressEdit_; }
  QLineEdit* ApplicationAddressEdit() const { return applicationAddressEdit_; }
  QLineEdit* UserNameEdit() const { return userNameEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QCheckBox* RememberPasswordCheck() const { return rememberPasswordCheck_; }

 private:
  std::unique_ptr<TGsService> service_;
  QLabel* addressLabel_;
  QLineEdit* addressEdit_;
  QLabel* applicationAddressLabel_;
  QLineEdit* applicationAddressEdit_;
  QPushButton* applicationButton_;
  QLabel* userNameLabel_;
  QLineEdit* userNameEdit_;
  QLabel* passwordLabel_;
  QLineEdit* passwordEdit_;
  QCheckBox* rememberPasswordCheck_;
  QPushButton* testButton_;
};

class TServiceDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TServiceDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void SetDefaults() override { frame_->SetDefaults(); }
  void SetService(TGsService& service) { frame_->SetService(service); }
  TGsService* GetService() { return frame_->GetService(); }
  TServiceFrame* Frame() const { return frame_; }

 private:
  TServiceFrame* frame_;
};

class TSelectServiceFrame : public TGsFrame {
  Q_OBJECT

 public:
  // Bit 0: after connecting, do not choose the first of several projects;
  // bit 1: show the project controls also while not connected.
  enum : std::uint8_t { soNoAutoProject = 1, soShowProject = 2 };

  explicit TSelectServiceFrame(QWidget* parent = nullptr);
  void Retranslate() override;
  void UpdateControls() override;

  void SetOptions(std::uint8_t options);
  std::uint8_t GetOptions() const { return options_; }
  TGsService* GetSelectedService() const;
  bool IsConnected() const;
  bool HasProject() const;
  WideString GetProject() const;
  void ConnectButtonClick();
  // Creates a service of the kind, shows it in the service dialog and, on
  // OK, configures it.
  void AddService(int kind);
  virtual void ProjectChanged();

  QComboBox* ServiceCombo() const { return serviceCombo_; }
  QPushButton* ConnectButton() const { return connectButton_; }
  QComboBox* ProjectCombo() const { return projectCombo_; }
  QLabel* ProjectLabel() const { return projectLabel_; }
  QMenu* Popup() const { return popup_; }

 protected:
  TGsService* connectedService_ = nullptr;
  std::uint8_t options_ = 0;

 private:
  QComboBox* serviceCombo_;
  QPushButton* connectButton_;
  QLabel* projectLabel_;
  QComboBox* projectCombo_;
  QMenu* popup_;
};

class TSelectUploadPackageFrame : public TSelectServiceFrame {
  Q_OBJECT

 public:
  explicit TSelectUploadPackageFrame(QWidget* parent = nullptr);
  void Retranslate() override;
  void UpdateControls() override;
  void ProjectChanged() override;

  WideString GetPackageName() const;
  void SetPackageName(const WideString& name);
  void PackageEditChange();
  // A project is chosen on a connected service, the name is given and the
  // project holds no package of that name.
  bool IsValidUpload();

  QLineEdit* PackageEdit() const { return packageEdit_; }
  QLabel* PackageExistsLabel() const { return packageExistsLabel_; }

 private:
  QLabel* packageLabel_;
  QLineEdit* packageEdit_;
  QLabel* packageExistsLabel_;
};

// Picks one of the files of the chosen project, of the kinds asked for.
class TSelectPackageFrame : public TSelectServiceFrame {
  Q_OBJECT

 public:
  explicit TSelectPackageFrame(QWidget* parent = nullptr);
  void Retranslate() override;
  void UpdateControls() override;
  void ProjectChanged() override;

  WideString GetFileName() const;
  // The kind of the chosen file; -1 when none is chosen.
  int GetFileKind() const;
  TGsServiceFileKinds FileKinds;

  QComboBox* FileCombo() const { return fileCombo_; }
  QLabel* FileLabel() const { return fileLabel_; }

 private:
  QLabel* fileLabel_;
  QComboBox* fileCombo_;
};

// Downloads the chosen file into a temporary file of its own.
class TSelectDownloadPackageFrame : public TSelectPackageFrame {
  Q_OBJECT

 public:
  explicit TSelectDownloadPackageFrame(QWidget* parent = nullptr);
  ~TSelectDownloadPackageFrame() override;
  void Retranslate() override;
  void UpdateControls() override;
  void DownloadButtonClick();

  std::string TempFileName;
  bool Downloaded = false;

  QPushButton* DownloadButton() const { return downloadButton_; }
  QProgressBar* DownloadBar() const { return downloadBar_; }

 private:
  QPushButton* downloadButton_;
  QProgressBar* downloadBar_;
};

}  // namespace gs

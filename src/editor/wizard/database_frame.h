// The connection of a database target: the database type, the database
// (a file or folder for a local database, a name on a server), the server's
// address, the user and password, and a button that connects. The frame
// owns the connection description and reports connection errors itself.
#pragma once

#include <functional>
#include <memory>

#include "uikit/forms.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace gs {

class TGsDatabase;

class TDatabaseFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TDatabaseFrame(QWidget* parent = nullptr);
  ~TDatabaseFrame() override;

  // The frame's connection description, filled from the controls.
  TGsDatabase& GetDatabase();
  // Shows a description and takes a copy of it.
  void SetDatabase(const TGsDatabase& database);
  bool IsConnected() const;
  // Connects with the controls' settings; errors are shown. True when the
  // connection is open.
  bool Connect();
  void Disconnect();
  // One file that can be copied per language.
  bool CanCloneDatabase() const;

  // A connection was opened by the frame.
  std::function<void(TDatabaseFrame& sender)> OnConnect;

  // The database types a database target can use, with their numbers.
  static void FillDatabaseTypes(QComboBox* combo);

  void UpdateControls() override;
  void Retranslate() override;

  QComboBox* TypeCombo() const { return typeCombo_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QLineEdit* AddressEdit() const { return addressEdit_; }
  QLineEdit* UserEdit() const { return userEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  TGsButton* ConnectButton() const { return connectButton_; }

 private:
  void SettingChanged();
  bool IsLocalType() const;

  std::unique_ptr<TGsDatabase> database_;
  QLabel* typeLabel_;
  QComboBox* typeCombo_;
  QLabel* nameLabel_;
  QLineEdit* nameEdit_;
  TGsButton* browseButton_;
  QLabel* addressLabel_;
  QLineEdit* addressEdit_;
  QLabel* userLabel_;
  QLineEdit* userEdit_;
  QLabel* passwordLabel_;
  QLineEdit* passwordEdit_;
  TGsButton* connectButton_;
  QLabel* stateLabel_;
};

}  // namespace gs

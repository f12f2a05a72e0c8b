// Choosing the database of a memory: the connection frame (type, address,
// name, a browse button and a connection test) and the dialog around it,
// whose OK stands for a connection that worked.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

#include "db/database.h"
#include "memvault/memvault_forms.h"

namespace gs {

class TGsWDatabaseFrame : public TGsWFrame {
  Q_OBJECT

 public:
  explicit TGsWDatabaseFrame(QWidget* parent = nullptr);
  ~TGsWDatabaseFrame() override;
  void Retranslate() override;
  void UpdateControls() override;

  TGsDatabase* GetDatabase();
  void SetDatabase(const TGsDatabase& database);
  TGsDatabaseType GetDatabaseType() const;
  void SetDatabaseType(TGsDatabaseType type);
  void CreateDatabase();
  bool Connect(bool ask);
  bool CreateAndConnect(bool ask);
  void Disconnect();
  bool IsConnected() const { return database_ && database_->IsConnected(); }
  // The database the frame built, handed over (the frame keeps none).
  std::unique_ptr<TGsDatabase> TakeDatabase();

  std::function<void()> OnConnect, OnDisconnect;
  QComboBox* TypeCombo() const { return typeCombo_; }
  QLineEdit* AddressEdit() const { return addressEdit_; }
  QComboBox* NameCombo() const { return nameCombo_; }
  QPushButton* ConnectButton() const { return connectButton_; }
  QPushButton* DatabaseButton() const { return databaseButton_; }
  QCheckBox* LoginCheck() const { return loginCheck_; }

 private:
  void TypeComboChange();
  void DatabaseButtonClick();

  std::unique_ptr<TGsDatabase> database_;
  QComboBox* typeCombo_;
  QLabel* addressLabel_;
  QLineEdit* addressEdit_;
  QLabel* nameLabel_;
  QComboBox* nameCombo_;
  QPushButton* databaseButton_;
  QPushButton* connectButton_;
  QCheckBox* loginCheck_;
};

class TTmOpenDBDialog : public TTmBaseDialog {
  Q_OBJECT

 public:
  explicit TTmOpenDBDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  TGsWDatabaseFrame* DatabaseFrame() const { return frame_; }

 private:
  void FrameConnected();
  TGsWDatabaseFrame* frame_;
};

}  // namespace gs

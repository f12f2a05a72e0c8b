// The property dialog of a database target: the connection on top, the
// tables and fields to localize, and what to do with translations already
// in the database and with incomplete rows.
#pragma once

#include <QGroupBox>

#include <vector>

#include "editor/properties/target_dialog.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace gs {

class TDatabaseFrame;
class TFieldsFrame;

// A captioned group of radio buttons of which one is chosen by index.
class TRadioGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroupBox(QWidget* parent, const char* name, int count);
  int ItemIndex() const;
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const { return items_[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<QRadioButton*> items_;
};

class TDatabaseTargetDialog : public TTargetDialog {
  Q_OBJECT

 public:
  explicit TDatabaseTargetDialog(QWidget* parent = nullptr);

  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;
  // Closing the dialog, however, closes the connection.
  void done(int result) override;

  // The connection's settings changed: the tree no longer belongs to it.
  void DatabaseChanged();
  // The frame opened the connection: the tree is read from the database.
  void DatabaseConnected();
  void CloneNativeFilesCheckClick();

  QGroupBox* DatabaseGroup = nullptr;
  TDatabaseFrame* DatabaseFrame = nullptr;
  QWidget* FieldsSheet = nullptr;
  QLabel* FieldsLabel = nullptr;
  TFieldsFrame* FieldsFrame = nullptr;
  QWidget* SettingsSheet = nullptr;
  TRadioGroupBox* RescanActionGroup = nullptr;
  TRadioGroupBox* IncompleteRowActionGroup = nullptr;
  QCheckBox* CloneNativeFilesCheck = nullptr;

 protected:
  void FormShow() override;
};

}  // namespace gs

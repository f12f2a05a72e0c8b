// The windows of an accelerator table: the list the accelerator editor
// shows in the document view, and "Acceletaror Properties", the dialog in
// which a translator picks another key or other modifiers for one entry.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <cstdint>

#include "uikit/forms.h"

namespace gs {

class TWinAcceleratorEditor;

class TWinAcceleratorItemDialogForm : public TGsOkCancelDialog {
 public:
  explicit TWinAcceleratorItemDialogForm(QWidget* parent = nullptr);

  // The entry's identifier and current kind, key and modifiers; the key
  // list of the kind with the key selected (none when the table has no
  // name for it).
  void Load(std::uint32_t id, int kind, int key, int modifiers);
  int GetKind() const;
  // The selected key's value; -1 without a selection.
  int GetKey() const;
  int GetModifiers() const;
  // Fills the key list of a kind (0 ASCII, 1 virtual key).
  void SetKind(int kind);
  // Back to the entry's current key and modifiers.
  void RevertButtonClick();
  void UpdateControls() override;
  void Retranslate() override;

  QLineEdit* IdEdit() const { return idEdit_; }
  QComboBox* KeyComboBox() const { return keyCombo_; }
  QRadioButton* AsciiRadio() const { return ascii_; }
  QRadioButton* VirtualRadio() const { return virtual_; }
  QCheckBox* AltCheckBox() const { return alt_; }
  QCheckBox* CtrlCheckBox() const { return ctrl_; }
  QCheckBox* ShiftCheckBox() const { return shift_; }
  QPushButton* RevertButton() const { return revert_; }

 private:
  void SelectKey(int key);
  void SetModifiers(int modifiers);

  QGroupBox* generalGroup_;
  QLabel* idLabel_;
  QLineEdit* idEdit_;
  QLabel* keyLabel_;
  QComboBox* keyCombo_;
  QGroupBox* typeGroup_;
  QButtonGroup* types_;
  QRadioButton* ascii_;
  QRadioButton* virtual_;
  QGroupBox* modifiersGroup_;
  QCheckBox* alt_;
  QCheckBox* ctrl_;
  QCheckBox* shift_;
  QPushButton* revert_;
  int currentKey_ = -1;
  int currentModifiers_ = 0;
  bool loading_ = false;
};

// The accelerator editor's lines as a list: a click shows the entry's row
// in the grid, a double click opens the item dialog, the context menu
// offers Revert.
class TWinAcceleratorList : public QTreeWidget {
 public:
  TWinAcceleratorList(TWinAcceleratorEditor& editor, QWidget* parent);
  // The captions and every line's texts again.
  void Reload();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void FitColumns();
  TWinAcceleratorEditor& editor_;
  bool reloading_ = false;
};

// The item dialog in the program's registry (idempotent).
void RegisterAcceleratorDialogs();

}  // namespace gs

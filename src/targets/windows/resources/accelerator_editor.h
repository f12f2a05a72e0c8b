// The node editor of an accelerator table: one line per entry with its
// command, its kind and its key in the native and in the current language.
// A click shows the entry's key row in the grid, a double click edits the
// key and modifiers in the item dialog, and Revert drops the translation.
// The window around it draws the lines as a list.
#pragma once

#include <cstdint>
#include <string>

#include "project/model/items.h"
#include "project/targets/hotspot_editor.h"
#include "targets/windows/resources/menu_resources.h"

namespace gs {

// "Acceletaror Properties": the current key and modifiers of one entry.
class IWinAcceleratorItemDialog {
 public:
  static constexpr const char* kDialogName = "TWinAcceleratorItemDialog";
  virtual ~IWinAcceleratorItemDialog() = default;
  // The entry's identifier and its current kind (0 ASCII, 1 virtual key),
  // key and modifiers (kModifierAlt, kModifierCtrl, kModifierShift).
  virtual void SetItem(std::uint32_t id, int kind, int key, int modifiers) = 0;
  virtual bool Execute() = 0;
  virtual int GetKey() const = 0;
  virtual int GetModifiers() const = 0;
};

class TWinAcceleratorEditor : public TNodeEditor {
 public:
  static constexpr const char* kRevertCommand = "WinAcceleratorEditorRevert";
  static constexpr int kColumnCount = 4;

  TWinAcceleratorEditor();
  ~TWinAcceleratorEditor() override;

  // Shows the list; a change of an entry's key or flags repaints its line.
  void SetAccelerators(TWinAccelerators* accelerators);
  TWinAccelerators* GetAccelerators() const { return accelerators_; }

  // "Id", "Type", "Native" and the current language's name, with the
  // relative widths 1, 1, 2, 2.
  WideString ColumnCaption(int column) const;
  static int ColumnWeight(int column) { return column < 2 ? 1 : 2; }
  int LineCount() const;
  // The identifier in decimal, "ASCII" or "VIRTKEY" by the native kind,
  // the native key text, and the current key text when translated.
  WideString LineText(int line, int column) const;

  int GetSelected() const { return selected_; }
  // The list's selection moved by keys: nothing is shown in the grid.
  void SetSelected(int line) { selected_ = line >= 0 && line < LineCount() ? line : -1; }
  // A click: the entry's key row goes to the grid.
  void Click(int line);
  // A double click: the item dialog; after OK the entry's key and
  // modifiers are the chosen ones. True when it was confirmed.
  bool EditLine(int line);
  bool CanRevert(int line) const;
  void Revert(int line);
  // "Revert" for the selected line.
  void FillPopupMenu(IGsPopupMenu& menu);

 private:
  TWinAcceleratorItem* Item(int line) const;
  void Unhook();

  TWinAccelerators* accelerators_ = nullptr;
  int selected_ = -1;
};

}  // namespace gs

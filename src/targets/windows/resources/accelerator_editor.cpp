/*
 * Shows the entries of an accelerator table as lines and lets the user edit or revert one of them.
 * SetAccelerators attaches a list and puts a repaint callback on the key and flags rows of its
 * entries; Unhook clears those callbacks when the list is replaced or the editor goes away. A line
 * number is an index into the attached list, and Item turns it into an entry or null, so a line
 * out of range is ignored by the text, click, edit and revert methods. The editor holds a plain
 * pointer to the list, so the list must live until it is replaced or detached with a null pointer.
 */
#include "targets/windows/resources/accelerator_editor.h"

#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/resource_string.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "targets/windows/resources/binary_target_strings.h"

namespace gs {

namespace {

int ModifiersOf(int flags) {
  return (flags & kAccelAlt ? kModifierAlt : 0) | (flags & kAccelControl ? kModifierCtrl : 0) |
         (flags & kAccelShift ? kModifierShift : 0);
}

}  // namespace

TWinAcceleratorEditor::TWinAcceleratorEditor() {
  Color = clWindow;
  TabStop = true;
}

TWinAcceleratorEditor::~TWinAcceleratorEditor() { Unhook(); }

// The callbacks capture this editor, so they must be gone before it is. The loop reads the list
// itself, which therefore has to be alive at this point.
void TWinAcceleratorEditor::Unhook() {
  if (!accelerators_) return;
  for (int i = 0; i < accelerators_->Count(); ++i) {
    TWinAcceleratorItem* item = accelerators_->Item(i);
    if (TIntegerLink* link = item->KeyLink()) link->OnChange() = nullptr;
    if (TIntegerLink* link = item->FlagsLink()) link->OnChange() = nullptr;
  }
}

void TWinAcceleratorEditor::SetAccelerators(TWinAccelerators* accelerators) {
  // The old list is unhooked while accelerators_ still points to it.
  Unhook();
  accelerators_ = accelerators;
  selected_ = -1;
  if (accelerators_) {
    for (int i = 0; i < accelerators_->Count(); ++i) {
      TWinAcceleratorItem* item = accelerators_->Item(i);
      auto refresh = [this](TLink&) { Repaint(); };
      if (TIntegerLink* link = item->KeyLink()) link->OnChange() = refresh;
      if (TIntegerLink* link = item->FlagsLink()) link->OnChange() = refresh;
    }
    if (accelerators_->Count() > 0) selected_ = 0;
  }
  Repaint();
}

WideString TWinAcceleratorEditor::ColumnCaption(int column) const {
  switch (column) {
    case 0: return LoadResString(SWinAccelIdColumn);
    case 1: return LoadResString(SWinAccelTypeColumn);
    case 2: return LoadResString(SWinAccelNativeColumn);
    default: {
      TLanguage* language = GetHost() && GetNode() ? GetCurrentLanguage() : nullptr;
      if (!language) return {};
      WideString name = language->GetDisplayName(false);
      return name.empty() ? language->GetLanguageName() : name;
    }
  }
}

int TWinAcceleratorEditor::LineCount() const { return accelerators_ ? accelerators_->Count() : 0; }

TWinAcceleratorItem* TWinAcceleratorEditor::Item(int line) const {
  return line >= 0 && line < LineCount() ? accelerators_->Item(line) : nullptr;
}

WideString TWinAcceleratorEditor::LineText(int line, int column) const {
  TWinAcceleratorItem* item = Item(line);
  if (!item) return {};
  // The type and native columns both take the kind from the native flags; the current column asks
  // the entry for its own kind, which can differ.
  const int nativeFlags = item->GetNativeFlags();
  const int nativeKind = nativeFlags & kAccelVirtualKey ? 1 : 0;
  switch (column) {
    case 0: return Format(u"%u", {item->Id});
    case 1: return LoadResString(nativeKind == 1 ? SWinAccelVirtKey : SWinAccelAscii);
    case 2:
      return AcceleratorKeyText(nativeKind, static_cast<std::uint16_t>(item->GetNativeKey()), ModifiersOf(nativeFlags));
    default:
      // An untranslated entry gives an empty cell, not a second copy of the native key.
      if (!item->IsTranslated()) return {};
      return AcceleratorKeyText(item->GetKind(), static_cast<std::uint16_t>(item->GetKey()), item->GetModifiers());
  }
}

void TWinAcceleratorEditor::Click(int line) {
  TWinAcceleratorItem* item = Item(line);
  if (!item) return;
  selected_ = line;
  if (FollowSelection && GetHost() && GetNode())
    if (TIntegerLink* link = item->KeyLink())
      if (TRow* row = link->GetRow()) GetDocument()->ShowRow(*row, false, -1, false);
  Repaint();
}

bool TWinAcceleratorEditor::EditLine(int line) {
  TWinAcceleratorItem* item = Item(line);
  if (!item) return false;
  selected_ = line;
  std::unique_ptr<IWinAcceleratorItemDialog> dialog = Dialogs().Create<IWinAcceleratorItemDialog>();
  dialog->SetItem(item->Id, item->GetKind(), item->GetKey(), item->GetModifiers());
  // After a cancel the entry is unchanged, but the line stays selected.
  if (!dialog->Execute()) return false;
  item->SetKey(dialog->GetKey());
  item->SetModifiers(dialog->GetModifiers());
  Repaint();
  return true;
}

bool TWinAcceleratorEditor::CanRevert(int line) const {
  TWinAcceleratorItem* item = Item(line);
  return item && item->IsTranslated();
}

void TWinAcceleratorEditor::Revert(int line) {
  TWinAcceleratorItem* item = Item(line);
  if (!item) return;
  item->Revert();
  Repaint();
}

void TWinAcceleratorEditor::FillPopupMenu(IGsPopupMenu& menu) {
  // The action keeps the line selected when the menu was filled, even if the selection moves
  // later. With no selection the line is -1, Item gives null, and the entry is added disabled.
  const int line = selected_;
  IGsPopupMenu::TEntry entry;
  entry.Caption = LoadResString(SWinAccelRevert);
  entry.HelpTopic = kRevertCommand;
  entry.Action = [this, line] { Revert(line); };
  entry.Enabled = CanRevert(line);
  menu.AddItem(entry);
}

}  // namespace gs

/*
 * Models menus as a tree of graphs in which the menu itself is the topmost item, so the same code
 * serves the menu bar and its sub-menus. Each item answers for its caption, short cut and image,
 * taking them from its links, its action or the menu's image list, and owns the TMenuBar that the
 * editor lays out. Changes and grid focus reach the editor through the menu, and do nothing while
 * none is attached.
 */
#include "formmodel/graph/menu_model.h"

#include "formmodel/graph/form_editor_strings.h"
#include "formmodel/graph/image_list.h"
#include "formmodel/graph/menu_editor.h"
#include "foundation/picture.h"

namespace gs {

namespace {

// A tab wins wherever it stands; a backspace counts only when there is no tab. "Open", a tab and
// "Ctrl+O" split into the caption "Open" and the short cut "Ctrl+O".
std::size_t MenuSeparatorAt(const WideString& text) {
  std::size_t pos = text.find(u'\t');
  if (pos == WideString::npos) pos = text.find(u'\b');
  return pos;
}

}  // namespace

WideString MenuCaptionPart(const WideString& text) {
  const std::size_t pos = MenuSeparatorAt(text);
  return pos == WideString::npos ? text : text.substr(0, pos);
}

WideString MenuShortCutPart(const WideString& text) {
  const std::size_t pos = MenuSeparatorAt(text);
  return pos == WideString::npos ? WideString() : text.substr(pos + 1);
}

// --- TMenuBar -----------------------------------------------------------------------------------

TMenuBar* TMenuBar::GetParentBar() const {
  // The parent of the menu itself is no menu item, so the cast gives null, which marks the menu's
  // own bar.
  auto* parent = dynamic_cast<TRadMenuItem*>(item_.GetParent());
  return parent ? &parent->Bar() : nullptr;
}

// Describes how the children are stacked, not the bar itself: only the top bar of a menu that is
// no popup runs horizontally.
bool TMenuBar::IsVertical() const {
  const TRadMenu* menu = item_.GetMenu();
  return (menu && menu->IsPopup()) || GetParentBar() != nullptr;
}

// The current item shows its sub-menu without the flag being set, so the sub-menu closes by itself
// when the selection moves to a sibling.
bool TMenuBar::IsOpen() const {
  if (Opened) return true;
  const TMenuEditor* editor = item_.GetEditor();
  return editor && editor->GetCurrent() == this && item_.GetItemCount() > 0;
}

// An item with an image but no caption is no separator, hence the test of the image first.
bool TMenuBar::IsSeparator() const {
  if (item_.GetImage()) return false;
  const WideString caption = item_.GetCaption();
  return caption.empty() || caption == u"-";
}

void TMenuBar::CloseAll() {
  Opened = false;
  for (int i = 0; i < item_.GetItemCount(); ++i) item_.GetMenuItem(i)->Bar().CloseAll();
}

// --- TRadMenuItem ------------------------------------------------------------------------------

TRadMenuItem::TRadMenuItem() : bar_(*this) {
  SetVisible(false);
  imageIndex_ = AddStoredProperty<TIntegerProperty>(*this, u"ImageIndex");
  imageIndex_->SetDefault(-1);
  shortCut_ = static_cast<TShortCutLink*>(FindOrCreateLink(u"ShortCut", LinkClassOf<TShortCutLink>()));
  shortCut_->SetDynamic(false);
  // A new short cut can change the width of its column, so the whole menu is laid out again.
  shortCut_->OnChange() = [this](TLink&) { RefreshEditor(); };
}

TRadMenuItem::~TRadMenuItem() = default;

WideString TRadMenuItem::GetDisplayName() const { return LoadResString(SMenuItemDisplayName); }

TGraphFactory TRadMenuItem::GetChildClass() const {
  return []() -> std::unique_ptr<TGraph> { return std::make_unique<TRadMenuItem>(); };
}

void TRadMenuItem::ActionChanged() {
  TRadComponent::ActionChanged();
  if (TRadAction* action = GetAction()) {
    TShortCutLink* source = action->GetShortCutLink();
    // The item takes over the action's row only if there is one; otherwise it keeps its own short
    // cut.
    if (source && source->GetRow() && source != shortCut_) shortCut_->ShareRowOf(*source);
  }
}

void TRadMenuItem::FocusLink(TRow& row) {
  TRadComponent::FocusLink(row);
  ShowInEditor();
}

void TRadMenuItem::ReadVclProperty(TRadProperty& property) {
  TRadComponent::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "ImageIndex") {
    imageIndex_->SetValue(static_cast<int>(property.GetInteger()));
  } else if (path == "ShortCut") {
    shortCut_->ReadProperty(property);
    property.MarkHandled();
  }
}

void TRadMenuItem::ReadNetProperty(TRadProperty& property) {
  TRadComponent::ReadNetProperty(property);
  // The comparison is case-sensitive, and .NET spells the name with a small c, unlike the VCL.
  if (property.GetPath() == "Shortcut") {
    shortCut_->ReadProperty(property);
    property.MarkHandled();
  }
}

TRadMenu* TRadMenuItem::GetMenu() {
  for (TGraph* g = this; g; g = g->GetParent())
    if (auto* menu = dynamic_cast<TRadMenu*>(g)) return menu;
  return nullptr;
}

const TRadMenu* TRadMenuItem::GetMenu() const { return const_cast<TRadMenuItem*>(this)->GetMenu(); }

TMenuEditor* TRadMenuItem::GetEditor() const {
  const TRadMenu* menu = GetMenu();
  return menu ? menu->GetMenuEditor() : nullptr;
}

int TRadMenuItem::GetItemCount() const {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (dynamic_cast<TRadMenuItem*>(GetGraph(i))) ++count;
  return count;
}

// The index counts menu items only, as GetItemCount does: with an item, another graph and an item,
// index 1 is the third child. An index out of range raises.
TRadMenuItem* TRadMenuItem::GetMenuItem(int index) const {
  int n = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (auto* item = dynamic_cast<TRadMenuItem*>(GetGraph(i))) {
      if (n == index) return item;
      ++n;
    }
  RaiseListIndexError(index);
}

WideString TRadMenuItem::GetCaption() const { return MenuCaptionPart(GetShownTextLink()->GetDisplayText()); }

TShortCut TRadMenuItem::GetShortCut() const {
  // Without a short cut of its own the item uses the part of its text after the separator.
  // IsShortCutUntranslated makes the same choice, so the colour matches the text shown.
  if (shortCut_->IsEmpty()) return TextToShortCut(MenuShortCutPart(GetTextLink()->GetDisplayText()));
  return shortCut_->GetValue();
}

bool TRadMenuItem::IsUntranslated() const { return GetShownTextLink()->IsUntranslated(); }

bool TRadMenuItem::IsShortCutUntranslated() const {
  return shortCut_->IsEmpty() ? GetTextLink()->IsUntranslated() : shortCut_->IsUntranslated();
}

int TRadMenuItem::GetImageIndex() const {
  // The action's index wins even when it is negative, and the item then has no image.
  if (TRadAction* action = GetAction()) return action->ImageIndexProperty()->GetValue();
  return imageIndex_->GetValue();
}

const TGsPicture* TRadMenuItem::GetImage() const {
  const TRadMenu* menu = GetMenu();
  const TRadImageList* images = menu ? menu->GetImageList() : nullptr;
  const int index = GetImageIndex();
  if (!images || index < 0 || index >= images->GetImageCount()) return nullptr;
  const TGsPicture* picture = images->GetImageLink(index)->GetPicture();
  return picture && !IsEmptyPicture(*picture) ? picture : nullptr;
}

void TRadMenuItem::RefreshEditor() {
  if (TMenuEditor* editor = GetEditor()) {
    editor->Layout();
    editor->Repaint();
  }
}

void TRadMenuItem::ShowInEditor() {
  if (TMenuEditor* editor = GetEditor()) editor->SelectFromGrid(&bar_);
}

// --- TRadMenu ---------------------------------------------------------------------------------------

TRadMenu::TRadMenu() {
  // Runs after the item's constructor and so overrides the false set there.
  SetVisible(true);
  imagesName_ = AddStoredProperty<TStringProperty>(*this, u"ImagesName");
}

TRadMenu::~TRadMenu() {
  if (editor_) editor_->MenuDestroyed();
}

void TRadMenu::Refresh() {
  TRadMenuItem::Refresh();
  // Cleared before the lookup, so that an empty name or a failed search leaves no pointer to an
  // earlier list.
  imageList_ = nullptr;
  if (imagesName_->GetValue().empty()) return;
  try {
    imageList_ = static_cast<TRadImageList*>(FindGraphInRoot(imagesName_->GetValue(), GraphClassOf<TRadImageList>()));
  } catch (const std::exception&) {
    // A broken reference leaves the menu without images.
    imageList_ = nullptr;
  }
}

void TRadMenu::ReadVclProperty(TRadProperty& property) {
  TRadMenuItem::ReadVclProperty(property);
  if (property.GetPath() == "Images") {
    // Only the name is kept here; Refresh looks up the list, which need not exist yet while the
    // menu is being read.
    imagesName_->SetValue(property.GetString());
    property.MarkHandled();
  }
}

WideString TRadMainMenu::GetDisplayName() const { return LoadResString(SMainMenuDisplayName); }
WideString TRadPopupMenu::GetDisplayName() const { return LoadResString(SPopupMenuDisplayName); }

}  // namespace gs

// The menus of a localized form: TRadMenuItem, one item with its caption,
// its shortcut as a translatable value and an optional image of the menu's
// image list; TRadMenu, the root of a menu, with its main-menu and popup
// kinds; and TMenuBar, the geometry of an item and its sub-menu in the menu
// editor (menu_editor.h), laid out and painted there.
#pragma once

#include <cstdint>

#include "formmodel/components/components.h"
#include "project/targets/vcl_text_forms.h"

namespace gs {

class TGsPicture;
class TMenuEditor;
class TRadImageList;
class TRadMenu;
class TRadMenuItem;

// Where an item and its sub-menu lie in the menu editor's client area.
class TMenuBar {
 public:
  explicit TMenuBar(TRadMenuItem& item) : item_(item) {}
  TRadMenuItem& GetItem() const { return item_; }

  int Left = 0, Top = 0, Width = 0, Height = 0;
  int ImageLeft = 0, ImageTop = 0, ImageWidth = 0, ImageHeight = 0;
  int CaptionLeft = 0, CaptionTop = 0, CaptionWidth = 0, CaptionHeight = 0;
  int ShortCutLeft = 0, ShortCutTop = 0, ShortCutWidth = 0, ShortCutHeight = 0;
  int SubMenuLeft = 0, SubMenuTop = 0, SubMenuWidth = 0, SubMenuHeight = 0;
  bool Opened = false;

  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  // The bar of the parent item; nil for the menu's own bar.
  TMenuBar* GetParentBar() const;
  // A popup menu's bars and every sub-menu run vertically; a main menu's
  // own bar is horizontal.
  bool IsVertical() const;
  int GetFrame() const { return IsVertical() ? 2 : 0; }
  // Opened, or the editor's current bar with sub-items.
  bool IsOpen() const;
  // No image and a caption that is empty or "-".
  bool IsSeparator() const;
  // Left < x <= Right and Top < y <= Bottom.
  bool Contains(int x, int y) const { return Left < x && x <= Right() && Top < y && y <= Bottom(); }
  // Closes this bar and every bar below it.
  void CloseAll();

 private:
  TRadMenuItem& item_;
};

class TRadMenuItem : public TRadComponent {
  GS_OBJECT(TRadMenuItem)
 public:
  TRadMenuItem();
  ~TRadMenuItem() override;

  WideString GetDisplayName() const override;
  TGraphFactory GetChildClass() const override;
  void CaptionChanged() override { RefreshEditor(); }
  void TextChanged() override { RefreshEditor(); }
  void ActionChanged() override;
  void FocusLink(TRow& row) override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;

  // The nearest menu among the item and its ancestors.
  TRadMenu* GetMenu();
  const TRadMenu* GetMenu() const;
  TMenuEditor* GetEditor() const;
  // The children that are menu items, counted and indexed among themselves.
  int GetItemCount() const;
  TRadMenuItem* GetMenuItem(int index) const;
  // The shown text up to the first tab, else up to the first backspace.
  WideString GetCaption() const;
  // The ShortCut link's value, or, while it is empty, the shortcut written
  // after the tab (or backspace) of the text.
  TShortCut GetShortCut() const;
  bool IsUntranslated() const;
  bool IsShortCutUntranslated() const;
  // The action's image index when the item has an action.
  int GetImageIndex() const;
  // The picture of the menu's image list at the image index; nil when
  // there is none.
  const TGsPicture* GetImage() const;
  // The editor showing the menu lays it out again and repaints.
  void RefreshEditor();
  // The editor showing the menu makes this item's bar current.
  void ShowInEditor();

  TMenuBar& Bar() { return bar_; }
  const TMenuBar& Bar() const { return bar_; }
  TIntegerProperty* ImageIndexProperty() const { return imageIndex_; }
  TShortCutLink* GetShortCutLink() const { return shortCut_; }

  // The item's cell in a form's menu bar, in pixels relative to the bar.
  int BarLeft = 0;
  int BarTop = 0;
  int BarWidth = 0;
  int BarHeight = 0;

 private:
  TMenuBar bar_;
  TIntegerProperty* imageIndex_;
  TShortCutLink* shortCut_;
};

class TRadMenu : public TRadMenuItem {
 public:
  TRadMenu();
  ~TRadMenu() override;
  WideString GetTagName() const override { return u"menu"; }
  void Refresh() override;
  void ReadVclProperty(TRadProperty& property) override;
  virtual bool IsPopup() const = 0;

  TStringProperty* ImagesNameProperty() const { return imagesName_; }
  TRadImageList* GetImageList() const { return imageList_; }
  TMenuEditor* GetMenuEditor() const { return editor_; }
  void SetMenuEditor(TMenuEditor* editor) { editor_ = editor; }

 private:
  TStringProperty* imagesName_;
  TRadImageList* imageList_ = nullptr;
  TMenuEditor* editor_ = nullptr;
};

class TRadMainMenu : public TRadMenu {
  GS_OBJECT(TRadMainMenu)
 public:
  bool IsPopup() const override { return false; }
  WideString GetDisplayName() const override;
};

class TRadPopupMenu : public TRadMenu {
  GS_OBJECT(TRadPopupMenu)
 public:
  bool IsPopup() const override { return true; }
  WideString GetDisplayName() const override;
};

// The caption part of a menu text: up to the first tab, else up to the
// first backspace, else all of it.
WideString MenuCaptionPart(const WideString& text);
// What follows that separator; empty without one.
WideString MenuShortCutPart(const WideString& text);

}  // namespace gs

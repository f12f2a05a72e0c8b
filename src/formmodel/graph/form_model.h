// The root of every form model: TRadForm, the window that holds a localized
// form's components, with its frame, caption bar, main menu bar, kind, the
// scale between form units and pixels, the look that draws it and the
// inheritance from an ancestor form; TRadFormEditor, the graph view that
// shows a form node's form in the current language; and TControlCounter,
// the temporary names of unnamed components while a form stream is read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formmodel/components/controls.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel/graph/look.h"

namespace gs {

class TNode;
class TRadMainMenu;

enum TFormKind : std::uint8_t { fkForm, fkDataModule, fkFrame, fkReport };
extern const TGsTypeInfo FormKindType;
enum TFormBorderStyle : std::uint8_t { fbsNone, fbsSingle, fbsSizeable, fbsDialog, fbsToolWindow, fbsSizeToolWin };
extern const TGsTypeInfo FormBorderStyleType;
// Members of TBorderIcons: biSystemMenu, biMinimize, biMaximize, biHelp.
extern const TRadSetTypeInfo BorderIconsType;

class TRadForm : public TRadControl {
  GS_OBJECT(TRadForm)
 public:
  TRadForm();
  ~TRadForm() override;

  // --- overrides ----------------------------------------------------------------------
  WideString GetTagName() const override { return u"form"; }
  // The component's attributes plus "ancestor".
  void WriteBaseAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Refresh() override;
  bool IsContainer() const override { return true; }
  int GetInsetTop() const override;
  void Measure() override;
  void PaintControl() override;
  WideString GetDisplayName() const override;
  bool IsForm() const override { return true; }
  // A form cannot be excluded.
  void SetExcluded(bool) override {}
  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  int GetFrameWidth() const override;
  bool GetParentFont() const override { return false; }
  void MergeInherited() override;
  void UnmergeInherited() override;
  // A form without a view is shown in a measuring view of its own look and
  // scale while the validation rules measure its texts.
  void BeginTextMeasuring() override;
  void EndTextMeasuring() override;

  // --- new operations -----------------------------------------------------------------
  // Form units per view pixel.
  virtual double GetScaleX() const { return 1.0; }
  virtual double GetScaleY() const { return 1.0; }
  // The look class that draws the form; the Windows look unless a platform
  // form says otherwise.
  virtual TLookClass GetLookClass() const;

  // Moves the translations of Replaced components to the new components
  // with the same native texts, then frees the Replaced ones.
  void ResolveReplaced();
  // Hints for every unmapped component type in the forms of the node tree.
  static void ReportUnknownComponents(TNode& node);

  void LayoutMenuBar();
  void DrawMenuBar();
  int GetMenuBarHeight() const { return menuLines_ * menuLineHeight_; }
  int GetMenuLines() const { return menuLines_; }
  int GetMenuLineHeight() const { return menuLineHeight_; }
  int GetCaptionHeight() const { return captionHeight_; }

  // --- accessors of the form readers ---------------------------------------------------
  int GetBorderIcons() const;
  void SetBorderIcons(int icons);
  void SetDefaultBorderIcons(int icons);
  int GetBorderStyle() const { return BorderStyleProperty()->GetValue(); }
  void SetBorderStyle(int style) { BorderStyleProperty()->SetValue(style); }
  void SetDefaultBorderStyle(int style) { BorderStyleProperty()->SetDefault(style); }
  TFormKind GetKind() const { return static_cast<TFormKind>(kind_->GetValue()); }
  void SetKind(TFormKind kind) { kind_->SetValue(kind); }
  bool GetShowCaption() const { return showCaption_->GetValue(); }
  void SetShowCaption(bool show) { showCaption_->SetValue(show); }

  TRadForm* GetAncestorForm() const { return ancestor_; }
  void SetAncestorForm(TRadForm* form) { ancestor_ = form; }
  const WideString& GetAncestorName() const { return ancestorName_; }
  void SetAncestorName(const WideString& name) { ancestorName_ = name; }
  TRadMainMenu* GetMainMenu() const { return mainMenu_; }
  TStringProperty* MenuProperty() const { return menu_; }
  TPictureLink* IconLink() const { return icon_; }
  const TValueFont& GetCaptionFont() const { return captionFont_; }

 private:
  struct TMeasuringView;
  int GetBorderSpaceOfForm() const;

  std::unique_ptr<TMeasuringView> measuring_;
  TRadForm* ancestor_ = nullptr;
  WideString ancestorName_;
  TSetProperty* borderIcons_;
  int captionHeight_ = 0;
  TPictureLink* icon_;
  TEnumProperty* kind_;
  TRadMainMenu* mainMenu_ = nullptr;
  int menuLines_ = 0;
  int menuLineHeight_ = 0;
  TStringProperty* menu_;
  TBooleanProperty* showCaption_;
  TValueFont captionFont_;
};

// A graph view that shows one form in the document's current language and
// converts between form units and pixels with the form's scale.
class TRadFormEditor : public TGraphView {
 public:
  TRadFormEditor();
  ~TRadFormEditor() override;

  // Nothing for the form already shown; else the old one is detached and
  // the new one gets a look of its class, is shown at (8, 8) and the
  // scrollable area is 16 pixels wider and higher than the form.
  void SetForm(TRadForm* form);
  TRadForm* GetForm() const { return form_; }

  // Rounded to the nearest integer, halves to even.
  int ToViewX(int a) const override;
  int ToViewY(int a) const override;
  int FromViewX(int a) const override;
  int FromViewY(int a) const override;

  void RefreshContent() override;
  // The view's commands, a separator and "Options...".
  void FillPopupMenu(IGsPopupMenu& menu) override;
  // The host opens the graph options of the environment.
  std::function<void()> OnOptions;

 private:
  TRadForm* form_ = nullptr;
};

// Temporary names of unnamed components, counted per class name.
class TControlCounter {
 public:
  struct TControlItem {
    WideString ClassName;
    int Count = 0;
  };
  // "#" + class name + count; the first name of a class ends in 1.
  WideString NextName(const WideString& className);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const TControlItem& Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  const TControlItem* Find(const WideString& className) const;

 private:
  std::vector<TControlItem> items_;
};

// The component classes of forms, menus and image lists (idempotent).
void RegisterFormModelClasses();

}  // namespace gs

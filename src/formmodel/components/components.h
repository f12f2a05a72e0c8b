// The components of a localized form: TRadComponent, the base of every
// component of a form's tree (actions, data fields, menus, timers and,
// through the control model, every control), with its two text links
// Caption and Text; the small component classes (temporary, hidden,
// visible, action, action list, field); the registry of component classes;
// and a component's element in the project file:
//
//   <component name=".." class=".." type=".." status=".." excluded="1"
//              prefix="cpInherited" left="..">   (defaults left out)
//     <field/row .../>        one per link with a value
//     <component .../>        one per stored child
//   </component>
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formmodel/graph/graph.h"
#include "formmodel/components/rad_properties.h"
#include "foundation/fonts.h"
#include "project/model/links.h"
#include "project/options/component_mapping.h"
#include "project/model/typed_links.h"
#include "project/document/validation_settings.h"

namespace gs {

class TRadAction;
class TRadComponent;

// How a component came into its form.
enum TRadComponentPrefix : std::uint8_t {
  cpObject,     // an ordinary component (the default)
  cpInherited,  // declared in an ancestor form
  cpInline,     // an inline frame whose content comes from another form
  cpCopied,     // a copy made in memory; never stored
};
extern const TGsTypeInfo RadComponentPrefixType;

// The form options a component's target gives.
enum TRadFormOption : std::uint8_t { foScanImages, foSetBidi, foMirrorForms };

// A string link that is also drawn as text inside its component.
class TTextLink : public TStringLink {
  GS_OBJECT(TTextLink)
 public:
  TTextLink();
  TLinkClass GetLinkClassInfo() const override { return LinkClassOf<TTextLink>(); }
  // The string-link part, Alignment and Layout.
  void Assign(const TGsObject& source) override;
  // A new value measures the text again and lays the component out anew.
  void DoChange() override;

  TRadComponent* GetComponent() const;
  // TextWidth and TextHeight from the component's canvas; nothing without a
  // look.
  void Measure();
  // Only with a look and a display text that is not empty.
  void Draw();

  int TextLeft = 0;
  int TextTop = 0;
  int TextWidth = 0;
  int TextHeight = 0;
  std::uint8_t Alignment = 0;  // 0 left, 1 right, 2 centre
  std::uint8_t Layout = 0;     // 0 top, wrapped; 1 single line centred; 2 single line at the bottom
  bool ShowPrefix = true;
  bool Drawn = true;
  bool WordWrap = false;
  TBrushStyle BrushStyle = bsClear;
  TValueFont* Font = nullptr;  // not owned; nil: the canvas font
};

// ---------------------------------------------------------------------------
// The Properties form of a component: its name, class and type, and a grid
// of its links in the given language. The editor registers it.
class IComponentPropertiesDialog {
 public:
  static constexpr const char* kDialogName = "ComponentProperties";
  virtual ~IComponentPropertiesDialog() = default;
  virtual void Execute(TRadComponent& component, int languageIndex) = 0;
};

class TRadComponent : public TGraph, public IValidatedComponent {
 public:
  TRadComponent();
  ~TRadComponent() override;

  // --- what the validation rules see of a component ---------------------------------
  int GetValidatedCount() const override;
  IValidatedComponent* GetValidated(int index) const override;
  IValidatedComponent* GetValidatedParent() const override;
  bool IsControl() const override;
  bool IsDefaultControl() const override;
  WideString GetComponentName() const override { return GetName(); }
  WideString GetComponentTypeName() const override;
  TRow* GetCaptionRow() const override;
  TRow* GetTextRow() const override;
  int GetBoundsLeft() const override;
  int GetBoundsTop() const override;
  int GetBoundsWidth() const override;
  int GetBoundsHeight() const override;
  int GetBoundsClientWidth() const override;
  int GetBoundsClientHeight() const override;
  TRow* GetBoundsRow(TBoundsItem item) const override;
  bool MeasureTextFit(int& needed, int& available) override;
  void RefreshControl() override;
  void SelectInView() override;
  void AddMapItem(IGsPopupMenu& menu) override;

  // --- the operations this class adds ---------------------------------------------
  virtual bool IsStored() const { return prefix_ != cpCopied; }
  virtual bool IsGeneric() const { return false; }
  virtual WideString GetDisplayName() const = 0;
  virtual WideString GetDescription() const { return {}; }
  bool IsNonVisual() const override { return true; }
  bool IsForm() const override { return false; }
  bool IsUnmapped() const override { return false; }
  virtual AnsiString GetTypeKeyword() const { return {}; }
  virtual void SetExcluded(bool excluded);
  virtual void ActionChanged();
  virtual void CaptionChanged() {}
  virtual void TextChanged() {}
  // The class hooks: bind the properties the class knows and mark them
  // handled. The base reads Caption, Text, Action and Enabled.
  virtual void ReadVclProperty(TRadProperty& property);
  virtual void ReadUnlocalizedVclProperty(TRadProperty&) {}
  virtual void ReadVbProperty(TRadProperty& property);
  virtual void ReadNetProperty(TRadProperty& property);
  virtual void CreateSample() {}
  // Forms merge what they inherit from their ancestor forms and undo it;
  // other components have nothing to merge.
  virtual void MergeInherited() {}
  virtual void UnmergeInherited() {}
  // The commands of the editor's popup menu.
  virtual void ShowProperties();
  virtual void OpenMapping();

  // --- overrides ------------------------------------------------------------------
  // Also Excluded, Replaced and Prefix.
  void Assign(const TGsObject& source) override;
  WideString GetTagName() const override { return u"component"; }
  // An empty element without stored links and children.
  TGsXmlTagKind GetTagKind() const override;
  // name, class, status, type, then excluded and prefix (left out at their
  // defaults).
  void WriteBaseAttributes(TGsXmlAttributes& attributes) const override;
  // The links, then one element per stored child.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  // Names up to, not including, the editor's background picture.
  WideString GetFullName() const override;
  bool IsDetached() const override { return sample_; }
  AnsiString MapOldRowName(const AnsiString& id, const AnsiString& name) const override;
  void GetOldRowLinkClass(AnsiString& className, const AnsiString& name) const override;
  void FocusLink(TRow& row) override;
  // Only while the component is shown in a view: mapping and properties of
  // a single selection, clearing the new status and the status submenu,
  // both over every selected graph.
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  void Refresh() override;
  void WriteXliffAttributes(TGsXmlAttributes& attributes) const override;
  void WriteXliffUnits(TXliffFile& file) const override;
  void WriteXliff(TXliffFile& file) const override;
  int GetLeft() const override { return left_->GetValue(); }
  int GetTop() const override { return top_->GetValue(); }
  int GetWidth() const override { return 28; }
  int GetHeight() const override { return 28; }
  bool IsVisible() const override;
  void Measure() override;
  void PaintForeground() override;
  void PaintControl() override;
  void PaintOverlay() override;
  // Left and Top change only outside a document.
  void SetBounds(int left, int top, int width, int height) override;

  // --- form properties to rows -----------------------------------------------------
  // The entry points of the form readers, one call per property read.
  void ApplyVclProperty(TRadProperty& property);
  void ApplyVbProperty(TRadProperty& property);
  void ApplyNetProperty(TRadProperty& property);
  // Sets the property's Unlocalized flag from the mapping; false as well for
  // an Excluded component.
  bool IsPropertyLocalized(TRadProperty& property);
  bool NeedsRow(const TRadProperty& property) const;
  // The link of the property's indexed path, found or made by reading, with
  // the property's value as native; a build takes the translation back.
  TLink* BindPropertyToRow(TRadProperty& property);
  void ReadFontPart(TRadProperty& property);
  void ReadFontCharset(TRadProperty& property, const TValueFont* font);

  // --- inheritance -------------------------------------------------------------------
  void InheritFrom(TRadComponent& ancestor);
  void RemoveInherited();
  void MergeInlineFrames();
  void CopyFrom(const TRadComponent& source);
  // The form of the sibling node of that name; nil when there is none.
  TRadComponent* FindFrameForm(std::u16string_view name) const;
  // The class name under which a clone of this component is made.
  std::unique_ptr<TRadComponent> Clone() const;

  // --- tree -------------------------------------------------------------------------
  TRadComponent* GetComponent(int index) const;
  // Exact name; with a class name the type name must equal it too.
  TRadComponent* FindComponent(std::u16string_view name, const AnsiString& className = {}) const;
  TRadComponent* GetForm();
  // scanimages and setbidi unless a target says otherwise.
  unsigned GetFormOptions() const;

  // --- texts -------------------------------------------------------------------------
  TTextLink* GetCaptionLink() const { return caption_; }
  TTextLink* GetTextLink() const { return text_; }
  WideString GetText() const { return text_->GetDisplayText(); }
  void SetText(const WideString& text) { text_->SetNative(text); }
  WideString GetOutputText() const { return text_->GetOutputText(); }
  void SetStoredText(const WideString& text);
  // The Caption link unless it is empty, else the Text link.
  TTextLink* GetShownTextLink() const;
  // The character after the first '&'; 0 without one, at the end, or for
  // "&&".
  char16_t GetHotKey() const;
  bool TextIsNative() const;
  void ClearTextTranslations();
  void ClearTranslations();

  // --- state ------------------------------------------------------------------------
  bool IsExcluded() const { return excluded_; }
  bool IsReplaced() const { return replaced_; }
  void SetReplaced(bool flag) { replaced_ = flag; }
  TRadComponentPrefix GetPrefix() const { return prefix_; }
  void SetPrefix(TRadComponentPrefix prefix) { prefix_ = prefix; }
  bool IsSample() const { return sample_; }
  void SetSample(bool flag) { sample_ = flag; }
  TRadAction* GetAction() const { return action_; }
  void SetAction(TRadAction* action);

  TIntegerProperty* LeftProperty() const { return left_; }
  TIntegerProperty* TopProperty() const { return top_; }
  TStringProperty* ActionProperty() const { return actionName_; }
  TBooleanProperty* EnabledProperty() const { return enabled_; }
  TIntegerProperty* TagProperty() const { return tag_; }

 private:
  void ReadChildComponent(TGsXmlTag& child);

  TRadAction* action_ = nullptr;
  bool excluded_ = false;
  bool replaced_ = false;
  TRadComponentPrefix prefix_ = cpObject;
  bool sample_ = false;
  TIntegerProperty* left_;
  TIntegerProperty* top_;
  TStringProperty* actionName_;
  TBooleanProperty* enabled_;
  TIntegerProperty* tag_;
  TTextLink* caption_;
  TTextLink* text_;
};

// --- the small component classes -----------------------------------------------------

class TRadTemporaryComponent : public TRadComponent {
  GS_OBJECT(TRadTemporaryComponent)
 public:
  TRadTemporaryComponent() { SetVisible(false); }
  bool IsTemporary() const override { return true; }
  WideString GetDisplayName() const override;
};

class TRadCustomHiddenComponent : public TRadComponent {
 public:
  TRadCustomHiddenComponent() { SetVisible(false); }
};

class TRadHiddenComponent : public TRadCustomHiddenComponent {
  GS_OBJECT(TRadHiddenComponent)
 public:
  bool IsGeneric() const override { return true; }
  WideString GetDisplayName() const override;
  WideString GetDescription() const override;
};

class TRadVisibleComponent : public TRadComponent {
  GS_OBJECT(TRadVisibleComponent)
 public:
  bool IsGeneric() const override { return true; }
  WideString GetDisplayName() const override;
  WideString GetDescription() const override;
};

class TRadActionList;

class TRadAction : public TRadCustomHiddenComponent {
  GS_OBJECT(TRadAction)
 public:
  TRadAction();
  WideString GetDisplayName() const override;
  // ShortCut into the ShortCut link, ImageIndex into its property.
  void ReadVclProperty(TRadProperty& property) override;
  void ParentChanged() override;
  TIntegerProperty* ImageIndexProperty() const { return imageIndex_; }
  TShortCutLink* GetShortCutLink() const { return shortCut_; }
  TRadActionList* GetActionList() const { return list_; }

 private:
  TIntegerProperty* imageIndex_;
  TShortCutLink* shortCut_;
  TRadActionList* list_ = nullptr;
};

class TRadActionList : public TRadComponent {
  GS_OBJECT(TRadActionList)
 public:
  WideString GetDisplayName() const override;
};

class TRadField : public TRadCustomHiddenComponent {
  GS_OBJECT(TRadField)
 public:
  WideString GetDisplayName() const override;
};

// ---------------------------------------------------------------------------
// A registered component class: its name and its virtual constructor.
struct TRadComponentClassInfo {
  const char* Name;
  std::unique_ptr<TRadComponent> (*Create)();
};
using TRadComponentClass = const TRadComponentClassInfo*;

template <class T>
TRadComponentClass RadComponentClassOf() {
  static const TRadComponentClassInfo info{T::StaticClassName(), []() -> std::unique_ptr<TRadComponent> {
                                             return std::make_unique<T>();
                                           }};
  return &info;
}

// The ordered list of registered component classes (not owned); one per
// process.
class TRadComponentFactory {
 public:
  static TRadComponentFactory& Instance();
  int GetCount() const { return static_cast<int>(classes_.size()); }
  TRadComponentClass GetClass(int index) const { return classes_.at(static_cast<std::size_t>(index)); }
  TRadComponentClass Find(std::string_view name) const;
  bool IsRegistered(std::string_view name) const { return Find(name) != nullptr; }

 private:
  friend void RegisterRadComponent(TRadComponentClass componentClass);
  std::vector<TRadComponentClass> classes_;
};

// Appends the class and enters it in the object registry so that project
// files can name it; "Component %s has allready been registered" when the
// class is in the list already.
void RegisterRadComponent(TRadComponentClass componentClass);
// The classes of this unit and the link class TTextLink (idempotent).
void RegisterComponentClasses();
// A component of a registered class: "Class %s not found" for an unknown
// name, "Invalid class typecast" for a class that is no component.
std::unique_ptr<TRadComponent> CreateRadComponent(const AnsiString& className);

// A string link takes the property's text as its native; a build writes the
// link's output text back. The property counts as handled.
void LocalizeStringProperty(TStringLink& link, TRadProperty& property);

}  // namespace gs

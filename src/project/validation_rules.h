// The validation rules: twelve that check a row's native string against its
// translation in the current language (placeholders, new lines, blanks,
// tabs, symbols, end marks, hotkeys) and six that check the localized form
// of a node (duplicate hotkeys on one sheet, unmapped components, and
// overlapping, out-of-client, moved and resized controls). Each finding can
// name its row or node, say what is wrong and, for some rules, repair the
// translation. RegisterValidationRules enters the rules in their fixed
// order; the validator keeps one type per rule in that order.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "project/validation_settings.h"
#include "platform/text_types.h"

namespace gs {

class TNode;
class TRow;
class TTarget;

// What the form rules ask of one component of a localized form. The form
// model's components answer it; a node's data object that answers it with
// IsForm true is a form the rules walk.
class IValidatedComponent {
 public:
  virtual ~IValidatedComponent() = default;
  virtual int GetValidatedCount() const = 0;
  virtual IValidatedComponent* GetValidated(int index) const = 0;
  virtual IValidatedComponent* GetValidatedParent() const = 0;

  virtual bool IsForm() const { return false; }
  // A visual control with bounds (the others are plain components).
  virtual bool IsControl() const { return false; }
  virtual bool IsNonVisual() const { return !IsControl(); }
  virtual bool IsPageControl() const { return false; }
  virtual bool IsTabSheet() const { return false; }
  // The placeholder of a component class without a mapping, and whether it
  // stands for an inline frame or a frame (which have no mapping of their own).
  virtual bool IsDefaultControl() const { return false; }
  virtual bool IsUnmapped() const { return false; }

  virtual WideString GetComponentName() const = 0;
  virtual WideString GetComponentTypeName() const = 0;
  // The rows of the Caption and Text links; nullptr without one.
  virtual TRow* GetCaptionRow() const = 0;
  virtual TRow* GetTextRow() const = 0;

  // Bounds as shown in the current language, in the parent's client space.
  virtual int GetBoundsLeft() const { return 0; }
  virtual int GetBoundsTop() const { return 0; }
  virtual int GetBoundsWidth() const { return 0; }
  virtual int GetBoundsHeight() const { return 0; }
  virtual int GetBoundsClientWidth() const { return GetBoundsWidth(); }
  virtual int GetBoundsClientHeight() const { return GetBoundsHeight(); }
  // The rows of the Left, Top, Width, Height, ClientWidth and ClientHeight
  // links; nullptr for a control without that link.
  enum TBoundsItem { biLeft, biTop, biWidth, biHeight, biClientWidth, biClientHeight };
  virtual TRow* GetBoundsRow(TBoundsItem) const { return nullptr; }
  // The width the shown text needs (with the room the control keeps beside
  // it) and the width the control has, both in form units, measured as the
  // form editor draws the text: in the control's font and the current
  // language's code page. False for a control whose text is not fitted to
  // its width, or when nothing can be measured.
  virtual bool MeasureTextFit(int& /*needed*/, int& /*available*/) { return false; }
  // Around a walk that measures texts: a form that no view shows is given
  // one for the while, so that it is measured with its own look and scale.
  virtual void BeginTextMeasuring() {}
  virtual void EndTextMeasuring() {}
  // Shows the control again after its bounds translations changed.
  virtual void RefreshControl() {}
  // Selects the component in the form view.
  virtual void SelectInView() {}
  // The component's "Map component..." item, for the popup of an unknown
  // component of a target with component mappings.
  virtual void AddMapItem(IGsPopupMenu&) {}
};

// The form of a node, or nullptr when its data object is none.
IValidatedComponent* GetValidatedForm(const TNode& node);

// ---------------------------------------------------------------------------
// Row rules

class TRowValidation : public TValidation {
 public:
  void Assign(const TGsObject& source) override;
  TTarget* GetTarget() const override;
  TRow* GetRow() const override { return row_; }
  bool NeedsTranslation() const override { return GetCategory() == 0; }
  // Tests rows with a non-empty native string; a failed test is a finding.
  void ValidateRow(TRow& row) override;
  // The translation through FixText, once.
  void Fix() override;
  // Shows the row in the grid, selecting its node.
  void Show() override;

  virtual void Test(bool& passed) = 0;
  virtual void FixText(WideString&) {}

  // The texts the rules compare: empty unless the row is a string row with
  // a native value.
  WideString NativeText() const;
  WideString TranslationText() const;
  // The first line of the translation cut to 80 characters, with "..."
  // always appended; empty for an empty translation.
  WideString ShortTranslationText() const;
  void SetTranslationText(const WideString& text);
  // ISO 639 codes of the document's native and current languages.
  AnsiString NativeLanguageCode() const;
  AnsiString TranslationLanguageCode() const;

 protected:
  TRow* row_ = nullptr;
};

class TTranslationValidation : public TRowValidation {
  GS_OBJECT(TTranslationValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  bool DefaultEnabled() const override { return false; }
  int GetCategory() const override { return 0; }
  void Test(bool& passed) override;
};

class TFormatValidation : public TRowValidation {
  GS_OBJECT(TFormatValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  int GetCategory() const override { return 1; }
  void Test(bool& passed) override;
};

class TNewLineValidation : public TRowValidation {
  GS_OBJECT(TNewLineValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  int GetCategory() const override { return 1; }
  void Test(bool& passed) override;
};

class TWhiteSpaceValidation : public TRowValidation {
  GS_OBJECT(TWhiteSpaceValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  int GetCategory() const override { return 1; }
  bool CanFix() const override { return true; }
  void Test(bool& passed) override;
  void FixText(WideString& text) override;
};

class TTabValidation : public TRowValidation {
  GS_OBJECT(TTabValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  int GetCategory() const override { return 1; }
  void Test(bool& passed) override;
};

class TSymbolValidation : public TRowValidation {
  GS_OBJECT(TSymbolValidation)
 public:
  void Assign(const TGsObject& source) override;
  WideString GetName() const override;
  WideString GetMessage() const override;
  int GetCategory() const override { return 1; }
  void Test(bool& passed) override;

  char16_t Symbol = 0;
};

// A mark a text should end with when the other text does: state 0 when the
// translation lacks the native's mark, 1 when it has one the native lacks.
class TMissingStringValidation : public TRowValidation {
 public:
  void Assign(const TGsObject& source) override;
  WideString GetName() const override;
  WideString GetMessage() const override;
  int GetCategory() const override { return 1; }
  bool CanFix() const override { return true; }
  void Test(bool& passed) override;
  void FixText(WideString& text) override;

  virtual WideString GetMissingName() const = 0;
  virtual WideString GetExtraName() const = 0;
  // The marks of a language (by its ISO code), in the order they are tried.
  virtual int GetMarkCount(const AnsiString& language) const = 0;
  virtual WideString GetMark(const AnsiString& language, int index) const = 0;

  // Whether TEXT ends with the first of LANGUAGE's marks found in it (and
  // holds it nowhere earlier) while OTHERTEXT holds none of OTHERLANGUAGE's.
  bool EndsWithMark(const WideString& text, const AnsiString& language, const AnsiString& otherLanguage,
                    const WideString& otherText) const;

  std::uint8_t State = 0;
};

class TPeriodValidation : public TMissingStringValidation {
  GS_OBJECT(TPeriodValidation)
 public:
  WideString GetMissingName() const override;
  WideString GetExtraName() const override;
  int GetMarkCount(const AnsiString& language) const override;
  WideString GetMark(const AnsiString& language, int index) const override;
};

class TPeriodsValidation : public TMissingStringValidation {
  GS_OBJECT(TPeriodsValidation)
 public:
  WideString GetMissingName() const override;
  WideString GetExtraName() const override;
  int GetMarkCount(const AnsiString&) const override { return 1; }
  WideString GetMark(const AnsiString&, int) const override { return u"..."; }
};

class TColonValidation : public TMissingStringValidation {
  GS_OBJECT(TColonValidation)
 public:
  WideString GetMissingName() const override;
  WideString GetExtraName() const override;
  int GetMarkCount(const AnsiString& language) const override;
  WideString GetMark(const AnsiString& language, int index) const override;
};

class THotkeyValidation : public TRowValidation {
 public:
  int GetCategory() const override { return 1; }
};

class THotkeyCountValidation : public THotkeyValidation {
  GS_OBJECT(THotkeyCountValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  bool CanFix() const override { return true; }
  void Test(bool& passed) override;
  void FixText(WideString& text) override;
};

class THotkeyCharacterValidation : public THotkeyValidation {
  GS_OBJECT(THotkeyCharacterValidation)
 public:
  void Assign(const TGsObject& source) override;
  WideString GetName() const override;
  WideString GetMessage() const override;
  void Test(bool& passed) override;

  char16_t Character = 0;
};

class THotkeyPositionValidation : public THotkeyValidation {
  GS_OBJECT(THotkeyPositionValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  void Test(bool& passed) override;
};

// ---------------------------------------------------------------------------
// Form rules

class TNodeValidation : public TValidation {
 public:
  void Assign(const TGsObject& source) override;
  TTarget* GetTarget() const override;
  TRow* GetRow() const override { return nullptr; }
  bool NeedsTranslation() const override { return false; }
  // Runs NodeTest on the form of the node, when it has one.
  void ValidateNode(TNode& node) override;
  // Selects the node.
  void Show() override;
  virtual void NodeTest(IValidatedComponent& form) = 0;

  TNode* GetNode() const { return node_; }

 protected:
  TNode* node_ = nullptr;
};

// One component with a hotkey and the sheet it lies on (0: the form level).
struct TComponentHotkey {
  IValidatedComponent* Component = nullptr;
  char16_t Hotkey = 0;
  int Sheet = 0;
  TRow* Row = nullptr;
};

class TDuplicateHotkeyValidation : public TNodeValidation {
 public:
  void Assign(const TGsObject& source) override;
  TRow* GetRow() const override { return hotkeyRow_; }
  int GetCategory() const override { return 1; }
  void Show() override;
  void NodeTest(IValidatedComponent& form) override;

  // The components with a hotkey in walk order, with their sheet numbers.
  static std::vector<TComponentHotkey> CollectHotkeys(IValidatedComponent& form);
  static bool NativeTextEmpty(const TRow* row);

 protected:
  TRow* hotkeyRow_ = nullptr;
};

class TDuplicateFormHotkeyValidation : public TDuplicateHotkeyValidation {
  GS_OBJECT(TDuplicateFormHotkeyValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
};

class TComponentValidation : public TNodeValidation {
 public:
  void Assign(const TGsObject& source) override;
  int GetCategory() const override { return 2; }
  void Show() override;
  IValidatedComponent* GetComponent() const { return component_; }

 protected:
  IValidatedComponent* component_ = nullptr;
};

class TUnknownComponentValidation : public TComponentValidation {
  GS_OBJECT(TUnknownComponentValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  void NodeTest(IValidatedComponent& form) override;
  // Begins with the component's mapping item when the target has mappings.
  void BuildPopupMenu(IGsPopupMenu& menu) override;
};

class TControlValidation : public TNodeValidation {
 public:
  void Assign(const TGsObject& source) override;
  int GetCategory() const override { return 2; }
  bool DefaultEnabled() const override { return false; }
  void Show() override;
  IValidatedComponent* GetControl() const { return control_; }

 protected:
  // Every control of the form, depth first, each before its children.
  void ForEachControl(IValidatedComponent& form, const std::function<void(IValidatedComponent&)>& visit);
  IValidatedComponent* control_ = nullptr;
};

class TOverlappingControlValidation : public TControlValidation {
  GS_OBJECT(TOverlappingControlValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  void NodeTest(IValidatedComponent& form) override;
};

class TOutOfClientControlValidation : public TControlValidation {
  GS_OBJECT(TOutOfClientControlValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  void NodeTest(IValidatedComponent& form) override;
};

// Controls whose shown text in the current language is wider than the
// control: the finding names the text's row, so it can be shown, excluded
// and fixed in the grid.
class TTextWidthValidation : public TControlValidation {
  GS_OBJECT(TTextWidthValidation)
 public:
  void Assign(const TGsObject& source) override;
  TRow* GetRow() const override { return textRow_; }
  WideString GetName() const override;
  WideString GetMessage() const override;
  void NodeTest(IValidatedComponent& form) override;

  // Form units the text needs and the control has, as measured.
  int Needed = 0;
  int Available = 0;

 private:
  TRow* textRow_ = nullptr;
};

// Controls whose bounds translations differ from their natives; Revert
// clears those translations.
class TBoundsControlValidation : public TControlValidation {
 public:
  void NodeTest(IValidatedComponent& form) override;
  void Revert() override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  virtual std::vector<IValidatedComponent::TBoundsItem> GetBoundsItems() const = 0;
  bool BoundsChanged(const IValidatedComponent& control) const;
  void RevertAllCommand();
};

class TMovedControlValidation : public TBoundsControlValidation {
  GS_OBJECT(TMovedControlValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  std::vector<IValidatedComponent::TBoundsItem> GetBoundsItems() const override;
};

class TResizedControlValidation : public TBoundsControlValidation {
  GS_OBJECT(TResizedControlValidation)
 public:
  WideString GetName() const override;
  WideString GetMessage() const override;
  std::vector<IValidatedComponent::TBoundsItem> GetBoundsItems() const override;
};

// The run over a node and everything below it: for every node, each enabled
// rule in the validator's order checks the node with a fresh instance; then
// every row of the node is checked by each enabled rule, again with a fresh
// instance per rule and row; then the child nodes follow. STEP runs after
// each node.
void ValidateTree(TValidator& validator, TNode& node, const std::function<void()>& step = {});

// Writes the validation report of a run when the validator asks for one;
// the report unit above the project model sets it at start-up.
using TValidationReportWriter = std::function<void(TValidator&)>;
void SetValidationReportWriter(TValidationReportWriter writer);
const TValidationReportWriter& GetValidationReportWriter();

// Enters the rules in their fixed order, in the validation registry and in
// the class registry (once per process): the eighteen of the rule list, then
// the text-width rule.
void RegisterValidationRules();

}  // namespace gs

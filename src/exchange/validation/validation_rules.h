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

#include "project/document/validation_settings.h"
#include "platform/text_types.h"

namespace gs {

class TNode;
class TRow;
class TTarget;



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



// Enters the rules in their fixed order, in the validation registry and in
// the class registry (once per process): the eighteen of the rule list, then
// the text-width rule.
void RegisterValidationRules();

}  // namespace gs

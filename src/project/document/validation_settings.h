// What the document keeps about validation: the validator with its report
// options and one enabled flag per validation kind, the findings of the last
// run (TValidation, the base of every kind) and the findings the user
// excluded, with their XML form in the project file. The kinds register in
// ValidationClasses() in their fixed order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "project/model/items.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TNode;
class TRow;
class TTarget;
class TValidator;

class TValidation : public TGsObject {
 public:
  void Assign(const TGsObject& source) override;

  virtual TTarget* GetTarget() const = 0;
  virtual WideString GetName() const = 0;
  virtual TRow* GetRow() const = 0;
  virtual WideString GetMessage() const = 0;
  virtual bool DefaultEnabled() const { return true; }
  virtual bool CanFix() const { return false; }
  virtual bool NeedsTranslation() const = 0;
  // 0 translation, 1 formatting, 2 control (the report's kind less one).
  virtual int GetCategory() const { return 1; }
  virtual void ValidateRow(TRow&) {}
  virtual void ValidateNode(TNode&) {}
  virtual void Fix() {}
  virtual void Revert() {}
  virtual void Show() {}
  virtual void BuildPopupMenu(IGsPopupMenu& menu);

  TValidator* GetValidator() const { return validator_; }
  void SetValidator(TValidator* validator) { validator_ = validator; }
  bool IsFixed() const { return fixed_; }
  TDocument* GetDocument() const;
  void MarkFixed() { fixed_ = true; }
  void InvalidateView();
  void FixCommand() { Fix(); }
  void FixAllCommand();
  void Exclude();

 private:
  bool fixed_ = false;
  TValidator* validator_ = nullptr;
};

// The registered validation kinds, in their fixed order ("Validation %s has
// allready been registered" for a second registration).
TGsClassRegistry<TValidation>& ValidationClasses();
template <class T>
void RegisterValidation() {
  ValidationClasses().Register<T>(T::StaticClassName());
}

class TExcludedValidation : public TGsXmlObject {
  GS_OBJECT(TExcludedValidation)
 public:
  WideString GetTagName() const override { return u"item"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  // "class", "context" and "native".
  const TGsFieldTable* GetFieldTable() const override;
  WideString GetName() const;

  // A registered class name; empty for a class this program does not know.
  std::string ValidationClass;
  WideString Context;
  WideString Native;
};

class TExcludedValidationList : public TGsXmlObject {
  GS_OBJECT(TExcludedValidationList)
 public:
  WideString GetTagName() const override { return u"excludedvalidations"; }
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  int Count() const { return items_.Count(); }
  TExcludedValidation* Get(int index) const { return items_.ItemAs<TExcludedValidation>(index); }
  void Delete(int index) { items_.Delete(index); }
  void Clear() { items_.Clear(); }
  void Add(std::unique_ptr<TExcludedValidation> item);
  TExcludedValidation* Find(const std::string& validationClass, const WideString& context) const;
  TExcludedValidation* AddNew(const std::string& validationClass, const WideString& context,
                              const WideString& native);

 private:
  TMyList items_{true};
};

enum TValidationReportFormat : std::uint8_t { vrfCompact, vrfDetailed };
extern const TGsTypeInfo ValidationReportFormatType;

class TValidationType : public TGsXmlObject {
  GS_OBJECT(TValidationType)
 public:
  WideString GetTagName() const override { return u"type"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  bool IsDefault() const override;

  WideString GetName() const;
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void SetEnabledDirect(bool enabled) { enabled_ = enabled; }
  bool DefaultEnabled() const;

  std::string ValidationClass;
  TValidator* Validator = nullptr;

 private:
  bool enabled_ = true;
};

// The project's validation settings and the findings of the last run.
class TValidationView {
 public:
  virtual ~TValidationView() = default;
  virtual void Refresh() = 0;
  virtual void Repaint() = 0;
};

class TValidator : public TGsXmlObject {
 public:
  explicit TValidator(TDocument* document = nullptr);
  ~TValidator() override;
  static const char* StaticClassName() { return "TValidator"; }
  const char* ClassName() const override { return StaticClassName(); }
  std::unique_ptr<TGsObject> CreateSameClass() const override { return std::make_unique<TValidator>(document_); }

  WideString GetTagName() const override { return u"validator"; }
  TGsXmlTagKind GetTagKind() const override;
  // "generate", "legend", "view", "filename" (relative to the project) and
  // "format"; the types' enabled flags, a child element, are copied and
  // compared with them.
  const TGsFieldTable* GetFieldTable() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  // The types' flags; the attributes are the declared fields.
  void ReadFromTag(TGsXmlTag& tag) override;
  bool IsDefault() const override;

  TDocument* GetDocument() const { return document_; }
  void CreateTypes();
  int GetTypeCount() const { return types_.Count(); }
  TValidationType* GetType(int index) const { return types_.ItemAs<TValidationType>(index); }
  TValidationType* FindType(const std::string& validationClass) const;
  int GetValidationCount() const { return findings_.Count(); }
  TValidation* GetValidation(int index) const { return findings_.ItemAs<TValidation>(index); }
  void AddValidation(const TValidation& finding);
  // Out of the findings; the caller owns it.
  std::unique_ptr<TValidation> RemoveValidation(TValidation* finding);
  void ClearResults();
  void RefreshResults();
  void FixAll();
  void RevertAll();
  void ShowReport();
  void SetView(TValidationView* view) { view_ = view; }
  void RepaintView();

  bool GetGenerate() const { return generate_; }
  void SetGenerate(bool value);
  bool GetLegend() const { return legend_; }
  void SetLegend(bool value);
  bool GetViewReport() const { return viewReport_; }
  void SetViewReport(bool value);
  const std::string& GetReportFileName() const { return reportFileName_; }
  void SetReportFileName(const std::string& name);
  TValidationReportFormat GetFormat() const { return format_; }
  void SetFormat(TValidationReportFormat format);

 private:
  void MarkModified();

  TDocument* document_;
  TValidationView* view_ = nullptr;
  bool generate_ = false;
  bool legend_ = false;
  bool viewReport_ = true;
  std::string reportFileName_;
  TValidationReportFormat format_ = vrfCompact;
  TMyList types_{true};
  TMyList findings_{true};
};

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

}  // namespace gs

// What the document keeps about validation: the validator with its report
// options and one enabled flag per validation kind, the findings of the last
// run (TValidation, the base of every kind) and the findings the user
// excluded, with their XML form in the project file. The kinds register in
// ValidationClasses() in their fixed order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "project/items.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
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

}  // namespace gs

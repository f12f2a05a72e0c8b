/*
 * Runs the enabled validation rules over a node tree and keeps their findings, the user's
 * exclusions and the settings of the validator. ValidateTree creates rules from the class registry
 * and points them at the validator, whose AddValidation stores a copy of a finding unless an
 * exclusion matches it. A finding reaches its document and view through its validator pointer, and
 * its menu can fix it or turn it into an exclusion. The rule flags are saved only where they
 * differ from the rule's default, so writing, reading and the default tests must stay in
 * agreement.
 */
#include "project/document/validation_settings.h"

#include <filesystem>

#include "project/document/document.h"
#include "project/document/document_commands.h"
#include "project/document/document_strings.h"
#include "project/model/links.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

const TGsTypeInfo ValidationReportFormatType{
    u"TValidationReportFormat", TGsTypeInfo::kEnumeration, {u"vrfCompact", u"vrfDetailed"}};

// Created at the first call and shared from then on. The class names in it decide which types a
// validator gets, which names an exclusion accepts and which rules ValidateTree can create.
TGsClassRegistry<TValidation>& ValidationClasses() {
  static TGsClassRegistry<TValidation> registry(SValidationAllreadyRegistered);
  return registry;
}

namespace {
// The display name and default flag of a kind, from a temporary instance.
std::unique_ptr<TValidation> Instance(const std::string& validationClass) {
  // An empty class name gives nullptr, so callers need a fallback: the names become empty texts
  // and DefaultEnabled answers true.
  return validationClass.empty() ? nullptr : ValidationClasses().Create(validationClass);
}
}  // namespace

// ---------------------------------------------------------------------------
// Findings

void TValidation::Assign(const TGsObject& source) {
  TGsObject::Assign(source);
  const auto& s = GsCast<TValidation>(source);
  fixed_ = s.fixed_;
  // The pointer is copied without ownership, so a copy still refers to the source's validator
  // until SetValidator changes it, as AddValidation does.
  validator_ = s.validator_;
}

TDocument* TValidation::GetDocument() const { return validator_ ? validator_->GetDocument() : nullptr; }

void TValidation::InvalidateView() {
  if (validator_) validator_->RepaintView();
}

void TValidation::FixAllCommand() {
  if (!validator_) return;
  if (UserInterface().AskYesNo(LoadResString(SAskFixAll), "")) validator_->FixAll();
}

// Records the class, the row's local context and the native text as an exclusion, then takes this
// finding out of the validator. The pointer returned by RemoveValidation keeps the object alive
// until the end of the method; a caller must not use the finding afterwards. Other findings
// already in the list stay, since exclusions are tested only when a finding is added.
void TValidation::Exclude() {
  TDocument* doc = GetDocument();
  if (!doc || !validator_) return;
  TRow* row = GetRow();
  WideString context = row ? row->GetLocalContext() : WideString();
  WideString native = row && row->IsString() && row->GetNative() ? row->GetNative()->GetAsText() : WideString();
  doc->ExcludedValidations().AddNew(ClassName(), context, native);
  std::unique_ptr<TValidation> self = validator_->RemoveValidation(this);
  doc->Modified();
  // The finding's own object is freed last, after nothing touches it.
  self.reset();
}

// The fix items appear only for an unfixed finding that can be fixed, and the exclude item only
// with a row, because exclusions are matched by the row's context. The actions capture this, so
// the finding must outlive the menu's use of them.
void TValidation::BuildPopupMenu(IGsPopupMenu& menu) {
  if (!fixed_ && CanFix()) {
    menu.AddItem({LoadResString(SFixMenu), "ValidationFix", [this] { FixCommand(); }});
    menu.AddItem({LoadResString(SFixAllMenu), "ValidationFixAll", [this] { FixAllCommand(); }});
  }
  if (GetRow()) menu.AddItem({LoadResString(SExcludeMenu), "ValidationEnabled", [this] { Exclude(); }});
}

// ---------------------------------------------------------------------------
// Excluded findings

const TGsFieldTable* TExcludedValidation::GetFieldTable() const {
  using T = TExcludedValidation;
  // Only a class of the validation family is taken; another name stays
  // unknown and matches no finding.
  static const TGsFieldHooks validationClass{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"class", Utf8ToWide(static_cast<const T&>(o).ValidationClass));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        std::string name = WideToUtf8(a.ReadString(u"class"));
        static_cast<T&>(o).ValidationClass = ValidationClasses().IsRegistered(name) ? name : std::string();
      },
      GsCopyMember<&T::ValidationClass>,
      GsEqualMember<&T::ValidationClass>,
      [](TGsObject& o) { static_cast<T&>(o).ValidationClass.clear(); },
      [](TGsObject& o) {
        const auto& names = ValidationClasses().Names();
        static_cast<T&>(o).ValidationClass = names.empty() ? std::string() : names.front();
      },
  };
  static const TGsPersistentField fields[] = {
      GsHookField(u"class", &validationClass),
      GsField(u"context", &T::Context),
      GsField(u"native", &T::Native),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

WideString TExcludedValidation::GetName() const {
  std::unique_ptr<TValidation> kind = Instance(ValidationClass);
  return kind ? kind->GetName() : WideString();
}

void TExcludedValidationList::WriteChildren(TGsXmlFile& file) const {
  for (int i = 0; i < Count(); ++i) Get(i)->WriteToXml(file);
}

// Replaces the present items. Children that are not elements named "item" are skipped, so text or
// unknown elements between the items do no harm to the reading.
void TExcludedValidationList::ReadFromTag(TGsXmlTag& tag) {
  Clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if ((child->Kind != xnElement && child->Kind != xnEmptyElement) || child->Name != u"item") continue;
    auto item = std::make_unique<TExcludedValidation>();
    item->ReadFromTag(*child);
    Add(std::move(item));
  }
}

// The items are cloned, so each list owns its own and a later change in one does not reach the
// other.
void TExcludedValidationList::Assign(const TGsObject& source) {
  const auto& s = GsCast<TExcludedValidationList>(source);
  Clear();
  for (int i = 0; i < s.Count(); ++i) Add(CloneAs(*s.Get(i)));
}

// Compares by position: the same exclusions in another order count as different.
bool TExcludedValidationList::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TExcludedValidationList*>(&other);
  if (!o || o->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!Get(i)->IsEqual(*o->Get(i))) return false;
  return true;
}

void TExcludedValidationList::Add(std::unique_ptr<TExcludedValidation> item) {
  items_.Add(std::unique_ptr<TGsObject>(item.release()));
}

// Only class and context decide the match, so an exclusion still holds after the native text has
// changed. The first match wins, and an empty class never matches, which keeps entries of unknown
// classes without effect.
TExcludedValidation* TExcludedValidationList::Find(const std::string& validationClass,
                                                   const WideString& context) const {
  if (validationClass.empty()) return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->ValidationClass == validationClass && Get(i)->Context == context) return Get(i);
  return nullptr;
}

// Does not look for an equal entry first. The returned pointer is borrowed: the list owns the
// item, and it is valid only while the item stays there.
TExcludedValidation* TExcludedValidationList::AddNew(const std::string& validationClass, const WideString& context,
                                                     const WideString& native) {
  auto item = std::make_unique<TExcludedValidation>();
  item->ValidationClass = validationClass;
  item->Context = context;
  item->Native = native;
  TExcludedValidation* raw = item.get();
  Add(std::move(item));
  return raw;
}

// ---------------------------------------------------------------------------
// Types

void TValidationType::WriteAttributes(TGsXmlAttributes& attributes) const {
  attributes.WriteString(u"class", Utf8ToWide(ValidationClass));
  // The false here is the same fallback ReadFromTag uses for a missing attribute. It is not the
  // rule's own default: a rule that is on by default and switched off is written with its class,
  // and reads back as off even when the tag has no "enabled".
  attributes.WriteBoolean(u"enabled", enabled_, false);
}

void TValidationType::Assign(const TGsObject& source) {
  const auto& s = GsCast<TValidationType>(source);
  ValidationClass = s.ValidationClass;
  enabled_ = s.enabled_;
}

bool TValidationType::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TValidationType*>(&other);
  return o && o->ValidationClass == ValidationClass && o->enabled_ == enabled_;
}

// A type with no class name counts as enabled by default. The answer comes from a temporary
// instance, so each call creates a rule object.
bool TValidationType::DefaultEnabled() const {
  std::unique_ptr<TValidation> kind = Instance(ValidationClass);
  return kind ? kind->DefaultEnabled() : true;
}

bool TValidationType::IsDefault() const { return enabled_ == DefaultEnabled(); }

WideString TValidationType::GetName() const {
  std::unique_ptr<TValidation> kind = Instance(ValidationClass);
  return kind ? kind->GetName() : WideString();
}

// For changes by the user: a real change marks the document modified. Creating, loading and
// copying types go through SetEnabledDirect instead.
void TValidationType::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (Validator && Validator->GetDocument()) Validator->GetDocument()->Modified();
}

// ---------------------------------------------------------------------------
// Validator

TValidator::TValidator(TDocument* document) : document_(document) { CreateTypes(); }

TValidator::~TValidator() = default;

// Makes one type for each class registered at this moment, in the registry's order. A class
// registered later gets no type in this validator, so its rule does not run here and a saved flag
// for it is ignored on reading.
void TValidator::CreateTypes() {
  types_.Clear();
  for (const std::string& name : ValidationClasses().Names()) {
    auto type = std::make_unique<TValidationType>();
    type->ValidationClass = name;
    type->Validator = this;
    type->SetEnabledDirect(type->DefaultEnabled());
    types_.Add(std::unique_ptr<TGsObject>(type.release()));
  }
}

TValidationType* TValidator::FindType(const std::string& validationClass) const {
  for (int i = 0; i < GetTypeCount(); ++i)
    if (GetType(i)->ValidationClass == validationClass) return GetType(i);
  return nullptr;
}

// Needs the same condition as WriteChildren: a block tag when at least one type differs from its
// default, as there are children to write then, and an empty tag otherwise.
TGsXmlTagKind TValidator::GetTagKind() const {
  for (int i = 0; i < GetTypeCount(); ++i)
    if (!GetType(i)->IsDefault()) return xkBlock;
  return xkEmpty;
}

const TGsFieldTable* TValidator::GetFieldTable() const {
  using T = TValidator;
  static const TGsFieldHooks fileName{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& v = static_cast<const T&>(o);
        std::string name = v.reportFileName_;
        // The path is held absolute in memory and made relative to the document for the file, so a
        // project moved together with its report still finds it.
        if (v.document_ && !name.empty()) name = v.document_->MakeRelativePath(name);
        a.WriteString(u"filename", Utf8ToWide(name));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& v = static_cast<T&>(o);
        std::string name = WideToUtf8(a.ReadString(u"filename"));
        // Separators are normalised before the path is made absolute. An empty name stays empty,
        // as ShowReport relies on that to tell that there is no report; without a document the
        // name is kept as read.
        v.reportFileName_ =
            name.empty() || !v.document_ ? name : v.document_->MakeAbsolutePath(NormalizePathSeparators(name));
      },
      GsCopyMember<&T::reportFileName_>,
      GsEqualMember<&T::reportFileName_>,
      [](TGsObject& o) { static_cast<T&>(o).reportFileName_.clear(); },
      [](TGsObject& o) { static_cast<T&>(o).reportFileName_ = "report.html"; },
  };
  // Each type of this validator takes the flag of the other's type of the
  // same class.
  static const TGsFieldHooks types{
      nullptr,
      nullptr,
      [](TGsObject& o, const TGsObject& s) {
        auto& v = static_cast<T&>(o);
        const auto& source = static_cast<const T&>(s);
        // Walks the types of the target, so a type the source does not have keeps its flag, and
        // one that only the source has is not added.
        for (int i = 0; i < v.GetTypeCount(); ++i)
          if (const TValidationType* other = source.FindType(v.GetType(i)->ValidationClass))
            v.GetType(i)->SetEnabledDirect(other->IsEnabled());
      },
      [](const TGsObject& a, const TGsObject& b) {
        const auto& v = static_cast<const T&>(a);
        const auto& o = static_cast<const T&>(b);
        // The count is checked first because the loop below indexes both validators with the same
        // position.
        if (v.GetTypeCount() != o.GetTypeCount()) return false;
        for (int i = 0; i < v.GetTypeCount(); ++i)
          if (!v.GetType(i)->IsEqual(*o.GetType(i))) return false;
        return true;
      },
      nullptr,
      [](TGsObject& o) {
        auto& v = static_cast<T&>(o);
        if (v.GetTypeCount() > 0) v.GetType(0)->SetEnabledDirect(!v.GetType(0)->IsEnabled());
      },
  };
  static const TGsPersistentField fields[] = {
      GsField(u"generate", &T::generate_, false),
      GsField(u"legend", &T::legend_, false),
      GsField(u"view", &T::viewReport_, true),
      GsHookField(u"filename", &fileName),
      GsNumberWritten(GsEnumField<&T::format_>(u"format", &ValidationReportFormatType, vrfCompact)),
      GsHookField(u"types", &types),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

void TValidator::WriteChildren(TGsXmlFile& file) const {
  // Looks for a changed flag before writing, so that no empty "types" element is produced. With
  // five types of which one was switched, the element holds just that one.
  bool any = false;
  for (int i = 0; i < GetTypeCount(); ++i) any = any || !GetType(i)->IsDefault();
  if (!any) return;
  file.WriteStartTag(u"types");
  for (int i = 0; i < GetTypeCount(); ++i)
    if (!GetType(i)->IsDefault()) GetType(i)->WriteToXml(file);
  file.WriteEndTag();
}

// Sets only the types listed in the tag; the others keep the flag they have. As defaults are not
// written, the saved settings come back exactly in a newly constructed validator, where
// CreateTypes has set the defaults. Entries for classes without a type are passed over.
void TValidator::ReadFromTag(TGsXmlTag& tag) {
  GsReadFields(*this, tag.Attributes);
  if (TGsXmlTag* types = tag.FindTag(u"types")) {
    for (int i = 0; i < types->ChildCount(); ++i) {
      TGsXmlTag* child = types->GetChild(i);
      if ((child->Kind != xnElement && child->Kind != xnEmptyElement) || child->Name != u"type") continue;
      if (TValidationType* type = FindType(WideToUtf8(child->Attributes.ReadString(u"class"))))
        type->SetEnabledDirect(child->Attributes.ReadBoolean(u"enabled", false));
    }
  }
}

// Compares with a new validator of the same document, so the defaults live in one place, the
// construction, and need no second list here.
bool TValidator::IsDefault() const {
  TValidator fresh(document_);
  return IsEqual(fresh);
}

// Drops a finding whose class and row context are excluded; a finding without a row cannot be
// excluded. Otherwise a clone is stored, and the caller keeps its own object.
void TValidator::AddValidation(const TValidation& finding) {
  if (TRow* row = finding.GetRow(); row && document_ &&
                                    document_->ExcludedValidations().Find(finding.ClassName(), row->GetLocalContext()))
    return;
  std::unique_ptr<TGsObject> copy = finding.Clone();
  // Exclude, FixAllCommand and InvalidateView work through this pointer, so the stored copy must
  // refer to the validator that owns it.
  if (auto* v = dynamic_cast<TValidation*>(copy.get())) v->SetValidator(this);
  findings_.Add(std::move(copy));
  RepaintView();
}

// Finds the object by identity, not by equal content, and hands its ownership to the caller.
// Dropping the result frees the finding; nullptr means it was not in this list.
std::unique_ptr<TValidation> TValidator::RemoveValidation(TValidation* finding) {
  for (int i = 0; i < findings_.Count(); ++i)
    if (findings_.GetItem(i) == finding) {
      TGsHeld<TGsObject> held = findings_.Extract(i);
      RepaintView();
      return std::unique_ptr<TValidation>(static_cast<TValidation*>(TakeOwnership(std::move(held)).release()));
    }
  return nullptr;
}

void TValidator::ClearResults() {
  findings_.Clear();
  // A document that is closing gets no change notice. The view is refreshed last, when the
  // findings are already gone.
  if (document_ && !document_->IsClosing()) document_->NotifyChange();
  if (view_) view_->Refresh();
}

void TValidator::RefreshResults() {
  if (document_) document_->NotifyChange();
  if (view_) view_->Refresh();
}

// The count is read again at each pass, and the view is repainted once after the loop.
void TValidator::FixAll() {
  for (int i = 0; i < GetValidationCount(); ++i) GetValidation(i)->Fix();
  RepaintView();
}

void TValidator::RevertAll() {
  for (int i = 0; i < GetValidationCount(); ++i) GetValidation(i)->Revert();
  RepaintView();
}

void TValidator::RepaintView() {
  if (view_) view_->Repaint();
}

void TValidator::ShowReport() {
  std::error_code ec;
  // The overload with an error code does not throw: a path that cannot be examined, for instance
  // for lack of access, is reported as a missing report.
  if (reportFileName_.empty() || !std::filesystem::exists(reportFileName_, ec)) {
    UserInterface().ShowInformation(Format(SValidationReportMissing, {reportFileName_}));
    return;
  }
  OpenWithViewer(reportFileName_);
}

void TValidator::MarkModified() {
  if (document_) document_->Modified();
}

void TValidator::SetGenerate(bool value) {
  // Setting the present value again leaves the document unmodified, so settings can be written
  // back unchanged without asking for a save. The setters below keep the same rule.
  if (value == generate_) return;
  generate_ = value;
  MarkModified();
}
void TValidator::SetLegend(bool value) {
  if (value == legend_) return;
  legend_ = value;
  MarkModified();
}
void TValidator::SetViewReport(bool value) {
  if (value == viewReport_) return;
  viewReport_ = value;
  MarkModified();
}
void TValidator::SetReportFileName(const std::string& name) {
  if (name == reportFileName_) return;
  reportFileName_ = name;
  MarkModified();
}
void TValidator::SetFormat(TValidationReportFormat format) {
  if (format == format_) return;
  format_ = format;
  MarkModified();
}

// A cast from a null data object gives null, so a node without data, one whose data is no
// validated component and one that is no form all answer nullptr.
IValidatedComponent* GetValidatedForm(const TNode& node) {
  auto* form = dynamic_cast<IValidatedComponent*>(node.GetDataObject());
  return form && form->IsForm() ? form : nullptr;
}

// Visits a node before its children. The enabled rules are collected once at the start, so a flag
// switched during the run has no effect on it. A new rule object serves each node and each row, so
// no state passes from one to the next: with 3 enabled rules, a node of 10 rows takes 3 + 30 = 33
// objects.
void ValidateTree(TValidator& validator, TNode& node, const std::function<void()>& step) {
  std::vector<std::string> enabled;
  for (int t = 0; t < validator.GetTypeCount(); ++t)
    if (validator.GetType(t)->IsEnabled() && ValidationClasses().IsRegistered(validator.GetType(t)->ValidationClass))
      enabled.push_back(validator.GetType(t)->ValidationClass);
  auto fresh = [&](const std::string& name) {
    std::unique_ptr<TValidation> rule = ValidationClasses().Create(name);
    rule->SetValidator(&validator);
    return rule;
  };
  // Held in a std::function because the lambda has to call itself. The recursion goes as deep as
  // the tree.
  std::function<void(TNode&)> walk = [&](TNode& current) {
    for (const std::string& name : enabled) fresh(name)->ValidateNode(current);
    for (int r = 0; r < current.GetRowCount(); ++r)
      for (const std::string& name : enabled) fresh(name)->ValidateRow(*current.GetRow(r));
    // Called once per node, after its own rows and before its children, so the number of calls
    // equals the number of nodes visited. An empty function is allowed.
    if (step) step();
    for (int i = 0; i < current.GetNodeCount(); ++i) walk(*current.GetChild(i));
  };
  walk(node);
}

namespace {
TValidationReportWriter& ReportWriter() {
  static TValidationReportWriter writer;
  return writer;
}
}  // namespace

// Replaces the writer set before. Until the first call GetValidationReportWriter returns a
// default-constructed one, and its reference shows later replacements too.
void SetValidationReportWriter(TValidationReportWriter writer) { ReportWriter() = std::move(writer); }
const TValidationReportWriter& GetValidationReportWriter() { return ReportWriter(); }

}  // namespace gs

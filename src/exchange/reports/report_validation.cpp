/*
 * Writes the validation report from the validator's rule types, its findings and the document's
 * targets. RuleCount walks target trees to find how much a rule had to look at, and ErrorCount
 * scans the findings of the last run. WriteBody puts these figures out three times: for the whole
 * project, per target and then per rule, using the indexes of types and targets as ids throughout.
 * RegisterValidationReport installs the hook through which the validator starts the report.
 */
#include "exchange/reports/report_validation.h"

#include <filesystem>

#include "exchange/reports/report_strings.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/targets/targets.h"
#include "exchange/validation/validation_rules.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// Visits the node itself before its children, depth first, so the starting node is included.
void WalkNodes(const TNode& node, const std::function<void(const TNode&)>& visit) {
  visit(node);
  for (int i = 0; i < node.GetNodeCount(); ++i) WalkNodes(*node.GetChild(i), visit);
}

// A form adds nothing for itself but its contents still count: a form holding a panel with two
// buttons gives 3 if all three are controls. Null children are skipped.
int CountControlsOf(const IValidatedComponent& component) {
  int count = component.IsControl() && !component.IsForm() ? 1 : 0;
  for (int i = 0; i < component.GetValidatedCount(); ++i)
    if (const IValidatedComponent* child = component.GetValidated(i)) count += CountControlsOf(*child);
  return count;
}

// Name and category of a rule class, from a temporary instance.
struct TRuleInfo {
  WideString Name;
  // Stays in force when the class name cannot be created: such a rule has an empty name, counts
  // strings and is written with kind 2.
  int Category = 1;
};
TRuleInfo RuleInfo(const std::string& className) {
  TRuleInfo info;
  if (std::unique_ptr<TValidation> rule = ValidationClasses().Create(className)) {
    info.Name = rule->GetName();
    info.Category = rule->GetCategory();
  }
  return info;
}

}  // namespace

TValidationReport::TValidationReport(TValidator& validator) : validator_(validator) {
  ReportType = "validate";
  Title = LoadResString(SValidationReportTitle);
}

int TValidationReport::CountStrings(const TTarget& target) {
  int count = 0;
  ForEachRow(target, [&](TRow& row) { count += row.IsString() ? 1 : 0; });
  return count;
}

int TValidationReport::CountControls(const TTarget& target) {
  int count = 0;
  // Any node of the tree may carry a form, so the whole tree is searched; nodes without one add
  // nothing.
  WalkNodes(target, [&](const TNode& node) {
    if (const IValidatedComponent* form = GetValidatedForm(node)) count += CountControlsOf(*form);
  });
  return count;
}

int TValidationReport::RuleCount(int type, int target) const {
  const TDocument* doc = validator_.GetDocument();
  if (!doc) return 0;
  // Category 2 selects controls, and every other category selects strings. The choice depends on
  // the rule alone, so it is made once before the loop.
  const bool controls = RuleInfo(validator_.GetType(type)->ValidationClass).Category == 2;
  int count = 0;
  for (int t = 0; t < doc->GetTargetCount(); ++t) {
    // A negative target lets every index through and sums them; an index past the last target
    // matches nothing and gives 0.
    if (target >= 0 && t != target) continue;
    const TTarget* each = doc->GetTarget(t);
    if (each) count += controls ? CountControls(*each) : CountStrings(*each);
  }
  return count;
}

int TValidationReport::ErrorCount(int type, int target) const {
  const std::string& className = validator_.GetType(type)->ValidationClass;
  const TDocument* doc = validator_.GetDocument();
  // Findings refer to their target by pointer, so the index is turned into a pointer once before
  // the scan.
  const TTarget* wanted = target >= 0 && doc ? doc->GetTarget(target) : nullptr;
  int count = 0;
  for (int i = 0; i < validator_.GetValidationCount(); ++i) {
    const TValidation* finding = validator_.GetValidation(i);
    if (finding->ClassName() != className) continue;
    if (target >= 0 && finding->GetTarget() != wanted) continue;
    ++count;
  }
  return count;
}

void TValidationReport::WriteBody(TGsXmlFile& xml) {
  const TDocument* doc = validator_.GetDocument();
  // Without a document the count is 0, so the target loops below never run and never touch the
  // null pointer.
  const int targetCount = doc ? doc->GetTargetCount() : 0;
  const int typeCount = validator_.GetTypeCount();
  WriteOptions(xml, validator_.GetLegend());

  xml.WriteStartTag(u"summary");
  const WideString location = doc ? doc->GetFileName() : WideString();
  // The name is the last part of the path only, so "work/demo.prj" gives "demo.prj"; the full path
  // follows as the location.
  xml.WriteTextElement(u"name", Utf8ToWide(std::filesystem::path(WideToUtf8(location)).filename().string()));
  xml.WriteTextElement(u"location", location);
  xml.WriteTextElement(u"created", Today());
  xml.WriteIntegerElement(u"targetcount", targetCount);
  const TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  xml.WriteTextElement(u"targetlanguage", language ? language->GetLanguageName() : WideString());
  xml.WriteStartTag(u"validations");
  for (int v = 0; v < typeCount; ++v) {
    const TRuleInfo info = RuleInfo(validator_.GetType(v)->ValidationClass);
    TGsXmlAttributes a;
    // The written kind is the category plus one, so a control rule of category 2 appears as 3. The
    // per-target section must use the same shift.
    a.AddString(u"kind", Utf8ToWide(std::to_string(info.Category + 1)));
    a.AddString(u"id", Utf8ToWide(std::to_string(v)));
    a.AddString(u"name", info.Name);
    // Nothing is cached, so each RuleCount call walks the trees again. Over the three sections
    // every rule walks every target three times: 5 rules and 4 targets make 60 walks.
    a.AddString(u"count", Utf8ToWide(std::to_string(RuleCount(v, -1))));
    a.AddString(u"errorcount", Utf8ToWide(std::to_string(ErrorCount(v, -1))));
    xml.WriteEmptyTag(u"validation", &a);
  }
  xml.WriteEndTag();
  xml.WriteEndTag();

  xml.WriteStartTag(u"targets");
  for (int t = 0; t < targetCount; ++t) {
    const TTarget* target = doc->GetTarget(t);
    TGsXmlAttributes ta;
    ta.AddString(u"id", Utf8ToWide(std::to_string(t)));
    xml.WriteStartTag(u"target", &ta);
    xml.WriteTextElement(u"type", target->GetKindName());
    xml.WriteTextElement(u"file", target->GetName());
    xml.WriteTextElement(u"native", target->NativeLanguage().GetLanguageName());
    xml.WriteStartTag(u"validations");
    for (int v = 0; v < typeCount; ++v) {
      TGsXmlAttributes a;
      a.AddString(u"kind", Utf8ToWide(std::to_string(RuleInfo(validator_.GetType(v)->ValidationClass).Category + 1)));
      a.AddString(u"id", Utf8ToWide(std::to_string(v)));
      a.AddString(u"count", Utf8ToWide(std::to_string(RuleCount(v, t))));
      a.AddString(u"errorcount", Utf8ToWide(std::to_string(ErrorCount(v, t))));
      xml.WriteEmptyTag(u"validation", &a);
    }
    xml.WriteEndTag();
    xml.WriteEndTag();
  }
  xml.WriteEndTag();

  xml.WriteStartTag(u"validations");
  // The same figures as in the targets section, grouped the other way round: rule outside, target
  // inside.
  for (int v = 0; v < typeCount; ++v) {
    TGsXmlAttributes va;
    va.AddString(u"id", Utf8ToWide(std::to_string(v)));
    xml.WriteStartTag(u"validation", &va);
    xml.WriteStartTag(u"targets");
    for (int t = 0; t < targetCount; ++t) {
      TGsXmlAttributes a;
      a.AddString(u"id", Utf8ToWide(std::to_string(t)));
      a.AddString(u"count", Utf8ToWide(std::to_string(RuleCount(v, t))));
      a.AddString(u"errorcount", Utf8ToWide(std::to_string(ErrorCount(v, t))));
      xml.WriteEmptyTag(u"target", &a);
    }
    xml.WriteEndTag();
    xml.WriteEndTag();
  }
  xml.WriteEndTag();

  xml.WriteStartTag(u"items", nullptr, false);
  xml.WriteEndTag(false);
}

void RegisterValidationReport() {
  // The lambda captures nothing, so it can be kept after this function returns. Each run builds a
  // new report, which holds the validator by reference only while it is being saved.
  SetValidationReportWriter([](TValidator& validator) {
    TValidationReport report(validator);
    report.SaveToFile(validator.GetReportFileName());
  });
}

}  // namespace gs

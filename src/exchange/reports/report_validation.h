// The validation report: for the whole project, per target and per rule,
// how many strings (or controls) each validation rule looked at and how
// many faults it found in the last validation run.
#pragma once

#include "exchange/reports/document_report.h"

namespace gs {

class TTarget;
class TValidator;

class TValidationReport : public TXmlReport {
 public:
  explicit TValidationReport(TValidator& validator);

  // The string rows of a target's tree, and the controls of its forms.
  static int CountStrings(const TTarget& target);
  static int CountControls(const TTarget& target);
  // What a rule looked at in a target: strings for the translation and
  // formatting rules, controls for the control rules.
  int RuleCount(int type, int target) const;
  // Findings of the rule's class (or a class derived from it); a target of
  // -1 means all.
  int ErrorCount(int type, int target) const;

 protected:
  void WriteBody(TGsXmlFile& xml) override;

 private:
  TValidator& validator_;
};

// Hands the document's validation run the writer of this report (the
// project model knows only the hook).
void RegisterValidationReport();

}  // namespace gs

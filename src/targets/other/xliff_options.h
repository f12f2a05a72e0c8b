// The XLIFF platform's form options: the purpose fonts of its dialogs and
// the component mapping that turns the resource-type keywords of dialog
// units ("pushbutton", "ltext") into form-model classes, with the built-in
// defaults every fresh mapping starts from.
#pragma once

#include "project/options_platform.h"
#include "project/rad_target.h"

namespace gs {

// One built-in row: a resource-type keyword and the registered name of its
// form-model class.
struct TXliffMappingDefault {
  const char* Keyword;
  const char* ComponentClass;
};

class TXliffOptions : public TGuiOptions {
  GS_OBJECT(TXliffOptions)
 public:
  // The mappings start as the built-in defaults.
  TXliffOptions();

  WideString GetTagName() const override { return u"xliff"; }
  TOptionsTagKind GetTagKind() const override { return IsDefault() ? okEmpty : okBlock; }
  TFontPurpose GetFontPurpose() const override { return fpWindows; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  bool IsDefault() const override;
  // Fonts, then the mappings written against the defaults (nothing when
  // they are the defaults).
  void WriteChildren(TGsXmlFile& xml) const override;
  // A section without mappings keeps the defaults.
  void ReadFromTag(TGsXmlTag& tag) override;

  // The group name of the built-in table and its 23 rows, in table order.
  static const char* DefaultGroupName();
  static const std::vector<TXliffMappingDefault>& DefaultTable();
  // Adds the built-in rows to a mapping table ("Component %s allready
  // exists" for a keyword it already holds).
  static void FillDefaults(TMapComponents& table);

  TRadMappings Mappings;
};

// The process-wide XLIFF platform options the XLIFF targets map their
// dialog units through.
TXliffOptions& XliffOptions();

}  // namespace gs

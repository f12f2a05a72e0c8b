// The XLIFF platform's form options, the `xliff` section of the options
// file: the purpose fonts of its dialogs and the component mapping that
// turns the resource-type keywords of dialog units ("pushbutton", "ltext")
// into form-model classes, with the built-in defaults every fresh mapping
// starts from.
#pragma once

#include <vector>

#include "project/options/rad_options.h"

namespace gs {

// One built-in row: a resource-type keyword and the registered name of its
// form-model class.
struct TXliffMappingDefault {
  const char* Keyword;
  const char* ComponentClass;
};

class TXliffOptions : public TRadOptions {
  GS_OBJECT(TXliffOptions)
 public:
  // The mappings start as the built-in defaults.
  TXliffOptions();

  WideString GetTagName() const override { return u"xliff"; }
  TFontPurpose GetFontPurpose() const override { return fpWindows; }
  void FillDefaults(TRadMappings& mappings) const override { FillDefaults(mappings.Components); }
  // Nothing differs from the defaults: no font changed and no mapping.
  bool IsDefault() const override { return !HasChildren(); }

  // The group name of the built-in table and its 23 rows, in table order.
  static const char* DefaultGroupName();
  static const std::vector<TXliffMappingDefault>& DefaultTable();
  // Adds the built-in rows to a mapping table ("Component %s allready
  // exists" for a keyword it already holds).
  static void FillDefaults(TMapComponents& table);
};

// The XLIFF section of the program's options; a process-wide set with the
// defaults while no options are loaded.
TXliffOptions& XliffOptions();

// Enters the section in the options-section registry (idempotent).
void RegisterXliffOptions();

}  // namespace gs

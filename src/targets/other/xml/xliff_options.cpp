/*
 * Supplies the built-in keyword table for XLIFF component mappings and gives access to the options
 * in force. RegisterXliffOptions enters a factory for the "xliff" section, and XliffOptions looks
 * the section up in the global options, with a local default object as the fallback.
 */
#include "targets/other/xml/xliff_options.h"

#include <memory>

#include "project/options/options.h"

namespace gs {

const char* TXliffOptions::DefaultGroupName() { return "Windows"; }

const std::vector<TXliffMappingDefault>& TXliffOptions::DefaultTable() {
  static const std::vector<TXliffMappingDefault> table = {
      {"auto3state", "TRadCheckBox"},   {"autocheckbox", "TRadCheckBox"}, {"autoradiobutton", "TRadRadioButton"},
      {"bedit", "TRadEdit"},            {"bitmap", "TRadImage"},          {"button", "TRadButton"},
      {"checkbox", "TRadCheckBox"},     {"combobox", "TRadComboBox"},     {"ctext", "TRadLabel"},
      {"defpushbutton", "TRadButton"},  {"edit", "TRadEdit"},             {"groupbox", "TRadGroupBox"},
      {"hedit", "TRadEdit"},            {"icon", "TRadIconPicture"},      {"iedit", "TRadEdit"},
      {"ltext", "TRadLabel"},           {"label", "TRadLabel"},           {"listbox", "TRadListBox"},
      {"pushbutton", "TRadButton"},     {"radio", "TRadRadioButton"},     {"rtext", "TRadLabel"},
      {"state3", "TRadCheckBox"},       {"userbutton", "TRadButton"},
  };
  return table;
}

void TXliffOptions::FillDefaults(TMapComponents& table) {
  // Rows are added in table order, and ownership of each item passes to the given table.
  for (const TXliffMappingDefault& row : DefaultTable()) {
    auto item = std::make_unique<TMapComponent>();
    item->Name = row.Keyword;
    item->ComponentClass = row.ComponentClass;
    table.AddItem(std::move(item));
  }
}

TXliffOptions::TXliffOptions() = default;

TXliffOptions& XliffOptions() {
  if (TOptions* options = GlobalOptions())
    if (auto* xliff = dynamic_cast<TXliffOptions*>(options->GetRadOptions(5))) return *xliff;
  // Used when the global options are absent or hold no such section. A caller that keeps the
  // reference stays on this object even if the global options become available later, so fetch it
  // anew for each use.
  static TXliffOptions defaults;
  return defaults;
}

void RegisterXliffOptions() {
  static const bool once = [] {
    // The factory creates a new object on each call and hands it over as the base type that the
    // registry expects.
    RegisterOptionsSection("xliff", [] { return std::unique_ptr<TOptionsObject>(std::make_unique<TXliffOptions>()); });
    return true;
  }();
  (void)once;
}

}  // namespace gs

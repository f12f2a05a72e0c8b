/*
 * Keeps the XLIFF form options and stores their component mappings as a difference from a built-in
 * table. FillDefaults turns the table into mapping items, and DefaultMappings holds one filled
 * copy that serves as the starting value, the comparison base and the reference for writing.
 * ReadFromTag starts from the same copy, so what WriteChildren leaves out comes back on reading.
 */
#include "targets/other/xliff_options.h"

#include <memory>

namespace gs {

namespace {

// The defaults the written mappings are compared with.
const TRadMappings& DefaultMappings() {
  // Built on first use and never deleted, so it stays valid for options objects that are destroyed
  // late at program exit.
  static const TRadMappings* defaults = [] {
    auto* mappings = new TRadMappings();
    TXliffOptions::FillDefaults(mappings->Components);
    return mappings;
  }();
  return *defaults;
}

}  // namespace

const char* TXliffOptions::DefaultGroupName() { return "Windows"; }

const std::vector<TXliffMappingDefault>& TXliffOptions::DefaultTable() {
  // Several keywords may share a class: "ltext", "ctext" and "rtext" all become TRadLabel. The
  // keywords themselves must be unique, because FillDefaults adds each as an item name.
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
  for (const TXliffMappingDefault& row : DefaultTable()) {
    // The item gets its name and class before AddItem takes ownership; after the move the local
    // pointer is empty.
    auto item = std::make_unique<TMapComponent>();
    item->Name = row.Keyword;
    item->ComponentClass = row.ComponentClass;
    table.AddItem(std::move(item));
  }
}

TXliffOptions::TXliffOptions() { Mappings.Assign(DefaultMappings()); }

void TXliffOptions::Assign(const TGsObject& source) {
  const auto& other = GsCast<TXliffOptions>(source);
  TGuiOptions::Assign(other);
  Mappings.Assign(other.Mappings);
}

bool TXliffOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TXliffOptions*>(&other);
  return o && TGuiOptions::IsEqual(*o) && Mappings.IsEqual(o->Mappings);
}

bool TXliffOptions::IsDefault() const { return !HasChangedFonts() && Mappings.IsDefaultAgainst(&DefaultMappings()); }

void TXliffOptions::WriteChildren(TGsXmlFile& xml) const {
  TGuiOptions::WriteChildren(xml);
  if (Mappings.IsDefaultAgainst(&DefaultMappings())) return;
  // The reference is needed only while writing, so that the mappings are written against the
  // defaults; it is taken off again afterwards.
  Mappings.SetReference(&DefaultMappings());
  Mappings.WriteToXml(xml);
  Mappings.SetReference(nullptr);
}

void TXliffOptions::ReadFromTag(TGsXmlTag& tag) {
  TGuiOptions::ReadFromTag(tag);
  // Resetting first drops mappings from an earlier read and gives the element's contents the base
  // they were written against.
  Mappings.Assign(DefaultMappings());
  if (TGsXmlTag* mappings = ChildElement(tag, u"mappings")) Mappings.ReadFromTag(*mappings);
}

TXliffOptions& XliffOptions() {
  static TXliffOptions options;
  return options;
}

}  // namespace gs

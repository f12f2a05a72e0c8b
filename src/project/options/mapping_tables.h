// The built-in component mappings of the VCL, .NET and Visual Basic
// platforms. Each palette page (or group) is one short text:
//
//   TRadEdit: TEdit (PasswordChar), TMaskEdit; TRadAction [Category]: TFileOpen (DefaultExt), TEditCopy
//
// groups separated by ';', each a form-model class, an optional list of the
// group's usual rules in brackets, a colon and the source class names; a name
// with parentheses carries its own rules instead of the usual ones ("()" for
// none). Rules are excluded properties, or included ones when they start
// with '+'.
#pragma once

#include <string>
#include <vector>

#include "project/options/component_mapping.h"

namespace gs {

struct TMappingPage {
  const char* Name;
  const char* Entries;
};

struct TMappingKeyword {
  const char* Tail;
  const char* Class;
};

struct TMappingRule {
  std::string Name;
  TMapPropertyMode Mode = pmExcluded;
};

struct TMappingRow {
  std::string Name;
  std::string Class;
  std::vector<TMappingRule> Rules;
};

std::vector<TMappingRow> ParseMappingPage(const char* entries);
// Adds the rows as new component mappings (a name already in the list
// raises the list's duplicate error).
void AddMappingRows(const std::vector<TMappingRow>& rows, TMapComponents& list);
void AddMappingPages(const std::vector<TMappingPage>& pages, TMapComponents& list);
void AddKeywords(const std::vector<TMappingKeyword>& keywords, TMapKeywords& list);

// In matching order: a longer tail that ends in a shorter one comes first.
const std::vector<TMappingKeyword>& VclMappingKeywords();
const std::vector<TMappingPage>& VclMappingPages();
const std::vector<TMappingKeyword>& NetMappingKeywords();
const std::vector<TMappingPage>& NetMappingGroups();
const std::vector<TMappingPage>& VbMappingGroups();

}  // namespace gs

// Every user-visible text is a resource string: an identifier and its English
// text, declared in a subsystem's *_strings.h table and defined in its .cpp.
// A loaded user-interface language replaces texts by identifier.
#pragma once

#include <map>
#include <string>

#include "platform/text_types.h"

namespace gs {

struct ResourceString {
  const char* id;        // stable identifier, e.g. "SOutOfArrayRange"
  const char16_t* text;  // the built-in (English) text
};

// The text of a resource string in the current user-interface language.
WideString LoadResString(const ResourceString& rs);

// Replaces the texts of the current user-interface language (identifier ->
// text); an empty map returns to the built-in texts.
void SetResourceStringOverrides(std::map<std::string, WideString> overrides);

}  // namespace gs

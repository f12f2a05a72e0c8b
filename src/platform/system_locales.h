// The locales the system has data for, and their names: ICU's locale tree
// (the CLDR data the system's ICU ships). Locale ids are ICU's ("de_DE",
// "sr_Latn_RS", "zh_Hant_TW"); keywords such as "@collation=..." are ignored.
#pragma once

#include <string>

#include "platform/text_types.h"

namespace gs {

// True when ICU holds data of the locale itself, not only of its language
// or the root: "de_DE", "de_BE" and "sr_RS" are known, "de_QX" is not.
// Spellings that name the same locale ("zh_TW" and "zh_Hant_TW") agree.
bool SystemHasLocaleData(const std::string& localeId);

// The name of the locale's country in the language of the display locale;
// '' when the system has no name of its own for it.
WideString SystemCountryName(const std::string& localeId, const std::string& displayLocaleId);

}  // namespace gs

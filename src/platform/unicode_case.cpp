#include "platform/unicode_case.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace gs {

WideChar UpperCaseChar(WideChar c) {
  // A lone surrogate has no mapping; ICU gives it back unchanged.
  const UChar32 u = u_toupper(static_cast<UChar32>(c));
  return u <= 0xFFFF ? static_cast<WideChar>(u) : c;
}

int CompareTextNoCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  return u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                          reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                          U_FOLD_CASE_DEFAULT, &status);
}

}  // namespace gs

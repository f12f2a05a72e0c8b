#include "platform/unicode_case.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace gs {

int CompareTextNoCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  return u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                          reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                          U_FOLD_CASE_DEFAULT, &status);
}

}  // namespace gs

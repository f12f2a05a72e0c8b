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

char16_t UpperCaseChar(char16_t c) {
  const UChar32 u = u_toupper(c);
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

char16_t LowerCaseChar(char16_t c) {
  const UChar32 u = u_tolower(c);
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

char32_t FoldCaseChar(char16_t c) { return static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)); }

WideString FoldCaseText(std::u16string_view text) {
  if (text.empty()) return WideString();
  // A folding is rarely longer than its text; one more pass when it is.
  WideString folded(text.size() + 8, u'\0');
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
                                         reinterpret_cast<const UChar*>(text.data()),
                                         static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      folded.assign(static_cast<std::size_t>(length), u'\0');
      continue;
    }
    // A text ICU cannot fold (unpaired surrogates are folded as they are,
    // so only a failure of ICU itself) keys as it stands.
    if (U_FAILURE(status)) return WideString(text);
    folded.resize(static_cast<std::size_t>(length));
    return folded;
  }
}

}  // namespace gs

#include "platform/system_locales.h"

#include <unicode/uloc.h>

#include <set>

namespace gs {

namespace {

// The fullest spelling of a locale ("de_DE" gives "de_Latn_DE"), so that
// ids written with and without their likely script compare equal.
std::string Maximized(const std::string& localeId) {
  char canonical[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getBaseName(localeId.c_str(), canonical, sizeof canonical, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return std::string();
  char base[ULOC_FULLNAME_CAPACITY] = {};
  status = U_ZERO_ERROR;
  uloc_canonicalize(canonical, base, sizeof base, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return std::string();
  char full[ULOC_FULLNAME_CAPACITY] = {};
  status = U_ZERO_ERROR;
  uloc_addLikelySubtags(base, full, sizeof full, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return std::string(base);
  return std::string(full);
}

const std::set<std::string>& AvailableLocales() {
  static const std::set<std::string> available = [] {
    std::set<std::string> ids;
    const int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i)
      if (const char* id = uloc_getAvailable(i)) ids.insert(Maximized(id));
    ids.erase(std::string());
    return ids;
  }();
  return available;
}

}  // namespace

bool SystemHasLocaleData(const std::string& localeId) {
  if (localeId.empty() || localeId == "root") return false;
  const std::string full = Maximized(localeId);
  return !full.empty() && AvailableLocales().count(full) > 0;
}

WideString SystemCountryName(const std::string& localeId, const std::string& displayLocaleId) {
  UChar name[128] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getDisplayCountry(localeId.c_str(), displayLocaleId.c_str(), name, 128, &status);
  // A fallback to the bare code is no name of the system's.
  if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 || length > 128) return WideString();
  return WideString(reinterpret_cast<const char16_t*>(name), static_cast<std::size_t>(length));
}

}  // namespace gs

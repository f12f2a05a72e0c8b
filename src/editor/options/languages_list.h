// The working copy the Languages and Locales dialog edits: the system
// languages with their locales, filled from the registry and written back on
// OK, updated from the locales the system knows, exported as a .gsl file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/locales.h"

namespace gs {

class TLanguagesAndLocalesList {
 public:
  void FillFromRegistry(const TGsSystemLanguages& registry);
  // Empties the registry, then adds every language with its locales, sorted.
  void SaveToRegistry(TGsSystemLanguages& registry) const;

  TGsSystemLanguages& Languages() { return list_; }
  const TGsSystemLanguages& Languages() const { return list_; }

  // Adds what the locales of the ids bring and the list lacks; the report
  // shown to the user ("No new language or locale added." and the like).
  WideString Update(const std::vector<std::uint32_t>& lcids);
  // The same from the locales the system supports.
  WideString Update();
  int AddedCount() const { return added_; }

  // Writes the list as a languages file with every attribute, also those
  // equal to their defaults.
  void Export(const std::string& fileName) const;

 private:
  TGsSystemLanguages list_;
  int added_ = 0;
};

// The Windows primary id of a language code: the table's, else the first id
// from 512 on that no language of the list with another code uses. Raises an
// (empty) error when that would be 1024 or more.
int NewPrimaryLanguageId(const TGsSystemLanguages& list, const AnsiString& languageCode);

}  // namespace gs

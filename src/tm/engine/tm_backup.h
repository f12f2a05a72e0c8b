// A whole memory in and out of files: the backup (every table, record by
// record, in the program's own XML form), the restore of such a file, and
// the export of the memory's translations as TMX units.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/text_types.h"

namespace gs {

class IGsTranslationMemory;
class TTmxFile;

class TTmBackup {
 public:
  // Asked after each record with the records done and the total; false
  // cancels a backup (a restore goes on whatever the answer).
  using TProgressEvent = std::function<bool(int counter, int total)>;

  // sourceName: the memory's name, written as the backup's source.
  TTmBackup(IGsTranslationMemory& tm, WideString sourceName);

  // Writes the backup through a temporary file; a cancelled or failed
  // backup leaves no file (and the old one, if any, as it was).
  void Backup(const std::string& fileName);
  // Reads the whole file and checks it (its header, every class and row,
  // and that it holds as many records as it says) before the memory's
  // content is replaced, so a damaged or cut backup leaves the memory as it
  // was. Failures raise.
  void Restore(const std::string& fileName);

  TProgressEvent OnProgress;
  int Total = 0;
  int Counter = 0;
  bool Success = false;
  // The backup's date attribute; the current time when empty.
  std::string FixedDate;

 private:
  IGsTranslationMemory& tm_;
  WideString sourceName_;
};

// The memory's translations as TMX units: languages is a language code
// (also every country of a two-letter code) or "*all*"; flags bit 8 writes
// each translation's status. Progress gets the percentage done and answers
// whether to go on. Returns the number of units written; segments whose
// language the memory does not know are left out and counted in skipped.
int ExportMemoryToTmx(IGsTranslationMemory& tm, const AnsiString& languages, TTmxFile& tmx, int flags,
                      const std::function<bool(int percent)>& progress, int* skipped = nullptr);

}  // namespace gs

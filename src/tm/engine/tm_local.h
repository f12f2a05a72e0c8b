// The memory in the local file database: on this system the embedded
// SQLite engine serves the local database type, so a memory needs no
// server and no set-up. (The Access engine of the other local type is not
// on this platform; the factory says so.)
#pragma once

#include "tm/engine/tm_database.h"

namespace gs {

class TDBISAMTranslationMemory : public TDatabaseTranslationMemory {
 public:
  using TDatabaseTranslationMemory::TDatabaseTranslationMemory;

 protected:
  bool SupportsDatabaseType(TGsDatabaseType type) const override { return type == dtDBISAM; }
  AnsiString GetInOperator() const override { return "IN"; }
  // Looks for the database file only, so asking never makes one.
  bool Exists() override;
  void Connect() override;
  void BeginExclusive() override;
  void EndExclusive() override;
  void RepairTables(void* userData, const TTmProgressCallback& callback) override;
  void TuneForBatch(bool on) override;
  std::vector<std::string> DropContentIndexes() override;
  void MakeContentIndexes(std::vector<std::string>& statements) override;

 private:
  void TuneConnection();
};

// The folder of the memory a new user starts with, in the user's data
// folder ($XDG_DATA_HOME/glossant/tm/default), and the folder of the stem
// map files.
std::string DefaultMemoryFolder();
std::string StemMapFolder();
// The map file of a memory of that name.
std::string StemMapFile(const WideString& memoryName);

}  // namespace gs

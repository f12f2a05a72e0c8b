// Test support: a fresh embedded memory in a folder of its own, filled
// through the engine's own calls as the editor fills it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "db/database.h"
#include "foundation/language_tables.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"
#include "tools/test_files.h"

namespace gs::memvault_test {

class TMemoryFixture {
 public:
  explicit TMemoryFixture(const std::string& prefix = "memvault-tm-")
      : folder_(testing_tools::MakeUniqueTestDir(prefix)) {
    RegisterLanguageStemmers();
    InitLocaleNames();
    db_ = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder_.string()), u"", u"", u"", u"", false);
    tm_ = CreateTranslationMemory("en", nullptr, *db_, 0, true);
    WideString user, password;
    EXPECT_TRUE(tm_ && tm_->Login(user, password, false));
  }

  IGsTranslationMemory& Tm() { return *tm_; }
  TTmPtr Take() { return std::move(tm_); }
  const std::filesystem::path& Folder() const { return folder_; }
  TGsDatabase& Database() { return *db_; }

  std::unique_ptr<TTmDocumentObject> Document(const WideString& name, const AnsiString& language = "en") {
    return tm_->AddDocument(name, language, u"", 0);
  }
  void Add(const TTmDocumentObject& document, const WideString& native, const WideString& translation,
           const AnsiString& language, TTmStatus status = tmsTranslated) {
    EXPECT_TRUE(tm_->AddTranslation(native, translation, &document, language, status, -1));
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<TGsDatabase> db_;
  TTmPtr tm_;
};

}  // namespace gs::memvault_test

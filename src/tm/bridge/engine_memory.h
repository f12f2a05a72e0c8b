// A configured memory of the project side on the engine: it makes the
// engine of its connection, logs in, and answers the project's lookups and
// additions through the engine's interface. Also the memory every user
// starts with, kept in the user's data folder.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "project/options/translation_memory.h"
#include "tm/bridge/default_memory.h"
#include "tm/engine/tm_interface.h"

namespace gs {

class TEngineTranslationMemory : public TTranslationMemory {
 public:
  TEngineTranslationMemory(std::unique_ptr<TGsDatabase> database, TTmOptions options, bool isDefault);
  ~TEngineTranslationMemory() override;

  bool IsOpen() const override { return tm_ && tm_->IsConnected(); }
  // Raises TmException when the engine is missing or the log-in fails.
  void Open(bool createIfMissing, bool prompt) override;
  void Close() override;
  bool IsDefaultMemory() const override { return isDefault_; }

  TGsDatabase& Database() const { return *database_; }
  TTmOptions GetOptions() const { return options_; }

  // The `item` element of the options file: name, language, user name, map
  // flag and password as attributes (each only when it differs from its
  // default; the password as a reference into the secret store), then the
  // connection as a `database` child.
  void WriteItem(TGsXmlFile& xml) const override;
  // The memory of an `item` element; isDefault marks the list's first item
  // when it is the default memory's connection. GsDBException for a
  // connection type this system cannot open.
  static std::unique_ptr<TEngineTranslationMemory> ReadItem(const TGsXmlTag& item, bool first);
  IGsTranslationMemory* Engine() const { return tm_.get(); }

  // The upkeep of the open memory. Block words, documents, users and
  // clearing need the rights the engine checks; a refusal is the engine's
  // error (raised, or handed to the error handler).
  void GetDocuments(TTmDocumentList& list) override;
  bool RemoveDocument(int id) override;
  void GetBlockWords(const AnsiString& languageCode, std::vector<WideString>& words) override;
  void AddBlockWord(const AnsiString& languageCode, const WideString& word) override;
  void RemoveBlockWord(const AnsiString& languageCode, const WideString& word) override;
  void ClearBlockWords(const AnsiString& languageCode) override;
  void ReloadBlockWords() override;
  bool SetDefaultUser(const WideString& name, const WideString& password) override;
  bool ChangePassword(const WideString& oldPassword, const WideString& newPassword) override;
  bool IsAdministrator() const override;
  void Clear() override;
  void Repair() override;
  // The code of every language stored in the memory, appended.
  void GetLanguageCodes(std::vector<AnsiString>& codes);
  // The id of the memory's language of exactly this code; with add, a
  // missing one is added. -1 when there is none.
  int FindLanguageId(const AnsiString& code, bool add);

  // Opens the memory in the memory manager program ("memvault" in the
  // program folder). A manager this memory started that still runs is
  // brought to the front where the desktop lets us, and nothing else
  // happens; otherwise the hand-off file is written and the manager started
  // on it. TmException when the manager is not installed (no file is
  // written then) or cannot be started (the file is removed again).
  // Returns true when a new manager was started.
  bool OpenInMemvault();
  // Whether the manager this memory started last still runs.
  bool IsMemvaultRunning() const { return managerRunning_ && managerRunning_->load(); }
  // The manager program's path: the program folder's "memvault".
  static std::string MemvaultPath();

 protected:
  void EngineTranslate(const WideString& text, const AnsiString& nativeCode, const AnsiString& translationCode,
                       const TMatchHandler& onMatch) override;
  bool EngineAddTranslation(const WideString& native, const AnsiString& nativeCode, const WideString& translation,
                            const AnsiString& translationCode, TTmStatus status, const WideString& document) override;
  void EngineBeginDocument(const WideString& name, const AnsiString& nativeCode) override;
  void EngineEndDocument() override;
  void EngineBeginBatch() override;
  void EngineEndBatch() override;

 private:
  std::unique_ptr<TGsDatabase> database_;
  TTmOptions options_;
  bool isDefault_;
  TTmPtr tm_;
  std::unique_ptr<TTmDocumentObject> document_;
  // The secret-store reference the password was last written as.
  mutable std::string passwordReference_;
  mutable WideString referencedPassword_;
  // The manager started last for this memory, while it runs.
  int managerPid_ = 0;
  std::shared_ptr<const std::atomic<bool>> managerRunning_;

  IGsTranslationMemory& OpenEngine() const;
  int CurrentTmDocumentId() const;
  TTmProgressCallback ProgressCallback();
};

// The memory of a new user: the embedded engine in
// $XDG_DATA_HOME/glossant/tm/default, made when first opened.
std::unique_ptr<TEngineTranslationMemory> CreateDefaultTranslationMemory();

}  // namespace gs

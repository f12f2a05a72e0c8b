#include "tm/engine/engine_memory.h"

#include <filesystem>

#include "platform/unicode.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_local.h"

namespace gs {

TEngineTranslationMemory::TEngineTranslationMemory(std::unique_ptr<TGsDatabase> database, TTmOptions options,
                                                   bool isDefault)
    : database_(std::move(database)), options_(options), isDefault_(isDefault) {}

TEngineTranslationMemory::~TEngineTranslationMemory() {
  try {
    Close();
  } catch (...) {
  }
}

void TEngineTranslationMemory::Open(bool createIfMissing, bool prompt) {
  if (IsOpen()) return;
  tm_ = CreateTranslationMemory(Language, std::make_shared<TTmCorrelator>(), *database_, options_, createIfMissing);
  if (!tm_)
    throw TmException(STmEngineNotAvailable, {Utf8ToWide(DatabaseData(database_->GetDatabaseType()).DisplayName)});
  tm_->SetOnError([this](IGsTranslationMemory&, const WideString& message) { ReportError(message); });
  std::error_code ec;
  std::filesystem::create_directories(StemMapFolder(), ec);
  tm_->SetProperty("MapName", TGsValue::Wide(Utf8ToWide(StemMapFile(Name))));
  if (TTranslationMemories* owner = GetOwner()) tm_->SetProperty("Threshold", TGsValue::Integer(owner->Threshold));
  WideString user = UserName, password = Password;
  const bool loggedIn = tm_->Login(user, password, prompt);
  if (!loggedIn || !tm_->IsConnected()) {
    tm_.reset();
    throw TmException(STmCouldNotLogIn);
  }
  UserName = user;
}

void TEngineTranslationMemory::Close() {
  document_.reset();
  if (!tm_) return;
  tm_->Disconnect(true);
  tm_.reset();
}

void TEngineTranslationMemory::EngineTranslate(const WideString& text, const AnsiString& nativeCode,
                                               const AnsiString& translationCode, const TMatchHandler& onMatch) {
  if (!nativeCode.empty()) tm_->SetLanguage(nativeCode);
  const TTranslationMemories* owner = GetOwner();
  const TTmFuzzyType matchType = owner ? owner->MatchType : fmtPercentage;
  const double minimum = owner ? owner->MinimumMatch : 1.0;
  const TTmStatus minStatus = owner ? owner->MinimumTmStatus : tmsQA;
  const bool bidirectional = owner ? owner->Bidirectional : true;
  const bool stopOnPerfect = owner ? owner->StopOnPerfect : false;
  tm_->Translate(
      text, translationCode, matchType, minimum, minStatus, nullptr,
      [&](void*, IGsTranslationMemory&, const TTmSegmentObject& source, const TTmSegmentObject& translation,
          double score) {
        return onMatch(TTmTranslation{source.SegmentDisplayText(), translation.SegmentDisplayText(), score * 100});
      },
      bidirectional, stopOnPerfect);
}

bool TEngineTranslationMemory::EngineAddTranslation(const WideString& native, const AnsiString& nativeCode,
                                                    const WideString& translation, const AnsiString& translationCode,
                                                    TTmStatus status, const WideString&) {
  if (!nativeCode.empty()) tm_->SetLanguage(nativeCode);
  return tm_->AddTranslation(native, translation, document_.get(), translationCode, status, -1);
}

void TEngineTranslationMemory::EngineBeginDocument(const WideString& name, const AnsiString& nativeCode) {
  document_.reset();
  auto found = tm_->Find("TTmDocumentObject", "NAME", {TGsValue::Wide(name)}, true);
  if (auto* document = dynamic_cast<TTmDocumentObject*>(found.get())) {
    found.release();
    document_.reset(document);
    return;
  }
  document_ = tm_->AddDocument(name, nativeCode.empty() ? Language : nativeCode, WideString(), 0);
}

void TEngineTranslationMemory::EngineEndDocument() { document_.reset(); }

std::unique_ptr<TEngineTranslationMemory> CreateDefaultTranslationMemory() {
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(DefaultMemoryFolder()), u"", u"", u"", u"", false);
  return std::make_unique<TEngineTranslationMemory>(std::move(db), GetDefaultTmOptions(dtDBISAM), true);
}

void EnsureDefaultTranslationMemory(TTranslationMemories& memories) {
  if (memories.Count() == 0) memories.Add(CreateDefaultTranslationMemory());
}

}  // namespace gs

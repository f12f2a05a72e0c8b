/*
 * Carries a translation memory's settings between its XML item and a live engine in tm_. Open
 * creates the engine over database_, hands it the settings and logs in; the Engine methods use tm_
 * directly and so need a successful Open first; Close lets go of the document and then the engine.
 * WriteItem and ReadItem store and restore the settings, with the password kept in the secret
 * store and a reference to it in the XML.
 */
#include "tm/engine/engine_memory.h"

#include <filesystem>

#include "foundation/xml_document.h"
#include "project/translation_strings.h"
#include "platform/secret_store.h"
#include "platform/unicode.h"
#include "tm/db/password_cipher.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_local.h"

namespace gs {

TEngineTranslationMemory::TEngineTranslationMemory(std::unique_ptr<TGsDatabase> database, TTmOptions options,
                                                   bool isDefault)
    : database_(std::move(database)), options_(options), isDefault_(isDefault) {}

TEngineTranslationMemory::~TEngineTranslationMemory() {
  // A destructor is noexcept, so an exception from Disconnect that got out of here would end the
  // program.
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
  tm_->SetProperty("Mapped", TGsValue::Integer(Mapped ? 1 : 0));
  // The threshold is taken from the owner once, at opening, whereas EngineTranslate reads its
  // settings from the owner at each call.
  if (TTranslationMemories* owner = GetOwner()) tm_->SetProperty("Threshold", TGsValue::Integer(owner->Threshold));
  // Login works on local copies. After success the user name is taken over from its copy, while
  // Password stays as it was.
  WideString user = UserName, password = Password;
  const bool loggedIn = tm_->Login(user, password, prompt);
  if (!loggedIn || !tm_->IsConnected()) {
    // The engine is dropped before the throw so that no half-opened one stays in tm_ for later
    // calls.
    tm_.reset();
    throw TmException(STmCouldNotLogIn);
  }
  UserName = user;
  options_ = tm_->GetOptions();
}

void TEngineTranslationMemory::Close() {
  // The document came from the engine, so it goes first. Without an engine there is nothing more
  // to do, so a second Close has no effect.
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
        // The engine's score is scaled by 100 for the handler, 0.85 becoming 85, and the handler's
        // answer goes straight back to the engine.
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
    // Ownership moves from found to document_; without the release both would delete the same
    // object. An object of another type fails the cast, stays with found, and a new document is
    // added instead.
    found.release();
    document_.reset(document);
    return;
  }
  document_ = tm_->AddDocument(name, nativeCode.empty() ? Language : nativeCode, WideString(), 0);
}

void TEngineTranslationMemory::EngineEndDocument() { document_.reset(); }

namespace {

// Compares byte by byte, ignoring case, after trailing slashes are cut: "C:\Data\TM\" equals
// "c:/data/tm". Backslashes are converted in a only, so b has to come with forward slashes.
bool SameFolderName(const WideString& a, const std::string& b) {
  std::string x = WideToUtf8(a), y = b;
  while (x.size() > 1 && (x.back() == '/' || x.back() == '\\')) x.pop_back();
  while (y.size() > 1 && y.back() == '/') y.pop_back();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    char c = x[i] == '\\' ? '/' : x[i];
    if (std::tolower(static_cast<unsigned char>(c)) != std::tolower(static_cast<unsigned char>(y[i]))) return false;
  }
  return true;
}

// A reference into the secret store, or the older enciphered form keyed by
// the user name.
WideString StoredPassword(const WideString& stored, const WideString& user) {
  if (stored.empty()) return WideString();
  const std::string text = WideToUtf8(stored);
  // A reference whose secret is gone gives an empty password, not an error.
  if (IsSecretReference(text)) return SecretStore().Get(text).value_or(WideString());
  return Utf8ToWide(DecryptString(text, WideToUtf8(user), true));
}

}  // namespace

void TEngineTranslationMemory::WriteItem(TGsXmlFile& xml) const {
  TGsXmlAttributes a;
  // The third arguments are the same fallbacks that ReadItem uses, so a change on one side has to
  // be made on the other.
  a.WriteString(u"name", Name, LoadResString(SEmbeddedMemory));
  a.WriteString(u"language", Utf8ToWide(Language), u"en");
  a.WriteString(u"username", UserName, TTmTranslationMemory::kDefaultUserName);
  a.WriteBoolean(u"mapped", Mapped, true);
  if (!Password.empty()) {
    // A secret is stored on this object's first write or after the password changed; otherwise the
    // reference is reused, so repeated saving does not pile up secrets.
    if (passwordReference_.empty() || referencedPassword_ != Password) {
      passwordReference_ = SecretStore().Put(Password);
      referencedPassword_ = Password;
    }
    a.WriteString(u"password", Utf8ToWide(passwordReference_));
  }
  xml.WriteStartTag(u"item", &a);
  TGsXmlAttributes db;
  database_->WriteToAttributes(db);
  xml.WriteEmptyTag(u"database", &db);
  xml.WriteEndTag();
}

std::unique_ptr<TEngineTranslationMemory> TEngineTranslationMemory::ReadItem(const TGsXmlTag& item, bool first) {
  auto database = std::make_unique<TGsDatabase>();
  bool hasDatabase = false;
  for (int i = 0; i < item.ChildCount(); ++i) {
    const TGsXmlTag& child = *item.GetChild(i);
    if ((child.Kind == xnElement || child.Kind == xnEmptyElement) && child.Name == u"database") {
      database->ReadFromAttributes(child.Attributes);
      hasDatabase = true;
      break;
    }
  }
  if (!hasDatabase) database->SetDatabaseName(Utf8ToWide(DefaultMemoryFolder()));
  // Type and folder are read before database is moved from, as the pointer is null afterwards.
  const TGsDatabaseType type = database->GetDatabaseType();
  const bool isDefault = first && type == dtDBISAM && SameFolderName(database->GetDatabaseName(), DefaultMemoryFolder());
  auto memory = std::make_unique<TEngineTranslationMemory>(std::move(database), GetDefaultTmOptions(type), isDefault);
  const TGsXmlAttributes& a = item.Attributes;
  memory->Name = a.ReadString(u"name", LoadResString(SEmbeddedMemory));
  memory->Language = WideToUtf8(a.ReadString(u"language", u"en"));
  memory->UserName = a.ReadString(u"username", TTmTranslationMemory::kDefaultUserName);
  memory->Mapped = a.ReadBoolean(u"mapped", true);
  // UserName must be set before this, because the older password form is deciphered with it.
  memory->Password = StoredPassword(a.ReadString(u"password"), memory->UserName);
  return memory;
}

void RegisterEngineTranslationMemories() {
  SetTranslationMemoryItemReader([](const TGsXmlTag& item, bool first) -> std::unique_ptr<TTranslationMemory> {
    return TEngineTranslationMemory::ReadItem(item, first);
  });
}

std::unique_ptr<TEngineTranslationMemory> CreateDefaultTranslationMemory() {
  // These are the type and folder that ReadItem tests for, so the memory can be recognised as the
  // default when it is read back as the first item.
  auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(DefaultMemoryFolder()), u"", u"", u"", u"", false);
  auto memory = std::make_unique<TEngineTranslationMemory>(std::move(db), GetDefaultTmOptions(dtDBISAM), true);
  memory->Name = LoadResString(SEmbeddedMemory);
  return memory;
}

void EnsureDefaultTranslationMemory(TTranslationMemories& memories) {
  if (memories.Count() == 0) memories.Add(CreateDefaultTranslationMemory());
}

}  // namespace gs

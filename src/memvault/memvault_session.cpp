/*
 * Turns named sessions into XML attributes and back, keeps them in a list ordered by name, and
 * loads and saves the settings file built from them. Loading repairs the raw bytes, parses them
 * leniently, then passes each element under "sessions" through ReadFromTag and AddSession. Saving
 * runs the other way and writes only the sessions that have a connection. The current session is a
 * plain pointer into the list that owns it, so whatever empties the list has to reset that pointer
 * too.
 */
#include "memvault/memvault_session.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "db/password_cipher.h"
#include "foundation/code_pages.h"
#include "foundation/file_utils.h"
#include "memvault/memvault_strings.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/secret_store.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_interface.h"

namespace gs {

namespace {

// The file holds these texts, and on reading the position found is cast straight to the enum, so
// the order of each table has to follow the enum's values.
const char16_t* const kFuzzyTypeNames[] = {u"fmtCloseToMatch", u"fmtPercentage"};
const char16_t* const kTmStatusNames[] = {u"tmsInvalid", u"tmsTranslated", u"tmsQA", u"tmsReady"};

// The attribute the option of loading the selected documents is written
// as. Older files wrote it as "load selected", which is no XML name; the
// reader turns that form into this one before it parses.
constexpr const char16_t* kLoadSelected = u"loadselected";
constexpr std::string_view kOldLoadSelected = "load selected=";

// Gives the index of an exact, case-sensitive match. The -1 for an unknown text lets ReadFromTag
// leave the field as it is.
template <std::size_t N>
int FindName(const char16_t* const (&names)[N], const WideString& name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// "0" and "1" are the only Boolean texts the settings file knows.
bool ReadFlag(const TGsXmlAttributes& a, std::u16string_view name, bool def) {
  // The default is a text no flag can have, so a missing attribute matches neither "0" nor "1" and
  // falls through to def, just as an unknown text does.
  const WideString text = a.ReadString(name, u"\x01");
  if (text == u"0") return false;
  if (text == u"1") return true;
  return def;
}

// A false flag is left out of the file. The readers here pass false as the default, so it comes
// back as false even for AutoSave and Restore, whose members start as true.
void WriteFlag(TGsXmlAttributes& a, const WideString& name, bool value) {
  if (value) a.WriteString(name, u"1", u"", false);
}

WideString TodayShortDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // %x is the date form of the process's C locale, so the same day can give different session
  // names under different locales.
  std::strftime(text, sizeof text, "%x", &local);
  return Utf8ToWide(text);
}

}  // namespace

TGsXmlTag* FindSettingsElement(TGsXmlFile& xml, std::u16string_view name) {
  // A node's own name is tested before its children, so "options" itself can be found as well as
  // what lies directly inside it. Deeper levels are not searched, and the first match in file
  // order wins.
  for (int i = 0; i < xml.NodeCount(); ++i) {
    TGsXmlTag* node = xml.GetNode(i);
    if (node->Kind != xnElement && node->Kind != xnEmptyElement) continue;
    if (node->Name == name) return node;
    if (node->Name == u"options")
      for (int k = 0; k < node->ChildCount(); ++k) {
        TGsXmlTag* child = node->GetChild(k);
        if ((child->Kind == xnElement || child->Kind == xnEmptyElement) && child->Name == name) return child;
      }
  }
  return nullptr;
}

// Connection starts as an empty "tm" element and not as null, because GetUserName, Assign, IsEqual
// and WriteSessionItem dereference it without a test.
TMemvaultSession::TMemvaultSession() : Connection(std::make_unique<TGsXmlTag>(u"tm")) {}
TMemvaultSession::~TMemvaultSession() = default;

void TMemvaultSession::WriteAttributes(TGsXmlAttributes& a) const {
  a.WriteString(u"name", Name, u"", false);
  if (!Language.empty()) a.WriteString(u"language", Utf8ToWide(Language), u"", false);
  a.WriteString(u"fuzzytype", kFuzzyTypeNames[FuzzyType == fmtCloseToMatch ? 0 : 1], u"", false);
  // The cap keeps the index inside the four names: a status above 3 would be written as
  // "tmsReady".
  a.WriteString(u"tmstatus", kTmStatusNames[std::min<int>(TmStatus, 3)], u"", false);
  // The usual match of 1.0 is left out, and ReadFromTag puts it back through its default.
  if (Match != 1.0) a.WriteFloat(u"match", Match, 1.0, false);
  WriteFlag(a, u"login", Login);
  WriteFlag(a, kLoadSelected, LoadSelected);
}

// Fields fall into two groups when their attribute is missing: name, language, match and the flags
// take a default, while the fuzzy type, the status and the connection keep what the object already
// held. Load always reads into a new session, so there the kept values are the class defaults.
void TMemvaultSession::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  Name = a.ReadString(u"name");
  Language = WideToUtf8(a.ReadString(u"language", u"en"));
  if (const int k = FindName(kFuzzyTypeNames, a.ReadString(u"fuzzytype")); k >= 0)
    FuzzyType = static_cast<TTmFuzzyType>(k);
  if (const int k = FindName(kTmStatusNames, a.ReadString(u"tmstatus")); k >= 0) TmStatus = static_cast<TTmStatus>(k);
  Match = a.ReadFloat(u"match", 1.0);
  Login = ReadFlag(a, u"login", false);
  LoadSelected = ReadFlag(a, kLoadSelected, false);
  if (TGsXmlTag* tm = tag.FindTag(u"tm")) {
    // The parsed tag belongs to a document that is gone when Load returns, so the session keeps
    // its own copy.
    Connection = tm->CloneTag();
    HasConnection = true;
  }
}

void TMemvaultSession::Assign(const TGsObject& source) {
  const auto* s = dynamic_cast<const TMemvaultSession*>(&source);
  // The type is checked before the first field is changed, so a failed Assign leaves this session
  // as it was.
  if (!s) throw EConvertError(u"Invalid class typecast");
  Name = s->Name;
  Language = s->Language;
  FuzzyType = s->FuzzyType;
  Match = s->Match;
  Login = s->Login;
  LoadSelected = s->LoadSelected;
  HasConnection = s->HasConnection;
  TmStatus = s->TmStatus;
  // Cloned so that each session owns its element and a later StoreConnection on one leaves the
  // other alone.
  Connection = s->Connection->CloneTag();
}

namespace {

// Compares two elements by the text they are saved as, attributes and children included. The
// documents take over what is added to them, so they are given clones and the arguments stay
// untouched.
bool SameElement(const TGsXmlTag& a, const TGsXmlTag& b) {
  TGsXmlFile x, y;
  x.AddNode(a.CloneTag());
  y.AddNode(b.CloneTag());
  return x.SaveToString() == y.SaveToString();
}

}  // namespace

bool TMemvaultSession::IsEqual(const TGsObject& other) const {
  const auto* s = dynamic_cast<const TMemvaultSession*>(&other);
  // The cheap fields come first and the connection last, since comparing it means cloning and
  // writing out both elements; the chain stops at the first difference.
  return s && Name == s->Name && Language == s->Language && FuzzyType == s->FuzzyType && TmStatus == s->TmStatus &&
         Match == s->Match && Login == s->Login && LoadSelected == s->LoadSelected &&
         HasConnection == s->HasConnection && SameElement(*Connection, *s->Connection);
}

void TMemvaultSession::SetName(const WideString& text) {
  Name = text.empty() ? Format(SSessionDefaultName, {TodayShortDate()}) : text;
}

WideString TMemvaultSession::GetUserName() const { return Connection->Attributes.ReadString(u"user"); }

WideString TMemvaultSession::GetPassword() const {
  const std::string stored = WideToUtf8(Connection->Attributes.ReadString(u"password"));
  if (stored.empty()) return WideString();
  // A reference whose entry the store no longer holds gives an empty password, the same result as
  // having none stored.
  if (IsSecretReference(stored)) return SecretStore().Get(stored).value_or(WideString());
  // The key is the user name in the system's ANSI code page, so a password in this form can be
  // read only while the "user" attribute beside it is unchanged.
  return Utf8ToWide(DecryptString(stored, WideToAnsiCP(GetUserName(), kCpAcp), true));
}

void TMemvaultSession::StoreConnection(IGsTranslationMemory* tm) {
  // A new element is made even for a null memory, so nothing of the earlier connection survives
  // and Connection is never null. With HasConnection false, Save then passes the session over.
  Connection = std::make_unique<TGsXmlTag>(u"tm");
  HasConnection = tm != nullptr;
  if (tm) tm->SaveToXml(*Connection, true);
}

void WriteSessionItem(const TMemvaultSession& session, TGsXmlFile& xml) {
  TGsXmlAttributes a;
  session.WriteAttributes(a);
  xml.WriteStartTag(u"item", &a);
  xml.WriteNode(*session.Connection, true);
  xml.WriteEndTag();
}

// ---- the settings ----

TMemvaultSession* TMemvaultSettings::AddSession(std::unique_ptr<TMemvaultSession> session) {
  // Finds the first listed name that is not less than the new one, which is both where a duplicate
  // would stand and where the insertion keeps the order. With "Alpha" and "Gamma" listed, "beta"
  // goes between them, while "ALPHA" meets "Alpha" and is refused; the refused session is
  // destroyed on return. The list holds pointers, so sessions handed out earlier stay where they
  // are when it grows.
  auto at = std::lower_bound(sessions_.begin(), sessions_.end(), session->Name,
                             [](const std::unique_ptr<TMemvaultSession>& s, const WideString& name) {
                               return CompareTextNoCase(s->Name, name) < 0;
                             });
  if (at != sessions_.end() && CompareTextNoCase((*at)->Name, session->Name) == 0) return nullptr;
  return sessions_.insert(at, std::move(session))->get();
}

// Compares exactly, case included, unlike the case-blind order of the list, so it scans from the
// front and does not search by halves.
TMemvaultSession* TMemvaultSettings::FindSession(const WideString& name) const {
  for (const auto& s : sessions_)
    if (s->Name == name) return s.get();
  return nullptr;
}

void TMemvaultSettings::ClearSessions() {
  // Reset together with the list, since it points at a session the next line destroys.
  current_ = nullptr;
  sessions_.clear();
}

std::vector<int> SplitSettingsVersion(const WideString& version) {
  std::vector<int> parts;
  std::size_t start = 0;
  // The test is <= so that the place after a last dot is visited too: "1." yields an empty second
  // part and is refused, as is an empty text. "1.2" gives 1, 2, 0, 0.
  while (start <= version.size()) {
    std::size_t dot = version.find(u'.', start);
    if (dot == WideString::npos) dot = version.size();
    const WideString part = version.substr(start, dot - start);
    int value = 0;
    // Nine digits are the most that surely fit an int: 999999999 does, while ten digits could pass
    // 2147483647.
    if (part.empty() || part.size() > 9) throw EConvertError(Format(SSettingsBadVersion, {version}));
    for (char16_t c : part) {
      if (c < u'0' || c > u'9') throw EConvertError(Format(SSettingsBadVersion, {version}));
      value = value * 10 + (c - u'0');
    }
    parts.push_back(value);
    start = dot + 1;
  }
  while (parts.size() < 4) parts.push_back(0);
  return parts;
}

void TMemvaultSettings::Load(const std::string& fileName, const std::string& toolbarFileName,
                             const TLayoutReader& readLayout) {
  WideString sessionName;
  std::error_code ec;
  if (std::filesystem::is_regular_file(fileName, ec)) {
    std::string bytes;
    if (const int error = ReadFileContents(fileName, bytes))
      throw EInOutError(Utf8ToWide(fileName + ": " + std::strerror(error)));
    // The search goes on from the same place, where the text now reads "loadselected=" and cannot
    // match again, so the loop moves forward with every replacement.
    for (std::size_t at = bytes.find(kOldLoadSelected); at != std::string::npos;
         at = bytes.find(kOldLoadSelected, at))
      bytes.replace(at, kOldLoadSelected.size(), "loadselected=");
    TGsXmlFile xml;
    // Files of older versions hold their elements side by side, without
    // one root; ours keep them inside "options".
    xml.Lenient = true;
    xml.LoadFromString(bytes);
    TGsXmlTag* options = FindSettingsElement(xml, u"options");
    if (options) {
      const WideString version = options->Attributes.ReadString(u"version");
      if (!version.empty()) {
        const std::vector<int> v = SplitSettingsVersion(version);
        if (v[0] == 1 && v[1] == 0 && v[2] == 0 && v[3] < 63) std::filesystem::remove(toolbarFileName, ec);
      }
      AutoSave = ReadFlag(options->Attributes, u"autosave", false);
      Restore = ReadFlag(options->Attributes, u"restore", false);
      sessionName = options->Attributes.ReadString(u"session");
    }
    TGsXmlTag* sessions = FindSettingsElement(xml, u"sessions");
    if (sessions) {
      // The list is emptied only when the file has a "sessions" element; without one the sessions
      // already listed stay.
      ClearSessions();
      for (int i = 0; i < sessions->ChildCount(); ++i) {
        TGsXmlTag* child = sessions->GetChild(i);
        if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
        auto session = std::make_unique<TMemvaultSession>();
        session->ReadFromTag(*child);
        AddSession(std::move(session));
      }
      // A name that is not in the list leaves no current session, and the default below is not
      // made either, because the file did name one.
      current_ = sessionName.empty() ? nullptr : FindSession(sessionName);
    }
    if (readLayout) readLayout(xml);
  }
  // Also reached when there is no file at all. When "Default" is already listed, AddSession
  // refuses the new one and the listed session becomes current.
  if (sessionName.empty()) {
    auto fallback = std::make_unique<TMemvaultSession>();
    TMemvaultSession* added = AddSession(std::move(fallback));
    current_ = added ? added : FindSession(u"Default");
  }
}

void TMemvaultSettings::Save(const std::string& fileName, const TLayoutWriter& writeLayout) const {
  TGsXmlFile xml;
  // Begun outside the try block, so that CancelWrite runs only for a write that has started.
  // EndWrite stands after it and is reached only when every element was written.
  xml.BeginWrite(fileName);
  try {
    xml.WriteComment(u" Glossant Translation Memory Manager Settings File");
    xml.WriteComment(u" Sessions, options and the window layout of Memvault ");
    TGsXmlAttributes a;
    a.WriteString(u"version", Utf8ToWide(Version), u"", false);
    WriteFlag(a, u"autosave", AutoSave);
    WriteFlag(a, u"restore", Restore);
    // The name is written under the same conditions as the session's own item below, so Load does
    // not meet a name whose session was left out of the file.
    if (AutoSave && current_ && current_->HasConnection) a.WriteString(u"session", current_->Name, u"", false);
    xml.WriteStartTag(u"options", &a);
    if (AutoSave && !sessions_.empty()) {
      xml.WriteStartTag(u"sessions");
      for (const auto& s : sessions_)
        if (s->HasConnection) WriteSessionItem(*s, xml);
      xml.WriteEndTag();
    }
    if (writeLayout) writeLayout(xml);
    xml.WriteEndTag();
  } catch (...) {
    xml.CancelWrite();
    throw;
  }
  xml.EndWrite();
}

}  // namespace gs

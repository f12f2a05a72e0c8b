// What the memory manager keeps between runs: named sessions (lookup
// preferences and the connection of a memory), the program's options and
// the settings file that holds them with the main form's layout.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tm_types.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

class IGsTranslationMemory;

class TMemvaultSession : public TGsXmlObject {
  GS_OBJECT(TMemvaultSession)
 public:
  TMemvaultSession();
  ~TMemvaultSession() override;

  WideString Name = u"Default";
  AnsiString Language = "en";
  TTmFuzzyType FuzzyType = fmtPercentage;
  double Match = 1.0;
  bool Login = false;
  bool LoadSelected = false;
  bool HasConnection = false;
  TTmStatus TmStatus = tmsInvalid;
  // The memory's own description: element "tm" with its "database" child.
  std::unique_ptr<TGsXmlTag> Connection;

  WideString GetTagName() const override { return u"item"; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;

  // An empty text names the session after today's date.
  void SetName(const WideString& text);
  WideString GetUserName() const;
  // The stored password: a secret-store reference, or the older form
  // enciphered under the user name.
  WideString GetPassword() const;
  // Replaces the connection with the memory's description, its user and
  // the reference of its password included; no memory leaves none.
  void StoreConnection(IGsTranslationMemory* tm);
};

// The session's attributes and a copy of its connection as one "item".
void WriteSessionItem(const TMemvaultSession& session, TGsXmlFile& xml);

// The settings file's options and sessions. The list is sorted by name
// (case-blind) and keeps the first of two sessions with one name.
class TMemvaultSettings {
 public:
  using TLayoutWriter = std::function<void(TGsXmlFile& xml)>;
  using TLayoutReader = std::function<void(TGsXmlFile& xml)>;

  bool AutoSave = true;
  bool Restore = true;
  // The version the file is written with ("a.b.c.d").
  std::string Version;

  const std::vector<std::unique_ptr<TMemvaultSession>>& Sessions() const { return sessions_; }
  TMemvaultSession* Current() const { return current_; }
  void SetCurrent(TMemvaultSession* session) { current_ = session; }
  // Takes the session unless one of its name is listed (then nullptr).
  TMemvaultSession* AddSession(std::unique_ptr<TMemvaultSession> session);
  TMemvaultSession* FindSession(const WideString& name) const;
  void ClearSessions();

  // Reads the settings file (when it exists), then makes a default session
  // current when the file named none. A file of a version before 1.0.0.63
  // discards the toolbar layout file. The layout reader gets the parsed file.
  void Load(const std::string& fileName, const std::string& toolbarFileName, const TLayoutReader& readLayout);
  // Writes the file in one pass, the layout writer's element last.
  void Save(const std::string& fileName, const TLayoutWriter& writeLayout) const;

 private:
  std::vector<std::unique_ptr<TMemvaultSession>> sessions_;
  TMemvaultSession* current_ = nullptr;
};

// An element of a settings file: at the top, or inside "options".
TGsXmlTag* FindSettingsElement(TGsXmlFile& xml, std::u16string_view name);

// The four parts of "a.b.c.d" (missing parts 0); EConvertError for a part
// that is not an integer.
std::vector<int> SplitSettingsVersion(const WideString& version);

}  // namespace gs

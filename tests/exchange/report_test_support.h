// Doubles for the report tests: a translation memory that answers the
// statistics from lists held in memory, a form component tree for the
// control counts, and small helpers over a parsed report.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/test_files.h"
#include "exchange/reports/report_tm_statistics.h"
#include "foundation/xml_document.h"
#include "project/document_test_support.h"
#include "exchange/validation/validation_rules.h"
#include "platform/process.h"

namespace gs::testing {

// The first element of that name, depth first.
inline TGsXmlTag* FindElement(TGsXmlTag* tag, const WideString& name) {
  // Passing null through lets searches be nested: if the outer element is missing, the inner
  // search gives null too.
  if (!tag) return nullptr;
  // The starting tag is tested itself, before its children. Where a name occurs at several depths,
  // the first in document order wins, so a caller who wants a particular level uses Elements.
  if (tag->Name == name) return tag;
  for (int i = 0; i < tag->ChildCount(); ++i)
    if (TGsXmlTag* found = FindElement(tag->GetChild(i), name)) return found;
  return nullptr;
}

// Looks at direct children only and keeps their order; an empty name takes every element. A null
// tag gives an empty list.
inline std::vector<TGsXmlTag*> Elements(TGsXmlTag* tag, const WideString& name = {}) {
  std::vector<TGsXmlTag*> out;
  if (!tag) return out;
  for (int i = 0; i < tag->ChildCount(); ++i) {
    TGsXmlTag* child = tag->GetChild(i);
    // Text and other nodes that are not elements are passed over, while an element without content
    // still counts.
    if (child->Name.empty() || (child->Kind != xnElement && child->Kind != xnEmptyElement)) continue;
    if (name.empty() || child->Name == name) out.push_back(child);
  }
  return out;
}

inline std::string Attr(const TGsXmlTag* tag, const char16_t* name) {
  // The default text tells a missing attribute from one written empty, which gives "". The tag
  // itself must not be null.
  return WideToUtf8(tag->Attributes.ReadString(name, u"<none>"));
}

// One segment of the double: its language, whether it is a native, its
// status, editor, lock and the documents that link it.
struct TFakeSegment {
  int LangId;
  bool Native;
  int Status = 0;
  // -1 stands for no editor or no lock, so such a segment matches no real id.
  int EditorId = -1;
  int LockId = -1;
  std::set<int> Documents;
};

// Counts by walking the segments on each call. It keeps a reference to the memory's list, so it
// must not outlive that memory, and it sees segments added after it was prepared.
class TFakeCountQuery : public ITmCountQuery {
 public:
  TFakeCountQuery(const std::vector<TFakeSegment>& segments, bool withStatus)
      : segments_(segments), withStatus_(withStatus) {}
  int Count(const std::vector<std::pair<std::string, int>>& parameters) override {
    // The lookups with at() throw if the report leaves out a parameter that is needed. STATUS is
    // looked up only for the statement that filters by it.
    std::map<std::string, int> p(parameters.begin(), parameters.end());
    int n = 0;
    for (const TFakeSegment& s : segments_)
      if (s.Documents.count(p.at("DOCUMENTID")) && s.LangId == p.at("LANGID") &&
          (!withStatus_ || s.Status == p.at("STATUS")))
        ++n;
    ++Runs;
    return n;
  }
  int Runs = 0;

 private:
  const std::vector<TFakeSegment>& segments_;
  bool withStatus_;
};

// A test fills the public lists, and the methods answer from them in list order, so any sorting
// seen in a report is the report's own work. The objects returned are built anew on each call and
// belong to the caller.
class TFakeStatisticsMemory : public ITmStatisticsMemory {
 public:
  struct TLanguage {
    int Id;
    AnsiString Code;
    AnsiString Script;
  };
  struct TUser {
    int Id;
    WideString Name;
    bool Active;
    std::uint8_t Policy;
    // The ids handed out by GetLockIds; segments refer to them through LockId.
    std::vector<int> Locks;
  };
  struct TDocument {
    int Id;
    WideString Name;
    // This and AuthorId refer to the language and user lists by id, but nothing requires the id to
    // exist there.
    int LangId;
    int AuthorId;
    WideString Description;
  };
  std::vector<TLanguage> LanguageList;
  std::vector<TUser> UserList;
  std::vector<TDocument> DocumentList;
  std::vector<TFakeSegment> Segments;
  // Makes CountSegments answer -1, the sign for a count that could not be had.
  bool RefuseCounts = false;
  // Every statement passed to PrepareCount, in order, so a test can check both the wording and how
  // often the report prepares one.
  std::vector<std::string> Prepared;

  WideString GetVersionText() override { return u"6.2"; }
  WideString GetDatabaseTypeName() override { return u"SQLite"; }
  WideString GetDatabaseDisplayName() override { return u"/data/memory.db"; }
  WideString GetOptionsText() override { return u""; }
  WideString GetUserName() override { return u"admin"; }
  std::vector<std::unique_ptr<TTmLanguageObject>> GetLanguages() override {
    std::vector<std::unique_ptr<TTmLanguageObject>> out;
    for (const TLanguage& l : LanguageList) {
      auto o = CreateTmObject<TTmLanguageObject>();
      o->Id = l.Id;
      o->SetLocaleCode(l.Code);
      o->Script = l.Script;
      out.push_back(std::move(o));
    }
    return out;
  }
  std::vector<std::unique_ptr<TTmUserObject>> GetUsers() override {
    std::vector<std::unique_ptr<TTmUserObject>> out;
    for (const TUser& u : UserList) {
      auto o = CreateTmObject<TTmUserObject>();
      o->Id = u.Id;
      o->Name = u.Name;
      o->Active = u.Active;
      o->Policy = u.Policy;
      out.push_back(std::move(o));
    }
    return out;
  }
  void EnumerateDocuments(const std::function<void(const TTmDocumentObject&)>& visit) override {
    for (const TDocument& d : DocumentList) {
      auto o = CreateTmObject<TTmDocumentObject>();
      o->Id = d.Id;
      o->Name = d.Name;
      o->LangId = d.LangId;
      o->AuthorId = d.AuthorId;
      o->Description = d.Description;
      o->Created = EncodeDate(2026, 3, 4);
      // The object goes away at the end of this pass, so a visitor has to copy what it wants to
      // keep.
      visit(*o);
    }
  }
  // Knows exactly four conditions by their text and interprets no SQL. A report that words a
  // condition differently fails the test here, provided there are segments to walk.
  int CountSegments(const std::string& condition, const std::string& parameter, int value) override {
    if (RefuseCounts) return -1;
    int n = 0;
    for (const TFakeSegment& s : Segments) {
      if (condition == "LANGID=:LANGID AND NATIVE<>0" && parameter == "LANGID") n += s.LangId == value && s.Native;
      else if (condition == "LANGID=:LANGID AND NATIVE=0" && parameter == "LANGID") n += s.LangId == value && !s.Native;
      else if (condition == "EDITORID=:EDITORID" && parameter == "EDITORID") n += s.EditorId == value;
      else if (condition == "LOCKID=:LOCKID" && parameter == "LOCKID") n += s.LockId == value;
      else ADD_FAILURE() << "unexpected count " << condition;
    }
    return n;
  }
  std::unique_ptr<ITmCountQuery> PrepareCount(const std::string& statement) override {
    Prepared.push_back(statement);
    // The statement is not parsed; the word STATUS anywhere in it decides whether the query
    // filters by status.
    return std::make_unique<TFakeCountQuery>(Segments, statement.find("STATUS") != std::string::npos);
  }
  std::vector<int> GetLockIds(int userId) override {
    for (const TUser& u : UserList)
      if (u.Id == userId) return u.Locks;
    return {};
  }
};

// A small memory: English, German and an unknown locale; two documents and
// three users.
inline void FillMemory(TFakeStatisticsMemory& m) {
  // The ids run 2, 1, 3, so sorting by id would show up as a different order.
  m.LanguageList = {{2, "de_DE", ""}, {1, "en", ""}, {3, "xx_YY", ""}};
  // Bob stands before anna, so the list is not in name order. Bob's two locks are the ids used by
  // the segments below.
  m.UserList = {{1, u"admin", true, 255, {}}, {2, u"Bob", false, 33, {7, 8}}, {3, u"anna", true, 47, {}}};
  // The second document names language 9 and author 42, which are in neither list, to reach the
  // unknown cases.
  m.DocumentList = {{10, u"Setup", 1, 3, u"the installer"}, {11, u"editor", 9, 42, u""}};
  // Two English natives and three German segments belong to document 10, three German ones to
  // document 11. The last German segment belongs to no document, so the language total is 7 while
  // the documents add up to 6.
  m.Segments = {
      {1, true, 0, 3, -1, {10}},  {1, true, 0, 3, -1, {10}},  {2, false, 1, 2, 7, {10}}, {2, false, 3, 2, 7, {10}},
      {2, false, 3, 2, 7, {10}},  {2, false, 0, 2, 8, {11}},  {2, false, 0, 2, 8, {11}}, {2, false, 0, 2, 8, {11}},
      {2, false, 0, 2, 8, {}},
  };
}

// A form component for the control counts of the validation report.
class TReportFakeComponent : public TGsXmlObject, public IValidatedComponent {
  GS_OBJECT(TReportFakeComponent)
 public:
  bool Form = false;
  TRow* Caption = nullptr;
  // Points back without owning; the parent owns its children through the list below.
  TReportFakeComponent* Parent = nullptr;
  std::vector<std::unique_ptr<TReportFakeComponent>> Children;
  // The reference returned stays valid when more children are added, because the list holds
  // pointers and the components themselves do not move.
  TReportFakeComponent& Add(TRow* caption) {
    auto c = std::make_unique<TReportFakeComponent>();
    c->Caption = caption;
    c->Parent = this;
    Children.push_back(std::move(c));
    return *Children.back();
  }
  int GetValidatedCount() const override { return static_cast<int>(Children.size()); }
  IValidatedComponent* GetValidated(int i) const override { return Children.at(static_cast<std::size_t>(i)).get(); }
  IValidatedComponent* GetValidatedParent() const override { return Parent; }
  bool IsForm() const override { return Form; }
  // The form answers true as well, yet the validation test expects only its children to be counted
  // as controls.
  bool IsControl() const override { return true; }
  WideString GetComponentName() const override { return u"C"; }
  WideString GetComponentTypeName() const override { return u"TButton"; }
  TRow* GetCaptionRow() const override { return Caption; }
  TRow* GetTextRow() const override { return nullptr; }
};

// Owns the component tree and hands out a plain pointer to its root, so the tree lives as long as
// the node.
class TReportFormNode : public TNode {
  GS_OBJECT(TReportFormNode)
 public:
  AnsiString GetXliffDataType() const override { return "form"; }
  TGsXmlObject* GetDataObject() const override { return Form.get(); }
  std::unique_ptr<TReportFakeComponent> Form = std::make_unique<TReportFakeComponent>();
};

// Scans its strings into a form node "Form1" whose form has one control
// per string, captioned with it.
class TReportFormTarget : public TDocTestTarget {
  GS_OBJECT(TReportFormTarget)
 public:
  void Process(bool build) override {
    // Only the scan creates nodes; a build pass leaves the target as it is.
    if (build) return;
    auto node = std::make_unique<TReportFormNode>();
    node->SetName(u"Form1");
    node->Form->Form = true;
    // The node is moved into the target on the next line, so the pointer needed by the loop is
    // taken first.
    TReportFormNode* raw = node.get();
    AddChild(std::move(node));
    for (auto& [name, native] : Strings) {
      // The link has to come first, because the row found on the next line and used as the caption
      // is made by it.
      raw->AddStringLink(name, native);
      raw->Form->Add(raw->FindRow(name));
    }
  }
};

inline void RegisterReportTestKinds() {
  RegisterValidationRules();
  // This runs from SetUp, so several times in one process, and the target class must be registered
  // only once.
  if (!TTargetFactory::Instance()->FindClass(TReportFormTarget::StaticClassName()))
    RegisterTarget<TReportFormTarget>();
}

inline void TranslateRow(TRow* row, const WideString& text, TTranslationStatus status = tsTranslated) {
  TTranslation* t = row->GetCurrentTranslation();
  // The value is created before it is written. The status comes last, so the one passed in is what
  // remains. ROW must not be null and a current language must be selected.
  t->CreateValue();
  t->GetValue()->SetAsText(text);
  t->SetStatusDirect(status);
}

using testing_tools::FindTool;

}  // namespace gs::testing

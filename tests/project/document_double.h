// A small document, target and node classes for the project-tree tests:
// languages kept as codes, pseudo translations in brackets, and helpers to
// write a tree to XML bytes and read it back.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "foundation/xml_document.h"
#include "project/document/document_base.h"
#include "project/model/links.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"
#include "platform/unicode.h"

namespace gs::testing {

// Concrete document whose languages are a plain vector of codes, so a test can set up any list
// without real language objects. The public fields feed the overridden getters, and the three
// counters show how often the model called back into the document.
class TTestDocument : public TDocument {
  GS_OBJECT(TTestDocument)
 public:
  std::vector<WideString> Languages;
  int Fallback = -1;
  int RepaintedRows = 0;
  int StatusRefreshes = 0;
  int SameNativeCalls = 0;
  TGsTest Test;
  int Script = 0;
  const TGsTest* GetLanguageTest(int) const override { return &Test; }
  int GetLanguageScript(int) const override { return Script; }

  // The tree's tests write and read the document as a plain node.
  WideString GetCaption() const override { return GetName(); }
  // The qualified TNode calls skip the TDocument versions on purpose: the XML then holds what a
  // plain node holds, and reading goes through the matching TNode code.
  void WriteAttributes(TGsXmlAttributes& attributes) const override { TNode::WriteAttributes(attributes); }
  void WriteChildren(TGsXmlFile& file) const override { TNode::WriteChildren(file); }
  void ReadFromTag(TGsXmlTag& tag) override { TNode::ReadFromTag(tag); }
  void BuildPopupMenu(IGsPopupMenu& menu) override { TNode::BuildPopupMenu(menu); }

  int LanguageCount() const override { return static_cast<int>(Languages.size()); }
  // at() throws std::out_of_range for a bad index. A negative one is caught too, because the cast
  // turns it into a huge unsigned value.
  WideString GetLanguageCode(int index) const override { return Languages.at(static_cast<std::size_t>(index)); }
  int GetFallbackLanguageIndex() const override { return Fallback; }
  // The language index is ignored, so u"Hello" becomes u"[Hello]" for each language and a test can
  // predict the result.
  WideString PseudoTranslate(int, const WideString& native) const override { return u"[" + native + u"]"; }
  // This callback and the two below only count; the row or translation passed in stays as it was.
  void RepaintRow(TRow&) override { ++RepaintedRows; }
  void RefreshStatusView() override { ++StatusRefreshes; }
  void TranslateSameNative(TTranslation&) override { ++SameNativeCalls; }

  // The code joins the list before LanguageAdded runs, so LanguageCount() already includes it
  // during that call. Duplicates are not checked here.
  void AddLanguage(const WideString& code) {
    Languages.push_back(code);
    LanguageAdded();
  }
  // The index must lie within the list, since erase does not check it. LanguageDeleted receives
  // the position the language had, while the list is already one shorter.
  void DeleteLanguage(int index) {
    Languages.erase(Languages.begin() + index);
    LanguageDeleted(index);
  }
  // Here "to" is the position after the removal, which is also the final one. With {de, fr, ja},
  // MoveLanguage(0, 2) first leaves {fr, ja} and then inserts at 2, giving {fr, ja, de}. The code
  // is copied first because erase destroys the element.
  void MoveLanguage(int from, int to) {
    WideString code = Languages[static_cast<std::size_t>(from)];
    Languages.erase(Languages.begin() + from);
    Languages.insert(Languages.begin() + to, code);
    LanguageMoved(from, to);
  }
};

// Target that a test steers through DefaultLanguage and Capabilities. As in TTestDocument, the
// qualified TNode calls bypass the TTarget overrides, and the tag name, field table, writing and
// reading have to be switched together so that what is written can be read back.
class TTestTarget : public TTarget {
  GS_OBJECT(TTestTarget)
 public:
  AnsiString GetXliffDataType() const override { return "test"; }
  // Written, read and offered as a plain node in the tree's tests.
  WideString GetTagName() const override { return u"node"; }
  const TGsFieldTable* GetFieldTable() const override { return TNode::GetFieldTable(); }
  void WriteAttributes(TGsXmlAttributes& attributes) const override { TNode::WriteAttributes(attributes); }
  void WriteChildren(TGsXmlFile& file) const override { TNode::WriteChildren(file); }
  void ReadFromTag(TGsXmlTag& tag) override { TNode::ReadFromTag(tag); }
  void BuildPopupMenu(IGsPopupMenu& menu) override { TNode::BuildPopupMenu(menu); }
  void WriteXliff(TXliffFile& file) const override { TNode::WriteXliff(file); }
  int DefaultLanguage = -1;
  int GetDefaultLanguageIndex() const override { return DefaultLanguage; }
  TGsTestOptions Capabilities;
  TGsTestOptions GetPseudoCapabilities() const override { return Capabilities; }
  // Natives with a '%' count as format strings.
  bool IsMessageString(const WideString& native) const override { return native.find(u'%') != WideString::npos; }
};

class TTestNode : public TCustomNode {
  GS_OBJECT(TTestNode)
 public:
  AnsiString GetXliffDataType() const override { return "node"; }
};

// Differs from TTestNode only in its class and XLIFF data type, which gives tests a second node
// class to tell apart from the first.
class TOtherNode : public TCustomNode {
  GS_OBJECT(TOtherNode)
 public:
  AnsiString GetXliffDataType() const override { return "other"; }
};

class TTestFolder : public TFolder {
  GS_OBJECT(TTestFolder)
 public:
  WideString GetFolderCaption() const override { return u"Strings"; }
};

// A node that files name with a renamed class.
class TTestVclFormNode : public TCustomNode {
  GS_OBJECT(TTestVclFormNode)
 public:
  AnsiString GetXliffDataType() const override { return "form"; }
};

// Records what a model object puts in its popup menu.
class TRecordingMenu : public IGsPopupMenu {
 public:
  std::vector<TEntry> Entries;  // a separator is an entry with caption "-"
  // Held by pointer so that a submenu keeps its address when the vector grows; SubmenuCaptions and
  // the references AddSubmenu returned rely on that.
  std::vector<std::unique_ptr<TRecordingMenu>> Submenus;
  std::vector<std::pair<WideString, TRecordingMenu*>> SubmenuCaptions;
  void AddItem(const TEntry& entry) override { Entries.push_back(entry); }
  void AddSeparator() override { Entries.push_back({u"-", "", {}}); }
  // The submenu also gets an entry in Entries, which keeps its place among the items and
  // separators. The returned menu belongs to this one and lives only as long as it does.
  IGsPopupMenu& AddSubmenu(const WideString& caption, const std::string& helpTopic) override {
    Entries.push_back({caption, helpTopic, {}});
    Submenus.push_back(std::make_unique<TRecordingMenu>());
    SubmenuCaptions.emplace_back(caption, Submenus.back().get());
    return *Submenus.back();
  }
  // Looks at direct submenus only. With equal captions the first one added wins, and an unknown
  // caption gives null.
  TRecordingMenu* Submenu(const WideString& caption) const {
    for (const auto& [c, m] : SubmenuCaptions)
      if (c == caption) return m;
    return nullptr;
  }
  // Captions come in the order of adding, with submenus included and separators as "-", so a whole
  // menu can be compared with one list.
  std::vector<WideString> Captions() const {
    std::vector<WideString> r;
    for (const TEntry& e : Entries) r.push_back(e.Caption);
    return r;
  }
};

// Can be called before each test: a test class name that is already registered is skipped.
inline void RegisterTestClasses() {
  RegisterLinkClasses();
  auto& registry = TGsObject::ClassRegistry();
  // The pointer argument only carries the type T for deduction. It is null at each call and is not
  // dereferenced.
  auto add = [&registry]<class T>(const char* name, T*) {
    if (!registry.IsRegistered(name)) registry.Register(name, [] { return std::unique_ptr<TGsObject>(new T); });
  };
  add("TTestDocument", static_cast<TTestDocument*>(nullptr));
  add("TTestTarget", static_cast<TTestTarget*>(nullptr));
  add("TTestNode", static_cast<TTestNode*>(nullptr));
  add("TOtherNode", static_cast<TOtherNode*>(nullptr));
  add("TTestFolder", static_cast<TTestFolder*>(nullptr));
  // Registered under a name other than its own class, so creating "TVclFormNode" by name makes a
  // TTestVclFormNode.
  add("TVclFormNode", static_cast<TTestVclFormNode*>(nullptr));
}

// The list is assigned directly, so LanguageAdded does not run for these codes. The document has
// been given no nodes yet, so there are no rows to adjust.
inline std::unique_ptr<TTestDocument> MakeDocument(std::vector<WideString> languages = {u"de", u"fr", u"ja"}) {
  RegisterTestClasses();
  auto doc = std::make_unique<TTestDocument>();
  doc->SetName(u"Project");
  doc->Languages = std::move(languages);
  return doc;
}

// The document written as one "document" element.
inline std::string WriteXml(const TGsXmlObject& object, const WideString& tagName = u"document") {
  std::ostringstream out;
  TGsXmlFile file;
  file.BeginWriteStream(out);
  object.WriteToXml(file, tagName);
  // Must come before out.str(), which copies the stream as it stands at that moment.
  file.EndWrite();
  return out.str();
}

// Parses bytes and loads the root element into the document, in load state.
inline void ReadXml(TTestDocument& doc, const std::string& bytes) {
  TGsXmlFile file;
  // Values keep their leading and trailing blanks.
  file.FormatOptions = TGsXmlFormatOptions{};
  // Parsing happens here, so the format options have to be set before this call.
  file.LoadFromString(bytes);
  // Without a Root, the first top-level node of element kind is taken and nodes of other kinds are
  // passed over.
  TGsXmlTag* root = file.Root;
  for (int i = 0; !root && i < file.NodeCount(); ++i)
    if (file.GetNode(i)->Kind == xnElement) root = file.GetNode(i);
  doc.SetState(dsLoad);
  try {
    doc.LoadFromTag(root);
  } catch (...) {
    // A failed load also returns the document to idle, and the rethrow lets the test see the
    // original exception.
    doc.SetState(dsIdle);
    throw;
  }
  doc.SetState(dsIdle);
}

// A text line per node, row and translation, for comparing trees.
inline void DumpTree(const TNode& node, std::string& out, int depth = 0) {
  // Two blanks per level: a node at depth 2 starts after four.
  std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  out += pad + "node " + node.ClassName() + " " + WideToUtf8(node.GetName()) + " st=" +
         std::to_string(node.GetStatus()) + " en=" + std::to_string(node.IsEnabled()) +
         " pr=" + std::to_string(node.GetPriority()) + " dmc=" + std::to_string(node.GetDefaultMaxChars()) +
         " states=" + std::to_string(node.GetStates().Bits()) + "\n";
  // Links come before child nodes, so a node's own rows stand directly under its line.
  for (int i = 0; i < node.LinkCount(); ++i) {
    const TLink* link = node.GetLink(i);
    out += pad + " link " + link->ClassName() + " " + WideToUtf8(link->GetName()) + " id=" +
           WideToUtf8(link->GetId()) + "\n";
    if (const TField* p = link->GetPrivateValue()) out += pad + "  private " + WideToUtf8(p->GetAsText()) + "\n";
    const TRow* row = link->GetRow();
    // A link without a row ends with its own lines.
    if (!row) continue;
    out += pad + "  row st=" + std::to_string(row->GetStatus()) + " native=" + WideToUtf8(row->GetNative()->GetAsText()) +
           " old=" + (row->GetOldNative() ? WideToUtf8(row->GetOldNative()->GetAsText()) : "-") +
           " comment=" + WideToUtf8(row->GetComment()) + " chars=" + std::to_string(row->GetMaxChars()) +
           " pixels=" + std::to_string(row->GetMaxPixels()) + " ms=" + std::to_string(row->GetMessageString()) +
           " en=" + std::to_string(row->IsEnabled()) + " hid=" + std::to_string(row->IsHidden()) + "\n";
    for (int t = 0; t < row->GetTranslationCount(); ++t) {
      const TTranslation* tr = row->GetTranslation(t);
      // The number after "t" is the translation's own language index, not the loop position. If
      // the translation at position 1 believed it was language 2, the dump would show t2 and the
      // trees would differ.
      out += pad + "   t" + std::to_string(tr->GetLanguageIndex()) + " st=" + std::to_string(tr->GetStatus()) +
             " v=" + (tr->GetValue() ? WideToUtf8(tr->GetValue()->GetAsText()) : "-") + " c=" +
             WideToUtf8(tr->GetComment()) + " p=" + std::to_string(tr->GetPercent()) +
             " test=" + std::to_string(tr->IsTest()) + " hid=" + std::to_string(tr->IsHidden()) + "\n";
    }
  }
  // Children append to the same string one level deeper, in child order, so a different order
  // shows up as a difference.
  for (int i = 0; i < node.GetNodeCount(); ++i) DumpTree(*node.GetChild(i), out, depth + 1);
}

// Empty when equal, else the first differing line of each text (large dumps
// are not diffed whole).
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    // Both streams are read in each round, even when the first has ended, which keeps them on the
    // same line number. A final newline alone makes no difference to getline.
    bool ea = !std::getline(sa, la), eb = !std::getline(sb, lb);
    if (ea && eb) return {};
    if (ea || eb || la != lb)
      return "line " + std::to_string(line) + ":\n  " + (ea ? "<end>" : la) + "\n  " + (eb ? "<end>" : lb);
  }
}

inline std::string Dump(const TNode& node) {
  std::string out;
  DumpTree(node, out);
  return out;
}

}  // namespace gs::testing

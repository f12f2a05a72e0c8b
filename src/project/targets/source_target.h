// The source-code target: the string literals of one source file, or of
// every file a wildcard pattern matches, in one of the languages of the
// source scanner. A scan cuts each file into numbered code and string
// segments and makes one row per distinct string text; a build writes a copy
// of each file whose literals are those of the translations.
#pragma once

#include <unordered_map>

#include <memory>
#include <string>
#include <vector>

#include "project/model/data_nodes.h"
#include "project/targets/file_targets.h"
#include "project/targets/hotspots.h"
#include "project/targets/language_definitions.h"
#include "project/model/nodes.h"
#include "platform/text_types.h"

namespace gs {

class INodeEditorHost;
class TNodeEditor;
class TSourceEditor;
class TSourceScanner;
class TStringLink;

// One segment of a file, or (as the root) the segments of one file in file
// order with the string links of the file: one link per distinct string
// text, named after the text. Segments are named "0", "1", ... as the
// scanner counts them.
class TSourceItem : public TParentItem {
  GS_OBJECT(TSourceItem)
 public:
  TSourceItem();
  ~TSourceItem() override;

  // --- element overrides ---------------------------------------------------------
  WideString GetTagName() const override;
  TGsXmlTagKind GetTagKind() const override;
  // Segments are known by their place: no name, class, type or status.
  void WriteBaseAttributes(TGsXmlAttributes&) const override {}
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  bool StoresClassName() const override { return false; }
  bool StoresName() const override { return false; }
  bool CaseSensitiveNames() const override { return true; }
  void FocusLink(TRow& row) override;
  int GetElementCount() const override { return ChildCount(); }
  TElement* GetElement(int index) const override { return GetChild(index); }
  void FreeElement(int index) override;
  WideString GetItemName() const override;

  // --- the segment -----------------------------------------------------------------
  bool IsCode() const { return isCode_; }
  const WideString& GetText() const { return text_; }
  WideChar GetSeparator() const { return separator_; }
  // Makes the segment a code segment (marking the project modified when
  // anything changes) and frees its own first link.
  void SetCode(const WideString& code);
  void SetString(const WideString& text);
  void SetSeparator(WideChar quote);
  // The code of a code segment, else empty.
  WideString GetCode() const;
  // Empty for code; the string link's display text, or the own text
  // without a link.
  WideString GetDisplayText() const;
  // Empty for code; the text without a link; the link's native text when
  // the language's translation is empty; else the translation.
  WideString GetTranslation(int languageIndex) const;
  // The segment's own first link (older projects), else the root's link
  // named after the text.
  TStringLink* GetStringLink() const;
  // The name of the link of a text: control characters in the '#' notation,
  // a tab kept.
  static WideString GetLinkName(const WideString& text);
  // Line breaks (CR LF, LF CR, CR or LF, a pair counting once) in the code,
  // plus those of all child segments.
  int LineCount() const;

  TSourceItem* GetSegment(int index) const { return static_cast<TSourceItem*>(GetChild(index)); }
  TSourceItem* GetRoot() const;
  // An existing child is marked as seen in this scan; a new one gets this
  // item's node and this item as its parent.
  TSourceItem* FindSegment(const WideString& name) const;
  TSourceItem* FindOrAddSegment(const WideString& name);
  TSourceItem* AddCode(const WideString& name, const WideString& code);
  // The segment, and the root's link of the text with the comment and the
  // limits on its row.
  TSourceItem* AddString(const WideString& name, const WideString& text, int maxPixels, int maxChars,
                         WideChar separator, const WideString& comment);
  // AddString without the tag: the segment and the root's link of the
  // text, which is returned.
  TStringLink* AddStringSegment(const WideString& name, const WideString& text, WideChar separator,
                                TSourceItem** segment = nullptr);
  // The comment and the limits of a tag on the link's row.
  static void ApplyTag(TStringLink& link, const WideString& comment, int maxChars, int maxPixels);

  // The definition that applies to the segment: its target's, when that is
  // a source-code target.
  const TSourceCode* GetSourceCode() const;

 private:
  void AddSegment(std::unique_ptr<TSourceItem> segment);
  // After loading a segment of an older project: its links move to the root.
  void AdoptLinksOf(TSourceItem& segment);

  bool isCode_ = false;
  WideString text_;
  WideChar separator_ = 0;
  // Where each child segment stands, by name, so a scan finds or adds each
  // segment at once; rebuilt whenever the number of children is not the
  // one it was made for.
  mutable std::unordered_map<WideString, int> segmentIndex_;
  mutable int indexedCount_ = -1;
};

// The node of one file of a pattern target, named by the file's path
// relative to the target's folder.
class TSourceNode : public TDataNode {
  GS_OBJECT(TSourceNode)
 public:
  TSourceNode();
  ~TSourceNode() override;

  TGsXmlObject* GetDataObject() const override { return rootItem_.get(); }
  AnsiString GetXliffDataType() const override { return "key"; }

  TSourceItem& RootItem() { return *rootItem_; }
  const TSourceItem& RootItem() const { return *rootItem_; }
  // A source editor on the host showing this file; none in an exchanged
  // project whose target hides it, or when the node has child nodes.
  std::unique_ptr<TSourceEditor> CreateEditor(INodeEditorHost* host);

 private:
  std::unique_ptr<TSourceItem> rootItem_;
};

class TSourceTarget : public TFilesTarget {
  GS_OBJECT(TSourceTarget)
 public:
  TSourceTarget();
  ~TSourceTarget() override;

  // --- target overrides ------------------------------------------------------------
  void Assign(const TGsObject& source) override;
  void SetDefaults() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  TGsXmlObject* GetDataObject() const override;
  AnsiString GetXliffDataType() const override;
  bool HasSameSettings(const TNode& other) const override;
  std::uint16_t GetFileCategories() const override { return 128; }
  int GetFileTypeCount() const override;
  const TFileData& GetFileType(int index) const override;
  WideString GetKindName() const override;
  TGsEncodingFamilies GetEncodingFamilies() const override { return TGsEncodingFamilies(); }
  void BeginTask() override;
  std::string LocateFile(const std::string& folder, const std::string& fileName, int kind) override;
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  void FileNameAssigned() override;
  // One of the target's own outputs for a project language, so that a
  // pattern walked through sub-folders does not take the copies a build
  // wrote for inputs.
  bool IsLocalizedFileName(const std::string& fileName) const override;
  void CountFile(const std::string& fileName, bool build) override;
  void ProcessFile(const std::string& fileName, bool build) override;

  // --- settings ---------------------------------------------------------------------
  const TSourceCode& SourceCode() const { return *sourceCode_; }
  // Both copy a changed value and mark the project modified.
  void SetSourceCode(const TSourceCode& definition);
  bool GetShowWysiwyg() const { return showWysiwyg_; }
  void SetShowWysiwyg(bool show);

  TSourceItem& RootItem() { return *rootItem_; }
  const TSourceItem& RootItem() const { return *rootItem_; }
  // The root item the file being processed fills; nil between files.
  TSourceItem* GetCurrentItem() const { return currentItem_; }

  // A source editor on the host showing the target's own file; none in an
  // exchanged project with the editor turned off, or for a pattern target
  // (its files have nodes of their own).
  std::unique_ptr<TSourceEditor> CreateEditor(INodeEditorHost* host);
  // The editor of a root item under this target, or none (shared by the
  // target and its nodes).
  std::unique_ptr<TSourceEditor> CreateEditorFor(INodeEditorHost* host, TNode& node, TSourceItem& root);

 private:
  // The lines that name each translation the output could not hold (the
  // output is then dropped); empty when all went well.
  std::vector<WideString> ScanFile(const std::string& fileName, const std::string& outputFileName, TSourceItem& root);

  std::unique_ptr<TSourceCode> sourceCode_;
  std::unique_ptr<TSourceItem> rootItem_;
  TSourceItem* currentItem_ = nullptr;
  bool showWysiwyg_ = true;
  bool reading_ = false;
};

// Enters the node and target classes in their registries (idempotent);
// a program calls it at start-up.
void RegisterSourceTarget();

}  // namespace gs

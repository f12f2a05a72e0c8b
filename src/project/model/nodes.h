// Nodes of the project tree: the document, its targets and everything a
// target builds below itself when it scans. A node owns its child nodes
// (sorted by name), lists the rows that live in it and carries the per-node
// translation settings; it drives the tree-wide walks of scan, status
// commands, removal of unused items and the project file.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/objects.h"
#include "foundation/statuses.h"
#include "foundation/xml_object.h"
#include "platform/canvas.h"
#include "project/model/items.h"
#include "project/document/tree_dialogs.h"
#include "platform/text_types.h"

namespace gs {

class TRow;

// What the document tree gives a node that paints its line.
struct TTreePaintContext {
  TCanvas* Canvas = nullptr;
  int ClientWidth = 0;
  bool ShowImages = true;
  bool Enabled = true;
  bool Focused = false;
  bool ShortenCaptions = true;
  const class TNode* Selected = nullptr;
  const TBitmap* LowPriorityPicture = nullptr;
  const TBitmap* HighPriorityPicture = nullptr;
};

enum TNodeState : std::uint8_t { nsExchange, nsExport, nsValidate };
using TNodeStates = TGsSet<TNodeState>;
extern const TGsTypeInfo NodeStateType;

// The class of nodes a target creates: a factory with the class name.
struct TNodeClassInfo {
  const char* Name;
  std::unique_ptr<class TNode> (*Create)();
  bool (*IsInstance)(const class TNode*);
};
using TNodeClass = const TNodeClassInfo*;

template <class T>
TNodeClass NodeClassOf() {
  static const TNodeClassInfo info{
      T::StaticClassName(), []() -> std::unique_ptr<TNode> { return std::make_unique<T>(); },
      [](const TNode* node) { return dynamic_cast<const T*>(node) != nullptr; }};
  return &info;
}

class TNode : public TItem {
 public:
  TNode();
  ~TNode() override;

  // "enabled", "priority", "defaultmaxchars" and "states"; the tables of the
  // node classes below continue this one, so a node's attributes follow its
  // class chain. Reading takes them before the links and child nodes.
  const TGsFieldTable* GetFieldTable() const override;
  // The node's own settings and tree state; then the declared fields of the
  // classes below, marking the project modified when they differ.
  void Assign(const TGsObject& source) override;
  WideString GetTagName() const override { return u"node"; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  WideString GetFullName() const override;
  TDocument* GetDocument() const override;
  TNode* GetNode() const override { return const_cast<TNode*>(this); }
  void SetName(const WideString& name) override;
  void Invalidate() override;
  void BeginScan() override;
  void EndScan() override;
  void Loaded() override;
  void AcceptStatuses(TRowStatuses statuses) override;
  void RemoveUnused() override;
  void Clear() override;
  void WriteXliffAttributes(TGsXmlAttributes& attributes) const override;
  void WriteXliffUnits(TXliffFile& file) const override;
  void WriteXliff(TXliffFile& file) const override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;

  // The picture of the node in the tree: the base picks one of the
  // program's pictures by what the class holds (NodePictureName).
  virtual const TBitmap* GetBitmap() const;
  virtual WideString GetCaption() const { return GetName(); }
  virtual TGsXmlObject* GetDataObject() const { return nullptr; }
  virtual WideString GetContextName() const { return GetName(); }
  virtual bool IsStored() const { return !IsTransient(); }
  virtual std::uint32_t GetFontColor() const { return 0; }
  virtual AnsiString GetXliffDataType() const = 0;
  // The properties dialog: the one registered under the node's class name
  // followed by "Dialog"; none when nothing is registered so.
  virtual TNodeDialogClass GetDialogClass() const;
  virtual bool CanRevertBounds() const { return false; }
  // Form nodes ask their control to take its native bounds again.
  virtual void RevertNativeBounds() {}
  virtual bool IsTransient() const { return false; }
  virtual bool IncludeInPath(const TNode&) const { return true; }
  virtual void BeforeCreateChild(AnsiString&, const WideString&, TGsXmlTag&) {}
  virtual void Selected() {}
  virtual void Deselected() {}
  virtual void ParentChanged() {}
  virtual void CountScanSteps(int& count) const;
  virtual void CountEndScanSteps(int& count) const;
  virtual bool HasSameSettings(const TNode&) const { return true; }
  // The target a node belongs to: targets answer themselves.
  virtual TTarget* AsTarget() { return nullptr; }
  const TTarget* AsTarget() const { return const_cast<TNode*>(this)->AsTarget(); }

  // Tree.
  TTarget* GetTarget() const;
  TNode* GetParent() const { return parent_; }
  int GetIndex() const { return index_; }
  int GetNodeCount() const { return children_ ? children_->Count() : 0; }
  // Children come only through AddChild, so every one is a node; the list
  // still checks the index.
  TNode* GetChild(int index) const {
    if (orderedChildren_ >= 0) OrderChildren();
    return static_cast<TNode*>((children_ ? *children_ : EmptyObjectList()).GetItem(index));
  }
  int GetLevel() const;
  TNode* FirstChild() const;
  TNode* LastChild() const;
  TNode* PrevSibling() const;
  TNode* NextSibling() const;
  // Inserts an owned child in name order ("Node \"%s.%s\" allready exists").
  TNode* AddChild(std::unique_ptr<TNode> node);
  std::unique_ptr<TNode> RemoveChild(TNode* node);
  // Moves the node under another parent; a detached node is handed in as
  // owned, a node taken out of the tree is handed back.
  std::unique_ptr<TNode> SetParent(TNode* parent, std::unique_ptr<TNode> self = nullptr);
  TNode* FindNode(std::u16string_view name, TNodeClass nodeClass = nullptr, bool recursive = false) const;
  TNode* FindOrCreateNode(const WideString& name, TNodeClass nodeClass);
  template <class T>
  T* FindOrCreateNodeOf(const WideString& name) {
    return static_cast<T*>(FindOrCreateNode(name, NodeClassOf<T>()));
  }
  void Renumber();
  int TotalRowCount() const;
  int TotalNodeCount() const;
  int GetStoredNodeCount(bool onlyStored) const;
  void SetIncludedAll();
  bool IsIncluded() const { return included_; }
  void SetIncluded(bool included) { included_ = included; }

  // Rows.
  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  TRow* GetRow(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  // The list keeps the order in which rows arrive (the grid shows them so);
  // it is ordered only from SortRows until the next AddRow.
  void AddRow(TRow* row) {
    rows_.push_back(row);
    rowsSorted_ = false;
  }
  void RemoveRow(TRow* row);
  // Empties the row list at once and tells its rows, so that a node being
  // freed does not look for each row it loses.
  void ReleaseRows() noexcept;
  void SortRows();
  bool RowsSorted() const { return rowsSorted_; }
  // The row whose local context equals the text under CompareNames: a binary
  // search while the rows are sorted, a walk over them otherwise.
  TRow* FindRow(const WideString& localContext) const;

  // Settings.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  TTranslationPriority GetPriority() const { return priority_; }
  void SetPriority(TTranslationPriority priority);
  TNodeStates GetStates() const { return states_; }
  void SetStates(TNodeStates states);
  int GetDefaultMaxChars() const { return defaultMaxChars_; }
  void SetDefaultMaxChars(int value);
  void SetEnabledAll(bool enabled);
  void SetStatusAll(TRowStatus status);
  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded);
  void ExpandAll(bool recursive);
  void CollapseAll(bool recursive);
  void ExpandParents();

  // Context paths.
  WideString GetPathTo(const TNode* end) const;
  WideString GetRelativePath(const TNode* referenceNode) const;

  // Painting in the document tree: the node's line at y, then, when
  // expanded, its children's; y moves down one row height per line.
  void PaintTree(TTreePaintContext& context, int originX, int& y, int rowHeight) const;
  // The width of the node's line (for the tree's content width).
  int GetTreeWidth(TCanvas& canvas, int rowHeight) const;

  // Commands.
  // Shows the properties dialog; on OK applies it inside a task titled with
  // the dialog's caption and tells the user when the task logged anything.
  // False without a dialog or on Cancel.
  bool EditProperties();
  void ClearNewStatus();
  // Asks first; on Yes trims inside a document update.
  void TrimTranslations();
  // Asks first; on Yes every node of the subtree that can reverts its
  // controls' bounds.
  void RevertBounds();
  // Pseudo translations for the untranslated string rows of the subtree in
  // the current language, and their removal.
  void PseudoTranslateRows();
  void ClearPseudoRows();
  // Clears every translation of the subtree equal to its integer native.
  void TrimTranslationsQuietly();

 protected:
  void SetExpandedDirect(bool expanded) { expanded_ = expanded; }
  // The node is being freed: its rows, whichever item holds their links,
  // go without each one searching the list.
  void LinksFreeing() noexcept override { ReleaseRows(); }

 private:
  int ChildPosition(std::u16string_view name, bool& found) const;
  // The child of that name, or null and the place a new one goes: -1 for
  // the end, out of order (a list with a name index takes new names there,
  // whatever their order, and finds them through the index).
  TNode* LookUpChild(std::u16string_view name, int& position) const;
  // AddChild at a place LookUpChild just gave for the node's name.
  TNode* InsertChild(int position, std::unique_ptr<TNode> node);
  // Brings the children appended past the ordered ones into their place.
  void OrderChildren() const;
  // The child leaves the list (the name index too); false when it is not
  // in it.
  bool DetachChild(const TNode* node);
  void SetEnabledAllWalk(bool enabled);
  void SetStatusAllWalk(TRowStatus status);
  void TrimWalk();
  void RenumberChildren();
  void StepTask() const;

  // Packed, as a scan makes nodes by the thousand.
  bool enabled_ = true;
  bool expanded_ = false;
  bool rowsSorted_ = false;
  bool included_ = true;
  TTranslationPriority priority_ = tpNormal;
  int index_ = -1;
  int defaultMaxChars_ = 0;
  TNode* parent_ = nullptr;
  TNodeStates states_;
  // Made with the first child: most nodes are leaves. Ordered by name,
  // except that a node with many children appends new ones that do not
  // come in order (a scan of a file of sections in no order adds them by
  // the ten thousand) and finds them through the index; the order is
  // restored before anyone looks at them by position.
  std::unique_ptr<TMyList> children_;
  struct TChildIndex;
  mutable std::unique_ptr<TChildIndex> childIndex_;
  mutable int orderedChildren_ = -1;  // children in order at the front; -1: all
  std::vector<TRow*> rows_;
};

class TCustomNode : public TNode {
 public:
  // "description" and "caption" (older files: "text").
  const TGsFieldTable* GetFieldTable() const override;
  WideString GetCaption() const override;
  // "TCustomNodeDialog" for every custom node.
  TNodeDialogClass GetDialogClass() const override;

  const WideString& GetDescription() const;
  const WideString& GetCaptionText() const;
  void SetDescription(const WideString& text);
  void SetCaption(const WideString& text);

 private:
  struct TTexts {
    WideString Description;
    WideString Caption;
  };
  TTexts& Texts();
  // Made with the first text: the nodes a scan makes by the thousand
  // have neither.
  std::unique_ptr<TTexts> texts_;
};

class TFolder : public TNode {
 public:
  WideString GetCaption() const override { return GetFolderCaption(); }
  AnsiString GetXliffDataType() const override { return "folder"; }
  virtual WideString GetFolderCaption() const = 0;
};

// Marks the time a target reads its input on this thread. Rows, links and
// fields ask for their target and document several times a row, each time
// walking up the tree; within the scope the answers for the nodes below the
// target are kept. The scope's owner promises that while it lives neither
// the target nor the nodes below it move to another place in the tree
// (nodes may be added). Scopes nest; each ends on the thread it began on.
// The program picture a node class is shown with when it names none of its
// own: the first of a few words of the class name (String, Menu, Form,
// Version, Bitmap, Table, ... Target), else "Node".
const char* NodePictureName(std::string_view className);

class TTargetReadScope {
 public:
  explicit TTargetReadScope(TTarget& target);
  ~TTargetReadScope();
  TTargetReadScope(const TTargetReadScope&) = delete;
  TTargetReadScope& operator=(const TTargetReadScope&) = delete;

 private:
  struct TSaved {
    TTarget* Target;
    TDocument* Document;
    const TNode* Node;
    const TNode* Parent;
    TTarget* NodeTarget;
  };
  TSaved saved_;
};

// A node of a class named in a project file, required to be a node; the
// caller maps old names first.
std::unique_ptr<TNode> CreateNodeByName(const AnsiString& className);

}  // namespace gs

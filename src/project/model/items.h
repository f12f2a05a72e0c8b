// The items of the project tree: TItem (a name, a row status, untranslated
// properties and translatable links, the scan hooks and the XML protocol of
// every object that owns translatable values), TElement (an item inside a
// node: form components, XML tags, source segments) and the property
// interface TProperty.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/objects.h"
#include "foundation/statuses.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TItem;
class TLink;
class TNode;
class TRow;
class TStringLink;
class TTarget;
class TRowList;
class TXliffFile;

// The class of links an item creates: a factory with the class name.
struct TLinkClassInfo {
  const char* Name;
  std::unique_ptr<TLink> (*Create)();
};
using TLinkClass = const TLinkClassInfo*;

template <class T>
TLinkClass LinkClassOf() {
  static const TLinkClassInfo info{T::StaticClassName(), []() -> std::unique_ptr<TLink> {
                                     return std::make_unique<T>();
                                   }};
  return &info;
}

// The popup menu a model object fills; the user interface shows it.
class IGsPopupMenu {
 public:
  struct TEntry {
    WideString Caption;
    std::string HelpTopic;
    std::function<void()> Action;
    bool Checked = false;
    bool Enabled = true;
    int Tag = 0;
  };
  virtual ~IGsPopupMenu() = default;
  virtual void AddItem(const TEntry& entry) = 0;
  virtual void AddSeparator() = 0;
  // The submenu stays valid as long as this menu.
  virtual IGsPopupMenu& AddSubmenu(const WideString& caption, const std::string& helpTopic) = 0;
};

// The empty list that an item's or a node's list made on first use reads
// as until then; it never changes.
const TMyList& EmptyObjectList();

// Ordinal comparisons of UTF-16 texts: with letter case, and with both texts
// case-folded (the comparison of names that ignore case).
int WideCompareStr(std::u16string_view a, std::u16string_view b);
int WideCompareText(std::u16string_view a, std::u16string_view b);

// What the name indexes of long lists hash and compare by. Names of
// printable ASCII only ("ranked") compare under WideCompareText as the
// sequences of their characters' ranks; AsciiNameRanks is that table (by
// character below 128). With a null table names are case-sensitive and
// equal when they are equal strings; with the table, two ranked names are
// equal when their ranks are, and HashName gives them the same hash.
const std::uint8_t* AsciiNameRanks() noexcept;
bool IsRankedName(std::u16string_view name) noexcept;
std::uint64_t HashName(const std::uint8_t* rank, std::u16string_view name) noexcept;
bool SameName(const std::uint8_t* rank, std::u16string_view a, std::u16string_view b) noexcept;

// Brings the entries a list ordered by name holds past its first `from`
// (appended out of order by a scan) into their places, by WideCompareStr or
// WideCompareText: an item's links, a node's children. A short tail is
// sorted and merged; a long one puts the whole list in order by keys, each
// name read once into a key instead of at every comparison. The list stays
// marked sorted or not as it was.
using TEntryName = std::u16string_view (*)(const TGsObject* entry);
void OrderAppendedNames(TMyList& list, int from, bool caseSensitive, TEntryName nameOf);

// ---------------------------------------------------------------------------
// An untranslated named value of an item. The typed classes hold the value
// and its default; this class fixes the protocol.
class TProperty : public TGsObject {
 public:
  TProperty();
  ~TProperty() override;

  void Assign(const TGsObject& source) override;
  int Compare(const TGsObject& other) const override;

  virtual WideString GetValueText() const = 0;
  virtual void SetValueText(const WideString& text) = 0;
  virtual void ClearValue() = 0;
  virtual void ResetQuietly() = 0;
  virtual void Reset() = 0;
  virtual void WriteAttribute(TGsXmlAttributes& attributes) const = 0;
  virtual void ReadAttribute(const TGsXmlAttributes& attributes) = 0;

  const WideString& GetName() const { return name_; }
  TItem* GetOwner() const { return owner_; }
  bool TracksChanges() const { return tracksChanges_; }
  bool IsCopied() const { return copied_; }
  bool IsUnchanged() const { return unchanged_; }
  bool IsUnvisited() const { return unvisited_; }

  WideString GetFullName() const;
  WideString GetAttributeName() const;
  void SetName(const WideString& name);
  // Moves the property to another item (nil detaches). A property without
  // owner is handed in as owned; one taken out of its owner is handed back.
  std::unique_ptr<TProperty> SetOwner(TItem* item, std::unique_ptr<TProperty> self = nullptr);
  void SetTracksChanges(bool flag) { tracksChanges_ = flag; }
  void SetUnchanged(bool flag) { unchanged_ = flag; }
  void Changed();
  void MarkUsed() { unvisited_ = false; }
  void CopyFrom(const TProperty& property);
  void RevertCopy();
  void BeginScan();
  void EndScan();

  std::function<void(TProperty&)> OnChange;

 protected:
  void SetCopied(bool flag) { copied_ = flag; }

 private:
  friend class TItem;
  bool tracksChanges_ = true;
  bool copied_ = false;
  WideString name_;
  bool unchanged_ = true;
  TItem* owner_ = nullptr;
  bool unvisited_ = false;
};

// ---------------------------------------------------------------------------
class TItem : public TGsXmlObject {
 public:
  TItem();
  ~TItem() override;

  void Assign(const TGsObject& source) override;
  int Compare(const TGsObject& other) const override;

  void WriteBaseAttributes(TGsXmlAttributes& attributes) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  virtual WideString GetDefaultName() const { return {}; }
  virtual TLinkClass GetLinkClass() const;
  virtual WideString GetFullName() const { return name_; }
  virtual TDocument* GetDocument() const;
  virtual TNode* GetNode() const = 0;
  virtual AnsiString GetTypeName() const { return {}; }
  virtual bool StoresClassName() const { return true; }
  virtual bool StoresName() const { return true; }
  virtual bool IsDetached() const { return false; }
  virtual bool CaseSensitiveNames() const { return false; }
  virtual void SetName(const WideString& name);
  virtual AnsiString MapOldRowName(const AnsiString& id, const AnsiString& name) const;
  virtual void GetOldRowLinkClass(AnsiString& className, const AnsiString& name) const;
  virtual void CollectRows(TRowList& rows) const;
  virtual void FocusLink(TRow&) {}
  virtual void Invalidate() {}
  virtual void BeginScan();
  virtual void EndScan();
  virtual void Loaded() {}
  virtual void WriteXliffAttributes(TGsXmlAttributes&) const {}
  virtual void WriteXliffUnits(TXliffFile&) const {}
  virtual void AcceptStatuses(TRowStatuses statuses);
  virtual void RemoveUnused();
  virtual void Clear();
  virtual void WriteXliff(TXliffFile&) const {}
  virtual void BuildPopupMenu(IGsPopupMenu&) {}
  // Tells the document that the project changed; nothing without a
  // document. The document itself overrides it to keep the flag.
  virtual void Modified();

  int CompareNames(std::u16string_view a, std::u16string_view b) const;
  const WideString& GetName() const { return name_; }
  TRowStatus GetStatus() const { return status_; }
  void SetStatus(TRowStatus status);
  bool IsUnvisited() const { return unvisited_; }
  void MarkUsed();
  void CheckName(const WideString& name) const;

  // Properties, sorted by name.
  int PropertyCount() const { return properties_ ? properties_->Count() : 0; }
  TProperty* GetProperty(int index) const { return Properties().ItemAs<TProperty>(index); }
  // With a predicate the found property must also satisfy it (its class).
  TProperty* FindProperty(std::u16string_view name) const;
  template <class T>
  T* FindPropertyOf(std::u16string_view name) const {
    return dynamic_cast<T*>(FindProperty(name));
  }
  void AddProperty(std::unique_ptr<TProperty> property);
  std::unique_ptr<TProperty> RemoveProperty(TProperty* property);

  // Links, sorted by name.
  int LinkCount() const { return links_.Count(); }
  TLink* GetLink(int index) const;
  TLink* FindLink(std::u16string_view name) const;
  template <class T>
  T* FindLinkOf(std::u16string_view name) const {
    return dynamic_cast<T*>(FindLink(name));
  }
  // An item that does not own its links (transient nodes) is given plain
  // references; any other takes ownership.
  void AddLink(std::unique_ptr<TLink> link);
  void AddLinkReference(TLink* link);
  // Out of the list; the caller gets it when the list owned it.
  std::unique_ptr<TLink> RemoveLink(TLink* link);
  bool OwnsLinks() const { return links_.OwnsItems(); }

  // Room for about count links in all: a hint of a scan that knows how
  // many names it may add (a line count, say), never a limit. Only a count
  // large enough for the name index matters; the index, once made, starts
  // at that size instead of growing step by step as the links come.
  void ReserveLinks(int count);

  TLink* FindOrCreateLink(const WideString& name, TLinkClass linkClass);
  TStringLink* FindOrCreateStringLink(const WideString& name);
  TStringLink* AddStringLink(const WideString& name, const WideString& native);
  TLink* CreateLinkFromTag(TGsXmlTag& tag, const AnsiString& className, const WideString& name);

  TTarget* GetItemTarget() const;
  // One translation unit for a link whose data type the document
  // translates; nothing for an empty link.
  void WriteXliffUnit(TXliffFile& file, const TLink* link) const;

 protected:
  // Only before the item holds links (transient nodes).
  void SetOwnsLinks(bool owns) { links_.SetOwnsItems(owns); }
  void SetStatusDirect(TRowStatus status) { status_ = status; }
  void SetNameDirect(const WideString& name) { name_ = name; }
  // Frees the links (and the rows they own) while the derived parts of the
  // item are still alive; the destructors of nodes call it first.
  void FreeLinks();
  // Called by FreeLinks before the first link goes: a node lets go of its
  // row list in one pass, so that no freed row looks for itself in it.
  virtual void LinksFreeing() noexcept {}

 private:
  int FindIndex(const TMyList& list, std::u16string_view name, bool& found) const;
  void ReadLinkElement(TGsXmlTag& child, bool isRow);
  // The link of the name, or null and in position the place of a new one:
  // its index in the ordered list, or -1 past the ordered links (where the
  // name index finds it).
  TLink* LookUpLink(std::u16string_view name, int& position) const;
  // position: as LookUpLink gave it for the link's name.
  void InsertLink(TLink* link, std::unique_ptr<TLink> owned, int position);
  // The link made or found, and whether it is new.
  TLink* FindOrCreate(const WideString& name, TLinkClass linkClass, bool& created);
  // Brings links appended past the ordered ones into their place.
  void OrderLinks() const;
  // Indexes the links there are, with room for about room names.
  void BuildLinkIndex(std::size_t room) const;

  // The properties, or the shared empty list while there are none.
  const TMyList& Properties() const;

  struct TLinkIndex;
  // Made with the first property: most items a scan makes have none, and
  // an empty list costs its whole size in every one of them.
  std::unique_ptr<TMyList> properties_;
  // Ordered by name, except that an item with many names appends new
  // links that do not come in order (a scan adds them by the thousand) and
  // finds them through the index; the order is restored before anyone
  // looks at it by position. The index is made at the first search among
  // many links that the last name does not answer, so a scan of names in
  // order never needs one.
  mutable TMyList links_{true};
  mutable int orderedLinks_ = -1;  // links in order at the front; -1: all
  int reservedLinks_ = 0;          // the room a scan asked for before an index
  mutable int lastFound_ = -1;     // the place of the link a search found last
  mutable std::unique_ptr<TLinkIndex> linkIndex_;
  WideString name_;
  TRowStatus status_ = rsNew;
  bool unvisited_ = false;
};

// ---------------------------------------------------------------------------
class TElement : public TItem {
 public:
  void Assign(const TGsObject& source) override;
  void WriteBaseAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  TNode* GetNode() const override { return node_; }
  AnsiString GetTypeName() const override { return typeName_; }
  void CollectRows(TRowList& rows) const override;
  void BeginScan() override;
  void EndScan() override;
  void Loaded() override;
  void AcceptStatuses(TRowStatuses statuses) override;
  void RemoveUnused() override;

  virtual bool IsTemporary() const { return false; }
  virtual int GetElementCount() const { return 0; }
  virtual TElement* GetElement(int) const { return nullptr; }
  // Frees a child element (RemoveUnused); elements with children override.
  virtual void FreeElement(int) {}

  void SetNode(TNode* node) { node_ = node; }
  TTarget* GetTarget() const;
  void SetTypeName(const AnsiString& typeName);
  void ShowFirstRow();

 private:
  TNode* node_ = nullptr;
  AnsiString typeName_;
};

}  // namespace gs

// Links bind one named value of an item to the row that carries its native
// value and translations; an excluded value keeps a private field instead of
// a row. Several links may show one row: the first owns it, the others
// share it. TStringLink is the link every string scanner uses.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "foundation/objects.h"
#include "foundation/statuses.h"
#include "foundation/xml_object.h"
#include "project/model/fields.h"
#include "project/model/items.h"
#include "project/model/row_storage.h"
#include "platform/text_types.h"

namespace gs {

class TRow;
class TTranslation;

// What few links have: an id apart from the name, the private value of an
// excluded link, the native a string link keeps while it has no row, and
// the handlers of the link's notifications. A link holds one pointer to
// them, null until one is set.
struct TLinkExtras {
  GS_ROW_STORAGE
  using TFunction = std::function<void(TLink&)>;
  enum TKind { ekChange, ekShare, ekValueChanging, ekFocus, ekCount };
  using THandlers = std::array<TFunction, ekCount>;
  WideString Id;                     // empty: none
  TField* PrivateValue = nullptr;    // owned unless the link shares it
  TRowText Text;                     // a string link's native without a row
  std::unique_ptr<THandlers> Handlers;  // made with the first handler
};

// One notification of a link, as the link's OnChange(), OnShare(),
// OnValueChanging() and OnFocus() give it: set it to a function (an empty
// function or nullptr clears it), test it, call it.
class TLinkEvent {
 public:
  using TFunction = TLinkExtras::TFunction;
  TLinkEvent(std::unique_ptr<TLinkExtras>& extras, TLinkExtras::TKind kind) : extras_(extras), kind_(kind) {}
  TLinkEvent& operator=(TFunction function) {
    if (function) {
      if (!extras_) extras_ = std::make_unique<TLinkExtras>();
      if (!extras_->Handlers) extras_->Handlers = std::make_unique<TLinkExtras::THandlers>();
      (*extras_->Handlers)[kind_] = std::move(function);
    } else if (extras_ && extras_->Handlers) {
      (*extras_->Handlers)[kind_] = nullptr;
    }
    return *this;
  }
  TLinkEvent& operator=(std::nullptr_t) { return *this = TFunction(); }
  explicit operator bool() const { return extras_ && extras_->Handlers && (*extras_->Handlers)[kind_]; }
  void operator()(TLink& link) const { (*extras_->Handlers)[kind_](link); }

 private:
  std::unique_ptr<TLinkExtras>& extras_;
  TLinkExtras::TKind kind_;
};

// The hooks of a member a link keeps in memory only: copied and compared
// with the link, never written (the file holds the row instead).
// LinkMemberHooks<&TClass::member_>(setNonDefault).
template <auto Member>
constexpr TGsFieldHooks LinkMemberHooks(void (*setNonDefault)(TGsObject&)) {
  return {nullptr, nullptr, &GsCopyMember<Member>, &GsEqualMember<Member>, nullptr, setNonDefault};
}

class TLink : public TGsXmlObject {
 public:
  GS_ROW_STORAGE
  TLink();
  ~TLink() override;

  // The name, class and id attributes, the row's settings, and the flags
  // kept in memory. Each link class adds its own value kept without a row.
  const TGsFieldTable* GetFieldTable() const override;
  // The declared fields; "Invalid class typecast" unless the source is of
  // this link's class or one below it.
  void Assign(const TGsObject& source) override;
  int Compare(const TGsObject& other) const override;
  WideString GetTagName() const override;
  TGsXmlTagKind GetTagKind() const override;
  // The declared attributes of a link that has an item and a name.
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  // The value: the private field, or the row's native, old native and
  // translations.
  void WriteChildren(TGsXmlFile& file) const override;
  // The value first, then the declared attributes: the row's limits cut
  // what is typed into the row, never the stored translations.
  void ReadFromTag(TGsXmlTag& tag) override;

  virtual TFieldClass GetFieldClass() const = 0;
  virtual int GetEditFlags() const;
  virtual bool IsBinary() const { return false; }
  virtual void DoChange();
  virtual void DoValueChanging();
  virtual void DoFocus();
  virtual void WriteAsAttribute(TGsXmlAttributes&) const {}
  virtual void ReadFromAttribute(const TGsXmlAttribute&) {}
  virtual TLinkClass GetLinkClassInfo() const = 0;

  // Naming and ownership. GetName gives a copy; NameView reads the name in
  // place and is valid until the name changes.
  WideString GetName() const { return WideString(name_.View()); }
  std::u16string_view NameView() const { return name_.View(); }
  // The id is the name the link was first given unless set apart; while
  // it is, the name's text serves as both.
  WideString GetId() const { return idIsName_ ? GetName() : HasOwnId() ? extras_->Id : WideString(); }
  void SetId(const WideString& id) {
    SetIdDirect(id);
    idIsName_ = false;
  }
  void SetName(const WideString& name);
  TItem* GetItem() const { return item_; }
  // Moves the link to another item's list (nil detaches); the link must be
  // owned by its item when it has one. Returns the link as owned by the
  // caller when it was detached.
  std::unique_ptr<TLink> SetItem(TItem* item, std::unique_ptr<TLink> self = nullptr);
  WideString GetAttributeName() const;
  TNode* GetNode() const;
  TDocument* GetDocument() const;
  TTarget* GetTarget() const;
  bool IsShared() const { return shared_; }
  bool IsStringLink() const;
  void Modified() const;
  WideString GetLocalContext() const;
  WideString GetContext() const;

  bool IsStored() const { return stored_; }
  void SetStored(bool stored) { stored_ = stored; }
  bool IsDynamic() const { return dynamic_; }
  void SetDynamic(bool dynamic) { dynamic_ = dynamic; }
  int GetIndex() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  bool IsUnnamed() const { return unnamed_; }
  void SetUnnamed(bool unnamed) { unnamed_ = unnamed; }
  bool IsUnvisited() const { return unvisited_; }
  std::uint8_t GetFlag() const { return flag_; }
  void SetFlag(std::uint8_t flag) { flag_ = flag; }

  // Values.
  TRow* GetRow() const { return row_; }
  TField* GetPrivateValue() const { return extras_ ? extras_->PrivateValue : nullptr; }
  TField* GetNativeField() const;
  TField* GetCurrentField() const;
  TField* GetDisplayField() const;
  TField* GetOutputField() const;
  TTranslation* GetCurrentTranslation() const;
  bool IsEmpty() const;
  bool IsTranslated() const;
  bool IsTranslatedInFallback() const;
  bool IsTranslatedInDefault() const;
  bool HasAnyTranslation() const;
  bool WritesBack() const;
  bool IsUntranslated() const;
  bool TranslationEqualsNative() const;
  void ClearTranslation();
  bool HasChildren() const;

  // Rows.
  void CreateRow();
  void CreatePrivateValue();
  void UpdateExclusion(const WideString& nativeText);
  bool IsExcluded(const WideString& nativeText) const;
  void ReleaseRow();
  void AttachRow(TRow* row);
  void ShareRowOf(TLink& link);
  void DetachShared();
  void FreeValue();
  void AcceptStatuses(TRowStatuses statuses);
  void RemoveUnused();

  // Scan.
  void MarkUsed();
  void BeginScan();
  void EndScan();

  // Checks.
  void CheckParent() const;
  void CheckHasName() const;
  void CheckNative() const;

  TLinkEvent OnChange() { return {extras_, TLinkExtras::ekChange}; }
  TLinkEvent OnShare() { return {extras_, TLinkExtras::ekShare}; }
  TLinkEvent OnValueChanging() { return {extras_, TLinkExtras::ekValueChanging}; }
  TLinkEvent OnFocus() { return {extras_, TLinkExtras::ekFocus}; }

 protected:
  // The native a string link keeps while it has no row; an empty one makes
  // no extras.
  WideString KeptNative() const { return extras_ ? extras_->Text.Str() : WideString(); }
  bool KeptNativeEquals(const TLink& other) const;
  void KeepNative(std::u16string_view text) {
    if (!text.empty() || extras_) Extras().Text.Assign(text);
  }

 private:
  // The exclusion test with the document and target already looked up.
  bool IsExcludedIn(const TDocument* doc, const TTarget* target, const WideString& nativeText) const;
  friend class TRow;
  friend class TItem;
  void ForgetRow() {
    row_ = nullptr;
    SetPrivateValue(nullptr);
    shared_ = false;
  }
  void SetItemDirect(TItem* item) { item_ = item; }
  void SetNameDirect(const WideString& name);
  void ReadTranslations(TGsXmlTag& tag);
  bool HasOwnId() const { return extras_ && !extras_->Id.empty(); }
  // An empty id is kept as none.
  void SetIdDirect(const WideString& id) {
    if (id.empty()) {
      if (extras_) extras_->Id.clear();
      return;
    }
    Extras().Id = id;
  }
  TLinkExtras& Extras() {
    if (!extras_) extras_ = std::make_unique<TLinkExtras>();
    return *extras_;
  }
  // Null clears it without freeing it and makes no extras.
  void SetPrivateValue(TField* field) {
    if (field) Extras().PrivateValue = field;
    else if (extras_) extras_->PrivateValue = nullptr;
  }

  // Packed: a scan makes links by the hundred thousand. An id apart from
  // the name, a private value, a kept native and handlers are rare, so
  // together they cost a pointer until there is one; the name lives in the
  // row storage.
  std::unique_ptr<TLinkExtras> extras_;
  TRowName name_;
  TItem* item_ = nullptr;
  TRow* row_ = nullptr;  // owned unless shared
  int index_ = 0;
  std::uint8_t flag_ = 0;
  // The six flags share one byte, so that a string link fits in 48 bytes.
  bool stored_ : 1 = true;
  bool dynamic_ : 1 = false;
  bool shared_ : 1 = false;
  bool unnamed_ : 1 = false;
  bool unvisited_ : 1 = false;
  bool idIsName_ : 1 = false;
};

class TStringLink : public TLink {
  GS_OBJECT(TStringLink)
 public:
  const TGsFieldTable* GetFieldTable() const override;
  TFieldClass GetFieldClass() const override { return TStringField::StaticFieldClass(); }
  TLinkClass GetLinkClassInfo() const override { return LinkClassOf<TStringLink>(); }

  WideString GetNative() const;
  void SetNative(const WideString& text);
  WideString GetDisplayText() const;
  WideString GetOutputText() const;
  WideString GetKeptText() const;
};

// The link and row classes this unit defines, entered in the object
// registry so that files can name them (idempotent).
void RegisterLinkClasses();
// A link of a class named in a project file: the name mapped through the
// renamed-classes table by the caller, looked up in the object registry
// and required to be a link.
std::unique_ptr<TLink> CreateLinkByName(const AnsiString& className);

}  // namespace gs

// Rows: one translatable value of the project with its native value, the
// native before the last change, one translation per project language and
// the row status rules; TTranslation, one language's value of a row; and
// TRowList, the working list that lookups and imports sort and search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/objects.h"
#include "foundation/project_languages.h"
#include "foundation/statuses.h"
#include "foundation/xml_object.h"
#include "project/model/fields.h"
#include "project/model/row_storage.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TItem;
class TLink;
class TNode;
class TRow;
class TTarget;

class TTranslation : public TGsXmlObject {
  GS_OBJECT(TTranslation)
 public:
  GS_ROW_STORAGE
  TTranslation();
  ~TTranslation() override;

  void Assign(const TGsObject& source) override;

  TRow* GetRow() const { return row_; }
  void SetRow(TRow* row) { row_ = row; }
  int GetLanguageIndex() const { return languageIndex_; }
  void SetLanguageIndex(int index) { languageIndex_ = index; }
  TDocument* GetDocument() const;
  TField* GetNative() const;
  TField* GetValue() const { return value_.get(); }
  // The value, or the native when the value is empty.
  TField* GetEffectiveValue() const;
  bool IsString() const;

  WideString GetComment() const { return comment_.Str(); }
  int GetPercent() const { return percent_; }
  bool IsHidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }
  TTranslationStatus GetStatus() const { return status_; }
  bool IsTest() const { return test_; }
  void SetTest(bool test) { test_ = test; }

  // A value that holds nothing: no value object, an empty field, or an
  // empty text.
  bool IsValueEmpty() const;
  bool IsEmpty() const { return IsValueEmpty() && comment_.Empty(); }
  bool HasData() const { return !IsEmpty(); }

  void SetComment(const WideString& comment);
  void SetPercent(int percent);
  void SetStatus(TTranslationStatus status);
  void SetStatusDirect(TTranslationStatus status) { status_ = status; }
  void CycleStatus();
  void ApplySelectStatus();
  void CreateValue();
  void Clear();
  void TrimIfEqual();
  // Pseudo translation: the value is derived from the native and not
  // stored. The transformation comes from the document's language.
  void ApplyPseudoTest();
  void ClearPseudoTest();
  void ValueChanged();
  // The comment dialog titled "Translation Comment"; OK sets the comment.
  bool EditComment();
  // The settings as read from a project file, without notification.
  void LoadSettings(const WideString& comment, int percent, bool hidden, TTranslationStatus status);

 private:
  TRowText comment_;
  std::unique_ptr<TField> value_;
  TRow* row_ = nullptr;
  int languageIndex_ = 0;
  int percent_ = 100;
  TTranslationStatus status_ = tsNotReady;
  bool hidden_ = false;
  bool test_ = false;
};

class TRowList;

class TRow : public TGsObject {
  GS_OBJECT(TRow)
 public:
  GS_ROW_STORAGE
  TRow();
  ~TRow() override;

  void Assign(const TGsObject& source) override;

  // Structure.
  void AttachLink(TLink* link);
  TLink* GetMainLink() const { return link_; }
  TFieldClass GetFieldClass() const;
  WideString GetFieldTypeName() const;
  bool IsString() const;
  bool NativeMissing() const { return !native_; }
  TItem* GetItem() const;
  WideString GetName() const;
  AnsiString GetItemTypeName() const;
  WideString GetComponentPropertyName() const;
  WideString GetComponentPropertyNameStripped() const;
  TNode* GetNode() const;
  TTarget* GetTarget() const;
  TDocument* GetDocument() const;
  WideString GetLocalContext() const;
  WideString GetContext() const;
  WideString GetRelativeContext(const TNode* referenceNode) const;

  int SharedLinkCount() const { return extras_ ? static_cast<int>(extras_->SharedLinks.size()) : 0; }
  TLink* GetSharedLink(int index) const;
  void AddSharedLink(TLink* link);
  void RemoveSharedLink(TLink* link);

  // One slot per project language. A row's translations are made when
  // first asked for: GetTranslation always answers one (a fresh, empty
  // translation the first time), FindTranslation answers nullptr for a
  // language whose translation was never asked for, which reads as empty.
  int GetTranslationCount() const { return static_cast<int>(translationCount_); }
  TTranslation* GetTranslation(int index) const;
  // Throws std::out_of_range for an index that is not a slot.
  TTranslation* FindTranslation(int index) const { return Slot(CheckedSlot(index)); }
  TTranslation* AddTranslation();
  void DeleteTranslation(int index);
  void MoveTranslation(int from, int to);
  bool CanHighlight() const { return true; }

  // Values.
  TField* GetNative() const { return native_.get(); }
  TField* GetOldNative() const { return extras_ ? extras_->OldNative.get() : nullptr; }
  // A fresh empty old native for the loader.
  TField* CreateOldNative();
  TTranslation* GetCurrentTranslation() const;
  TField* GetCurrentValue() const;
  bool IsTranslated() const;
  bool NeedsTranslation() const { return enabled_ && !IsTranslated(); }
  TTranslation* GetFallbackTranslation() const;
  TField* GetFallbackValue() const;
  bool IsTranslatedInFallback() const;
  TTranslation* GetDefaultTranslation() const;
  TField* GetDefaultValue() const;
  bool IsTranslatedInDefault() const;
  TField* GetDisplayValue() const;
  TField* GetOutputValue() const;
  bool IsMessageString() const;
  bool HasTranslations() const;
  bool AllTranslationsHaveData() const;
  bool HasData() const;

  // Settings.
  WideString GetComment() const { return extras_ ? extras_->Comment.Str() : WideString(); }
  bool IsEnabled() const { return enabled_; }
  bool IsHidden() const { return hidden_; }
  int GetMaxChars() const { return extras_ ? extras_->MaxChars : 0; }
  int GetMaxPixels() const { return extras_ ? extras_->MaxPixels : 0; }
  TMessageString GetMessageString() const { return messageString_; }
  TRowStatus GetStatus() const { return status_; }
  void SetComment(const WideString& comment);
  void SetEnabled(bool enabled);
  void SetHidden(bool hidden);
  void SetMaxChars(int maxChars);
  void SetMaxPixels(int maxPixels);
  void SetMessageString(TMessageString value);
  void SetStatus(TRowStatus status);
  // Without notification (the loader and the scan's end).
  void SetStatusDirect(TRowStatus status);
  void Reset();
  void AcceptStatuses(TRowStatuses statuses);
  void ToggleNew();

  // Keeps the current native as the old one and marks the row changed,
  // unless the document loads or updates, or the native is empty.
  void MarkChanged() { MarkChanged(GetDocument()); }
  void Changed() { Changed(GetDocument()); }
  void ValueChanging() { ValueChanging(GetDocument()); }
  // The same with the row's document (GetDocument()) already looked up: a
  // field's change asks for it once, where a scan changes one a row.
  void MarkChanged(TDocument* doc);
  void Changed(TDocument* doc);
  void ValueChanging(TDocument* doc);

  void ExcludeContext();
  void ExcludeNative();
  WideString ExcludeContextCaption(int count) const;
  WideString ExcludeNativeCaption(int count) const;
  WideString ExcludeComponentCaption() const;
  WideString ExcludePropertyCaption() const;
  // The component mapping of a form target: its component class can be
  // excluded when the target's mapping list holds it, a property when the
  // row also names one. Each command confirms the name in the exclude-item
  // dialog and, on OK, offers a rescan; false when nothing changed.
  bool CanExcludeComponent() const;
  bool CanExcludeProperty() const;
  bool ExcludeComponent();
  bool ExcludeProperty();

  // Editing dialogs: each shows the value and applies it on OK (true);
  // the limits do not go below 0. EditValue opens the current value's own
  // editor and tells it on OK that the user changed it.
  bool EditComment();
  bool EditMaxChars();
  bool EditMaxPixels();
  bool EditValue();

  bool PassesFilter(TFilter& filter, bool record) const;
  // For exports and exchanges: an enabled row that is not unused, with a
  // translation whose status the filter takes in a document language the
  // list accepts (an empty list accepts all), and that passes the filter
  // (its native recorded as seen).
  bool IsSelected(const TGsProjectLanguages& languages, TFilter& filter) const;
  void FocusRow();

 private:
  friend class TLink;
  friend class TNode;
  // AttachLink with the link's node and document (its GetNode() and
  // GetDocument()) already looked up.
  void AttachLink(TLink* link, TNode* node, TDocument* doc);
  void Renumber();
  void DetachAll();
  TTranslation* MakeTranslation(int index) const;
  void FreeTranslations() noexcept;
  std::size_t CheckedSlot(int index) const;
  TTranslation* Slot(std::size_t slot) const noexcept { return translations_.empty() ? nullptr : translations_[slot]; }

  // What a scan seldom gives a row: a comment, links that share it, the
  // native before a change, limits of its length. One block for all, made
  // when the first of them is.
  struct TExtras {
    GS_ROW_STORAGE
    TRowText Comment;
    TRowPointerList<TLink> SharedLinks;
    std::unique_ptr<TField> OldNative;
    int MaxChars = 0;
    int MaxPixels = 0;
  };
  TExtras& Extras();
  bool HasComment() const { return extras_ && !extras_->Comment.Empty(); }
  void ClearComment() noexcept {
    if (extras_) extras_->Comment.Clear();
  }
  void ResetOldNative() noexcept {
    if (extras_) extras_->OldNative.reset();
  }
  // The links that share the row (none without extras), for iterating.
  const TRowPointerList<TLink>& SharedLinks() const;

  // A scan makes rows by the hundred thousand: the members are packed, and
  // the lists live in the row storage, empty ones costing one pointer each.
  // Owned; null for a language whose translation was never made. Most rows
  // of a scan never get one, so the list itself waits for the first: until
  // then it is empty and every one of the translationCount_ slots reads as
  // null. Once made it holds exactly translationCount_ entries.
  mutable TRowPointerList<TTranslation> translations_;
  TLink* link_ = nullptr;
  std::unique_ptr<TField> native_;
  std::unique_ptr<TExtras> extras_;
  // The node whose row list holds the row; kept so that freeing never asks
  // items that may be half destroyed.
  TNode* node_ = nullptr;
  std::uint32_t translationCount_ = 0;
  TMessageString messageString_ = msAutomatic;
  TRowStatus status_ = rsNew;
  bool enabled_ = true;
  bool hidden_ = false;
};

// A project language as the document holds it: the pseudo flag of the
// document's fill command and the shown state and width of its grid column
// (kept here until the grid's column binds to it).
class TLanguage : public TGsProjectLanguage {
  GS_OBJECT(TLanguage)
 public:
  bool Pseudo = false;

  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  bool GetColumnVisible() const { return columnVisible_; }
  void SetColumnVisible(bool visible) { columnVisible_ = visible; }
  int GetColumnWidth() const { return columnWidth_; }
  void SetColumnWidth(int width) { columnWidth_ = width < 1 ? 1 : width; }

 private:
  bool columnVisible_ = true;
  int columnWidth_ = 100;
};

class TRowList {
 public:
  TRowList() = default;
  int Count() const { return static_cast<int>(rows_.size()); }
  TRow* GetRow(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  void Add(TRow* row);
  void Clear();
  bool IsSorted() const { return sorted_; }
  void SetReferenceNode(const TNode* node) { reference_ = node; }
  void SortByNative();
  void SortByContext();
  TRow* FindByNative(const TField& value) const;
  TRow* FindByContext(const WideString& context) const;

 private:
  WideString ContextOf(const TRow& row) const;
  std::vector<TRow*> rows_;
  // The natives of rows_, in the same order, while sorted by native.
  std::vector<WideString> natives_;
  bool sorted_ = false;
  const TNode* reference_ = nullptr;
};

}  // namespace gs

/*
 * Keeps a project's translatable rows: a row ties the native value, whose class its link decides,
 * to one slot per language, and a translation holds a value, comment and status. Translations are
 * made on demand by GetTranslation and the getters built on it; until then an absent list or a
 * null slot stands for an empty translation. A row has to be attached to a link before values can
 * be created. Setters ignore an unchanged value and otherwise report through Changed, which marks
 * the document modified and tells the links. The row lists borrow rows and sort and search them by
 * native text or context.
 */
#include "project/model/rows.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "project/document/document_base.h"
#include "project/model/links.h"
#include "project/model/nodes.h"
#include "project/targets/rad_target.h"
#include "project/document/project_strings.h"
#include "project/document/tree_dialog_strings.h"
#include "project/document/tree_dialogs.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// A value that holds nothing: none, an empty field or an empty text.
bool HoldsNothing(const TField* field) {
  return !field || field->IsEmpty() || (field->IsText() && field->IsTextEmpty());
}

// Compares class names as text, so a descendant with a class name of its own does not count as an
// integer field.
bool IsIntegerField(const TField* field) {
  if (!field) return false;
  std::string_view name = field->ClassName();
  return name == "TIntegerField" || name == "TFontSizeField";
}

// The defaults are static so that the returned reference stays valid for a translation whose row
// has no document.
const TTranslationSettings& SettingsOf(const TDocument* doc) {
  static const TTranslationSettings defaults;
  return doc ? doc->GetTranslationSettings() : defaults;
}

}  // namespace

// ---------------------------------------------------------------------------
// TTranslation

TTranslation::TTranslation() = default;
TTranslation::~TTranslation() = default;

// Keeps this translation's own row_: only the contents come from the source. No change is
// reported, so a caller that needs the document marked has to do it.
void TTranslation::Assign(const TGsObject& source) {
  const auto& s = GsCast<TTranslation>(source);
  comment_ = s.comment_;
  languageIndex_ = s.languageIndex_;
  percent_ = s.percent_;
  hidden_ = s.hidden_;
  status_ = s.status_;
  test_ = s.test_;
  if (s.value_) {
    // A value object of the same class is kept and filled in place, so pointers to it stay good;
    // another class needs a fresh clone.
    if (!value_ || std::string_view(value_->ClassName()) != s.value_->ClassName())
      value_ = CloneAs<TField>(*s.value_);
    else
      value_->Assign(*s.value_);
    // The value must point back at this translation and its row, not at those of the source it was
    // copied from.
    value_->SetRow(row_);
    value_->SetTranslation(this);
  } else {
    value_.reset();
  }
}

TDocument* TTranslation::GetDocument() const { return row_ ? row_->GetDocument() : nullptr; }
TField* TTranslation::GetNative() const { return row_ ? row_->GetNative() : nullptr; }
// Falls back to the native value when nothing is translated, so the result is null only if the row
// or its native is missing too.
TField* TTranslation::GetEffectiveValue() const { return IsValueEmpty() ? GetNative() : value_.get(); }
bool TTranslation::IsString() const { return row_ && row_->IsString(); }
bool TTranslation::IsValueEmpty() const { return HoldsNothing(value_.get()); }

void TTranslation::SetComment(const WideString& comment) {
  if (comment_.Equals(comment)) return;
  comment_.Assign(comment);
  if (row_) row_->Changed();
}

void TTranslation::SetPercent(int percent) {
  if (percent == percent_) return;
  percent_ = percent;
  if (row_) row_->Changed();
}

// An empty translation takes no status but tsNotReady; the request is dropped without a sign to
// the caller. ValueChanged relies on the one exception to set the status back after the value was
// emptied.
void TTranslation::SetStatus(TTranslationStatus status) {
  if (status == status_) return;
  if (IsEmpty() && status != tsNotReady) return;
  status_ = status;
  if (row_) row_->Changed();
}

// Steps through the values 0 to 5 and wraps: 5 gives (5 + 1) % 6 = 0. As SetStatus does the work,
// an empty translation does not move on to another status.
void TTranslation::CycleStatus() { SetStatus(static_cast<TTranslationStatus>((status_ + 1) % 6)); }

void TTranslation::ApplySelectStatus() {
  if (IsEmpty()) return;
  const TTranslationSettings& settings = SettingsOf(GetDocument());
  if (settings.AutoSelectStatus) SetStatus(settings.SelectStatus);
}

// Replaces the value with a new one of the class the row's link asks for. The old value goes
// first, so a translation without a row or a field class ends up with none. Row and translation
// are set before Initialize so that it can reach them.
void TTranslation::CreateValue() {
  value_.reset();
  if (!row_ || !row_->GetFieldClass()) return;
  value_ = row_->GetFieldClass()->Create();
  value_->SetRow(row_);
  value_->SetTranslation(this);
  value_->Initialize();
}

void TTranslation::Clear() {
  comment_.Clear();
  percent_ = 100;
  status_ = tsNotReady;
  if (value_) value_->Clear();
}

// Drops a number that merely repeats the native one, for instance 12 translated as 12, so that the
// row counts as untranslated there. Clear takes the comment, percent and status along with the
// value. Texts equal to their native are left alone.
void TTranslation::TrimIfEqual() {
  TField* native = GetNative();
  if (native && IsIntegerField(value_.get()) && !value_->IsEmpty() && value_->IsEqual(*native)) Clear();
}

// Overwrites the value with a pseudo translation of the native text, or with the plain native text
// if there is no document. An earlier value is not kept, so ClearPseudoTest empties the value and
// does not bring it back.
void TTranslation::ApplyPseudoTest() {
  if (!IsString() || !value_) return;
  TDocument* doc = GetDocument();
  TField* native = GetNative();
  WideString text = native ? native->GetAsText() : WideString();
  value_->SetAsText(doc ? doc->PseudoTranslate(languageIndex_, text) : text);
  test_ = true;
}

void TTranslation::ClearPseudoTest() {
  if (value_) value_->Clear();
  test_ = false;
}

// Brings comment and status in line with a value that has just changed. It has to run after the
// new value is in place, because the emptiness test reads it.
void TTranslation::ValueChanged() {
  TDocument* doc = GetDocument();
  const TTranslationSettings& settings = SettingsOf(doc);
  if (IsValueEmpty()) {
    // Done before SetStatus, whose change report would otherwise go out with the old comment still
    // there.
    if (settings.AutoClearComment) comment_.Clear();
    // The automatic status only ever raises: a status already at or above ModifyStatus stays, so
    // editing does not take a translation back to a lower one.
    SetStatus(tsNotReady);
  } else if (settings.AutoModifyStatus && status_ < settings.ModifyStatus) {
    SetStatus(settings.ModifyStatus);
  }
  // Copying to rows of the same native comes last, when this translation already has its final
  // status.
  if (!IsValueEmpty() && IsString() && settings.AutoTranslateDuplicates && doc) doc->TranslateSameNative(*this);
  if (doc) doc->RefreshStatusView();
}

namespace {

// Writes to value only after the dialog is confirmed, and turns a negative entry into 0: -5 is
// returned as 0. For the two limits edited through it, 0 is what HasData counts as not set.
bool EditInteger(const ResourceString& caption, int& value) {
  std::unique_ptr<IIntegerValueDialog> dialog = Dialogs().Create<IIntegerValueDialog>();
  dialog->SetCaption(LoadResString(caption));
  dialog->SetValue(value);
  if (!dialog->Execute()) return false;
  value = std::max(0, dialog->GetValue());
  return true;
}

bool EditCommentText(const ResourceString& caption, WideString& comment) {
  std::unique_ptr<ICommentDialog> dialog = Dialogs().Create<ICommentDialog>();
  dialog->SetCaption(LoadResString(caption));
  dialog->SetComment(comment);
  if (!dialog->Execute()) return false;
  comment = dialog->GetComment();
  return true;
}

}  // namespace

// The dialog works on a copy, so cancelling leaves the comment as it was. The result is true for a
// confirmed dialog even if the text is the same; SetComment then reports no change.
bool TTranslation::EditComment() {
  WideString comment = comment_.Str();
  if (!EditCommentText(STranslationCommentCaption, comment)) return false;
  SetComment(comment);
  return true;
}

// Writes the fields past the setters: nothing is reported as changed, and a status is accepted
// even while the value is still empty, which SetStatus would refuse.
void TTranslation::LoadSettings(const WideString& comment, int percent, bool hidden, TTranslationStatus status) {
  comment_.Assign(comment);
  percent_ = percent;
  hidden_ = hidden;
  status_ = status;
}

// ---------------------------------------------------------------------------
// TRow

TRow::TRow() = default;

// Comment, limits, old native and shared links sit in a separate object made on first use, so a
// plain row pays for one pointer. Code that only reads should test extras_ instead, since calling
// this allocates.
TRow::TExtras& TRow::Extras() {
  if (!extras_) extras_ = std::make_unique<TExtras>();
  return *extras_;
}

// Hands out one shared empty list for rows without extras, so that callers can loop without a null
// test and without making the extras.
const TRowPointerList<TLink>& TRow::SharedLinks() const {
  static const TRowPointerList<TLink> none;
  return extras_ ? extras_->SharedLinks : none;
}

TLink* TRow::GetSharedLink(int index) const { return SharedLinks().at(static_cast<std::size_t>(index)); }

// Links and node are told first, while the row is still whole; then the translations go, which the
// pointer list does not own and would merely forget.
TRow::~TRow() {
  DetachAll();
  FreeTranslations();
  // The fields go with the members.
}

// Deletes before clearing, because the list forgets its entries without freeing them. Null slots
// are harmless to delete. translationCount_ is left alone, so the row still has its languages,
// with nothing made for them.
void TRow::FreeTranslations() noexcept {
  for (TTranslation* t : translations_) delete t;
  translations_.clear();
}

// Can be called more than once: the shared list is emptied and node_ set to null, so a second call
// finds nothing to undo. link_ itself is not touched.
void TRow::DetachAll() {
  if (extras_) {
    for (TLink* link : extras_->SharedLinks) link->ForgetRow();
    extras_->SharedLinks.clear();
  }
  if (node_) {
    node_->RemoveRow(this);
    node_ = nullptr;
  }
}

// Copies contents, not place: link_, node_ and the shared links remain those of this row, and the
// copied fields and translations are pointed at it. Nothing is reported through Changed.
void TRow::Assign(const TGsObject& source) {
  const auto& s = GsCast<TRow>(source);
  if (s.HasComment()) Extras().Comment = s.extras_->Comment;
  else ClearComment();
  // The test of extras_ matters when the source has no limits: a row that has extras must still
  // get the zeros, or its old limits would survive, while one without them is spared the
  // allocation.
  if (s.GetMaxChars() != 0 || s.GetMaxPixels() != 0 || extras_) {
    TExtras& extras = Extras();
    extras.MaxChars = s.GetMaxChars();
    extras.MaxPixels = s.GetMaxPixels();
  }
  enabled_ = s.enabled_;
  hidden_ = s.hidden_;
  messageString_ = s.messageString_;
  status_ = s.status_;
  native_ = s.native_ ? CloneAs<TField>(*s.native_) : nullptr;
  if (native_) native_->SetRow(this);
  if (TField* old = s.GetOldNative()) {
    Extras().OldNative = CloneAs<TField>(*old);
    extras_->OldNative->SetRow(this);
  } else {
    ResetOldNative();
  }
  FreeTranslations();
  translationCount_ = s.translationCount_;
  // The list is either empty or exactly translationCount_ long, and other methods depend on that.
  // Taking both numbers from the source keeps it so.
  translations_.resize(s.translations_.size());
  for (std::size_t i = 0; i < s.translations_.size(); ++i) {
    if (!s.translations_[i]) continue;
    auto t = std::make_unique<TTranslation>();
    // The row has to be set before Assign, which passes row_ on to the copied value. The pointer
    // enters the list only once the copy is complete, so an exception on the way frees it.
    t->SetRow(this);
    t->Assign(*s.translations_[i]);
    translations_.set(i, t.release());
  }
}

void TRow::AttachLink(TLink* link) {
  if (!link) throw Exception(SNullValueOfData, {ClassName()});
  AttachLink(link, link->GetNode(), link->GetDocument());
}

// For callers that already know the node and document. The link must not be null here; the
// overload above checks that. The native is made anew and empty by the link's field class,
// replacing one the row had.
void TRow::AttachLink(TLink* link, TNode* node, TDocument* doc) {
  link_ = link;
  native_ = link->GetFieldClass()->Create();
  native_->SetRow(this);
  if (doc) {
    const auto count = static_cast<std::size_t>(doc->LanguageCount());
    if (count > UINT32_MAX) throw std::length_error("Row list too long");
    // A list already made keeps its size in step; a row without one stays
    // without until its first translation.
    if (!translations_.empty()) {
      // With 5 slots and 3 languages, slots 3 and 4 are deleted here before resize forgets them.
      // With more languages than slots the loop does nothing and resize adds null slots.
      for (std::size_t i = count; i < translations_.size(); ++i) delete translations_[i];
      translations_.resize(count);
    }
    translationCount_ = static_cast<std::uint32_t>(count);
  }
  if (node) {
    node->AddRow(this);
    node_ = node;
  }
}

TFieldClass TRow::GetFieldClass() const { return link_ ? link_->GetFieldClass() : nullptr; }
// The type name is asked of a field object, so a temporary one is created for the question and
// freed again at once.
WideString TRow::GetFieldTypeName() const {
  if (!link_) return {};
  return link_->GetFieldClass()->Create()->GetTypeName();
}
bool TRow::IsString() const { return GetFieldClass() == TStringField::StaticFieldClass(); }
TItem* TRow::GetItem() const { return link_ ? link_->GetItem() : nullptr; }
WideString TRow::GetName() const { return link_ ? link_->GetName() : WideString(); }
AnsiString TRow::GetItemTypeName() const {
  TItem* item = GetItem();
  return item ? item->GetTypeName() : AnsiString();
}
WideString TRow::GetComponentPropertyName() const {
  return GetItemTypeName().empty() ? WideString() : GetName();
}
// Leaves out bracketed parts, nested ones included: "Items[2].Text" gives "Items.Text". A closing
// bracket without an opening one is kept as a character; an opening one that is never closed drops
// the rest of the name.
WideString TRow::GetComponentPropertyNameStripped() const {
  WideString name = GetComponentPropertyName();
  WideString result;
  int depth = 0;
  for (char16_t c : name) {
    if (c == u'[')
      ++depth;
    else if (c == u']' && depth > 0)
      --depth;
    else if (depth == 0)
      result += c;
  }
  return result;
}
TNode* TRow::GetNode() const { return link_ ? link_->GetNode() : nullptr; }
TTarget* TRow::GetTarget() const {
  TNode* node = GetNode();
  return node ? node->GetTarget() : nullptr;
}
TDocument* TRow::GetDocument() const { return link_ ? link_->GetDocument() : nullptr; }
WideString TRow::GetLocalContext() const { return link_ ? link_->GetLocalContext() : WideString(); }
WideString TRow::GetContext() const { return link_ ? link_->GetContext() : WideString(); }

// Relative to a target the local context is enough, so the path to the row's node is left out.
WideString TRow::GetRelativeContext(const TNode* referenceNode) const {
  if (referenceNode && referenceNode->AsTarget()) return GetLocalContext();
  TNode* node = GetNode();
  WideString path = node ? node->GetRelativePath(referenceNode) : WideString();
  return path + u"." + GetLocalContext();
}

// A link is listed once at most, however often it is added, so Changed and FocusRow do not call it
// twice through this list.
void TRow::AddSharedLink(TLink* link) {
  TRowPointerList<TLink>& links = Extras().SharedLinks;
  if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
}

void TRow::RemoveSharedLink(TLink* link) {
  if (!extras_) return;
  TRowPointerList<TLink>& links = extras_->SharedLinks;
  // Runs from the back so that an erase does not shift entries still to be looked at. The test
  // comes before the decrement, which keeps the unsigned index from wrapping on an empty list.
  for (std::size_t i = links.size(); i-- > 0;)
    if (links[i] == link) links.erase(i);
}

// A translation carries its own language index, which must equal its slot. This restores that
// after slots have shifted; null slots get their index when they are made.
void TRow::Renumber() {
  for (std::size_t i = 0; i < translations_.size(); ++i)
    if (translations_[i]) translations_[i]->SetLanguageIndex(static_cast<int>(i));
}

// The bound is translationCount_, not the list's size, since the list may not exist yet. The
// negative test comes first because the cast would turn -1 into a huge number.
std::size_t TRow::CheckedSlot(int index) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= translationCount_)
    throw std::out_of_range("Row list index out of range");
  return static_cast<std::size_t>(index);
}

// Fills a slot with a new translation, replacing one already there. It is const because the
// getters make translations on demand; index must have been checked by the caller. The object is
// finished before the list is touched, so a failing CreateValue leaves the row as it was.
TTranslation* TRow::MakeTranslation(int index) const {
  auto t = std::make_unique<TTranslation>();
  t->SetRow(const_cast<TRow*>(this));
  t->SetLanguageIndex(index);
  t->CreateValue();
  const auto slot = static_cast<std::size_t>(index);
  // The first translation brings the whole list into being, with null in the other slots: for 4
  // languages, one translation and three nulls.
  if (translations_.empty()) translations_.resize(translationCount_);
  delete translations_[slot];
  translations_.set(slot, t.release());
  return translations_[slot];
}

// Never returns null: a missing translation is made on the spot. Use FindTranslation where a
// question should not create one, as it may return null.
TTranslation* TRow::GetTranslation(int index) const {
  TTranslation* t = Slot(CheckedSlot(index));
  return t ? t : MakeTranslation(index);
}

TTranslation* TRow::AddTranslation() {
  if (translationCount_ >= static_cast<std::uint32_t>(INT32_MAX)) throw std::length_error("Row list too long");
  // Only a list that exists is lengthened. With 3 languages and no list, the count becomes 4 and
  // MakeTranslation(3) then creates all 4 slots itself; the count must therefore go up before that
  // call.
  if (!translations_.empty()) translations_.push_back(nullptr);
  ++translationCount_;
  return MakeTranslation(GetTranslationCount() - 1);
}

// Later translations move down one slot and are renumbered. Without a list only the count falls,
// as there is nothing to free or shift.
void TRow::DeleteTranslation(int index) {
  if (index < 0 || index >= GetTranslationCount()) RaiseListIndexError(index);
  if (!translations_.empty()) {
    delete translations_[static_cast<std::size_t>(index)];
    translations_.erase(static_cast<std::size_t>(index));
  }
  --translationCount_;
  Renumber();
}

void TRow::MoveTranslation(int from, int to) {
  if (from == to) return;
  const int count = GetTranslationCount();
  if (from < 0 || from >= count) RaiseListIndexError(from);
  if (to < 0 || to >= count) RaiseListIndexError(to);
  // Slots that all read as null need no moving.
  if (translations_.empty()) return;
  // The target index is the place in the finished list: moving 0 to 2 in A, B, C erases A, leaving
  // B, C, and inserts it at 2, giving B, C, A. Erase does not free the entry, so the pointer stays
  // good in between.
  TTranslation* moved = translations_[static_cast<std::size_t>(from)];
  translations_.erase(static_cast<std::size_t>(from));
  translations_.insert(static_cast<std::size_t>(to), moved);
  Renumber();
}

// Needs an attached link, as the field class comes from it. The row keeps ownership of the field
// returned; a later call replaces it.
TField* TRow::CreateOldNative() {
  TExtras& extras = Extras();
  extras.OldNative = GetFieldClass()->Create();
  extras.OldNative->SetRow(this);
  return extras.OldNative.get();
}

// ---------------------------------------------------------------------------
// Values

static TTranslation* TranslationAt(const TRow& row, int index) {
  if (index < 0 || index >= row.GetTranslationCount()) return nullptr;
  return row.GetTranslation(index);
}

// The value of a translation that exists; a question about a value makes no
// translation.
static const TField* ExistingValueAt(const TRow& row, int index) {
  if (index < 0 || index >= row.GetTranslationCount()) return nullptr;
  const TTranslation* t = row.FindTranslation(index);
  return t ? t->GetValue() : nullptr;
}

TTranslation* TRow::GetCurrentTranslation() const {
  TDocument* doc = GetDocument();
  return doc ? TranslationAt(*this, doc->GetCurrentLanguageIndex()) : nullptr;
}
TField* TRow::GetCurrentValue() const {
  TTranslation* t = GetCurrentTranslation();
  return t ? t->GetValue() : nullptr;
}
// Looks at the value without making a translation, so asking this of many rows costs no memory.
// The same holds for the fallback and default variants.
bool TRow::IsTranslated() const {
  if (!native_) return false;
  TDocument* doc = GetDocument();
  return doc && !HoldsNothing(ExistingValueAt(*this, doc->GetCurrentLanguageIndex()));
}

TTranslation* TRow::GetFallbackTranslation() const {
  TDocument* doc = GetDocument();
  return doc ? TranslationAt(*this, doc->GetFallbackLanguageIndex()) : nullptr;
}
TField* TRow::GetFallbackValue() const {
  TTranslation* t = GetFallbackTranslation();
  return t ? t->GetValue() : nullptr;
}
bool TRow::IsTranslatedInFallback() const {
  if (!native_) return false;
  TDocument* doc = GetDocument();
  return doc && !HoldsNothing(ExistingValueAt(*this, doc->GetFallbackLanguageIndex()));
}

TTranslation* TRow::GetDefaultTranslation() const {
  TTarget* target = GetTarget();
  return target ? TranslationAt(*this, target->GetDefaultLanguageIndex()) : nullptr;
}
TField* TRow::GetDefaultValue() const {
  TTranslation* t = GetDefaultTranslation();
  return t ? t->GetValue() : nullptr;
}
bool TRow::IsTranslatedInDefault() const {
  if (!native_) return false;
  TTarget* target = GetTarget();
  return target && !HoldsNothing(ExistingValueAt(*this, target->GetDefaultLanguageIndex()));
}

// What an editor view shows: the current language's value or the native. Unlike GetOutputValue it
// does not look at the fallback and default languages.
TField* TRow::GetDisplayValue() const {
  if (!native_) return nullptr;
  TDocument* doc = GetDocument();
  bool viewNatives = doc && doc->GetViewNatives();
  if (enabled_ && IsTranslated() && !viewNatives) return GetCurrentValue();
  return native_.get();
}

// Takes the first language that holds something, in the order current, fallback, default, and then
// the native. With the current value empty and the fallback set to "Open", "Open" is returned. A
// disabled row, or a document set to view natives, gives the native at once.
TField* TRow::GetOutputValue() const {
  if (!native_) return nullptr;
  TDocument* doc = GetDocument();
  if (!enabled_ || (doc && doc->GetViewNatives())) return native_.get();
  if (IsTranslated()) return GetCurrentValue();
  if (IsTranslatedInFallback()) return GetFallbackValue();
  if (IsTranslatedInDefault()) return GetDefaultValue();
  return native_.get();
}

bool TRow::IsMessageString() const {
  if (!IsString()) return false;
  switch (messageString_) {
    case msYes:
      return true;
    case msNo:
      return false;
    // Left to itself, the row lets its target judge by the native text; without a target or a
    // native it is no message string.
    case msAutomatic: {
      TTarget* target = GetTarget();
      return target && native_ && target->IsMessageString(native_->GetAsText());
    }
  }
  return false;
}

bool TRow::HasTranslations() const {
  if (!native_) return false;
  for (const auto& t : translations_)
    if (t && t->HasData()) return true;
  return false;
}

// One empty or unmade slot is enough for false. A row with a native but no languages gives true,
// as nothing is lacking.
bool TRow::AllTranslationsHaveData() const {
  if (!native_) return false;
  // Slots never made are empty.
  if (translations_.empty()) return translationCount_ == 0;
  for (const auto& t : translations_)
    if (!t || !t->HasData()) return false;
  return true;
}

// True as soon as something differs from a fresh row: a translation with data, a comment, a limit
// or a setting off its default. Unlike HasTranslations it does not require a native.
bool TRow::HasData() const {
  for (const auto& t : translations_)
    if (t && t->HasData()) return true;
  return HasComment() || GetMaxChars() != 0 || GetMaxPixels() != 0 || messageString_ != msAutomatic || !enabled_ ||
         status_ != rsNew;
}

// ---------------------------------------------------------------------------
// Settings

void TRow::SetComment(const WideString& comment) {
  // Without extras the comment is empty already, so setting an empty one returns here and does not
  // allocate them.
  if (extras_ ? extras_->Comment.Equals(comment) : comment.empty()) return;
  Extras().Comment.Assign(comment);
  Changed();
}

void TRow::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
  if (TDocument* doc = GetDocument()) doc->RefreshStatusView();
}

void TRow::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  Changed();
}

void TRow::SetMaxChars(int maxChars) {
  if (maxChars == GetMaxChars()) return;
  Extras().MaxChars = maxChars;
  Changed();
}

void TRow::SetMaxPixels(int maxPixels) {
  if (maxPixels == GetMaxPixels()) return;
  Extras().MaxPixels = maxPixels;
  Changed();
}

void TRow::SetMessageString(TMessageString value) {
  if (value == messageString_) return;
  messageString_ = value;
  Changed();
}

void TRow::SetStatus(TRowStatus status) {
  if (status == status_) return;
  // The old native belongs to the status rsChanged and goes when the row leaves it.
  // SetStatusDirect skips this step as well as the change report.
  if (status_ == rsChanged) ResetOldNative();
  status_ = status;
  Changed();
  if (TDocument* doc = GetDocument()) doc->RefreshStatusView();
}

void TRow::SetStatusDirect(TRowStatus status) { status_ = status; }

void TRow::Reset() {
  ClearComment();
  if (extras_) {
    extras_->MaxChars = 0;
    extras_->MaxPixels = 0;
  }
  // The settings are written directly instead of through their setters, so that the closing
  // Changed reports the reset as a whole.
  messageString_ = msAutomatic;
  enabled_ = true;
  status_ = rsNew;
  for (const auto& t : translations_)
    if (t) t->Clear();
  Changed();
}

void TRow::AcceptStatuses(TRowStatuses statuses) {
  if (statuses.Has(status_)) SetStatus(rsInUse);
}

void TRow::ToggleNew() {
  if (status_ == rsNew)
    SetStatus(rsInUse);
  else if (status_ == rsInUse)
    SetStatus(rsNew);
}

// Keeps a copy of the present native as the old one, so it has to be called before the new value
// is written. An empty native leaves nothing worth keeping, and while the document loads or
// updates nothing is marked.
void TRow::MarkChanged(TDocument* doc) {
  if (doc && (doc->IsLoading() || doc->IsUpdating())) return;
  if (HoldsNothing(native_.get())) return;
  TExtras& extras = Extras();
  extras.OldNative = CloneAs<TField>(*native_);
  extras.OldNative->SetRow(this);
  status_ = rsChanged;
}

// How much happens depends on the document's state: while loading nothing, while scanning only the
// modified mark, while updating also the calls to the links, and otherwise a repaint of the row on
// top. Without a document the links are still told.
void TRow::Changed(TDocument* doc) {
  if (doc) {
    if (doc->IsLoading()) return;
    doc->Modified();
    if (doc->IsScanning()) return;
  }
  if (link_) link_->DoChange();
  for (TLink* link : SharedLinks()) link->DoChange();
  if (doc && !doc->IsUpdating()) doc->RepaintRow(*this);
}

void TRow::ValueChanging(TDocument* doc) {
  if (doc && (doc->IsUpdating() || doc->IsBusy())) return;
  if (link_) link_->DoValueChanging();
}

// ---------------------------------------------------------------------------
// Exclusion

void TRow::ExcludeContext() {
  TDocument* doc = GetDocument();
  if (!doc) return;
  doc->AddExcludedContext(GetContext());
  doc->Modified();
}

void TRow::ExcludeNative() {
  TDocument* doc = GetDocument();
  if (!doc || !native_) return;
  // The list gets a clone, so the entry does not depend on this row or its native; AddUnique is
  // given the chance to turn down a value already listed.
  doc->ExcludedNatives().AddUnique(CloneAs<TField>(*native_));
  doc->Modified();
}

WideString TRow::ExcludeContextCaption(int count) const {
  if (count != 1) return LoadResString(SExcludeContexts);
  WideString context = GetContext();
  // The end of a long context is kept: 40 characters become "..." and the last 30, while exactly
  // 30 stay whole. The native caption below keeps the beginning instead.
  if (context.size() > 30) context = u"..." + context.substr(context.size() - 30);
  return Format(SExcludeContext, {context});
}

WideString TRow::ExcludeNativeCaption(int count) const {
  if (count != 1) return LoadResString(SExcludeNatives);
  WideString text = native_ ? native_->GetAsText() : WideString();
  if (text.size() > 30) text = text.substr(0, 30) + u"...";
  return Format(SExcludeNative, {text});
}

WideString TRow::ExcludeComponentCaption() const { return Format(SExcludeComponent, {GetItemTypeName()}); }

WideString TRow::ExcludePropertyCaption() const {
  return Format(SExcludeProperty, {GetItemTypeName(), GetComponentPropertyNameStripped()});
}

namespace {

// The mapping entry of the row's component class in its form target; nil
// when the target keeps no mappings or not this class.
TMapComponent* MappedComponentOf(const TRow& row) {
  const AnsiString typeName = row.GetItemTypeName();
  if (typeName.empty()) return nullptr;
  auto* target = dynamic_cast<TRadTarget*>(row.GetTarget());
  TMapComponents* components = target ? target->Components() : nullptr;
  return components ? components->Find(typeName) : nullptr;
}

}  // namespace

bool TRow::CanExcludeComponent() const { return MappedComponentOf(*this) != nullptr; }

bool TRow::CanExcludeProperty() const {
  return CanExcludeComponent() && !GetComponentPropertyNameStripped().empty();
}

// Excludes the component class in the target's mappings, so it concerns other rows of that class
// too. The name is shown read-only and not read back. False means no mapping or a cancelled
// dialog; without a document the exclusion is set but no rescan is offered.
bool TRow::ExcludeComponent() {
  TMapComponent* component = MappedComponentOf(*this);
  if (!component) return false;
  std::unique_ptr<IExcludeItemDialog> dialog = Dialogs().Create<IExcludeItemDialog>();
  dialog->SetCaption(LoadResString(SExcludeComponentTitle));
  dialog->SetName(Utf8ToWide(GetItemTypeName()));
  dialog->SetReadOnly(true);
  if (!dialog->Execute()) return false;
  component->Excluded = true;
  TDocument* doc = GetDocument();
  if (!doc) return true;
  doc->Modified();
  doc->AskRescan();
  return true;
}

bool TRow::ExcludeProperty() {
  TMapComponent* component = MappedComponentOf(*this);
  // Indexes in brackets are stripped, so the proposed name does not single out one element of a
  // list.
  const WideString property = GetComponentPropertyNameStripped();
  if (!component || property.empty()) return false;
  std::unique_ptr<IExcludeItemDialog> dialog = Dialogs().Create<IExcludeItemDialog>();
  dialog->SetCaption(LoadResString(SExcludePropertyTitle));
  dialog->SetGroupCaption(Format(SExcludeItemGroup, {GetItemTypeName()}));
  dialog->SetName(property);
  if (!dialog->Execute()) return false;
  // The user may widen the name to a pattern ("Hint*") before confirming.
  const std::string name = WideToUtf8(dialog->GetName());
  if (name.empty()) return false;
  if (!component->Properties.Find(name)) component->Properties.AddNew(name, pmExcluded);
  TDocument* doc = GetDocument();
  if (!doc) return true;
  doc->Modified();
  doc->AskRescan();
  return true;
}

// Gathers what the filter needs into plain facts, so the filter need not know rows. Customized
// here means a comment or a limit, which is narrower than HasData.
bool TRow::PassesFilter(TFilter& filter, bool record) const {
  TFilter::TRowFacts facts;
  facts.Status = status_;
  facts.Enabled = enabled_;
  facts.IsString = IsString();
  facts.Native = native_ ? native_->GetAsText() : WideString();
  facts.HasCustomizedProperties = HasComment() || GetMaxChars() != 0 || GetMaxPixels() != 0;
  return filter.PassesRow(facts, record);
}


bool TRow::EditComment() {
  WideString comment = GetComment();
  if (!EditCommentText(SRowCommentCaption, comment)) return false;
  SetComment(comment);
  return true;
}

bool TRow::EditMaxChars() {
  int value = GetMaxChars();
  if (!EditInteger(SMaxCharactersCaption, value)) return false;
  SetMaxChars(value);
  return true;
}

bool TRow::EditMaxPixels() {
  int value = GetMaxPixels();
  if (!EditInteger(SMaxPixelsCaption, value)) return false;
  SetMaxPixels(value);
  return true;
}

bool TRow::EditValue() {
  // Makes the current language's translation if it does not exist yet, so a row never translated
  // can be edited. Null is left for a row without a document or with the current language out of
  // range.
  TField* value = GetCurrentValue();
  if (!value || !value->Edit()) return false;
  value->Changed();
  return true;
}

// Needs one language that passes both the status filter and the language list; an empty language
// list accepts any. The row's own filter runs last, so it is not asked, and records nothing, for a
// row no language selects.
bool TRow::IsSelected(const TGsProjectLanguages& languages, TFilter& filter) const {
  if (!enabled_ || status_ == rsUnused) return false;
  TDocument* doc = GetDocument();
  if (!doc) return false;
  bool languageTaken = false;
  // Document and row may disagree on the number of languages; the smaller count keeps both lookups
  // in range.
  const int count = std::min(doc->LanguageCount(), GetTranslationCount());
  for (int i = 0; i < count && !languageTaken; ++i) {
    const TTranslation* t = FindTranslation(i);
    // A slot never made counts as tsNotReady, the status an empty translation has, so no
    // translation is created just to be tested.
    if (!filter.Statuses.Has(t ? t->GetStatus() : tsNotReady)) continue;
    if (languages.Count() == 0) {
      languageTaken = true;
      continue;
    }
    auto language = TGsProjectLanguage::CreateFromCode(WideToUtf8(doc->GetLanguageCode(i)));
    languageTaken = languages.AcceptsLanguage(*language);
  }
  return languageTaken && PassesFilter(filter, true);
}

void TRow::FocusRow() {
  if (link_) {
    if (TItem* item = link_->GetItem()) item->FocusLink(*this);
    link_->DoFocus();
  }
  for (TLink* link : SharedLinks()) {
    if (TItem* item = link->GetItem()) item->FocusLink(*this);
    link->DoFocus();
  }
}

// ---------------------------------------------------------------------------
// TLanguage

void TLanguage::Assign(const TGsObject& source) {
  TGsProjectLanguage::Assign(source);
  // A source that is only a TGsProjectLanguage has no such flag, and this language then keeps its
  // own.
  if (const auto* s = dynamic_cast<const TLanguage*>(&source)) Pseudo = s->Pseudo;
}

bool TLanguage::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TLanguage*>(&other);
  return o && o->Pseudo == Pseudo && TGsProjectLanguage::IsEqual(other);
}

void TLanguage::WriteAttributes(TGsXmlAttributes& attributes) const {
  TGsProjectLanguage::WriteAttributes(attributes);
  attributes.WriteBoolean(u"pseudo", Pseudo, false);
}

void TLanguage::ReadFromTag(TGsXmlTag& tag) {
  TGsProjectLanguage::ReadFromTag(tag);
  // Name and default have to agree with WriteAttributes, or a saved language would read back
  // differently.
  Pseudo = tag.Attributes.ReadBoolean(u"pseudo", false);
}

// ---------------------------------------------------------------------------
// TRowList

void TRowList::Add(TRow* row) {
  rows_.push_back(row);
  natives_.clear();
  sorted_ = false;
}

void TRowList::Clear() {
  rows_.clear();
  natives_.clear();
  // An empty list is in order by any key.
  sorted_ = true;
}

// Sorting and searching by context both go through here, so reference_ must be the same for both,
// or the search would compare other texts than the sort did.
WideString TRowList::ContextOf(const TRow& row) const {
  return reference_ ? row.GetRelativeContext(reference_) : row.GetContext();
}

static WideString NativeText(const TRow* row) {
  return row->GetNative() ? row->GetNative()->GetAsText() : WideString();
}

void TRowList::SortByNative() {
  // Each native is read once: the comparisons of the sort and of the
  // searches after it compare the texts kept beside the rows.
  std::vector<std::pair<WideString, TRow*>> keyed;
  keyed.reserve(rows_.size());
  for (TRow* row : rows_) keyed.emplace_back(NativeText(row), row);
  // A stable sort leaves rows with equal natives in the order they had, so the search finds the
  // one that stood first.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return WideCompareStr(a.first, b.first) < 0; });
  natives_.clear();
  natives_.reserve(keyed.size());
  // From here natives_[i] is the text of rows_[i], and equal sizes tell FindByNative that the
  // texts can be used. They are copies: a native changed later is not seen until the next sort.
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    rows_[i] = keyed[i].second;
    natives_.push_back(std::move(keyed[i].first));
  }
  sorted_ = true;
}

void TRowList::SortByContext() {
  std::vector<std::pair<WideString, TRow*>> keyed;
  keyed.reserve(rows_.size());
  for (TRow* row : rows_) keyed.emplace_back(ContextOf(*row), row);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return WideCompareStr(a.first, b.first) < 0; });
  for (std::size_t i = 0; i < keyed.size(); ++i) rows_[i] = keyed[i].second;
  // The rows have moved, so a kept text would lead to the wrong row.
  natives_.clear();
  sorted_ = true;
}

// An unsorted list compares fields with IsEqual and skips rows without a native; a sorted one
// compares texts, where a missing native reads as an empty text.
TRow* TRowList::FindByNative(const TField& value) const {
  if (!sorted_) {
    for (TRow* row : rows_)
      if (row->GetNative() && row->GetNative()->IsEqual(value)) return row;
    return nullptr;
  }
  const WideString text = value.GetAsText();
  if (natives_.size() != rows_.size()) {
    // Sorted by another key: searched as the rows stand.
    auto it = std::lower_bound(rows_.begin(), rows_.end(), text, [](const TRow* row, const WideString& t) {
      return WideCompareStr(NativeText(row), t) < 0;
    });
    return it != rows_.end() && NativeText(*it) == text ? *it : nullptr;
  }
  // Finds the first text not below the one sought, which then still has to be equal: in "Cancel",
  // "OK", "OK" a search for "OK" stops at 1 and returns rows_[1].
  auto it = std::lower_bound(natives_.begin(), natives_.end(), text,
                             [](const WideString& native, const WideString& t) { return WideCompareStr(native, t) < 0; });
  return it != natives_.end() && *it == text ? rows_[static_cast<std::size_t>(it - natives_.begin())] : nullptr;
}

// The bisection relies on the order SortByContext makes. Among equal contexts it returns whichever
// it meets first, not necessarily the first in the list, while the unsorted scan does return that
// one. An empty list starts with hi at -1 and gives null.
TRow* TRowList::FindByContext(const WideString& context) const {
  if (!sorted_) {
    for (TRow* row : rows_)
      if (ContextOf(*row) == context) return row;
    return nullptr;
  }
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = WideCompareStr(ContextOf(*rows_[mid]), context);
    if (c == 0) return rows_[mid];
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

}  // namespace gs

/*
 * Ties one named value of an item to the field that holds it, keeps that tie through renames,
 * moves, sharing and scans, and stores it in the project's XML. The value sits in a row or, when
 * the document excludes it, in a private field, and lookups try the private field before the row.
 * The link frees what it holds unless shared_ is set, in which case it only borrows and must let
 * go through DetachShared. A scan runs BeginScan, then UpdateExclusion or MarkUsed for values it
 * meets, then EndScan. Rows and private fields are created only for a link that has an item and a
 * name, under a node of a busy document.
 */
#include "project/model/links.h"

#include "foundation/object_strings.h"
#include "platform/ascii_text.h"
#include "project/document/document_base.h"
#include "project/model/nodes.h"
#include "project/document/project_strings.h"
#include "project/model/rows.h"
#include "platform/unicode.h"

namespace gs {

namespace {


// Tells the two stored forms of a row apart for ReadFromTag: child elements mean separate native,
// old and lang tags, while a tag with only other kinds of child is itself the native.
bool HasChildElements(const TGsXmlTag& tag) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlNodeKind kind = tag.GetChild(i)->Kind;
    if (kind == xnElement || kind == xnEmptyElement) return true;
  }
  return false;
}

}  // namespace

TLink::TLink() = default;

TLink::~TLink() {
  // Detaching uses only the links' and rows' own pointers, never the
  // document or the item (which may be half destroyed around us).
  if (shared_) {
    // A borrowed row must drop this link from its sharers, or it would keep a pointer to a
    // destroyed link.
    DetachShared();
  } else {
    delete row_;
    row_ = nullptr;
    delete GetPrivateValue();
    SetPrivateValue(nullptr);
  }
  if (item_) {
    // When the item owns the link, RemoveLink hands back a unique_ptr to the object whose
    // destructor is running; letting that pointer expire would delete the link a second time.
    std::unique_ptr<TLink> self = item_->RemoveLink(this);
    (void)self.release();  // being destroyed already
  }
}

void TLink::Assign(const TGsObject& source) {
  // Called only for its check; the cast result is not used.
  GsCast<TLink>(source);
  // The source's table chain has to contain this link's own table, so a TStringLink can be
  // assigned only from a link that also declares the kept text.
  if (!GsTableInChain(source.GetFieldTable(), GetFieldTable())) throw EInvalidCast(SInvalidCast);
  GsAssignFields(GetFieldTable(), *this, source);
}

int TLink::Compare(const TGsObject& other) const {
  const auto& o = GsCast<TLink>(other);
  // The item decides how names compare as long as there is one, so sorting agrees with the item's
  // own rule.
  if (item_) return item_->CompareNames(name_.View(), o.name_.View());
  return WideCompareText(name_.View(), o.name_.View());
}

// ReadFromTag reads this choice back: "field" makes it create a private value, any other tag name
// a row.
WideString TLink::GetTagName() const { return GetPrivateValue() ? u"field" : u"row"; }

// Has to agree with WriteChildren, which branches on the same HasChildren: block for separate
// child tags, inline for a lone native.
TGsXmlTagKind TLink::GetTagKind() const {
  if (IsEmpty()) return xkNone;
  return HasChildren() ? xkBlock : xkInline;
}

int TLink::GetEditFlags() const {
  TField* native = GetNativeField();
  return native ? native->GetEditFlags() : 0;
}

void TLink::DoChange() {
  if (TLinkEvent event = OnChange()) event(*this);
}
void TLink::DoValueChanging() {
  if (TLinkEvent event = OnValueChanging()) event(*this);
}
void TLink::DoFocus() {
  if (TLinkEvent event = OnFocus()) event(*this);
}

// ---------------------------------------------------------------------------
// Naming and ownership

void TLink::SetNameDirect(const WideString& name) {
  // Named "A", a link without an id gets idIsName_ and its id reads "A". Renamed to "B", it first
  // stores "A" as its own id and clears the flag. A further rename to "C" finds that id and leaves
  // it, so the id stays "A".
  if (idIsName_) {
    // The id keeps the first name: it gets a text of its own on a rename.
    if (!name_.Empty() && name != name_.View()) {
      SetIdDirect(GetName());
      idIsName_ = false;
    }
  } else if (!HasOwnId()) {
    idIsName_ = true;
  }
  // Has to come last, since the branch above still reads the old name through GetName.
  name_.Assign(name);
}

void TLink::SetName(const WideString& name) {
  if (name.empty()) throw Exception(SNameCanNotBeNull, {ClassName()});
  if (name == name_.View()) return;
  if (!item_) {
    SetNameDirect(name);
    return;
  }
  TItem* item = item_;
  // A hit on the link itself is let through, so a new name that the item matches to the old one is
  // still accepted. The test runs before the removal, so a refused rename leaves the item's list
  // untouched.
  if (TLink* other = item->FindLink(name); other && other != this) throw Exception(SLinkAlreadyExists, {name});
  bool owned = item->OwnsLinks();
  // The name changes only while the link is out of the list, so the item removes it under the old
  // name and enters it under the new one. Whether the item owns its links is read beforehand, to
  // pick the matching way back in.
  std::unique_ptr<TLink> self = item->RemoveLink(this);
  SetNameDirect(name);
  if (owned)
    item->AddLink(std::move(self));
  else
    item->AddLinkReference(this);
  item->Modified();
}

std::unique_ptr<TLink> TLink::SetItem(TItem* item, std::unique_ptr<TLink> self) {
  if (item == item_) return self;
  // A link of no item that the new one takes over is refused there, with
  // the same message, without a search of its own first (a load sets the
  // item of every link it reads).
  const bool refusedThere = !item_ && self;
  // Checked before the link leaves its old item, so a duplicate name leaves it where it was.
  if (item && !refusedThere && item->FindLink(GetName())) throw Exception(SLinkAlreadyExists, {GetName()});
  if (item_) {
    // An owning item gives up its ownership here. If it returns nothing, the pointer the caller
    // passed in, if any, stays in force.
    std::unique_ptr<TLink> owned = item_->RemoveLink(this);
    if (owned) self = std::move(owned);
  }
  if (item) {
    if (item->OwnsLinks()) {
      // An owning list needs the ownership in hand, either released by the old item or passed in
      // by the caller.
      if (!self) throw EListError(SSharedItemInOwningList);
      item->AddLink(std::move(self));
    } else {
      // The list only refers to the link, so self is not consumed and goes back to the caller, who
      // remains the owner.
      item->AddLinkReference(this);
      item_ = item;
    }
    item->Modified();
  }
  return self;
}

WideString TLink::GetAttributeName() const { return AsciiLowerCase(name_.View()); }
TNode* TLink::GetNode() const { return item_ ? item_->GetNode() : nullptr; }
TDocument* TLink::GetDocument() const { return item_ ? item_->GetDocument() : nullptr; }
TTarget* TLink::GetTarget() const {
  TNode* node = GetNode();
  return node ? node->GetTarget() : nullptr;
}
// An exact class comparison: a field class derived from TStringField does not count.
bool TLink::IsStringLink() const { return GetFieldClass() == TStringField::StaticFieldClass(); }
void TLink::Modified() const {
  if (item_) item_->Modified();
}

// The path below the node. On an item with the full name "Font", a link "Name" gives "Font.Name"
// and an unnamed link gives "Font"; on the node itself the link gives just "Name".
WideString TLink::GetLocalContext() const {
  WideString part = unnamed_ ? WideString() : GetName();
  if (item_ && item_->GetNode() != item_) {
    WideString full = item_->GetFullName();
    if (!full.empty()) return part.empty() ? full : full + u"." + part;
  }
  return part;
}

// Puts the node's full name in front, so "Font.Name" under "Form1" becomes "Form1.Font.Name".
// Excluded contexts are matched against this string, so a change of format would stop stored
// exclusions from matching.
WideString TLink::GetContext() const {
  TNode* node = GetNode();
  if (!node) return GetLocalContext();
  return node->GetFullName() + u"." + GetLocalContext();
}

// ---------------------------------------------------------------------------
// Values

TField* TLink::GetNativeField() const {
  // A private value stands in for the native, current, display and output fields alike, since an
  // excluded value has no translations to choose from.
  if (TField* value = GetPrivateValue()) return value;
  return row_ ? row_->GetNative() : nullptr;
}
TField* TLink::GetCurrentField() const {
  if (TField* value = GetPrivateValue()) return value;
  return row_ ? row_->GetCurrentValue() : nullptr;
}
TField* TLink::GetDisplayField() const {
  if (TField* value = GetPrivateValue()) return value;
  return row_ ? row_->GetDisplayValue() : nullptr;
}
TField* TLink::GetOutputField() const {
  if (TField* value = GetPrivateValue()) return value;
  return row_ ? row_->GetOutputValue() : nullptr;
}
TTranslation* TLink::GetCurrentTranslation() const { return row_ ? row_->GetCurrentTranslation() : nullptr; }

bool TLink::IsEmpty() const {
  if (TField* value = GetPrivateValue()) return value->IsEmpty();
  return !row_ || row_->NativeMissing();
}
bool TLink::IsTranslated() const { return row_ && row_->IsTranslated(); }
bool TLink::IsTranslatedInFallback() const { return row_ && row_->IsTranslatedInFallback(); }
bool TLink::IsTranslatedInDefault() const { return row_ && row_->IsTranslatedInDefault(); }
bool TLink::HasAnyTranslation() const { return IsTranslated() || IsTranslatedInFallback() || IsTranslatedInDefault(); }
// True only while the document is building, and then a translation from the fallback or default
// counts as much as the link's own.
bool TLink::WritesBack() const {
  TDocument* doc = GetDocument();
  return doc && doc->IsBuilding() && HasAnyTranslation();
}
bool TLink::IsUntranslated() const {
  // A disabled row is not expected to be translated, so it never counts as untranslated.
  if (!row_ || !row_->IsEnabled() || row_->IsTranslated()) return false;
  TDocument* doc = GetDocument();
  // While the document shows natives nothing is reported as untranslated; a link without a
  // document is.
  return !(doc && doc->GetViewNatives());
}
bool TLink::TranslationEqualsNative() const {
  // Without a translation there is nothing that could differ, so the answer is true. The return
  // also keeps the row access below from running without a row.
  if (!IsTranslated()) return true;
  return row_->GetNative()->IsEqual(*row_->GetCurrentValue());
}
void TLink::ClearTranslation() {
  if (IsTranslated()) row_->GetCurrentTranslation()->Clear();
}
bool TLink::HasChildren() const {
  if (!row_) return false;
  if (row_->GetOldNative()) return true;
  for (int i = 0; i < row_->GetTranslationCount(); ++i) {
    const TTranslation* t = row_->FindTranslation(i);
    // An empty translation counts when it is hidden, because the hidden flag itself has to be
    // stored. WriteChildren skips translations by the same rule.
    if (t && (!t->IsEmpty() || t->IsHidden())) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Rows

void TLink::CreateRow() {
  // A missing item or name throws, but a missing node, an idle document or an existing row just
  // returns. Callers must therefore check for a row afterwards, as ReadFromTag does.
  CheckParent();
  CheckHasName();
  if (!GetNode()) return;
  TDocument* doc = GetDocument();
  if (!doc || !doc->IsBusy() || row_) return;
  auto row = std::make_unique<TRow>();
  // The row stays in the unique_ptr until it is attached, so an exception in AttachLink frees it.
  row->AttachLink(this);
  row_ = row.release();
}

void TLink::CreatePrivateValue() {
  CheckParent();
  CheckHasName();
  if (!GetNode()) return;
  TDocument* doc = GetDocument();
  if (!doc || !doc->IsBusy() || GetPrivateValue()) return;
  std::unique_ptr<TField> field = GetFieldClass()->Create();
  // The field learns its link before the link takes ownership of it. An existing row is left in
  // place, but lookups now find the private value first.
  field->SetLink(this);
  SetPrivateValue(field.release());
}

void TLink::UpdateExclusion(const WideString& nativeText) {
  // A scan calls this for every row it reads: the walk up the tree is made
  // once here and serves both the exclusion test and the new row.
  TNode* node = GetNode();
  TTarget* target = node ? node->GetTarget() : nullptr;
  TDocument* doc = target ? target->GetDocument() : GetDocument();
  if (IsExcludedIn(doc, target, nativeText)) {
    // Leaves the link counted as not met, so a row it still has from before the exclusion is
    // marked unused by EndScan.
    unvisited_ = true;
    CreatePrivateValue();
  } else {
    unvisited_ = false;
    TField* value = GetPrivateValue();
    // An owned value is deleted here, while a borrowed one is only let go by the next line.
    // DetachShared also clears row_, so the link then gets a row of its own below.
    if (value && !shared_) delete value;
    if (value && shared_) DetachShared();
    SetPrivateValue(nullptr);
    // What CreateRow does, with the node and document found above.
    CheckParent();
    CheckHasName();
    // An existing row is kept with its translations; only a link without one gets a new row.
    if (!node || !doc || !doc->IsBusy() || row_) return;
    auto row = std::make_unique<TRow>();
    row->AttachLink(this, node, doc);
    row_ = row.release();
  }
}

bool TLink::IsExcluded(const WideString& nativeText) const {
  // One walk up the tree gives the target and, through it, the document the
  // link's item belongs to; only a link of the document itself (which has
  // no target above it) asks its item.
  TNode* node = GetNode();
  TTarget* target = node ? node->GetTarget() : nullptr;
  return IsExcludedIn(target ? target->GetDocument() : GetDocument(), target, nativeText);
}

bool TLink::IsExcludedIn(const TDocument* doc, const TTarget* target, const WideString& nativeText) const {
  // Exclusions are kept by the document, so nothing is excluded without one.
  if (!doc) return false;
  // The context is a path built from every node above the link; a scan
  // asks for each of its rows, so it is built only when contexts are
  // excluded at all.
  if (!doc->ExcludedContexts().empty() && doc->IsContextExcluded(GetContext())) return true;
  const TFieldClass fieldClass = GetFieldClass();
  const bool isString = fieldClass == TStringField::StaticFieldClass();
  // Excluded texts apply to string links only, while the list of excluded natives below is
  // searched for links of any field class, provided the text is not empty.
  if (isString && doc->IsExcludedText(nativeText)) return true;
  if (!nativeText.empty() && doc->ExcludedNatives().Count() > 0 && doc->ExcludedNatives().FindByText(nativeText))
    return true;
  if (target) {
    if (target->ExcludesDataType(fieldClass)) return true;
    // Picture fields are recognised by class name, so renaming that class would silently switch
    // this test off.
    if (!isString && std::string_view(fieldClass->Name) == "TPictureField" && !target->ScanImages()) return true;
  }
  return false;
}

void TLink::ReleaseRow() {
  if (shared_) {
    DetachShared();
  } else if (row_) {
    TRow* row = row_;
    // The pointer is cleared before the delete, so the link does not show a half destroyed row
    // while the row's destructor runs.
    row_ = nullptr;
    delete row;
  }
}

void TLink::AttachRow(TRow* row) {
  // Overwrites row_ without freeing it, so the link must hold no row or value of its own when this
  // is called.
  row_ = row;
  shared_ = true;
  row->AddSharedLink(this);
}

void TLink::ShareRowOf(TLink& link) {
  // Only an empty link may take over another's value; one with content keeps it, and sharing with
  // itself would free the very row to be shared.
  if (!IsEmpty() || &link == this) return;
  // Being empty does not mean holding nothing: a row without a native or an empty private field
  // may still be owned, and would leak when the pointers are overwritten.
  FreeValue();
  row_ = link.row_;
  SetPrivateValue(link.GetPrivateValue());
  shared_ = true;
  // The row has to know its sharers so that it can reach them; DetachShared undoes this entry.
  if (row_) row_->AddSharedLink(this);
  if (TLinkEvent event = OnShare()) event(*this);
}

void TLink::DetachShared() {
  if (!shared_) return;
  // Needs row_ still set, so it comes before the pointers are cleared. The flag falls last: a
  // borrowed pointer left behind with shared_ false would be taken for an owned one and deleted.
  if (row_) row_->RemoveSharedLink(this);
  row_ = nullptr;
  SetPrivateValue(nullptr);
  shared_ = false;
}

void TLink::FreeValue() {
  if (shared_) {
    DetachShared();
    return;
  }
  // An owned private value is freed alone, and a row is released only if there is no such value.
  if (TField* value = GetPrivateValue()) {
    delete value;
    SetPrivateValue(nullptr);
  } else if (row_) {
    ReleaseRow();
  }
}

void TLink::AcceptStatuses(TRowStatuses statuses) {
  if (row_) row_->AcceptStatuses(statuses);
}

void TLink::RemoveUnused() {
  // Acts on the status EndScan leaves behind, so it belongs after a scan. A link that shares the
  // row only detaches from it.
  if (row_ && row_->GetStatus() == rsUnused) {
    Modified();
    ReleaseRow();
  }
}

// ---------------------------------------------------------------------------
// Scan

bool TLink::KeptNativeEquals(const TLink& other) const {
  static const TRowText kNone;
  // A link without extras compares as one with an empty text, so having allocated extras makes no
  // difference to equality.
  return (extras_ ? extras_->Text : kNone) == (other.extras_ ? other.extras_->Text : kNone);
}

void TLink::MarkUsed() {
  // A private value has no status to revive, so such a link keeps its unvisited mark.
  if (GetPrivateValue()) return;
  unvisited_ = false;
  if (row_ && row_->GetStatus() == rsUnused) row_->SetStatus(rsInUse);
}

void TLink::BeginScan() {
  // Shared links start the scan with no row or value, since sharing is set up anew by AttachRow or
  // ShareRowOf. Links that hold their own are marked instead and keep their content.
  if (shared_)
    DetachShared();
  else
    unvisited_ = true;
}

void TLink::EndScan() {
  if (unvisited_) {
    // The document is marked modified only when a status really changes, so a scan that finds
    // everything as before does not dirty it here. For example, a row in use that was not met
    // becomes unused, while an unused row that UpdateExclusion met goes back to in use.
    if (row_ && row_->GetStatus() != rsUnused) {
      row_->SetStatusDirect(rsUnused);
      Modified();
    }
    unvisited_ = false;
  } else if (row_ && row_->GetStatus() == rsUnused) {
    row_->SetStatusDirect(rsInUse);
    Modified();
  }
}

// ---------------------------------------------------------------------------
// Checks

void TLink::CheckParent() const {
  if (!item_) throw Exception(SParentIsNil, {ClassName()});
  // A detached item may lack a node. That is why the creating methods test GetNode again after
  // this check has passed.
  if (!item_->IsDetached() && !item_->GetNode()) throw Exception(SParentNodeIsNil);
}

void TLink::CheckHasName() const {
  if (name_.Empty()) throw Exception(SNameIsEmpty, {ClassName()});
}

void TLink::CheckNative() const {
  CheckParent();
  CheckHasName();
  // A native is demanded only under a node, because a link on a detached item cannot create a row.
  if (GetNode() && !GetNativeField()) throw Exception(SNativeNotAssigned, {GetLocalContext()});
}

// ---------------------------------------------------------------------------
// Persistence

const TGsFieldTable* TLink::GetFieldTable() const {
  static const TGsFieldHooks name{
      [](const TGsObject& o, TGsXmlAttributes& a) { a.WriteString(u"name", static_cast<const TLink&>(o).GetName()); },
      // Older files name the property the row stands for.
      [](TGsObject& o, const TGsXmlAttributes& a) {
        // The older attribute wins when both are present. Either goes through SetName, so an empty
        // name or one already taken in the item throws during loading.
        if (const TGsXmlAttribute* p = a.Find(u"property"))
          static_cast<TLink&>(o).SetName(p->Value);
        else if (const TGsXmlAttribute* n = a.Find(u"name"))
          static_cast<TLink&>(o).SetName(n->Value);
      },
  };
  // Written for a link read by class name whose class is not its node's
  // usual one; the item reads it to create the link.
  static const TGsFieldHooks className{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& l = static_cast<const TLink&>(o);
        TNode* node = l.GetNode();
        // Compared by class name, so a dynamic link of the node's usual class writes nothing.
        if (l.dynamic_ && node && std::string_view(node->GetLinkClass()->Name) != l.ClassName())
          a.WriteString(u"class", Utf8ToWide(l.ClassName()));
      },
  };
  // Written once set apart from the name; the item reads it to find the link.
  static const TGsFieldHooks id{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& l = static_cast<const TLink&>(o);
        // A link first named "Caption" and later renamed to "Title" is written with name "Title"
        // and id "Caption".
        if (!l.idIsName_ && l.GetId() != l.name_.View()) a.WriteString(u"id", l.GetId());
      },
  };
  // The settings the row holds. When the project is written for an exchange
  // package, rows the package's filter leaves out are written hidden, and
  // later duplicates of a native are hidden by the filter.
  static const TGsFieldHooks row{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& l = static_cast<const TLink&>(o);
        const TRow* row = l.row_;
        if (!row) return;
        TDocument* doc = l.GetDocument();
        TFilter* filter = doc ? doc->GetPackageFilter() : nullptr;
        a.WriteString(u"comment", row->GetComment());
        // The defaults given here are the ones the reading hook falls back on. They must change
        // together, or an absent attribute would load as a different value.
        a.WriteInteger(u"chars", row->GetMaxChars(), 0);
        a.WriteInteger(u"pixels", row->GetMaxPixels(), 0);
        a.WriteInteger(u"messagestring", row->GetMessageString(), msAutomatic);
        a.WriteBoolean(u"enabled", row->IsEnabled(), true);
        // Affects the written attribute only; the row's own hidden flag is not touched.
        bool hidden = row->IsHidden() || (doc && doc->IsExchanged() && filter && !row->PassesFilter(*filter, false));
        a.WriteBoolean(u"hidden", hidden, false);
        a.WriteInteger(u"status", row->GetStatus(), rsInUse);
        // Recorded after the filter test above, so that a row is not taken for a duplicate of
        // itself.
        if (filter && filter->Duplicates != 0 && row->IsString() && row->GetNative())
          filter->AddSeen(row->GetNative()->GetAsText());
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& l = static_cast<TLink&>(o);
        TRow* row = l.row_;
        // The settings have nowhere to go without a row, which is why ReadFromTag creates it
        // before the attributes are read.
        if (l.GetPrivateValue() || !row) return;
        // Every row reads these names, and most rows have one or two of them.
        const TGsXmlAttribute* at[8];
        // The positions in this list are the indexes used with at[] below, so a name added in the
        // middle shifts all that follow.
        a.FindEach({u"comment", u"chars", u"pixels", u"messagestring", u"enabled", u"readonly", u"hidden", u"status"},
                   at);
        using A = TGsXmlAttributes;
        row->SetComment(A::StringOf(at[0]));
        row->SetMaxChars(A::IntegerOf(at[1], 0));
        row->SetMaxPixels(A::IntegerOf(at[2], 0));
        row->SetMessageString(static_cast<TMessageString>(A::EnumOf(at[3], msAutomatic, &MessageStringType)));
        // Older files call the flag readonly, in the same sense.
        if (at[4])
          row->SetEnabled(A::BooleanOf(at[4], true));
        else
          row->SetEnabled(A::BooleanOf(at[5], true));
        row->SetHidden(A::BooleanOf(at[6], false));
        row->SetStatusDirect(static_cast<TRowStatus>(A::EnumOf(at[7], rsInUse, &RowStatusType)));
      },
  };
  // The flags are bit-fields, to which C++ allows no member pointer, so their hooks are spelled
  // out by hand; index_ and flag_ are whole members and can use LinkMemberHooks. The last function
  // of each sets a value other than the member's default, such as false for stored_, which starts
  // as true.
  static const TGsFieldHooks stored{
      nullptr, nullptr,
      [](TGsObject& t, const TGsObject& s) { static_cast<TLink&>(t).stored_ = static_cast<const TLink&>(s).stored_; },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TLink&>(a).stored_ == static_cast<const TLink&>(b).stored_;
      },
      nullptr, [](TGsObject& o) { static_cast<TLink&>(o).stored_ = false; }};
  static const TGsFieldHooks dynamic{
      nullptr, nullptr,
      [](TGsObject& t, const TGsObject& s) { static_cast<TLink&>(t).dynamic_ = static_cast<const TLink&>(s).dynamic_; },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TLink&>(a).dynamic_ == static_cast<const TLink&>(b).dynamic_;
      },
      nullptr, [](TGsObject& o) { static_cast<TLink&>(o).dynamic_ = true; }};
  static const TGsFieldHooks index =
      LinkMemberHooks<&TLink::index_>([](TGsObject& o) { static_cast<TLink&>(o).index_ = 3; });
  static const TGsFieldHooks shared{
      nullptr, nullptr,
      [](TGsObject& t, const TGsObject& s) { static_cast<TLink&>(t).shared_ = static_cast<const TLink&>(s).shared_; },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TLink&>(a).shared_ == static_cast<const TLink&>(b).shared_;
      },
      nullptr, [](TGsObject& o) { static_cast<TLink&>(o).shared_ = true; }};
  static const TGsFieldHooks flag =
      LinkMemberHooks<&TLink::flag_>([](TGsObject& o) { static_cast<TLink&>(o).flag_ = 1; });
  static const TGsFieldHooks unnamed{
      nullptr, nullptr,
      [](TGsObject& t, const TGsObject& s) { static_cast<TLink&>(t).unnamed_ = static_cast<const TLink&>(s).unnamed_; },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TLink&>(a).unnamed_ == static_cast<const TLink&>(b).unnamed_;
      },
      nullptr, [](TGsObject& o) { static_cast<TLink&>(o).unnamed_ = true; }};
  // Static, because the table below points into this array and derived classes chain to that table
  // by address.
  static const TGsPersistentField fields[] = {
      GsHookField(u"name", &name),       GsHookField(u"class", &className), GsHookField(u"id", &id),
      GsHookField(u"row", &row),         GsHookField(u"stored", &stored),   GsHookField(u"dynamic", &dynamic),
      GsHookField(u"index", &index),     GsHookField(u"shared", &shared),   GsHookField(u"flag", &flag),
      GsHookField(u"unnamed", &unnamed),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

void TLink::WriteAttributes(TGsXmlAttributes& attributes) const {
  CheckParent();
  CheckHasName();
  GsWriteFields(*this, attributes);
}

void TLink::WriteChildren(TGsXmlFile& file) const {
  CheckNative();
  if (TField* value = GetPrivateValue()) {
    value->WriteToXml(file, WideString(), nullptr);
    return;
  }
  if (!HasChildren()) {
    // Written without a tag name of its own, the form ReadFromTag takes when the tag has no child
    // elements.
    row_->GetNative()->WriteToXml(file, WideString(), nullptr);
    return;
  }
  row_->GetNative()->WriteToXml(file, u"native", nullptr);
  if (TField* old = row_->GetOldNative()) old->WriteToXml(file, u"old", nullptr);
  TDocument* doc = GetDocument();
  // Language codes come from the document, so without one the translations cannot be labelled and
  // are left out.
  if (!doc) return;
  TFilter* filter = doc->GetPackageFilter();
  for (int i = 0; i < row_->GetTranslationCount(); ++i) {
    const TTranslation* t = row_->FindTranslation(i);
    if (!t || (t->IsEmpty() && !t->IsHidden())) continue;
    // A translation's index is also its language's index in the document. Rows may hold more
    // translations than there are languages, and languages not selected are not written.
    if (i >= doc->LanguageCount() || !doc->IsLanguageSelected(i)) continue;
    TGsXmlAttributes attributes;
    attributes.WriteString(u"id", doc->GetLanguageCode(i));
    attributes.WriteString(u"comment", t->GetComment());
    attributes.WriteInteger(u"percent", t->GetPercent(), 100);
    bool hidden = t->IsHidden() || (doc->IsExchanged() && filter && !filter->Statuses.Has(t->GetStatus()));
    attributes.WriteBoolean(u"hidden", hidden, false);
    attributes.WriteInteger(u"status", t->GetStatus(), tsReady);
    // Only the mark is stored for a test translation, not its text; ReadTranslations generates the
    // text again for string rows.
    if (t->IsTest()) {
      attributes.WriteString(u"test", u"1");
      file.WriteEmptyTag(u"lang", &attributes);
    } else if (t->GetValue()) {
      t->GetValue()->WriteToXml(file, u"lang", &attributes);
    } else {
      file.WriteTextElementWithAttributes(u"lang", WideString(), &attributes);
    }
  }
}

void TLink::ReadFromTag(TGsXmlTag& tag) {
  // Both calls throw unless the link already has its item and name, so these must be set before
  // the tag is read. Either may also create nothing, in which case only the attributes are read.
  if (tag.Name == u"field")
    CreatePrivateValue();
  else
    CreateRow();
  if (TField* value = GetPrivateValue()) {
    value->ReadFromXml(tag);
  } else if (row_) {
    if (!HasChildElements(tag))
      row_->GetNative()->ReadFromXml(tag);
    else
      ReadTranslations(tag);
  }
  GsReadFields(*this, tag.Attributes);
  TDocument* doc = GetDocument();
  // Comes after the attributes, since reading them can change the name that GetContext builds on.
  if (doc && tag.Attributes.ReadBoolean(u"excluded", false)) doc->AddExcludedContext(GetContext());
}

void TLink::ReadTranslations(TGsXmlTag& tag) {
  TDocument* doc = GetDocument();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Text and other nodes between the tags are passed over.
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    if (child->Name == u"native") {
      row_->GetNative()->ReadFromXml(*child);
    } else if (child->Name == u"old") {
      row_->CreateOldNative()->ReadFromXml(*child);
    } else if (child->Name == u"lang") {
      if (!doc) continue;
      // A translation's settings, found in one pass over its attributes.
      const TGsXmlAttribute* at[6];
      child->Attributes.FindEach({u"id", u"test", u"comment", u"percent", u"hidden", u"status"}, at);
      using A = TGsXmlAttributes;
      int index = doc->IndexOfLanguage(A::StringOf(at[0]));
      // A language the document does not have, or one beyond the row's translations, is skipped
      // without an error.
      if (index < 0 || index >= row_->GetTranslationCount()) continue;
      TTranslation* t = row_->GetTranslation(index);
      bool test = A::BooleanOf(at[1], false);
      if (!t->GetValue()) t->CreateValue();
      // A test translation of a string row gets generated text in place of stored text; in other
      // rows the value is still read from the tag.
      if (test && row_->IsString())
        t->ApplyPseudoTest();
      else
        t->GetValue()->ReadFromXml(*child);
      t->SetTest(test);
      // Applied after the value is filled in, so the stored comment, percent, hidden flag and
      // status have the last word.
      t->LoadSettings(A::StringOf(at[2]), A::IntegerOf(at[3], 100), A::BooleanOf(at[4], false),
                      static_cast<TTranslationStatus>(A::EnumOf(at[5], tsReady, &TranslationStatusType)));
    }
  }
}

// ---------------------------------------------------------------------------
// TStringLink

const TGsFieldTable* TStringLink::GetFieldTable() const {
  static const TGsFieldHooks text{
      nullptr, nullptr,
      [](TGsObject& t, const TGsObject& s) {
        auto& target = static_cast<TStringLink&>(t);
        // Copies the text kept outside a row. The hook has no write or read function, so this text
        // never reaches the file through the table.
        target.KeepNative(static_cast<const TStringLink&>(s).KeptNative());
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TStringLink&>(a).KeptNativeEquals(static_cast<const TStringLink&>(b));
      },
      nullptr, [](TGsObject& o) { static_cast<TStringLink&>(o).KeepNative(u"kept"); }};
  static const TGsPersistentField fields[] = {GsHookField(u"text", &text)};
  // The qualified call gets the base table; a virtual call would come back into this function.
  // This chaining is also what the check in TLink::Assign walks.
  static const TGsFieldTable table{TLink::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

WideString TStringLink::GetKeptText() const { return KeptNative(); }

WideString TStringLink::GetNative() const {
  TField* native = GetNativeField();
  return native ? native->GetAsText() : KeptNative();
}

void TStringLink::SetNative(const WideString& text) {
  // Has to run first, as it decides where the text goes: an excluded value gets a private field,
  // others a row. If neither can be made, for instance because the document is not busy, the text
  // is kept in the link, where GetNative finds it. The link needs an item and a name, or this
  // throws.
  UpdateExclusion(text);
  if (TField* native = GetNativeField())
    native->SetAsText(text);
  else
    KeepNative(text);
}

WideString TStringLink::GetDisplayText() const {
  TField* f = GetDisplayField();
  return f ? f->GetAsText() : KeptNative();
}

WideString TStringLink::GetOutputText() const {
  TField* f = GetOutputField();
  return f ? f->GetAsText() : KeptNative();
}

// ---------------------------------------------------------------------------

void RegisterLinkClasses() {
  // Initialising a static local runs the lambda once, however often and from whichever thread the
  // function is called.
  static const bool once = [] {
    RegisterBaseFields();
    TGsObject::RegisterClass<TStringLink>();
    return true;
  }();
  (void)once;
}

std::unique_ptr<TLink> CreateLinkByName(const AnsiString& className) {
  std::unique_ptr<TGsObject> object = TGsObject::CreateGsObject(className);
  auto* link = dynamic_cast<TLink*>(object.get());
  // Covers an object that is not a link as well as a null result, since dynamic_cast of null gives
  // null. The unique_ptr still owns the object here, so the throw frees it; it is released only
  // once the cast has succeeded.
  if (!link) throw Exception(SClassOfWrongKind, {className, "link"});
  object.release();
  return std::unique_ptr<TLink>(link);
}

}  // namespace gs

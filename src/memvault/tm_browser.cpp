/*
 * Fills two trees from the segments of the selected documents: native texts grouped by document
 * and language, and translations grouped by language. LoadLanguages and a selection come first,
 * then LoadDocuments opens a cursor for each document and reads the first rows; FetchMore and
 * FetchAll continue from those cursors. Both kinds of row carry a group key, Node, which links a
 * native text to its translations and drives the filtering. Cursors, currentNative_,
 * currentTranslation_ and lastFound_ hold plain pointers into the trees, so ClearAll drops them
 * together with the nodes.
 */
#include "memvault/tm_browser.h"

#include <algorithm>

#include "db/database.h"
#include "db/dataset.h"
#include "foundation/language_tables.h"
#include "memvault/memvault_strings.h"
#include "platform/resource_string.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_common.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"

namespace gs {

namespace {

// Works one UTF-16 unit at a time, so the length never changes; MatchText relies on this when it
// compares sizes before folding.
WideString Lower(std::u16string_view text) {
  WideString out(text);
  for (char16_t& c : out) c = LowerCaseChar(c);
  return out;
}

// The columns of a document's segment query, in its order.
enum : int { kId, kNode, kLangId, kData, kNative, kStatus, kDataL, kEditorId, kChanged, kLockId, kHotkey, kDocumentId };

// DATA_L is read when DATA is null. An empty DATA that is not null counts as the text.
WideString RowText(const TGsQuery& q) {
  const TGsDataField& data = q.Field(kData);
  return Utf8ToWide(data.IsNull() ? q.Field(kDataL).AsString() : data.AsString());
}

}  // namespace

// The options are tried in a fixed order: foExactPhrase wins over the others and compares the
// unfolded strings, so case counts there even without foMatchCase.
bool MatchText(const WideString& pattern, const WideString& text, std::uint8_t options) {
  if (pattern.size() > text.size()) return false;
  if (options & foExactPhrase) return pattern == text;
  const WideString p = (options & foMatchCase) ? pattern : Lower(pattern);
  const WideString t = (options & foMatchCase) ? text : Lower(text);
  if (!(options & foWholeWord)) return t.find(p) != WideString::npos;
  // With equal lengths a whole-word match can only be the entire text, so the search below is not
  // needed.
  if (p.size() == t.size()) return p == t;
  // Only the space separates words.
  for (std::size_t at = t.find(p); at != WideString::npos; at = t.find(p, at + 1)) {
    // For "cat" in "concat cat" the hit at 3 fails because "n" stands before it; the search
    // resumes at 4 and the hit at 7 passes, with a space before it and the end of the text after
    // it.
    const bool starts = at == 0 || t[at - 1] == u' ';
    const std::size_t end = at + p.size();
    const bool ends = end == t.size() || t[end] == u' ';
    if (starts && ends) return true;
  }
  return false;
}

// A Hotkey of 0 means the node has none. FilterTranslations also compares these strings to drop
// repeats, so a change here affects which translations are shown.
WideString NodeDisplayText(const TTmEditNode& node, bool showHotkeys) {
  if (showHotkeys && node.Hotkey != 0) return InsertHotkey(node.Text, node.Hotkey);
  return node.Text;
}

// A document's segments in the order of their group keys. On a memory
// whose tables this program reaches, they are read a range of keys at a
// time, so opening a document costs one page however long it is; the
// memory's own query (which reads every row at once) serves the others.
struct TTmBrowser::TCursor {
  std::unique_ptr<TGsQuery> Query;
  // Paged tells the two ways of reading apart. Opened guards Eof, which is not asked before the
  // first page has been opened.
  bool Paged = false;
  bool Opened = false;
  // NextNode is the first key of the page to come and MaxNode the last key to cover. The defaults
  // describe an empty range, so a paged cursor over an empty table ends at once.
  std::int64_t NextNode = 0, MaxNode = -1;
  // Not owned: it points to a document in selected_, which has to live as long as the cursor is
  // read.
  const TTmDocumentObject* Document = nullptr;
  TTmEditNode* Current = nullptr;  // the document node native rows go to

  static constexpr std::int64_t kKeysAPage = 4096;

  // Positions the query on the next row; false at the end.
  bool Ready() {
    // Loops because a range may hold no row of this document. Keys 1 to 9000 are read as 1..4096,
    // 4097..8192 and 8193..12288; NextNode is then 12289 and reading ends. The upper bound is
    // exclusive, so no key falls into two pages. A query that is not paged stops at its first Eof.
    while (!Opened || Query->Eof()) {
      if (!Paged || NextNode > MaxNode) return Opened && !Query->Eof();
      Query->Param(1).Value = TGsValue::Integer(NextNode);
      Query->Param(2).Value = TGsValue::Integer(NextNode + kKeysAPage);
      NextNode += kKeysAPage;
      Query->Open();
      Opened = true;
    }
    return true;
  }
  // May be true although no row follows, since the remaining ranges can turn out empty for this
  // document. Callers must accept a read of 0 rows.
  bool HasMore() const { return (Opened && !Query->Eof()) || (Paged && NextNode <= MaxNode); }
};

// Constructor and destructor are defined here because TCursor, which cursors_ owns, is complete in
// this file and merely declared outside it.
TTmBrowser::TTmBrowser() = default;
TTmBrowser::~TTmBrowser() = default;

// ---- lists ----

void TTmBrowser::LoadDocumentList() {
  documents_.clear();
  if (!tm_) return;
  tm_->Enumerate("TTmDocumentObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& r) {
    // The list keeps its own clone instead of the record handed to the callback. The cast relies
    // on the class name passed to Enumerate.
    auto copy = std::unique_ptr<TTmDocumentObject>(static_cast<TTmDocumentObject*>(r.Clone().release()));
    WideString name = copy->Name;
    documents_.push_back({std::move(name), std::move(copy)});
    return true;
  });
}

void TTmBrowser::LoadLanguages() {
  languages_.clear();
  if (!tm_) return;
  std::vector<std::unique_ptr<TTmLanguageObject>> list;
  tm_->GetLanguages(list, true);
  for (auto& language : list) {
    const TGsLocaleData* row = FindLocaleData(language->Lang, language->Country, language->Variant, 0);
    // A language without a table row gets no entry, hence no group in the translation tree, and
    // ReadRows then drops its translations.
    if (!row) continue;
    WideString text = Utf8ToWide(row->LanguageName);
    // The country is added when the memory's language names one, the variant when the table row
    // has one: German with the country Austria reads "German (Austria)".
    if (!language->Country.empty()) text += u" (" + Utf8ToWide(row->CountryName) + u")";
    if (!row->Variant.empty()) text += u" (" + Utf8ToWide(row->Variant) + u")";
    languages_.push_back({std::move(text), std::move(language)});
  }
}

void TTmBrowser::LoadUsers() {
  users_.clear();
  // The user records are the administrator's; asking without the right
  // would only bring the memory's refusal on every connection.
  if (tm_ && (tm_->GetUserRights() & tmrAdministrator)) tm_->GetUsers(users_);
}

void TTmBrowser::LoadMyLocks() {
  myLocks_.clear();
  if (tm_) tm_->GetLockIds(-1, myLocks_);
}

// Without the administrator right users_ is empty, so every id ends in the "not available" text.
WideString TTmBrowser::UserName(int id) const {
  for (const auto& u : users_)
    if (u->Id == id) return u->Name;
  return LoadResString(SNotAvailable);
}

WideString TTmBrowser::LanguageText(int languageId) const {
  for (const auto& l : languages_)
    if (l.Language->Id == languageId) return l.Text;
  return WideString();
}

void TTmBrowser::SelectAllDocuments() {
  // The selection gets clones of its own, so reloading the document list does not pull documents
  // away from open cursors. Replacing the selection does, so LoadDocuments has to follow before
  // more rows are read.
  selected_.clear();
  for (const auto& d : documents_)
    selected_.push_back({d.Name, std::unique_ptr<TTmDocumentObject>(
                                     static_cast<TTmDocumentObject*>(d.Document->Clone().release()))});
}

// ---- the trees ----

void TTmBrowser::ClearAll() {
  // Nodes are about to be freed, so whatever points at them goes too. Bookmarks and selection live
  // in the nodes and are lost with them.
  cursors_.clear();
  native_.Clear();
  translations_.Clear();
  currentNative_ = currentTranslation_ = lastFound_ = nullptr;
}

TTmEditNode* TTmBrowser::LanguageNode(int languageId) {
  for (auto& top : translations_.Root().Children)
    if (top->LanguageId == languageId) return top.get();
  return nullptr;
}

// Finds or creates the group for a pair of document and language, because one document can hold
// native texts in several languages.
TTmEditNode* TTmBrowser::DocumentNode(const TTmDocumentObject& document, int languageId) {
  for (auto& top : native_.Root().Children)
    if (top->DocumentId == document.Id && top->LanguageId == languageId) return top.get();
  auto node = std::make_unique<TTmEditNode>();
  node->Text = document.Name + u" {" + LanguageText(languageId) + u"}";
  node->Kind = nkDocument;
  node->DocumentId = document.Id;
  node->LanguageId = languageId;
  node->AuthorId = document.AuthorId;
  node->Created = document.Created;
  return native_.AddTop(std::move(node));
}

void TTmBrowser::LoadDocuments() {
  ClearAll();
  // The language groups must exist before any row is read: ReadRows skips a translation whose
  // language has no group.
  for (const auto& l : languages_) {
    auto node = std::make_unique<TTmEditNode>();
    node->Text = l.Text;
    node->Kind = nkLanguage;
    node->LanguageId = l.Language->Id;
    translations_.AddTop(std::move(node));
  }
  if (tm_) {
    // Cursors and document groups are set up in a first pass and rows are read in a second, so the
    // main groups stand in selection order and an extra language group comes after them.
    for (const auto& d : selected_) {
      auto cursor = OpenCursor(*d.Document);
      if (!cursor) continue;
      cursor->Current = DocumentNode(*d.Document, d.Document->LangId);
      cursors_.push_back(std::move(cursor));
    }
    for (auto& c : cursors_) ReadRows(*c, FirstRows);
  }
  LoadMyLocks();
}

namespace {

// One range of group keys of a document. The document's condition is
// written so that no engine takes the document's index for it: a page then
// starts at the key index and reads its range alone, where the document's
// index would make every page walk all of the document's links.
constexpr const char* kPagedSegments =
    "SELECT GSSEGMENT.ID,NODE,LANGID,DATA,NATIVE,STATUS,DATA_L,EDITORID,CHANGED,LOCKID,HOTKEY,DOCUMENTID FROM "
    "GSSEGMENT,GSSEGMENTLINK WHERE GSSEGMENTLINK.DOCUMENTID+0=:D AND GSSEGMENT.ID=GSSEGMENTLINK.SEGMENTID "
    "AND GSSEGMENT.NODE>=:A AND GSSEGMENT.NODE<:B ORDER BY NODE";

}  // namespace

std::unique_ptr<TTmBrowser::TCursor> TTmBrowser::OpenCursor(const TTmDocumentObject& document) {
  auto cursor = std::make_unique<TCursor>();
  cursor->Document = &document;
  TGsDatabase* db = tm_->GetDatabase();
  // The paged query goes straight to the database, past the memory object, so the read right of a
  // multi-user memory is checked here.
  const bool mayRead = !(tm_->GetOptions() & tmoMultiUser) || (tm_->GetUserRights() & tmrRead);
  // Pages read every segment; a filtered or locking load is the memory's.
  const bool plain = StatusSet == 15 && LockFilter == 0 && !LockOnLoad;
  if (plain && db && mayRead && db->GetDatabaseType() != dtTMServer) {
    try {
      // The range spans the segments of the whole table, not of this document. On an empty table
      // MIN is null and the cursor keeps its empty range. The query also shows whether the table
      // can be reached by this name. MaxNode is fixed now, so keys added beyond the last page
      // later are not read.
      auto range = db->CreateQuery("SELECT MIN(NODE),MAX(NODE) FROM GSSEGMENT", false);
      range->Open();
      if (!range->Eof() && !range->Field(0).IsNull()) {
        cursor->NextNode = range->Field(0).AsInteger();
        cursor->MaxNode = range->Field(1).AsInteger();
      }
      range->Close();
      cursor->Query = db->CreateQuery(kPagedSegments, true);
      // The document is bound once; Ready binds the two ends of the range for each page.
      cursor->Query->Param(0).Value = TGsValue::Integer(document.Id);
      cursor->Paged = true;
      return cursor;
    } catch (const GsDBException&) {
      // Tables of another layout: the memory's own query reads them.
      cursor->Query.reset();
      cursor->Paged = false;
    }
  }
  // This query arrives already open, hence Opened below. A null result makes LoadDocuments leave
  // the document out.
  cursor->Query = tm_->OpenDocumentSegments(document, nullptr, StatusSet, LockFilter, LockOnLoad, 0);
  if (!cursor->Query) return nullptr;
  cursor->Opened = true;
  return cursor;
}

// Reads at least the given number of rows if there are that many, then goes on to the end of the
// group. With groups of three and rows = 100, the hundredth row opens group 34 and reading stops
// after 102. The break leaves the query on the next group's first row, where the following call
// starts. A group never straddles two pages, since pages are cut by the same key. c.Current must
// be set beforehand.
int TTmBrowser::ReadRows(TCursor& c, int rows) {
  TGsQuery& q = *c.Query;
  std::vector<std::pair<TTmEditNode*, std::size_t>> starts;  // each language's first new child
  std::vector<std::pair<TTmEditNode*, int>> nativeStarts;
  int read = 0;
  int lastNode = 0;
  for (; c.Ready(); q.Next()) {
    const int node = static_cast<int>(q.Field(kNode).AsInteger());
    // A group is read whole, so a native segment comes with its translations.
    if (read >= rows && node != lastNode) break;
    lastNode = node;
    ++read;
    const int languageId = static_cast<int>(q.Field(kLangId).AsInteger());
    auto item = std::make_unique<TTmEditNode>();
    item->Id = static_cast<int>(q.Field(kId).AsInteger());
    item->Text = RowText(q);
    item->Node = node;
    const TGsDataField& hotkey = q.Field(kHotkey);
    if (!hotkey.IsNull()) {
      const WideString h = Utf8ToWide(hotkey.AsString());
      // The first UTF-16 unit is the hotkey; an empty string leaves the node without one.
      if (!h.empty()) item->Hotkey = h[0];
    }
    if (q.Field(kNative).AsInteger() > 0) {
      // A native row in another language moves the cursor to that language's group, creating it if
      // needed; a later row in the earlier language finds its old group again.
      if (languageId != c.Current->LanguageId) c.Current = DocumentNode(*c.Document, languageId);
      item->Kind = nkNative;
      item->Status = esNative;
      if (nativeStarts.empty() || nativeStarts.back().first != c.Current)
        nativeStarts.push_back({c.Current, static_cast<int>(c.Current->Children.size())});
      c.Current->AddChild(std::move(item));
    } else {
      TTmEditNode* language = LanguageNode(languageId);
      // The skipped row still counts as read, so the result can exceed the number of nodes added.
      if (!language) continue;  // a language the memory does not list
      item->Kind = nkTranslation;
      item->Status = EditStatusOf(static_cast<int>(q.Field(kStatus).AsInteger()));
      item->LockId = q.Field(kLockId).IsNull() ? -1 : static_cast<int>(q.Field(kLockId).AsInteger());
      item->Changed = q.Field(kChanged).AsDateTime();
      item->EditorId = static_cast<int>(q.Field(kEditorId).AsInteger());
      item->DocumentId = static_cast<int>(q.Field(kDocumentId).AsInteger());
      // The size is noted before the child is added, once for each language, so that it marks
      // where the new tail begins.
      if (std::none_of(starts.begin(), starts.end(), [&](const auto& s) { return s.first == language; }))
        starts.push_back({language, language->Children.size()});
      language->AddChild(std::move(item));
    }
  }
  // Sorting comes before the callbacks, so listeners see the translations in their final order.
  SortNewTranslations(starts);
  if (OnNativeRowsAdded)
    for (const auto& [parent, first] : nativeStarts) OnNativeRowsAdded(parent, first);
  if (!starts.empty() && OnTranslationsChanged) OnTranslationsChanged();
  return read;
}

// Translations stay sorted by text within their language: the new ones
// are sorted and merged into the ones before them.
void TTmBrowser::SortNewTranslations(const std::vector<std::pair<TTmEditNode*, std::size_t>>& starts) {
  auto less = [](const std::unique_ptr<TTmEditNode>& a, const std::unique_ptr<TTmEditNode>& b) {
    return CompareTextNoCase(a->Text, b->Text) < 0;
  };
  // Reading everything sorts once at the end instead of merging every page.
  if (deferSort_) return;
  for (const auto& [language, first] : starts) {
    auto& list = language->Children;
    // With "apple, pear" in place and "Fig, banana" new, first is 2: the tail becomes "banana,
    // Fig" and the merge gives "apple, banana, Fig, pear". Equal texts keep their order, older
    // ones first. Just the owning pointers move, so pointers to nodes stay valid, but positions
    // change and are renumbered.
    const auto middle = list.begin() + static_cast<std::ptrdiff_t>(first);
    std::stable_sort(middle, list.end(), less);
    std::inplace_merge(list.begin(), middle, list.end(), less);
    language->Renumber();
  }
}

// A null node asks about all cursors; otherwise the document id alone decides, whatever the
// language of the group.
bool TTmBrowser::CanFetchMore(const TTmEditNode* documentNode) const {
  for (const auto& c : cursors_)
    if (c->HasMore() && (!documentNode || c->Document->Id == documentNode->DocumentId)) return true;
  return false;
}

// The row count applies to each matching cursor, not to the total: two documents and rows = 100
// can bring 200 rows or more.
int TTmBrowser::FetchMore(const TTmEditNode* documentNode, int rows) {
  int read = 0;
  for (auto& c : cursors_)
    if (c->HasMore() && (!documentNode || c->Document->Id == documentNode->DocumentId)) read += ReadRows(*c, rows);
  // The new translations have not been through the filter yet. Running it also clears the
  // selection in the translation tree.
  if (read && currentNative_) FilterTranslations();
  return read;
}

void TTmBrowser::FetchAll() {
  // With nothing left to read the trees stay as they are and OnTreesReloaded is not called, so
  // repeated searches do not rebuild the views.
  if (!CanFetchMore(nullptr)) return;
  // The views hear of it once, at the end.
  deferSort_ = true;
  auto added = std::move(OnNativeRowsAdded);
  auto changed = std::move(OnTranslationsChanged);
  // A moved-from std::function is in an unspecified state, so both are emptied explicitly before
  // ReadRows tests them.
  OnNativeRowsAdded = nullptr;
  OnTranslationsChanged = nullptr;
  auto restore = [&] {
    deferSort_ = false;
    OnNativeRowsAdded = std::move(added);
    OnTranslationsChanged = std::move(changed);
  };
  try {
    while (CanFetchMore(nullptr)) FetchMore(nullptr, 1 << 30);
  } catch (...) {
    // Without this a failed read would leave the views disconnected and sorting switched off.
    restore();
    throw;
  }
  restore();
  std::vector<std::pair<TTmEditNode*, std::size_t>> all;
  // A start of 0 makes the whole list the new part: it is sorted in full and the merge has nothing
  // before it to join.
  for (auto& language : translations_.Root().Children) all.push_back({language.get(), 0});
  SortNewTranslations(all);
  if (OnTreesReloaded) OnTreesReloaded();
}

// ---- browsing ----

void TTmBrowser::NativeNodeChanged(TTmEditNode* node) {
  // Set before filtering, which reads it. Null is accepted: the translation selection is cleared
  // and visibility stays as it was. The node also becomes the place where the next search
  // continues.
  currentNative_ = node;
  FilterTranslations();
  lastFound_ = node;
}

void TTmBrowser::TranslationNodeChanged(TTmEditNode* node) {
  currentTranslation_ = node;
  // Marks the native text of the same group but leaves currentNative_ alone, so browsing
  // translations does not change which ones are shown. If that native row has not been read yet,
  // nothing is marked.
  if (node && node->Kind == nkTranslation) {
    native_.ClearSelection();
    if (TTmEditNode* native = FindNative(node->Node)) native->Selected = true;
  }
  lastFound_ = node;
}

TTmEditNode* TTmBrowser::FindNative(int node) {
  for (auto& top : native_.Root().Children)
    for (auto& child : top->Children)
      if (child->Node == node) return child.get();
  return nullptr;
}

void TTmBrowser::FilterTranslations() {
  translations_.ClearSelection();
  if (!currentNative_) return;
  const bool isDocument = currentNative_->Kind == nkDocument;
  // A native text hangs directly under its document group, so its parent supplies the language.
  const TTmEditNode* document = isDocument ? currentNative_ : currentNative_->Parent;
  for (auto& language : translations_.Root().Children) {
    // The group in the document's own language is hidden, as its texts stand in the native tree.
    language->Visible = language->LanguageId != document->LanguageId;
    if (language->Visible && !isDocument) language->Expanded = true;
    std::vector<WideString> seen;
    for (auto& t : language->Children) {
      // A document shows the translations with its id, a single segment those with its group key.
      t->Visible = isDocument ? t->DocumentId == currentNative_->DocumentId : t->Node == currentNative_->Node;
      // Has to precede the check for repeats: a row hidden by status must not claim its text, or a
      // visible twin would vanish with it.
      if (t->Visible && (HideSet & (1u << t->Status))) t->Visible = false;
      // One segment's translations show each text once.
      if (t->Visible && !isDocument) {
        WideString shown = NodeDisplayText(*t, ShowHotkeys);
        if (std::find(seen.begin(), seen.end(), shown) != seen.end())
          t->Visible = false;
        else
          seen.push_back(std::move(shown));
      }
    }
    // Looks at whether the language has any translations loaded, not whether one passed the
    // filter.
    if (language->Visible && (HideSet & kHideUnusedLanguages)) language->Visible = !language->Children.empty();
  }
}

// Takes a bit number, not a mask, and changes HideSet alone; the trees follow at the next
// FilterTranslations.
void TTmBrowser::SetHidden(int bit, bool hidden) {
  if (hidden)
    HideSet = static_cast<std::uint16_t>(HideSet | (1u << bit));
  else
    HideSet = static_cast<std::uint16_t>(HideSet & ~(1u << bit));
}

// Rows of a hidden language may still be flagged visible themselves, so the group is tested first.
int TTmBrowser::VisibleTranslationCount() const {
  int count = 0;
  for (const auto& language : translations_.Root().Children)
    if (language->Visible)
      for (const auto& t : language->Children) count += t->Visible ? 1 : 0;
  return count;
}

// ---- search and bookmarks ----

bool TTmBrowser::FindText(TTmNodeTree& tree, const WideString& rawText, std::uint8_t options, int mode) {
  std::size_t b = 0, e = rawText.size();
  while (b < e && (rawText[b] == u' ' || rawText[b] == u'\t')) ++b;
  while (e > b && (rawText[e - 1] == u' ' || rawText[e - 1] == u'\t')) --e;
  const WideString text = rawText.substr(b, e - b);
  // Text made of spaces and tabs alone counts as success without a search and leaves the
  // remembered text and position unchanged.
  if (text.empty()) return true;
  // A new text starts from the top; the same text again continues after the last hit.
  if (text != searchText_ || mode == 1) lastFound_ = nullptr;
  searchText_ = text;
  // A search covers every segment, not only the rows read so far.
  FetchAll();
  auto walk = [&](TTmEditNode* from, bool markAll) -> TTmEditNode* {
    TTmEditNode* found = nullptr;
    for (TTmEditNode* n = tree.Next(from, true); n; n = tree.Next(n, true)) {
      // Groups are opened as the walk passes them and are never matches themselves.
      if (n->IsGroup()) {
        n->Expanded = true;
        continue;
      }
      if (!MatchText(text, n->Text, options)) continue;
      if (!markAll) return n;
      // Toggles instead of setting, so running the same search in mode 1 twice removes the marks
      // again.
      n->Bookmarked = !n->Bookmarked;
      found = n;
    }
    return found;
  };
  if (mode == 1) {
    walk(nullptr, true);
    lastFound_ = nullptr;
    // Mode 1 reports false even when rows were marked, since it selects no hit.
    return false;
  }
  TTmEditNode* found = walk(lastFound_, false);
  // The second walk covers the tree from the top, so a sole match is found again when the search
  // already stands on it.
  if (!found && (options & foWrap)) found = walk(nullptr, false);
  if (!found) return false;
  lastFound_ = found;
  // Selects the hit without making it the current node, so the translations are not filtered for
  // it here.
  tree.ClearSelection();
  found->Selected = true;
  return true;
}

void TTmBrowser::ToggleBookmark(TTmNodeTree& tree, TTmEditNode* node) {
  if (!node) node = tree.FirstSelected();
  if (node) node->Bookmarked = !node->Bookmarked;
}

TTmEditNode* TTmBrowser::NextBookmark(TTmNodeTree& tree, TTmEditNode* current) {
  // ToggleBookmark accepts any node, but groups are passed over here and in ClearAllBookmarks.
  auto marked = [](const TTmEditNode* n) { return n->Bookmarked && !n->IsGroup(); };
  TTmEditNode* found = nullptr;
  for (TTmEditNode* n = tree.Next(current, false); n && !found; n = tree.Next(n, false))
    if (n->Visible && marked(n)) found = n;
  // Wraps around from the top and includes the starting node, so a single bookmark leads back to
  // itself.
  for (TTmEditNode* n = tree.Next(nullptr, false); n && !found; n = tree.Next(n, false))
    if (n->Visible && marked(n)) found = n;
  tree.ClearSelection();
  if (found) {
    found->Selected = true;
    if (found->Parent) found->Parent->Expanded = true;
  }
  // Goes through the same path as a change of node, so filter and search position follow. With no
  // bookmark found, null is passed on: the tree loses its selection and its current node.
  if (&tree == &native_)
    NativeNodeChanged(found);
  else
    TranslationNodeChanged(found);
  return found;
}

// Visibility is not tested, so bookmarks on rows hidden by the filter are removed as well.
void TTmBrowser::ClearAllBookmarks(TTmNodeTree& tree) {
  tree.ForEach([](TTmEditNode& n) {
    if (n.Bookmarked && !n.IsGroup()) n.Bookmarked = false;
  });
}

}  // namespace gs

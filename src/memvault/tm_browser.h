// What the manager's two trees show of a memory, without a window: the
// documents, languages and users of the memory, the native segments of the
// selected documents grouped by document and language, their translations
// grouped by target language, the hide filter, the search and the
// bookmarks. Segments are read from each document's query as the views ask
// for them, so a document of a million segments opens with its first page.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memvault/tm_edit_node.h"

namespace gs {

class IGsTranslationMemory;
class TGsQuery;
class TTmDocumentObject;
class TTmLanguageObject;
class TTmUserObject;

// The find dialog's options, one bit each.
enum : std::uint8_t {
  foUp = 1,
  foDown = 2,
  foWholeWord = 4,
  foMatchCase = 8,
  foExactPhrase = 16,
  foWrap = 32,
};

// Whether the pattern is found in the text under the options (direction
// and wrap are the caller's).
bool MatchText(const WideString& pattern, const WideString& text, std::uint8_t options);

// The text a node shows: its hotkey put back in front of its character.
WideString NodeDisplayText(const TTmEditNode& node, bool showHotkeys);

struct TTmLanguageEntry {
  WideString Text;
  std::unique_ptr<TTmLanguageObject> Language;
};
struct TTmDocumentEntry {
  WideString Name;
  std::unique_ptr<TTmDocumentObject> Document;
};

class TTmBrowser {
 public:
  TTmBrowser();
  ~TTmBrowser();
  TTmBrowser(const TTmBrowser&) = delete;
  TTmBrowser& operator=(const TTmBrowser&) = delete;

  void SetMemory(IGsTranslationMemory* tm) { tm_ = tm; }
  IGsTranslationMemory* Memory() const { return tm_; }

  // ---- the memory's lists ----
  void LoadDocumentList();
  void LoadLanguages();
  void LoadUsers();
  void LoadMyLocks();
  std::vector<TTmDocumentEntry>& Documents() { return documents_; }
  std::vector<TTmDocumentEntry>& SelectedDocuments() { return selected_; }
  const std::vector<TTmLanguageEntry>& Languages() const { return languages_; }
  const std::vector<std::unique_ptr<TTmUserObject>>& Users() const { return users_; }
  const std::vector<int>& MyLocks() const { return myLocks_; }
  // The name of a user id; "N/A" when the id is not listed.
  WideString UserName(int id) const;
  // The languages-list text of a language id; empty when not listed.
  WideString LanguageText(int languageId) const;
  // Selects every listed document (the "load selected" start of a session).
  void SelectAllDocuments();

  // ---- filling the trees ----
  // Rebuilds both trees for the selected documents; each document's
  // segments come in as far as the first rows (FetchMore reads on).
  void LoadDocuments();
  // Whether a document node's query has rows left, and reading them on in
  // steps of at least the count (a segment group is never cut).
  bool CanFetchMore(const TTmEditNode* documentNode) const;
  int FetchMore(const TTmEditNode* documentNode, int rows);
  void FetchAll();
  void ClearAll();
  // Which segments a load retrieves: the statuses (bit per memory status),
  // the lock filter and whether loading locks them.
  std::uint8_t StatusSet = 15;
  std::uint8_t LockFilter = 0;
  bool LockOnLoad = false;
  // Rows each document reads before a view asks for more.
  int FirstRows = 2000;
  // Called after rows came in for the native node (new children at the end)
  // and for the translation tree (anything may have changed).
  std::function<void(TTmEditNode* parent, int firstNew)> OnNativeRowsAdded;
  std::function<void()> OnTranslationsChanged;
  // After FetchAll: both trees changed throughout.
  std::function<void()> OnTreesReloaded;

  TTmNodeTree& NativeTree() { return native_; }
  TTmNodeTree& TranslationTree() { return translations_; }

  // ---- browsing ----
  std::uint16_t HideSet = 0;
  bool ShowHotkeys = true;
  TTmEditNode* CurrentNative() const { return currentNative_; }
  TTmEditNode* CurrentTranslation() const { return currentTranslation_; }
  void NativeNodeChanged(TTmEditNode* node);
  void TranslationNodeChanged(TTmEditNode* node);
  void FilterTranslations();
  // The hide bit of a status, or of the unused languages.
  void SetHidden(int bit, bool hidden);
  // Visible translations, the language nodes not counted.
  int VisibleTranslationCount() const;
  // The first native segment of a group key.
  TTmEditNode* FindNative(int node);

  // ---- search and bookmarks ----
  // Mode 0 finds the next match and makes it the found node; mode 1 toggles
  // the bookmark of every match. False when the walk ended without a match
  // (always for mode 1), the point at which the user is told.
  bool FindText(TTmNodeTree& tree, const WideString& text, std::uint8_t options, int mode);
  TTmEditNode* LastFound() const { return lastFound_; }
  void ForgetLastFound() { lastFound_ = nullptr; }
  void ToggleBookmark(TTmNodeTree& tree, TTmEditNode* node);
  // From the current node on, with one wrap; nullptr when no node of the
  // tree is bookmarked.
  TTmEditNode* NextBookmark(TTmNodeTree& tree, TTmEditNode* current);
  void ClearAllBookmarks(TTmNodeTree& tree);

 private:
  struct TCursor;
  std::unique_ptr<TCursor> OpenCursor(const TTmDocumentObject& document);
  TTmEditNode* DocumentNode(const TTmDocumentObject& document, int languageId);
  int ReadRows(TCursor& cursor, int rows);
  void SortNewTranslations(const std::vector<std::pair<TTmEditNode*, std::size_t>>& starts);
  TTmEditNode* LanguageNode(int languageId);

  IGsTranslationMemory* tm_ = nullptr;
  std::vector<TTmDocumentEntry> documents_, selected_;
  std::vector<TTmLanguageEntry> languages_;
  std::vector<std::unique_ptr<TTmUserObject>> users_;
  std::vector<int> myLocks_;
  std::vector<std::unique_ptr<TCursor>> cursors_;
  TTmNodeTree native_, translations_;
  TTmEditNode* currentNative_ = nullptr;
  TTmEditNode* currentTranslation_ = nullptr;
  TTmEditNode* lastFound_ = nullptr;
  WideString searchText_;
  bool deferSort_ = false;
};

}  // namespace gs

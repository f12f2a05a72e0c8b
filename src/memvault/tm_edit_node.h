// The nodes of the manager's two trees: documents with their native
// segments on one side, languages with their translations on the other.
// A node owns its children; what a view shows is decided by the flags.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/tm_types.h"
#include "platform/text_types.h"

namespace gs {

enum TTmNodeKind : std::uint8_t { nkDocument = 0, nkLanguage = 1, nkNative = 2, nkTranslation = 3 };

// A node's status: 1-3 the edits not yet stored, 4-7 the memory's four
// statuses, 8 every native segment.
enum TTmEditStatus : std::uint8_t {
  esNone = 0,
  esNew = 1,
  esEdited = 2,
  esDeleted = 3,
  esInvalid = 4,
  esTranslated = 5,
  esQAed = 6,
  esReady = 7,
  esNative = 8,
};

TTmEditStatus EditStatusOf(int tmStatus);
TTmStatus TmStatusOfEdit(TTmEditStatus status);

// The bit of the hide set that hides languages without translations.
constexpr std::uint16_t kHideUnusedLanguages = 1u << 9;

struct TTmEditNode {
  WideString Text;  // without its hotkey marker
  std::int32_t DocumentId = 0;
  TTmNodeKind Kind = nkDocument;
  std::int32_t AuthorId = 0;  // documents
  std::int32_t Id = 0;        // segments; -1 for a translation not yet stored
  double Created = 0;         // documents: days since 1899-12-30
  std::int32_t Node = 0;      // the group key a native segment shares with its translations
  std::int32_t EditorId = 0;
  std::int32_t LanguageId = 0;
  double Changed = 0;
  TTmEditStatus Status = esNone;
  std::int32_t LockId = -1;
  char16_t Hotkey = 0;
  bool Modified = false;

  // The tree.
  bool Visible = true;
  bool Bookmarked = false;
  bool Expanded = false;
  bool Selected = false;
  std::int32_t Height = 18;
  TTmEditNode* Parent = nullptr;
  std::int32_t Index = 0;  // among the parent's children
  std::vector<std::unique_ptr<TTmEditNode>> Children;

  bool IsGroup() const { return Kind == nkDocument || Kind == nkLanguage; }
  TTmEditNode* AddChild(std::unique_ptr<TTmEditNode> child);
  // Sets the children's Index after their order changed.
  void Renumber();
};

// A tree: the top-level nodes below an invisible root.
class TTmNodeTree {
 public:
  TTmNodeTree();
  TTmEditNode& Root() { return root_; }
  const TTmEditNode& Root() const { return root_; }
  int TopCount() const { return static_cast<int>(root_.Children.size()); }
  TTmEditNode* Top(int index) const { return root_.Children[static_cast<std::size_t>(index)].get(); }
  TTmEditNode* AddTop(std::unique_ptr<TTmEditNode> node) { return root_.AddChild(std::move(node)); }
  void Clear() { root_.Children.clear(); }
  // Every node below the root, in tree order.
  int TotalCount() const;
  void ForEach(const std::function<void(TTmEditNode&)>& visit);
  // The next node in tree order (the root's first child for nullptr);
  // with visibleOnly, hidden nodes and the children of hidden ones are
  // passed over.
  TTmEditNode* Next(TTmEditNode* node, bool visibleOnly) const;
  std::vector<TTmEditNode*> SelectedNodes();
  TTmEditNode* FirstSelected();
  void ClearSelection();

 private:
  TTmEditNode root_;
};

}  // namespace gs

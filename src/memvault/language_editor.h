// The language editor: the languages the system knows beside those a
// memory stores, grouped by language with their locales; adding a system
// language to the memory and dropping a memory's language with everything
// in it, both written at once; the number of documents and segments of a
// memory language.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memvault/memvault_forms.h"
#include "platform/text_types.h"

namespace gs {

class IGsTranslationMemory;
class TTmLanguageObject;

struct TTmLangNode {
  std::int32_t Id = -1;  // the memory's language id; -1 not stored
  AnsiString LanguageName;  // top-level nodes
  AnsiString CountryName;   // children
  std::uint8_t Script = 0;
  AnsiString Variant;
  AnsiString Code;
  TTmLangNode* Parent = nullptr;
  std::vector<std::unique_ptr<TTmLangNode>> Children;
  bool IsGroup() const { return !Parent && !Children.empty(); }
  TTmLangNode* Add(std::unique_ptr<TTmLangNode> child);
};

using TTmLangTree = std::vector<std::unique_ptr<TTmLangNode>>;

// The text a node shows.
AnsiString LangNodeText(const TTmLangNode& node);

// A dragged node as it travels from the system tree to the memory's tree:
// Id (int32), LanguageName, CountryName, Script (1 byte), Code, Variant,
// little-endian, each string its length (int32) and its bytes.
void WriteLangDragNode(std::string& out, const TTmLangNode& node);
// The nodes of a drag stream; EFormatError for a stream that ends early or
// holds a negative or oversized length.
std::vector<std::unique_ptr<TTmLangNode>> ReadLangDragNodes(const std::string& data);
// The drag stream's format.
extern const char kLangDragFormat[];

// What a drag of the language trees carries: the stream and the tree it
// came from.
class TLangDragData : public QMimeData {
 public:
  const QTreeWidget* Source = nullptr;
};

// A tree of the language editor: the system tree starts drags of the
// nodes that may be added, the memory's tree takes drops; the dialog
// decides through the hooks.
class TLangTreeWidget : public QTreeWidget {
 public:
  explicit TLangTreeWidget(QWidget* parent = nullptr) : QTreeWidget(parent) {}
  std::function<bool()> CanStartDrag;
  std::function<QMimeData*()> MakeDragData;
  std::function<bool(QDropEvent* event)> DragOver;  // accepted?
  std::function<void(QDropEvent* event)> Drop;

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class TTmEditorLangDialog : public TTmBaseDialog {
  Q_OBJECT

 public:
  TTmEditorLangDialog(IGsTranslationMemory* tm, QWidget* parent = nullptr);
  ~TTmEditorLangDialog() override;
  void Retranslate() override;

  bool LanguagesChanged() const { return changed_; }
  void LoadSystemLanguages();
  void LoadDatabaseLanguages();
  bool CanAddLanguage(const TTmLangNode* systemNode) const;
  // The commands on the given node (the selected one in the trees).
  void AddLanguage(const TTmLangNode* systemNode);
  void DropLanguage(const TTmLangNode* databaseNode);
  void ShowInfo(const TTmLangNode* databaseNode);
  void Commit();
  // Whether the system node S may be dropped on the memory's node (nullptr:
  // on empty space).
  bool CanDrop(const TTmLangNode* systemNode, const TTmLangNode* target) const;
  // Puts dropped nodes in the memory's tree and stores them: as the last
  // children of the target, or at the top (only from the system tree); a
  // locale dropped at the top goes under a new node of its language.
  void DropNodes(std::vector<std::unique_ptr<TTmLangNode>> nodes, const TTmLangNode* target, bool fromSystem);
  bool IsSystemGroup(const AnsiString& name) const;
  // The language of the first system locale of that code.
  const TTmLangNode* FindSystemGroup(const AnsiString& code) const;
  // The node an item of either tree shows.
  const TTmLangNode* NodeOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemOf(QTreeWidget* view, const TTmLangNode* node) const;
  // A click in a tree: Drop is enabled for a selection in the memory's tree.
  void TreeClick(QTreeWidget* view);
  // The context menu's items for the tree it opens on.
  void PopupMenuPopup(QTreeWidget* view);
  QAction* Action(const char* name) const;
  QMenu* PopupMenu() const { return popup_; }

  const TTmLangTree& SystemTree() const { return system_; }
  const TTmLangTree& DatabaseTree() const { return database_; }
  const TTmLangNode* FindTopNode(const TTmLangTree& tree, const AnsiString& text) const;
  TLangTreeWidget* SystemView() const { return systemView_; }
  TLangTreeWidget* DatabaseView() const { return databaseView_; }
  QLabel* DocumentValueLabel() const { return documentValue_; }
  QLabel* SegmentValueLabel() const { return segmentValue_; }

 private:
  void AddDatabaseLanguage(const TTmLanguageObject& language);
  void ShowTree(QTreeWidget* view, const TTmLangTree& tree);
  const TTmLangNode* SelectedNode(QTreeWidget* view) const;
  QIcon FlagOf(const TTmLangNode& node) const;
  bool FromSystemTree(const QDropEvent* event) const;
  template <class F>
  void Guarded(F f);

  IGsTranslationMemory* tm_;
  std::vector<std::unique_ptr<TTmLanguageObject>> languages_;
  TTmLangTree system_, database_;
  bool changed_ = false;
  TLangTreeWidget* systemView_;
  TLangTreeWidget* databaseView_;
  QToolBar* toolBar_;
  QMenu* popup_;
  QAction* addItem_;
  QAction* dropItem_;
  QGroupBox* infoBox_;
  QLabel* documentsLabel_;
  QLabel* segmentsLabel_;
  QLabel* documentValue_;
  QLabel* segmentValue_;
};

}  // namespace gs

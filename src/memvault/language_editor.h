// The language editor: the languages the system knows beside those a
// memory stores, grouped by language with their locales; adding a system
// language to the memory and dropping a memory's language with everything
// in it, both written at once; the number of documents and segments of a
// memory language.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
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

  const TTmLangTree& SystemTree() const { return system_; }
  const TTmLangTree& DatabaseTree() const { return database_; }
  const TTmLangNode* FindTopNode(const TTmLangTree& tree, const AnsiString& text) const;
  QTreeWidget* SystemView() const { return systemView_; }
  QTreeWidget* DatabaseView() const { return databaseView_; }
  QLabel* DocumentValueLabel() const { return documentValue_; }
  QLabel* SegmentValueLabel() const { return segmentValue_; }

 private:
  void AddDatabaseLanguage(const TTmLanguageObject& language);
  void ShowTree(QTreeWidget* view, const TTmLangTree& tree);
  const TTmLangNode* SelectedNode(QTreeWidget* view) const;

  IGsTranslationMemory* tm_;
  std::vector<std::unique_ptr<TTmLanguageObject>> languages_;
  TTmLangTree system_, database_;
  bool changed_ = false;
  QTreeWidget* systemView_;
  QTreeWidget* databaseView_;
  QPushButton* addBtn_;
  QPushButton* dropBtn_;
  QGroupBox* infoBox_;
  QLabel* documentsLabel_;
  QLabel* segmentsLabel_;
  QLabel* documentValue_;
  QLabel* segmentValue_;
};

}  // namespace gs

// The element and attribute paths of an XML file as a check tree: repeated
// elements under one path share a node, so a list of a thousand items gives
// one node. The marked paths become the XML target's key rules; the
// xml:lang values met tell whether the file holds several languages.
#pragma once

#include "uikit/forms.h"

#include <memory>
#include <string>
#include <vector>

#include "targets/other/xml/xml_key_rules.h"

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TGsProgressDialog;
class TGsXmlTag;

class TXmlFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TXmlFrame(QWidget* parent = nullptr);
  ~TXmlFrame() override;

  // Empties the tree and reads the file's paths; a missing or unreadable
  // file leaves it empty. A large file is read under a progress window in
  // which Escape stops the reading (the tree stays empty then).
  void LoadFile(const std::string& fileName);
  // The rules of the marked paths; the frame keeps the root rule.
  const TXmlTagKey& GetKey();
  void SetKey(const TXmlTagKey& key);
  // Marks every node that may carry a mark.
  void SelectAll();
  // The number of marked nodes.
  int MarkCount() const;

  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  const WideString& GetLanguage(int index) const { return languages_.at(static_cast<std::size_t>(index)); }
  WideString GetFirstLanguage() const { return languages_.empty() ? WideString() : languages_.front(); }
  bool IsMultilingual() const { return languages_.size() > 1; }

  QTreeWidget* Tree() const { return tree_; }
  QMenu* PopupMenu() const { return menu_; }
  // The node's data type as one of the thirteen choices, and setting it.
  int GetDataTypeIndex(QTreeWidgetItem* item) const;
  void SetDataTypeIndex(QTreeWidgetItem* item, int index);
  // "String", "Raw", "Bitmap" or "Code" by the data type of a node with a
  // value; '' for a node without one.
  static QString PictureOf(const QTreeWidgetItem* item);
  // Fills the popup for the node: false (no popup) when none is selected
  // or it is disabled.
  bool PreparePopup(QTreeWidgetItem* item);
  // "Properties...": the element dialog on the node; true after OK.
  bool ShowProperties(QTreeWidgetItem* item);
  // A tag node may be marked when it has a value or no child tag nodes; an
  // attribute node always.
  bool MayBeMarked(QTreeWidgetItem* item) const;

 private:
  struct TNodeData;
  TNodeData* Data(QTreeWidgetItem* item) const;
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const WideString& name, bool attribute);
  QTreeWidgetItem* FindChild(QTreeWidgetItem* parent, const WideString& name, bool attribute) const;
  void BuildElement(const TGsXmlTag& element, QTreeWidgetItem* parent);
  bool Matters(QTreeWidgetItem* item) const;
  void AddKeys(QTreeWidgetItem* item, TXmlTagKey& key, bool top);
  void MarkFromKey(QTreeWidgetItem* item, const TXmlTagKey& key);
  void ItemChanged(QTreeWidgetItem* item);
  void UpdatePicture(QTreeWidgetItem* item);
  void ShowProgress(int percent);

  QTreeWidget* tree_;
  QMenu* menu_;
  std::vector<std::unique_ptr<TNodeData>> nodes_;
  std::vector<WideString> languages_;
  TXmlTagKey key_;
  bool updating_ = false;
  // While a large file is read and its tree built.
  std::unique_ptr<TGsProgressDialog> progress_;
  int shownPercent_ = -1;
  int nodeCount_ = 0;
  int nodesDone_ = 0;
};

}  // namespace gs

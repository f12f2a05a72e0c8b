// The keys of an INI file as a check tree: one node per section, its keys
// below. The marked nodes become the INI target's key rules: a marked
// section stands for all its keys.
#pragma once

#include "uikit/forms.h"

#include <string>

#include "targets/other/text/ini_target.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TIniFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TIniFrame(QWidget* parent = nullptr);

  // Empties the tree and reads the file's sections and keys; a missing file
  // leaves it empty. A section line without "]" raises, naming the line
  // (blank and comment lines counted); what came before it stays.
  void LoadFile(const std::string& fileName);
  // One rule per marked node, depth first. The frame owns the list.
  const TIniKeys& GetKeys();
  void SetKeys(const TIniKeys& keys);

  QTreeWidget* Tree() const { return tree_; }
  int SectionCount() const;
  // The section node of that name (ignoring case), or nil.
  QTreeWidgetItem* FindSection(const QString& name) const;
  // The key node of that name under the section (ignoring case), or nil.
  static QTreeWidgetItem* FindKey(QTreeWidgetItem* section, const QString& name);

  void Retranslate() override;

 private:
  QLabel* label_;
  QTreeWidget* tree_;
  TIniKeys keys_;
};

}  // namespace gs

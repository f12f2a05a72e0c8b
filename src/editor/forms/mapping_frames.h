// The components frame of the mapping editors: the rows are clones of a
// list of component mappings, compared with a reference list (the built-in
// defaults for the global options, the global current list for a target's
// own). In a target's list the automapped, custom and unused rows can be
// confirmed, published to the global options or purged.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <vector>

#include "project/model/items.h"
#include "project/options/rad_options.h"
#include "uikit/forms.h"

namespace gs {

class TMapComponentsFrame : public QWidget {
 public:
  explicit TMapComponentsFrame(QWidget* parent = nullptr);
  ~TMapComponentsFrame() override;

  void SetOptions(TRadOptions* options) { options_ = options; }
  void SetReference(const TMapComponents* reference) { reference_ = reference; }
  // True when the reference list is the current list of the options: the
  // frame edits a target's list.
  bool IsTargetMode() const;
  bool HasReference() const { return reference_ != nullptr; }

  // Rows := clones of the entries; the first row selected; states counted.
  void LoadFrom(const TMapComponents& list);
  // The list gets a clone of every row; two rows of one name raise the
  // list's duplicate-name error before the list is touched.
  void SaveTo(TMapComponents& list) const;
  // Rows of the same name (exact case) are assigned, others appended;
  // entries without a class are skipped.
  void Merge(const TMapComponents& list);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  TMapComponent& Row(int index) const { return *rows_.at(static_cast<std::size_t>(index)); }
  int GetSelected() const;
  void Select(int index);
  int AutoCount() const { return autoCount_; }
  int CustomCount() const { return customCount_; }
  int UnusedCount() const { return unusedCount_; }

  // Every row's state from the reference entry of its name (none: 2, equal:
  // 0, different: 1) and the counts.
  void UpdateStates();
  void UpdateControls();
  void ItemChanged();

  // The component dialog captioned "Add Component" or "Edit Component";
  // an edited row is compared with the reference entry of its name.
  void Add();
  void Edit();
  void Remove();
  void SetDefaults();
  void RestoreDefaults();
  static WideString GetItemsName();
  // The rows as a list file; a file of another kind leaves the rows as
  // they were.
  void ExportToFile(const std::string& fileName) const;
  void ImportFromFile(const std::string& fileName);
  // The commands of a row's pop-up menu in a target's list.
  void FillRowMenu(IGsPopupMenu& menu);
  void Confirm();
  void ConfirmAll();
  void Publish();
  void PublishAll();
  void Purge();

  QTreeWidget* List() const { return list_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* EditButton() const { return edit_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* ExportButton() const { return export_; }
  QPushButton* ImportButton() const { return import_; }
  QPushButton* ConfirmButton() const { return confirm_; }
  QPushButton* ConfirmAllButton() const { return confirmAll_; }
  QPushButton* PublishButton() const { return publish_; }
  QPushButton* PublishAllButton() const { return publishAll_; }
  QPushButton* PurgeButton() const { return purge_; }
  void Retranslate();

 private:
  void FillList();
  void PublishRow(const TMapComponent& row);
  void ExportCommand();
  void ImportCommand();

  TRadOptions* options_ = nullptr;
  const TMapComponents* reference_ = nullptr;
  std::vector<std::unique_ptr<TMapComponent>> rows_;
  int autoCount_ = 0;
  int customCount_ = 0;
  int unusedCount_ = 0;
  QTreeWidget* list_;
  QPushButton* add_;
  QPushButton* edit_;
  QPushButton* remove_;
  QPushButton* export_;
  QPushButton* import_;
  QPushButton* confirm_;
  QPushButton* confirmAll_;
  QPushButton* publish_;
  QPushButton* publishAll_;
  QPushButton* purge_;
};

// The "Components" dialog: one components frame over a list, against the
// reference mappings' components; Default restores the reference list.
class TMapComponentsDialog : public TGsDefaultDialog {
 public:
  explicit TMapComponentsDialog(QWidget* parent = nullptr);
  TMapComponentsFrame* Frame() const { return frame_; }
  void SetOptions(TRadOptions* options) { frame_->SetOptions(options); }
  void SetReference(const TRadMappings* mappings);
  void LoadFrom(const TMapComponents& list) { frame_->LoadFrom(list); }
  // Raises the duplicate-name error and leaves the list whole when two rows
  // share a name.
  void SaveTo(TMapComponents& list) const { frame_->SaveTo(list); }
  void UpdateControls() override;
  void Retranslate() override;
  // The frame asks before it restores.
  void SetDefaults() override { frame_->SetDefaults(); }

 private:
  TMapComponentsFrame* frame_;
};

// "Exclude Item": the name of the component or property that leaves the
// translation, in a group box; the rows set the captions and the name.
class TMapExcludeItemDialog : public TGsOkCancelDialog {
 public:
  explicit TMapExcludeItemDialog(QWidget* parent = nullptr);
  QGroupBox* NameGroup() const { return group_; }
  QLineEdit* NameEdit() const { return edit_; }

 private:
  QGroupBox* group_;
  QLineEdit* edit_;
};

// The mapping dialogs in the program's registry: the Components dialog for
// TMapComponents::Edit and the exclude-item dialog of the rows.
void RegisterMappingDialogs();

}  // namespace gs

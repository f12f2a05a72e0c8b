// The dialogs of one mapping entry: "Property" (a property rule), the
// component and keyword dialogs that pick a form-model class from the
// platform's list and show a sample of it, and the properties frame the
// component dialog holds. Each edits a copy: the caller's entry changes
// only by SaveTo.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "project/options/component_mapping.h"
#include "uikit/forms.h"

namespace gs {

class TMapSamplePreview;
class TRadComponent;
class TRadOptions;

// The "Glossant items" files of the mapping lists: the filter and the
// default extension of their file dialogs.
WideString MapItemsFilter();
inline constexpr const char* kMapItemsExtension = "gsi";

class TMapPropertyDialog : public TGsDefaultDialog {
 public:
  explicit TMapPropertyDialog(QWidget* parent = nullptr);
  // The entry Default restores; nil disables Default.
  void SetReference(const TMapProperty* reference);
  void LoadFrom(const TMapProperty& entry);
  void SaveTo(TMapProperty& entry) const;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  QLineEdit* NameEdit() const { return nameEdit_; }
  QButtonGroup* ModeGroup() const { return mode_; }

 private:
  const TMapProperty* reference_ = nullptr;
  QGroupBox* nameGroup_;
  QLineEdit* nameEdit_;
  QGroupBox* modeGroup_;
  QButtonGroup* mode_;
};

// The property rules of one component mapping, compared with the rules of
// the reference entry.
class TMapPropertiesFrame : public QWidget {
 public:
  explicit TMapPropertiesFrame(QWidget* parent = nullptr);
  ~TMapPropertiesFrame() override;

  void SetReference(const TMapProperties* reference) { reference_ = reference; }
  const TMapProperties* GetReference() const { return reference_; }
  // Rows := clones of the entries; the first selected; states computed.
  void LoadFrom(const TMapProperties& list);
  // Two rows of one name raise the list's duplicate-name error before the
  // list is touched.
  void SaveTo(TMapProperties& list) const;
  // Rows of the same name (exact case) are assigned, others appended.
  void Merge(const TMapProperties& list);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  TMapProperty& Row(int index) const { return *rows_.at(static_cast<std::size_t>(index)); }
  int GetSelected() const;
  void Select(int index);
  static WideString GetItemsName();

  void UpdateStates();
  void UpdateControls();
  void ItemChanged();
  void Add();
  void Edit();
  void Remove();
  void SetDefaults();
  void RestoreDefaults();
  void ExportToFile(const std::string& fileName) const;
  void ImportFromFile(const std::string& fileName);
  void Retranslate();

  QTreeWidget* List() const { return list_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* EditButton() const { return edit_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* ExportButton() const { return export_; }
  QPushButton* ImportButton() const { return import_; }

 private:
  void FillList();
  void ExportCommand();
  void ImportCommand();

  const TMapProperties* reference_ = nullptr;
  std::vector<std::unique_ptr<TMapProperty>> rows_;
  QTreeWidget* list_;
  QPushButton* add_;
  QPushButton* edit_;
  QPushButton* remove_;
  QPushButton* export_;
  QPushButton* import_;
};

// A name and a form-model class of the platform, with a sample of the
// class drawn as it looks on a form and the class's description.
class TMapSampleDialog : public TGsDefaultDialog {
 public:
  explicit TMapSampleDialog(QWidget* parent = nullptr);
  ~TMapSampleDialog() override;

  // Fills the class list once: every registered class the platform accepts.
  void SetOptions(TRadOptions* options);
  TRadOptions* GetOptions() const { return options_; }
  // The registered name of the selected class; empty when none is.
  std::string GetSelectedClass() const;
  // Nothing when the class is not listed.
  void SelectClass(const std::string& className);
  void Retranslate() override;

  QLineEdit* NameEdit() const { return nameEdit_; }
  QComboBox* ComponentComboBox() const { return componentCombo_; }
  QGroupBox* ComponentGroupBox() const { return componentGroup_; }
  QLabel* HintText() const { return hintText_; }
  TMapSamplePreview* Preview() const { return preview_; }
  // The sample of the selected class on the preview; nil without one.
  TRadComponent* GetSample() const;
  QWidget* PreviewWidget() const;

 protected:
  // An empty name or no class keeps the dialog open.
  void FormCloseQuery(bool& canClose) override;
  void SampleChanged();

 private:
  TRadOptions* options_ = nullptr;
  QGroupBox* nameGroup_;
  QLineEdit* nameEdit_;
  QGroupBox* componentGroup_;
  QComboBox* componentCombo_;
  TMapSamplePreview* preview_;
  QLabel* hintText_;
};

class TMapComponentDialog : public TMapSampleDialog {
 public:
  explicit TMapComponentDialog(QWidget* parent = nullptr);
  // The entry Default restores; its rules become the properties' reference.
  void SetReference(const TMapComponent* reference);
  // Shows the name read-only.
  void SetName(const std::string& name);
  void LoadFrom(const TMapComponent& entry);
  // The properties' duplicate-name error leaves the entry as it was.
  void SaveTo(TMapComponent& entry) const;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  QCheckBox* ExcludedCheckBox() const { return excluded_; }
  TMapPropertiesFrame* PropertiesFrame() const { return properties_; }

 private:
  const TMapComponent* reference_ = nullptr;
  QCheckBox* excluded_;
  QGroupBox* propertiesGroup_;
  TMapPropertiesFrame* properties_;
};

class TMapKeywordDialog : public TMapSampleDialog {
 public:
  explicit TMapKeywordDialog(QWidget* parent = nullptr);
  void SetReference(const TMapKeyword* reference);
  // The name and the class can be changed only for a custom keyword.
  void LoadFrom(const TMapKeyword& entry);
  void SaveTo(TMapKeyword& entry) const;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

 private:
  const TMapKeyword* reference_ = nullptr;
};

// The keywords of a platform: tails of window class names and the
// form-model class each stands for, in matching order.
class TMapKeywordsFrame : public QWidget {
 public:
  explicit TMapKeywordsFrame(QWidget* parent = nullptr);
  ~TMapKeywordsFrame() override;

  void SetOptions(TRadOptions* options) { options_ = options; }
  void SetReference(const TMapKeywords* reference) { reference_ = reference; }
  // The reference list is the current list of the options.
  bool IsTargetMode() const;
  void LoadFrom(const TMapKeywords& list);
  void SaveTo(TMapKeywords& list) const;
  // Rows of the same name (exact case) are assigned, others appended.
  void Merge(const TMapKeywords& list);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  TMapKeyword& Row(int index) const { return *rows_.at(static_cast<std::size_t>(index)); }
  int GetSelected() const;
  void Select(int index);
  static WideString GetItemsName();

  void UpdateStates();
  void UpdateControls();
  void ItemChanged();
  void Add();
  void Edit();
  void Remove();
  void SetDefaults();
  void RestoreDefaults();
  void ExportToFile(const std::string& fileName) const;
  void ImportFromFile(const std::string& fileName);
  void Retranslate();

  QTreeWidget* List() const { return list_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* EditButton() const { return edit_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* ExportButton() const { return export_; }
  QPushButton* ImportButton() const { return import_; }

 private:
  void FillList();
  void ExportCommand();
  void ImportCommand();

  TRadOptions* options_ = nullptr;
  const TMapKeywords* reference_ = nullptr;
  std::vector<std::unique_ptr<TMapKeyword>> rows_;
  QTreeWidget* list_;
  QPushButton* add_;
  QPushButton* edit_;
  QPushButton* remove_;
  QPushButton* export_;
  QPushButton* import_;
};

// The component dialog of the form editor's "Map component..." command in
// the program's registry (idempotent).
void RegisterMappingEntryDialogs();

}  // namespace gs

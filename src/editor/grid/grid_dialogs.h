// The grid's dialogs and option frames: the fixed columns, the language
// columns and the grid options dialogs, the log view's options, the filter
// dialog with its data-types frame (shared with the export wizard and the
// Windows target dialog), and the option frames the options dialog shows as
// its "Grid" and "Log page" pages.
#pragma once

#include <cstdint>

#include "editor/grid/grid_filter.h"
#include "editor/grid/translation_grid.h"
#include "project/model/fields.h"
#include "uikit/forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QCheckBox;
class QTabWidget;
class QVBoxLayout;

namespace gs {

class TEnvironmentFontControl;
struct TViewOptionTable;
class TEnvironmentGrid;
class TEnvironmentTaskView;
class TFontFrame;

// What the log view keeps in the view settings.
struct TLogViewSettings {
  WideString FontName = u"MS Sans Serif";
  int FontSize = 8;
  std::uint8_t Options = 0;  // bit 0: hide the selection without the focus
  bool operator==(const TLogViewSettings&) const = default;
};

// The font group every view-settings frame starts with.
class TGridFontSettingsFrame : public TGsFrame {
  Q_OBJECT

 public:
  TGridFontSettingsFrame(QWidget* parent, WideString defaultFontName, int defaultFontSize);
  QGroupBox* FontGroupBox() const { return fontGroup_; }
  TFontFrame* FontFrame() const { return fontFrame_; }
  void LoadFont(const WideString& name, int size);
  void SaveFont(WideString& name, int& size) const;
  void SetDefaults() override;
  void Retranslate() override;

 protected:
  // The layout the descendants add their groups to, below the font group.
  QVBoxLayout* Column() const { return column_; }

 private:
  QGroupBox* fontGroup_;
  TFontFrame* fontFrame_;
  QVBoxLayout* column_;
  WideString defaultFontName_;
  int defaultFontSize_;
  WideString loadedName_;
};

class TOptionsEnvironmentGridFrame : public TGridFontSettingsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentGridFrame(QWidget* parent = nullptr);
  QListWidget* OptionsListBox() const { return optionsList_; }
  QLineEdit* LongThresholdEdit() const { return thresholdEdit_; }
  void LoadOptions(const TGridSettings& settings);
  void SaveOptions(TGridSettings& settings) const;
  // The same with the grid settings of the program's view settings.
  void LoadOptions(const TEnvironmentGrid& settings);
  void SaveOptions(TEnvironmentGrid& settings) const;
  void SetDefaults() override;
  void Retranslate() override;
  WideString GetPageCaption() const;

 private:
  QGroupBox* optionsGroup_;
  QListWidget* optionsList_;
  QGroupBox* settingsGroup_;
  QLabel* thresholdLabel_;
  QLineEdit* thresholdEdit_;
  QLabel* percentLabel_;
};

class TOptionsEnvironmentTaskFrame : public TGridFontSettingsFrame {
  Q_OBJECT

 public:
  explicit TOptionsEnvironmentTaskFrame(QWidget* parent = nullptr);
  QListWidget* OptionsListBox() const { return optionsList_; }
  void LoadOptions(const TLogViewSettings& settings);
  void SaveOptions(TLogViewSettings& settings) const;
  void LoadOptions(const TEnvironmentTaskView& settings);
  void SaveOptions(TEnvironmentTaskView& settings) const;
  void SetDefaults() override;
  void Retranslate() override;
  WideString GetPageCaption() const;

 private:
  QGroupBox* optionsGroup_;
  QListWidget* optionsList_;
};

// The page of one view's settings in the program's view settings (tree,
// validation, statistics or node view): its font and one check box per
// option of the view's option table, in bit order.
class TOptionsEnvironmentViewFrame : public TGridFontSettingsFrame {
  Q_OBJECT

 public:
  // The settings object gives the defaults, the option table and the caption.
  TOptionsEnvironmentViewFrame(const TEnvironmentFontControl& kind, QWidget* parent = nullptr);
  QListWidget* OptionsListBox() const { return optionsList_; }
  void LoadOptions(const TEnvironmentFontControl& settings);
  void SaveOptions(TEnvironmentFontControl& settings) const;
  void SetDefaults() override;
  void Retranslate() override;

 private:
  const TViewOptionTable& table_;
  std::uint32_t defaultOptions_;
  QGroupBox* optionsGroup_;
  QListWidget* optionsList_;
};

// The small dialog of one view's settings ("Tree Options", "Validate View
// Options", "Statistics View Options", "Node View Options").
class TViewOptionsDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  TViewOptionsDialog(const TEnvironmentFontControl& kind, const ResourceString& caption, std::string helpTopic,
                     QWidget* parent = nullptr);
  TOptionsEnvironmentViewFrame* Frame() const { return frame_; }
  void SetDefaults() override;
  void Retranslate() override;
  std::string GetHelpTopic() const override { return helpTopic_; }

 private:
  const ResourceString& caption_;
  std::string helpTopic_;
  TOptionsEnvironmentViewFrame* frame_;
};

// Shows the dialog of the view those settings belong to; on OK the settings
// take what it shows and true is returned.
bool EditViewOptions(TEnvironmentFontControl& settings, QWidget* parent = nullptr);

class TGridColsDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGridColsDialog(QWidget* parent = nullptr);
  QListWidget* ListBox() const { return list_; }
  void Fill(TGrid& grid);
  void Apply(TGrid& grid) const;
  void SetDefaults() override;
  void Retranslate() override;

 private:
  QListWidget* list_;
  TGrid* grid_ = nullptr;
};

class TGridLanguagesDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGridLanguagesDialog(QWidget* parent = nullptr);
  QListWidget* ListBox() const { return list_; }
  void Fill(TGrid& grid);
  void Apply(TGrid& grid) const;
  void Retranslate() override;

 private:
  QListWidget* list_;
};

class TGridOptionsDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGridOptionsDialog(QWidget* parent = nullptr);
  TOptionsEnvironmentGridFrame* Frame() const { return frame_; }
  void SetDefaults() override;
  void Retranslate() override;

 private:
  TOptionsEnvironmentGridFrame* frame_;
};

class TTaskViewOptionsDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TTaskViewOptionsDialog(QWidget* parent = nullptr);
  TOptionsEnvironmentTaskFrame* Frame() const { return frame_; }
  void SetDefaults() override;
  void Retranslate() override;
  std::string GetHelpTopic() const override;

 private:
  TOptionsEnvironmentTaskFrame* frame_;
};

// A check list of every registered data type, by display name.
class TDataTypesFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TDataTypesFrame(QWidget* parent = nullptr);
  QListWidget* ListBox() const { return list_; }
  int Count() const;
  TFieldClass GetClass(int index) const;
  void SetDefaults() override;
  void GetDataTypes(TDataTypes& types) const;
  void SetDataTypes(const TDataTypes& types);
  void GetExcludedDataTypes(TDataTypes& types) const;
  void SetExcludedDataTypes(const TDataTypes& types);

 private:
  void Tick(const std::function<bool(TFieldClass)>& ticked);
  QListWidget* list_;
};

class TGridFilterDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGridFilterDialog(QWidget* parent = nullptr);
  QTabWidget* PageControl() const { return pages_; }
  TDataTypesFrame* DataTypesFrame() const { return dataTypes_; }
  QListWidget* TranslationStatusesListBox() const { return translationStatuses_; }
  QListWidget* RowStatusesListBox() const { return rowStatuses_; }
  QListWidget* PrioritiesListBox() const { return priorities_; }
  QRadioButton* EnabledButton(int index) const { return enabled_[index]; }
  QRadioButton* CustomButton(int index) const { return custom_[index]; }
  QLineEdit* NativeTextEdit() const { return nativeText_; }
  QLineEdit* TranslationTextEdit() const { return translationText_; }
  QCheckBox* CaseSensitiveCheckBox() const { return caseSensitive_; }
  QCheckBox* WholeStringOnlyCheckBox() const { return wholeString_; }

  void LoadFromFilter(const TGridFilter& filter);
  void SaveToFilter(TGridFilter& filter) const;
  void SetDefaults() override;
  void Retranslate() override;

 private:
  QTabWidget* pages_;
  TDataTypesFrame* dataTypes_;
  QListWidget* translationStatuses_;
  QListWidget* rowStatuses_;
  QListWidget* priorities_;
  QGroupBox* enabledGroup_;
  QRadioButton* enabled_[3];
  QGroupBox* nativeGroup_;
  QLineEdit* nativeText_;
  QGroupBox* translationGroup_;
  QLineEdit* translationText_;
  QGroupBox* optionsGroup_;
  QCheckBox* caseSensitive_;
  QCheckBox* wholeString_;
  QGroupBox* customGroup_;
  QRadioButton* custom_[2];
};

// The grid's dialog commands: each shows its dialog modally and applies it
// on OK (true).
bool GridColumnsDialog(TGrid& grid);
bool GridLanguagesDialog(TGrid& grid);
// The settings are the environment's grid settings: OK stores the frame
// into them and the grid takes them.
bool GridOptionsDialog(TGrid& grid, TGridSettings& settings);
bool GridOptionsDialog(TGrid& grid, TEnvironmentGrid& settings);
bool GridFilterDialog(TGrid& grid);
bool TaskViewOptionsDialog(TLogViewSettings& settings);
bool TaskViewOptionsDialog(TEnvironmentTaskView& settings);

// The grid settings of the view settings, and back.
TGridSettings GridSettingsOf(const TEnvironmentGrid& environment);
void StoreGridSettings(const TGridSettings& settings, TEnvironmentGrid& environment);

}  // namespace gs

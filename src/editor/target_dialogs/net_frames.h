// The frames of the .NET target dialogs: the build options byte (resource
// compilation, satellite assemblies, clean-up), the texts passed to the
// assembly linker and for the language, and the list of form properties the
// scan leaves out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "project/targets/excluded_properties.h"
#include "uikit/forms.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QGroupBox;

namespace gs {

// The default options byte: scan images, right to left, compile, create
// the satellite assemblies and delete the .resources files.
inline constexpr std::uint8_t kDefaultNetOptions = 155;

// One label and one edit holding a parameter text.
class TStringParameterFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TStringParameterFrame(QWidget* parent = nullptr);

  WideString GetValue() const;
  void SetValue(const WideString& value);
  // Adds the text after a blank (none when the edit is empty).
  void Append(const WideString& text);
  void Clear();
  void SetDefaults() override { Clear(); }

  QLabel* ValueLabel = nullptr;
  QLineEdit* ValueEdit = nullptr;
};

class TNetLanguageParameterFrame : public TStringParameterFrame {
  Q_OBJECT

 public:
  explicit TNetLanguageParameterFrame(QWidget* parent = nullptr);
  void Retranslate() override;
};

class TAlParametersFrame : public TStringParameterFrame {
  Q_OBJECT

 public:
  explicit TAlParametersFrame(QWidget* parent = nullptr);
  void Retranslate() override;

  // Appends /name:"value".
  void AddOption(const char* name, const WideString& value);
  void AddKeyFileClick();

  QMenu* PopupMenu = nullptr;
  QAction* AddProductNameMenu = nullptr;
  QAction* AddProductVersionMenu = nullptr;
  QAction* AddDescriptionMenu = nullptr;
  QAction* AddCompanyNameMenu = nullptr;
  QAction* AddCopyrightMenu = nullptr;
  QAction* AddKeyFileMenu = nullptr;
  QAction* AddKeyContainerMenu = nullptr;
  QAction* ClearMenu = nullptr;
};

// The check boxes of bits 0, 1, 2 and 5.
class TBaseNetOptionsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TBaseNetOptionsFrame(QWidget* parent = nullptr);

  virtual std::uint8_t GetOptions() const;
  virtual void SetOptions(std::uint8_t options);
  void SetDefaults() override { SetOptions(kDefaultNetOptions); }
  void Retranslate() override;

  QCheckBox* ScanImagesCheck = nullptr;
  QCheckBox* SetRightToLeftCheck = nullptr;
  QCheckBox* MirrorFormsCheck = nullptr;
  QCheckBox* PrivateResourceCheck = nullptr;

 protected:
  QCheckBox* AddCheck(const char* name, bool reportsChange);
  class QVBoxLayout* Column() const { return column_; }

 private:
  class QVBoxLayout* column_ = nullptr;
};

// All eight bits.
class TNetOptionsFrame : public TBaseNetOptionsFrame {
  Q_OBJECT

 public:
  explicit TNetOptionsFrame(QWidget* parent = nullptr);

  std::uint8_t GetOptions() const override;
  void SetOptions(std::uint8_t options) override;
  void UpdateControls() override;
  void Retranslate() override;

  QCheckBox* CompileResourceCheck = nullptr;
  QCheckBox* CreateAssemblyCheck = nullptr;
  QCheckBox* DeleteResxCheck = nullptr;
  QCheckBox* DeleteResourcesCheck = nullptr;
};

class TTargetExcludeDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TTargetExcludeDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  QGroupBox* ValueGroup = nullptr;
  QLineEdit* ComponentEdit = nullptr;
};

class TExcludePropertiesFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TExcludePropertiesFrame(QWidget* parent = nullptr);

  // The rows' texts in order (the frame keeps the list).
  TTargetExcludeProperties& GetProperties();
  void SetProperties(const TTargetExcludeProperties& properties);
  // Removes the row of that exact text, or appends one.
  void Toggle(const WideString& name);
  bool HasRow(const WideString& name) const;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  void AddButtonClick();
  void EditButtonClick();
  void DeleteButtonClick();
  // The value dialog of Add and Edit; tests replace it. False: cancelled.
  std::function<bool(WideString& value)> EditValue;

  QTreeWidget* ListView = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* DeleteButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, class QEvent* event) override;

 private:
  void AppendRow(const WideString& text);
  std::unique_ptr<TTargetExcludeProperties> properties_;
};

class TNetExcludePropertiesFrame : public TExcludePropertiesFrame {
  Q_OBJECT

 public:
  explicit TNetExcludePropertiesFrame(QWidget* parent = nullptr);
  // The items' captions as they read before the menu opens.
  void PopupMenuPopup();

  QMenu* PopupMenu = nullptr;
  QAction* ImageItem = nullptr;
  QAction* IconItem = nullptr;
};

}  // namespace gs

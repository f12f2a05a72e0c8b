// The property dialogs of the target kinds whose settings fit on the shared
// pages or on a page or two of their own: Visual Basic and MobileVB
// projects, Visual Basic forms, JBuilder projects, Java resource bundles,
// XLIFF and INI files.
#pragma once

#include "editor/properties/target_dialog.h"

class QCheckBox;
class QListWidget;

namespace gs {

class TIniFrame;
class TKeyFormatFrame;

class TJavaProjectTargetDialog : public TProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TJavaProjectTargetDialog(QWidget* parent = nullptr);
};

class TJBuilderTargetDialog : public TJavaProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TJBuilderTargetDialog(QWidget* parent = nullptr);
  WideString GetFileDialogTitle() const override;
  void Retranslate() override;
};

class TMobileVbTargetDialog : public TProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TMobileVbTargetDialog(QWidget* parent = nullptr);
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QCheckBox* ScanImagesCheck() const { return scanImagesCheck_; }

 private:
  QCheckBox* scanImagesCheck_;
};

// The "Resources" page: the kinds of project files that are localized.
class TVbTargetDialog : public TProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TVbTargetDialog(QWidget* parent = nullptr);
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* ResourcesSheet() const { return resourcesSheet_; }
  QListWidget* ResourceList() const { return resourceList_; }

 private:
  QWidget* resourcesSheet_;
  QListWidget* resourceList_;
};

class TVisualBasicProjectTargetDialog : public TVbTargetDialog {
  Q_OBJECT

 public:
  explicit TVisualBasicProjectTargetDialog(QWidget* parent = nullptr);
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QCheckBox* ShowWysiwygCheck() const { return showWysiwygCheck_; }
  QCheckBox* CompileCheck() const { return compileCheck_; }

 private:
  QCheckBox* showWysiwygCheck_;
  QCheckBox* compileCheck_;
};

class TEmbeddedVisualBasicProjectTargetDialog : public TVbTargetDialog {
  Q_OBJECT

 public:
  explicit TEmbeddedVisualBasicProjectTargetDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

class TVisualBasicFormTargetDialog : public TFilesTargetDialog {
  Q_OBJECT

 public:
  explicit TVisualBasicFormTargetDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

class TJavaResourceTargetDialog : public TBundleTargetDialog {
  Q_OBJECT

 public:
  explicit TJavaResourceTargetDialog(QWidget* parent = nullptr);
  WideString GetFileDialogTitle() const override;
  void Retranslate() override;
};

class TXliffTargetDialog : public TFileTargetDialog {
  Q_OBJECT

 public:
  explicit TXliffTargetDialog(QWidget* parent = nullptr);
  WideString GetFileDialogTitle() const override;
  void Retranslate() override;
};

// "Keys" (the INI frame reading the file in the file edit) and
// "Properties".
class TIniTargetDialog : public TTreeViewTargetDialog {
  Q_OBJECT

 public:
  explicit TIniTargetDialog(QWidget* parent = nullptr);
  WideString GetFileDialogTitle() const override;
  void FileNameChanged() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* KeysSheet() const { return keysSheet_; }
  TIniFrame* IniFrame() const { return iniFrame_; }
  QCheckBox* IgnoreWhiteSpacesCheck() const { return ignoreWhiteSpacesCheck_; }

 private:
  QWidget* keysSheet_;
  TIniFrame* iniFrame_;
  QWidget* propertiesSheet_;
  QCheckBox* ignoreWhiteSpacesCheck_;
};

// A key file: the "Format" page with its delimited-text options.
class TKeyTargetDialog : public TFilesTargetDialog {
  Q_OBJECT

 public:
  explicit TKeyTargetDialog(QWidget* parent = nullptr);
  WideString GetFileDialogTitle() const override;
  // The options found in the file of the file edit.
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* FormatSheet() const { return formatSheet_; }
  TKeyFormatFrame* FormatFrame() const { return formatFrame_; }

 private:
  QWidget* formatSheet_;
  TKeyFormatFrame* formatFrame_;
};

// Registers the dialogs of this unit under their kinds' names.
void RegisterKindDialogs();
void UnregisterKindDialogs();

}  // namespace gs

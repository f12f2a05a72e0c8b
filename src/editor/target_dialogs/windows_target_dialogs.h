// The property dialogs of Windows targets: resource types and data types of
// every Windows file, output kinds, resource-library options and fonts of
// binaries, VCL options and input methods of Delphi and C++Builder
// binaries, and the platform branch of resource-only and Visual Basic
// executables.
#pragma once

#include <string>

#include "editor/properties/target_dialog.h"

// The class names suffice for the pointer members below, so users of this header need not pull in
// the Qt widget headers. A source that calls into these widgets includes them itself.
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace gs {

// Also known by name only; code that uses the members of these frames needs the headers that
// define them.
class TDataTypesFrame;
class TDrcFileFrame;
class TFontsChangeFrame;
class TImeModesFrame;
class TVclOptionsFrame;
class TWindowsBinaryOutputFilesFrame;
class TWindowsResourcesFrame;

// The base for the other dialogs here. A node given to SaveToNode or LoadFromNode must be a
// TWindowsTarget, since the methods cast without a check. The class has no destructor of its own
// and leaves deletion of its widgets to Qt.
class TWindowsTargetDialog : public TFileTargetDialog {
  Q_OBJECT

 public:
  explicit TWindowsTargetDialog(QWidget* parent = nullptr);

  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* ResourcesSheet = nullptr;
  // The null initializer matters: UpdateControls tests this pointer to find out whether the page
  // has been built.
  TWindowsResourcesFrame* ResourcesFrame = nullptr;
  QWidget* DataTypesSheet = nullptr;
  TDataTypesFrame* DataTypesFrame = nullptr;
};

// Adds no settings to the base, only its own object name and window title.
class TWinRcTargetDialog : public TWindowsTargetDialog {
  Q_OBJECT

 public:
  explicit TWinRcTargetDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

// Connects the output kinds with the options that depend on them: the resource options are enabled
// only while the resource library is among the chosen outputs.
class TWindowsBinaryTargetDialog : public TWindowsTargetDialog {
  Q_OBJECT

 public:
  explicit TWindowsBinaryTargetDialog(QWidget* parent = nullptr);

  TOutputItems GetOutputItems() const override;
  void ShowOutputItems(TOutputItems items) override;
  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QGroupBox* ResourceFileOptionsGroup = nullptr;
  QCheckBox* CopyAllResourcesCheck = nullptr;
  QCheckBox* RootResourcesCheck = nullptr;
  QCheckBox* WriteEmbeddedResourceFileCheck = nullptr;
  TWindowsBinaryOutputFilesFrame* OutputFilesFrame = nullptr;
  QWidget* FontsSheet = nullptr;
  TFontsChangeFrame* FontsFrame = nullptr;

 protected:
  // The fonts frame is fitted to its page here, so an override has to call this version.
  void FormShow() override;
};

// Expects a TVclBinaryTarget as its node. Derived dialogs may add widgets to ProjectSheet, whose
// vertical layout ends in a stretch.
class TVclBinaryTargetDialog : public TWindowsBinaryTargetDialog {
  Q_OBJECT

 public:
  explicit TVclBinaryTargetDialog(QWidget* parent = nullptr);

  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;
  // A click that leaves the embedded box checked, once the dialog is shown.
  void EmbeddedResourceFileClick();

  QWidget* ProjectSheet = nullptr;
  TVclOptionsFrame* VclOptionsFrame = nullptr;
  QWidget* ImeSheet = nullptr;
  TImeModesFrame* ImeFrame = nullptr;

 protected:
  void FormShow() override;

 private:
  // False until the first FormShow; while it is false, EmbeddedResourceFileClick shows no note.
  bool shown_ = false;
};

// Keeps the .drc name in step with the binary: defaults, a changed file name and a loaded target
// each set it by a different rule.
class TDelphiBinaryTargetDialog : public TVclBinaryTargetDialog {
  Q_OBJECT

 public:
  explicit TDelphiBinaryTargetDialog(QWidget* parent = nullptr);

  WideString GetFileDialogTitle() const override;
  void SetDefaults() override;
  void FileNameChanged() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;
  // The name with the extension ".drc" when that file exists, else empty.
  static std::string DefaultDrcFile(const std::string& fileName);

  // Null until this class's own constructor makes it, which FileNameChanged has to allow for.
  TDrcFileFrame* DrcFileFrame = nullptr;
};

// Differs from the VCL base only in its object name, window title and browse title.
class TCBuilderBinaryTargetDialog : public TVclBinaryTargetDialog {
  Q_OBJECT

 public:
  explicit TCBuilderBinaryTargetDialog(QWidget* parent = nullptr);
  WideString GetFileDialogTitle() const override;
  void Retranslate() override;
};

// Declared ahead because the frame and the dialog point to each other.
class TWindowsPlatformBinaryTargetDialog;

// The processor-specific files of a platform executable.
class TCpuFilesFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TCpuFilesFrame(QWidget* parent = nullptr);

  void UpdateControls() override;
  void Retranslate() override;
  void AddButtonClick();
  void RemoveButtonClick();

  // The dialog whose caption and file filter the browse dialog takes.
  TWindowsPlatformBinaryTargetDialog* Dialog = nullptr;
  // The item texts are the only store of the file names while the dialog is open; SaveToNode reads
  // them back in list order.
  QListWidget* PlatformList = nullptr;
  // Holds a TGsButton through its base class, as does RemoveButton.
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;
};

// Its page stays hidden, yet the widgets carry the settings through a load and a save: a target
// with bpCe checks CeRadio and is saved as bpCe again.
class TWindowsPlatformBinaryTargetDialog : public TWindowsBinaryTargetDialog {
  Q_OBJECT

 public:
  explicit TWindowsPlatformBinaryTargetDialog(QWidget* parent = nullptr);

  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* PlatformSheet = nullptr;
  QGroupBox* PlatformGroup = nullptr;
  QRadioButton* WindowsRadio = nullptr;
  QRadioButton* CeRadio = nullptr;
  QGroupBox* CpuFilesGroup = nullptr;
  TCpuFilesFrame* CpuFilesFrame = nullptr;
};

// The platform dialog under its own object name and title; the fonts page stays available here.
class TWindowsResourceBinaryTargetDialog : public TWindowsPlatformBinaryTargetDialog {
  Q_OBJECT

 public:
  explicit TWindowsResourceBinaryTargetDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

// The platform dialog without a visible fonts page; font settings still pass through the hidden
// frame.
class TVisualBasicBinaryTargetDialog : public TWindowsPlatformBinaryTargetDialog {
  Q_OBJECT

 public:
  explicit TVisualBasicBinaryTargetDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

}  // namespace gs

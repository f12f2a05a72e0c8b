// The property dialogs of the .NET targets: projects, solutions and project
// groups, their member folders, and resource files. They share the pages of
// the build options and parameters, fonts, input methods and the excluded
// form properties.
#pragma once

#include "editor/properties/target_dialog.h"

namespace gs {

// Forward declarations are enough here because the frames are held by pointer and the holder is
// passed by reference. Code that uses their members must include the defining headers.
class TAlParametersFrame;
class TFontsChangeFrame;
class TImeModesFrame;
class TNetExcludePropertiesFrame;
class TNetLanguageParameterFrame;
class TNetOptionsFrame;
class TNetSettingsHolder;

// The four pages of the .NET settings inside a target dialog.
class TNetSettingsPages {
 public:
  // Adds the pages to the dialog at once, so the dialog's base part must already be constructed.
  explicit TNetSettingsPages(TTargetDialog& dialog);

  void Retranslate();
  void SetDefaults();
  // The holder supplies the values and the document the context for the font and input method
  // frames.
  void Load(const TNetSettingsHolder& holder, const TDocument* document);
  // Writes all pages back, including values the user did not touch.
  void Save(TNetSettingsHolder& holder);
  void Fit();

  // A plain reference, so the dialog has to outlive this object. The dialogs below ensure that by
  // owning it.
  TTargetDialog& Dialog;
  // The sheets and frames are raw pointers set in the constructor. This class has no destructor
  // and does not delete them.
  QWidget* SettingsSheet = nullptr;
  TNetOptionsFrame* OptionsFrame = nullptr;
  TNetLanguageParameterFrame* LanguageParameterFrame = nullptr;
  TAlParametersFrame* AlParametersFrame = nullptr;
  QWidget* FontsSheet = nullptr;
  TFontsChangeFrame* FontsFrame = nullptr;
  QWidget* ImeSheet = nullptr;
  TImeModesFrame* ImeFrame = nullptr;
  QWidget* PropertiesSheet = nullptr;
  TNetExcludePropertiesFrame* ExcludePropertiesFrame = nullptr;
};

// Ties the visibility of the output page to the build options, which the group dialog below does
// not do.
class TNetProjectTargetDialog : public TProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TNetProjectTargetDialog(QWidget* parent = nullptr);
  ~TNetProjectTargetDialog() override;

  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  // Gives direct access to the frames. The reference is valid as long as the dialog lives.
  TNetSettingsPages& Pages() { return *pages_; }

 protected:
  void FormShow() override;

 private:
  // Created in the constructor's initializer list and not replaced afterwards.
  std::unique_ptr<TNetSettingsPages> pages_;
};

class TVisualStudioNetProjectTargetDialog : public TNetProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TVisualStudioNetProjectTargetDialog(QWidget* parent = nullptr);
  // The built output's folder becomes the output folder.
  void SetDefaults() override;
  void Retranslate() override;
};

class TBorlandNetProjectTargetDialog : public TNetProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TBorlandNetProjectTargetDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

// Same page set as the project dialog, but for nodes of type TNetProjectGroupTarget.
class TNetProjectGroupTargetDialog : public TProjectGroupTargetDialog {
  Q_OBJECT

 public:
  explicit TNetProjectGroupTargetDialog(QWidget* parent = nullptr);
  ~TNetProjectGroupTargetDialog() override;

  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  TNetSettingsPages& Pages() { return *pages_; }

 protected:
  void FormShow() override;

 private:
  // Built from this dialog, so it must not be shared with or moved to another one.
  std::unique_ptr<TNetSettingsPages> pages_;
};

class TVisualStudioNetSolutionTargetDialog : public TNetProjectGroupTargetDialog {
  Q_OBJECT

 public:
  explicit TVisualStudioNetSolutionTargetDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

class TBorlandNetProjectGroupTargetDialog : public TNetProjectGroupTargetDialog {
  Q_OBJECT

 public:
  explicit TBorlandNetProjectGroupTargetDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

// A common base without behaviour of its own; the two derived dialogs set the name and title.
class TNetProjectFolderDialog : public TProjectFolderDialog {
  Q_OBJECT

 public:
  explicit TNetProjectFolderDialog(QWidget* parent = nullptr) : TProjectFolderDialog(parent) {}
};

class TVisualStudioNetProjectFolderDialog : public TNetProjectFolderDialog {
  Q_OBJECT

 public:
  explicit TVisualStudioNetProjectFolderDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

class TBorlandNetProjectFolderDialog : public TNetProjectFolderDialog {
  Q_OBJECT

 public:
  explicit TBorlandNetProjectFolderDialog(QWidget* parent = nullptr);
  void Retranslate() override;
};

// Carries just the excluded properties page, so it does without TNetSettingsPages.
class TNetResourceTargetDialog : public TBundleTargetDialog {
  Q_OBJECT

 public:
  explicit TNetResourceTargetDialog(QWidget* parent = nullptr);

  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* PropertiesSheet = nullptr;
  TNetExcludePropertiesFrame* ExcludePropertiesFrame = nullptr;

 protected:
  // Fits the properties frame to its sheet after the base class has run.
  void FormShow() override;
};

}  // namespace gs

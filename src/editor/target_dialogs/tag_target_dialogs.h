// The property dialogs of targets scanned through comment tags: the tag
// project dialog with its Symbian descendant (SDK, native-language define
// and build tasks), the source code dialog (language definition, the
// WYSIWYG switch and tag samples in the chosen language) and the taggable
// file dialog with its StreamServe descendant (language coding and output
// files).
#pragma once

#include "editor/properties/target_dialog.h"

class QCheckBox;

namespace gs {

class TAllTagsFrame;
class TLanguageCodesFrame;
class TLocalizedMultilingualOutputFilesFrame;
class TSourceCodeFrame;
class TSymbianNativeLanguageDefineFrame;
class TSymbianSdkNameFrame;
class TSymbianTasksFrame;

// The tag lists of the target on a "Tags" page.
class TTagProjectTargetDialog : public TProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TTagProjectTargetDialog(QWidget* parent = nullptr);
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* TagsSheet = nullptr;
  TAllTagsFrame* TagsFrame = nullptr;
};

class TSymbianTargetDialog : public TTagProjectTargetDialog {
  Q_OBJECT

 public:
  explicit TSymbianTargetDialog(QWidget* parent = nullptr);
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* SdkSheet = nullptr;
  TSymbianSdkNameFrame* SdkFrame = nullptr;
  TSymbianTasksFrame* TasksFrame = nullptr;
  TSymbianNativeLanguageDefineFrame* DefineFrame = nullptr;
};

// A single file scanned through comment tags: the tag lists on a "Tags"
// page, "gsz" and "nogsz" by default.
class TTaggableFileTargetDialog : public TFileTargetDialog {
  Q_OBJECT

 public:
  explicit TTaggableFileTargetDialog(QWidget* parent = nullptr);
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* TagsSheet = nullptr;
  TAllTagsFrame* TagsFrame = nullptr;
};

// "StreamServe File Target": the language coding of the files on a
// "Language" page and the output files on a "Localization" page. OK is
// refused while a language has no code.
class TStreamServeTargetDialog : public TTaggableFileTargetDialog {
  Q_OBJECT

 public:
  explicit TStreamServeTargetDialog(QWidget* parent = nullptr);
  void SetDefaults() override;
  TOutputItems GetOutputItems() const override;
  void ShowOutputItems(TOutputItems items) override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* LanguageSheet = nullptr;
  TLanguageCodesFrame* LanguageCodesFrame = nullptr;
  QWidget* LocalizationSheet = nullptr;
  TLocalizedMultilingualOutputFilesFrame* OutputFilesFrame = nullptr;

 protected:
  void FormCloseQuery(bool& canClose) override;
};

class TSourceTargetDialog : public TFilesTargetDialog {
  Q_OBJECT

 public:
  explicit TSourceTargetDialog(QWidget* parent = nullptr);
  void SetDefaults() override;
  void FileNameChanged() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* LanguageSheet = nullptr;
  TSourceCodeFrame* SourceCodeFrame = nullptr;
  QCheckBox* ShowWysiwygCheck = nullptr;
  QWidget* TagsSheet = nullptr;
  TAllTagsFrame* TagsFrame = nullptr;

 protected:
  void FormShow() override;

 private:
  bool following_ = false;
};

}  // namespace gs

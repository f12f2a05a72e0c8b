// The property dialog of an XML target: the elements and attributes to
// localize (read from the file in the file edit), the parsing options and
// the sentence segmentation rules, which can be exported to and imported
// from a segmentation file (.gxs).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/properties/target_dialog.h"
#include "targets/other/xml/sentence_segmentation.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace gs {

class TLocalizedMultilingualOutputFilesFrame;
class TXmlFrame;
class TXmlOptionsFrame;

class TXmlTargetDialog : public TTreeViewTargetDialog {
  Q_OBJECT

 public:
  explicit TXmlTargetDialog(QWidget* parent = nullptr);
  ~TXmlTargetDialog() override;

  WideString GetFileDialogTitle() const override;
  TOutputItems GetOutputItems() const override;
  void ShowOutputItems(TOutputItems items) override;
  void FileNameChanged() override;
  void SetDefaults() override;
  void LoadFromNode(const TNode& node) override;
  void SaveToNode(TNode& node) override;
  void UpdateControls() override;
  void Retranslate() override;

  // The owned segmentation with the page's state.
  TXmlSegmentation& GetSegmentation();
  void SetSegmentation(const TXmlSegmentation& segmentation);

  void AddDelimiterButtonClick();
  void RemoveDelimiterButtonClick();
  void AddExceptionButtonClick();
  void RemoveExceptionButtonClick();
  void ImportButtonClick();
  void ExportButtonClick();
  // How a delimiter is shown: blanks as middle dots.
  static QString DelimiterDisplayText(const QString& delimiter);

  TLocalizedMultilingualOutputFilesFrame* OutputFilesFrame = nullptr;
  QWidget* TagsSheet = nullptr;
  TXmlFrame* XmlFrame = nullptr;
  QWidget* OptionsSheet = nullptr;
  TXmlOptionsFrame* OptionsFrame = nullptr;
  QWidget* SegmentationSheet = nullptr;
  QCheckBox* UseSegmentationCheck = nullptr;
  QGroupBox* DelimiterGroup = nullptr;
  QListWidget* DelimiterList = nullptr;
  QLineEdit* DelimiterEdit = nullptr;
  QPushButton* AddDelimiterButton = nullptr;
  QPushButton* RemoveDelimiterButton = nullptr;
  QLabel* IgnoreLabel = nullptr;
  QCheckBox* WhiteSpaceCheck = nullptr;
  QCheckBox* NumberCheck = nullptr;
  QCheckBox* UpperCaseCheck = nullptr;
  QCheckBox* LowerCaseCheck = nullptr;
  QGroupBox* ExceptionGroup = nullptr;
  QListWidget* ExceptionList = nullptr;
  QLineEdit* ExceptionEdit = nullptr;
  QPushButton* AddExceptionButton = nullptr;
  QPushButton* RemoveExceptionButton = nullptr;
  QCheckBox* MatchCaseCheck = nullptr;
  QPushButton* ImportButton = nullptr;
  QPushButton* ExportButton = nullptr;

 protected:
  void FormShow() override;

 private:
  void BuildSegmentationPage();
  std::unique_ptr<TXmlSegmentation> segmentation_;
};

}  // namespace gs

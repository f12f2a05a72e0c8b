// "Tip of the Day": one short tip at a time from the program's tip list, in
// the user-interface language when the program holds a translated list.
#pragma once

#include <QWidget>

#include <vector>

#include "foundation/resources/embedded_resources.h"
#include "platform/text_types.h"
#include "uikit/forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace gs {

// The tips of a list's text: one a line; a tag up to the first TAB and that
// TAB are dropped.
std::vector<WideString> ParseTips(const std::vector<WideString>& lines);
// The resource name of the tip list for a user-interface locale: "TipText"
// followed by the locale's file extension (or its language's) when the
// module has it, else "TipText".
std::string TipResourceName(const TResourceModule& module, std::uint32_t uiLocale);

class TTipDialog : public TGsOkDialog {
  Q_OBJECT

 public:
  // The tips of the module (the program's own unless a test gives one) in
  // the current user-interface language.
  explicit TTipDialog(QWidget* parent = nullptr, const TResourceModule& module = ProgramModule());

  int TipCount() const { return static_cast<int>(tips_.size()); }
  WideString GetTip(int index) const;
  // An index out of range shows the first tip.
  void ShowTip(int index);
  int CurrentTip() const { return currentTip_; }
  bool ShowTips() const;
  void SetShowTips(bool value);

  void NextButtonClick();
  void PreviousButtonClick();
  void Retranslate() override;

  QPushButton* NextButton() const { return nextButton_; }
  QPushButton* PreviousButton() const { return previousButton_; }
  QLabel* TipLabel() const { return tipLabel_; }
  QWidget* TipBox() const { return tipBox_; }

 private:
  std::vector<WideString> tips_;
  int currentTip_ = 0;
  QGroupBox* tipGroup_;
  QWidget* tipBox_;
  QPushButton* nextButton_;
  QPushButton* previousButton_;
  QPushButton* helpButton_;
  QLabel* tipLabel_;
  QCheckBox* showCheck_;
};

}  // namespace gs

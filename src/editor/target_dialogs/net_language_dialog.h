// The dialog that asks for the format of a .NET application's language
// parameter before the application is run in the current language.
#pragma once

#include "platform/text_types.h"
#include "uikit/forms.h"

class QLabel;

namespace gs {

class TNetLanguageParameterFrame;

// Two notes above the parameter frame; Default empties the frame.
class TNetLanguageParameterDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TNetLanguageParameterDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void SetDefaults() override;

  // Puts "-lang:%" into the frame.
  void SetDefaultFormat();
  WideString GetFormat() const;
  void SetFormat(const WideString& format);

  QLabel* NeededLabel = nullptr;
  QLabel* HowToLabel = nullptr;
  TNetLanguageParameterFrame* ParameterFrame = nullptr;
};

// Enters the dialog under INetLanguageParameterDialog.
void RegisterNetLanguageParameterDialog();

}  // namespace gs

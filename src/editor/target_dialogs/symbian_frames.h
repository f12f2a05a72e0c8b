// The Symbian choices of a project target: which SDK of the options builds
// it (TSymbianSdkNameFrame, whose button edits or adds an SDK through
// TSymbianSdkDialog) and which preprocessor symbol selects the native
// language in its resource files (TSymbianNativeLanguageDefineFrame).
#pragma once

#include <memory>
#include <vector>

#include "editor/options/options_frames.h"
#include "project/options/options_symbian.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace gs {

class TSymbianSdkDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TSymbianSdkDialog(QWidget* parent = nullptr);
  void LoadFromSdk(const TSymbianSdk& sdk);
  void SaveToSdk(TSymbianSdk& sdk) const;
  void Retranslate() override;

  TOptionsSymbianSdkFrame* Frame = nullptr;

 protected:
  void FormCloseQuery(bool& canClose) override;
};

class TSymbianSdkNameFrame : public TGsFrame {
  Q_OBJECT

 public:
  // The SDKs of the options (the program's when none are given).
  explicit TSymbianSdkNameFrame(QWidget* parent = nullptr, TOptions* options = nullptr);

  WideString GetSdkName() const;
  int SdkCount() const;
  // The first entry of that name in any letter case, else the first entry.
  void SelectSdk(const WideString& name);
  void SetDefaults() override;
  void Retranslate() override;
  void ButtonClick();
  void CompileCheckClick() { Changed(); }

  QComboBox* SdkCombo = nullptr;
  QPushButton* Button = nullptr;

 private:
  TSymbianSdks& Sdks();
  TOptions* options_;
};

class TSymbianNativeLanguageDefineFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TSymbianNativeLanguageDefineFrame(QWidget* parent = nullptr);

  void SetDefines(const std::vector<WideString>& defines);
  WideString GetDefine() const;
  void SetDefine(const WideString& define);
  void SelectFirst();
  void SetDefaults() override { SelectFirst(); }
  void Retranslate() override;
  // The define, three blanks and the name of the locale it stands for.
  static WideString DefineCaption(const WideString& define);

  QLabel* Label1 = nullptr;
  QComboBox* DefineCombo = nullptr;
};

}  // namespace gs

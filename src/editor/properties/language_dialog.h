// "Language Properties": one project language's country and variant, its
// input method, the font of its translation column and its pseudo
// translation. The caller gives the project's languages (a country another
// of them uses is not offered) and its default font.
#pragma once

#include <string>
#include <vector>

#include "editor/properties/node_dialog.h"
#include "project/document/document_commands.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace gs {

class TDefaultFontFrame;
class TGsProjectLanguage;
class TGsSystemLanguages;
class TTestFrame;

class TLanguageDialog : public TGsPageControlDialog, public ILanguageDialog {
  Q_OBJECT

 public:
  explicit TLanguageDialog(QWidget* parent = nullptr, const TGsSystemLanguages* registry = nullptr);

  // The caller's default font: empty and 0 for none.
  WideString DefaultFontName;
  int DefaultFontSize = 0;

  // Not owned; read while the dialog lives.
  void AddProjectLanguage(const TGsProjectLanguage& language);
  void LoadLanguage(const TGsProjectLanguage& language);
  void SaveLanguage(TGsProjectLanguage& language);
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;
  std::string GetHelpTopic() const override;

  // ILanguageDialog.
  void SetFont(const WideString& name, double size) override;
  void AddLanguage(const TLanguage& language) override;
  void Select(const TLanguage& language) override;
  bool Execute() override { return ShowModal() == mrOk; }
  void Store(TLanguage& language) override;

  QWidget* LanguageSheet() const { return languageSheet_; }
  QWidget* FontSheet() const { return fontSheet_; }
  QWidget* TestSheet() const { return testSheet_; }
  QLabel* LanguageLabel() const { return languageLabel_; }
  QLabel* ScriptLabel() const { return scriptLabel_; }
  QComboBox* CountryCombo() const { return countryCombo_; }
  QLabel* ImeLabel() const { return imeLabel_; }
  QComboBox* ImeCombo() const { return imeCombo_; }
  QCheckBox* UseDefaultFontCheck() const { return useDefaultFontCheck_; }
  TDefaultFontFrame* FontFrame() const { return fontFrame_; }
  TTestFrame* TestFrame() const { return testFrame_; }

 private:
  void FillCountries();
  void UseDefaultFontCheckClick();
  void ShowDefaultFont();

  const TGsSystemLanguages& registry_;
  std::vector<const TGsProjectLanguage*> projectLanguages_;
  AnsiString code_;
  TGsScriptIndex script_ = 0;
  AnsiString country_;
  AnsiString variant_;
  bool native_ = false;
  QWidget* languageSheet_;
  QWidget* fontSheet_;
  QWidget* testSheet_;
  QGroupBox* languageGroup_;
  QLabel* languageLabel_;
  QGroupBox* scriptGroup_;
  QLabel* scriptLabel_;
  QLabel* countryLabel_;
  QComboBox* countryCombo_;
  QLabel* imeLabel_;
  QComboBox* imeCombo_;
  QGroupBox* fontGroup_;
  QCheckBox* useDefaultFontCheck_;
  TDefaultFontFrame* fontFrame_;
  TTestFrame* testFrame_;
};

}  // namespace gs

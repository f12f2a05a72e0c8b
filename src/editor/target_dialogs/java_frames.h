// The Java run settings in the editor: the main class and emulator
// parameters of an archive target (TJavaRuntimeFrame), the option pages of
// the J2ME emulator and the J2SE virtual machine, and the two dialogs that
// ask for what a run is missing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "editor/options/options_frames.h"
#include "targets/other/java/java_run_options.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace gs {

class TJavaRuntimeFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TJavaRuntimeFrame(QWidget* parent = nullptr);

  WideString GetMainClass() const;
  void SetMainClass(const WideString& name);
  WideString GetParameters() const;
  void SetParameters(const WideString& parameters);
  // The classes of an archive, in archive order; a file that is no archive
  // leaves the list empty.
  void FillClasses(const std::string& archive);
  void Retranslate() override;

  QLabel* MainClassLabel = nullptr;
  QComboBox* MainClassCombo = nullptr;
  QLabel* ParametersLabel = nullptr;
  QLineEdit* ParametersEdit = nullptr;
};

// The class name of an archive entry ("com/x/App.class" is com.x.App);
// empty for entries that are no classes or belong to the program's own
// micro-edition classes.
std::string JavaClassOfEntry(const std::string& entryName);

class TOptionsJ2MeFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  explicit TOptionsJ2MeFrame(QWidget* parent = nullptr);

  WideString GetEmulator() const;
  // A changed emulator resets the other settings to its defaults.
  void SetEmulator(const WideString& path);
  WideString GetClassPath() const;
  void SetClassPath(const WideString& path);
  TJ2MeEmulatorStart GetStart() const;
  void SetStart(TJ2MeEmulatorStart start);
  TJ2MeEmulatorLanguage GetLanguage() const;
  void SetLanguage(TJ2MeEmulatorLanguage language);
  WideString GetParameters() const;
  void SetParameters(const WideString& parameters);

  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void LoadSettings(const TJ2MeEmulator& emulator);
  void SaveSettings(TJ2MeEmulator& emulator) const;
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  void EmulatorButtonClick();
  void LibraryButtonClick();
  // The sample command line.
  WideString SampleText() const;
  // The English name of the system's language ("English" when unknown).
  static WideString SystemLanguageName();

  QLabel* EmulatorLabel = nullptr;
  QComboBox* EmulatorCombo = nullptr;
  QPushButton* EmulatorButton = nullptr;
  QLabel* ParametersLabel = nullptr;
  QLineEdit* ParametersEdit = nullptr;
  QLabel* LanguagesLabel = nullptr;
  QComboBox* LanguageCombo = nullptr;
  QLabel* ClassPathLabel = nullptr;
  QLineEdit* ClassPathEdit = nullptr;
  QPushButton* LibraryButton = nullptr;
  QGroupBox* StartRadio = nullptr;
  QRadioButton* StartDirectRadio = nullptr;
  QRadioButton* StartJadRadio = nullptr;
  QGroupBox* SampleGroup = nullptr;
  QLabel* SampleLabel = nullptr;

 private:
  void Reset();
  void ResetToEmulator();
};

class TOptionsJavaFrame : public TOptionsFrame {
  Q_OBJECT

 public:
  // The machines found on this system fill the list.
  explicit TOptionsJavaFrame(QWidget* parent = nullptr);
  // A given list of machines (path and version number) instead.
  TOptionsJavaFrame(const std::vector<std::pair<std::string, int>>& machines, QWidget* parent);

  void LoadOptions(TOptions& options) override;
  void SaveOptions(TOptions& options) override;
  void SetDefaults() override;
  void Retranslate() override;
  void VirtualMachineButtonClick();
  // The index of the newest machine, -1 for none.
  static int NewestMachine(const std::vector<int>& versions);

  QLabel* VirtualMachinerLabel = nullptr;
  QComboBox* VirtualMachineCombo = nullptr;
  QPushButton* VirtualMachineButton = nullptr;

 private:
  void Build(const std::vector<std::pair<std::string, int>>& machines);
  std::vector<int> versions_;
};

class TJ2MeRunDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TJ2MeRunDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  QTabWidget* PageControl = nullptr;
  QWidget* ApplicationSheet = nullptr;
  QWidget* EmulatorSheet = nullptr;
  TJavaRuntimeFrame* ApplicationFrame = nullptr;
  TOptionsJ2MeFrame* EmulatorFrame = nullptr;

 protected:
  void FormCloseQuery(bool& canClose) override;
};

class TJ2SeRunDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TJ2SeRunDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  TOptionsJavaFrame* Frame = nullptr;
};

// Enters the two run dialogs for the Java targets' run commands.
void RegisterJavaRunDialogs();

}  // namespace gs

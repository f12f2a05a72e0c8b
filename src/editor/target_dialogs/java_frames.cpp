/*
 * Provides the option pages and run dialogs for Java targets, covering the J2ME emulator and the
 * J2SE virtual machine. Each option page loads from and saves to the Java section of the program
 * options, and the same pages sit inside the run dialogs, where they edit one emulator object
 * instead. In the J2ME page the emulator path leads: changing it resets the other settings, so it
 * has to be set first. RegisterJavaRunDialogs puts two adapters into the dialog registry; they
 * fill a dialog, show it, and copy the values back only when it is accepted.
 */
#include "editor/target_dialogs/java_frames.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>

#include "editor/target_dialogs/dialog_helpers.h"
#include "editor/target_dialogs/target_dialogs_strings.h"
#include "foundation/language_tables.h"
#include "foundation/zip_archive.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/browse_dialogs.h"
#include "uikit/combo_routines.h"
#include "uikit/qt_text.h"

namespace gs {

using target_dialogs::EllipsisButton;

namespace {

// When the options hold no TJavaOptions, the object from JavaRunOptions is used instead, so
// loading and saving still reach the same place.
TJavaOptions& JavaSection(TOptions& options) {
  if (auto* java = dynamic_cast<TJavaOptions*>(options.Java.get())) return *java;
  return JavaRunOptions();
}

// Compares the last six characters without regard to case, so "Main.CLASS" counts too. The length
// test keeps substr from starting before the string.
bool EndsWithClass(const std::string& name) {
  if (name.size() < 6) return false;
  std::string tail = name.substr(name.size() - 6);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".class";
}

}  // namespace

// --- the run frame of an archive ------------------------------------------------------

std::string JavaClassOfEntry(const std::string& entryName) {
  // Turns an archive entry into a class name: "demo/game/Main.class" becomes "demo.game.Main". An
  // empty result means the entry is not to be offered, and this is also what a bare ".class"
  // gives.
  if (!EndsWithClass(entryName)) return {};
  // Archives made here separate folders with '/', those of the other system
  // with '\': the program's own classes are left out in either form.
  std::string path = entryName.substr(0, entryName.size() - 6);
  for (char& c : path)
    if (c == '\\') c = '/';
  // This test has to run while the separators are slashes, after the backslashes are unified and
  // before the dots go in. It matches the folder anywhere in the path.
  if (path.find("glossant/microedition") != std::string::npos) return {};
  for (char& c : path)
    if (c == '/') c = '.';
  return path;
}

TJavaRuntimeFrame::TJavaRuntimeFrame(QWidget* parent) : TGsFrame(parent) {
  setObjectName(QStringLiteral("RunFrame"));
  auto* grid = new QGridLayout(this);
  MainClassLabel = new QLabel(this);
  MainClassLabel->setObjectName(QStringLiteral("MainClassLabel"));
  MainClassCombo = new QComboBox(this);
  MainClassCombo->setObjectName(QStringLiteral("MainClassCombo"));
  MainClassCombo->setEditable(true);
  // Pressing Enter in the edit does not add the typed text to the list of classes.
  MainClassCombo->setInsertPolicy(QComboBox::NoInsert);
  MainClassLabel->setBuddy(MainClassCombo);
  ParametersLabel = new QLabel(this);
  ParametersLabel->setObjectName(QStringLiteral("ParametersLabel"));
  ParametersEdit = new QLineEdit(this);
  ParametersEdit->setObjectName(QStringLiteral("ParametersEdit"));
  ParametersLabel->setBuddy(ParametersEdit);
  grid->addWidget(MainClassLabel, 0, 0);
  grid->addWidget(MainClassCombo, 1, 0);
  grid->addWidget(ParametersLabel, 2, 0);
  grid->addWidget(ParametersEdit, 3, 0);
  grid->setRowStretch(4, 1);
  // currentTextChanged also fires when code changes the text, so FillClasses and SetMainClass can
  // report a change. The parameters use textEdited, which fires only for typing.
  connect(MainClassCombo, &QComboBox::currentTextChanged, this, [this] { Changed(); });
  connect(ParametersEdit, &QLineEdit::textEdited, this, [this] { Changed(); });
  TJavaRuntimeFrame::Retranslate();
}

void TJavaRuntimeFrame::Retranslate() {
  SetCaption(MainClassLabel, ToQString(SJavaMainClassLabel));
  SetCaption(ParametersLabel, ToQString(SJavaParametersLabel));
}

WideString TJavaRuntimeFrame::GetMainClass() const { return GetComboText(MainClassCombo); }
void TJavaRuntimeFrame::SetMainClass(const WideString& name) { SetComboText(MainClassCombo, name, 0); }
WideString TJavaRuntimeFrame::GetParameters() const { return FromQString(ParametersEdit->text()); }
void TJavaRuntimeFrame::SetParameters(const WideString& parameters) { ParametersEdit->setText(ToQString(parameters)); }

void TJavaRuntimeFrame::FillClasses(const std::string& archive) {
  // Clearing the combo wipes the edit, and the first item added becomes the current one, so the
  // text is saved here and put back at the end.
  const QString text = MainClassCombo->currentText();
  MainClassCombo->clear();
  try {
    auto reader = TZipArchiveReader::OpenFile(archive);
    // Classes appear in the order of the archive's entries. If reading fails partway, those
    // already added stay in the list.
    for (const auto& entry : reader->Entries()) {
      if (entry.Directory) continue;
      const std::string name = JavaClassOfEntry(entry.Name);
      if (!name.empty()) MainClassCombo->addItem(Utf8ToQString(name));
    }
  } catch (const Exception&) {
    // A missing or broken archive offers no classes; the typed name stays.
  }
  MainClassCombo->setEditText(text);
}

// --- the J2ME page --------------------------------------------------------------------

TOptionsJ2MeFrame::TOptionsJ2MeFrame(QWidget* parent) : TOptionsFrame(parent) {
  setObjectName(QStringLiteral("OptionsJ2MeFrame"));
  auto* grid = new QGridLayout(this);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  EmulatorLabel = label("EmulatorLabel");
  EmulatorCombo = new QComboBox(this);
  EmulatorCombo->setObjectName(QStringLiteral("EmulatorCombo"));
  EmulatorCombo->setEditable(true);
  EmulatorCombo->setInsertPolicy(QComboBox::NoInsert);
  EmulatorLabel->setBuddy(EmulatorCombo);
  EmulatorButton = EllipsisButton(this, "EmulatorButton");
  ParametersLabel = label("ParametersLabel");
  ParametersEdit = new QLineEdit(this);
  ParametersEdit->setObjectName(QStringLiteral("ParametersEdit"));
  ParametersLabel->setBuddy(ParametersEdit);
  LanguagesLabel = label("LanguagesLabel");
  LanguageCombo = new QComboBox(this);
  LanguageCombo->setObjectName(QStringLiteral("LanguageCombo"));
  LanguagesLabel->setBuddy(LanguageCombo);
  ClassPathLabel = label("ClassPathLabel");
  ClassPathEdit = new QLineEdit(this);
  ClassPathEdit->setObjectName(QStringLiteral("ClassPathEdit"));
  ClassPathLabel->setBuddy(ClassPathEdit);
  LibraryButton = EllipsisButton(this, "LibraryButton");
  StartRadio = new QGroupBox(this);
  StartRadio->setObjectName(QStringLiteral("StartRadio"));
  auto* radios = new QVBoxLayout(StartRadio);
  StartDirectRadio = new QRadioButton(StartRadio);
  StartDirectRadio->setObjectName(QStringLiteral("StartDirectRadio"));
  StartJadRadio = new QRadioButton(StartRadio);
  StartJadRadio->setObjectName(QStringLiteral("StartJadRadio"));
  radios->addWidget(StartDirectRadio);
  radios->addWidget(StartJadRadio);
  SampleGroup = new QGroupBox(this);
  SampleGroup->setObjectName(QStringLiteral("SampleGroup"));
  auto* sample = new QVBoxLayout(SampleGroup);
  SampleLabel = new QLabel(SampleGroup);
  SampleLabel->setObjectName(QStringLiteral("SampleLabel"));
  // Plain text keeps characters such as "<" in a path or parameter from being read as markup.
  SampleLabel->setTextFormat(Qt::PlainText);
  SampleLabel->setWordWrap(true);
  sample->addWidget(SampleLabel);
  grid->addWidget(EmulatorLabel, 0, 0, 1, 2);
  grid->addWidget(EmulatorCombo, 1, 0);
  grid->addWidget(EmulatorButton, 1, 1);
  grid->addWidget(ParametersLabel, 2, 0, 1, 2);
  grid->addWidget(ParametersEdit, 3, 0, 1, 2);
  grid->addWidget(LanguagesLabel, 4, 0, 1, 2);
  grid->addWidget(LanguageCombo, 5, 0, 1, 2);
  grid->addWidget(ClassPathLabel, 6, 0, 1, 2);
  grid->addWidget(ClassPathEdit, 7, 0);
  grid->addWidget(LibraryButton, 7, 1);
  grid->addWidget(StartRadio, 8, 0, 1, 2);
  grid->addWidget(SampleGroup, 9, 0, 1, 2);
  grid->setRowStretch(10, 1);
  TOptionsJ2MeFrame::Retranslate();
  // These signals keep the sample command line current. The class path edit is not among them,
  // because the sample shows a fixed jar name instead of its text.
  connect(EmulatorCombo, &QComboBox::currentTextChanged, this, [this] { UpdateControls(); });
  connect(ParametersEdit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(LanguageCombo, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  // clicked does not fire for setChecked, so code that calls SetStart has to refresh the sample
  // itself, as Reset and LoadSettings do.
  connect(StartDirectRadio, &QRadioButton::clicked, this, [this] { UpdateControls(); });
  connect(StartJadRadio, &QRadioButton::clicked, this, [this] { UpdateControls(); });
  connect(EmulatorButton, &QPushButton::clicked, this, [this] { EmulatorButtonClick(); });
  connect(LibraryButton, &QPushButton::clicked, this, [this] { LibraryButtonClick(); });
  // Comes last because it needs the language items that Retranslate adds and the finished sample
  // label.
  Reset();
}

void TOptionsJ2MeFrame::Retranslate() {
  SetCaption(EmulatorLabel, ToQString(SJ2MeEmulatorLabel));
  SetCaption(ParametersLabel, ToQString(SJ2MeParametersLabel));
  SetCaption(LanguagesLabel, ToQString(SJ2MeLanguageLabel));
  SetCaption(ClassPathLabel, ToQString(SJ2MeClassPathLabel));
  SetCaption(StartRadio, ToQString(SJ2MeStartRadio));
  SetCaption(StartDirectRadio, ToQString(SJ2MeStartDirect));
  SetCaption(StartJadRadio, ToQString(SJ2MeStartJad));
  SetCaption(SampleGroup, ToQString(SJ2MeSampleGroup));
  // Refilling the combo loses the selection, so the language is remembered by its value and
  // selected again afterwards.
  const int language = GetComboInteger(LanguageCombo);
  LanguageCombo->clear();
  AddComboInteger(LanguageCombo, LoadResString(SJ2MeLanguageNone), elNone);
  AddComboInteger(LanguageCombo, LoadResString(SJ2MeLanguageNokia), elNokia);
  SetComboInteger(LanguageCombo, language, false);
}

WideString TOptionsJ2MeFrame::GetEmulator() const { return GetComboText(EmulatorCombo); }
WideString TOptionsJ2MeFrame::GetClassPath() const { return FromQString(ClassPathEdit->text()); }
void TOptionsJ2MeFrame::SetClassPath(const WideString& path) { ClassPathEdit->setText(ToQString(path)); }
// Direct start is the answer whenever the JAD button is not checked, so it also covers the moment
// when neither button is.
TJ2MeEmulatorStart TOptionsJ2MeFrame::GetStart() const { return StartJadRadio->isChecked() ? esJad : esDirect; }
void TOptionsJ2MeFrame::SetStart(TJ2MeEmulatorStart start) {
  (start == esJad ? StartJadRadio : StartDirectRadio)->setChecked(true);
}
TJ2MeEmulatorLanguage TOptionsJ2MeFrame::GetLanguage() const {
  return GetComboInteger(LanguageCombo) == elNokia ? elNokia : elNone;
}
void TOptionsJ2MeFrame::SetLanguage(TJ2MeEmulatorLanguage language) { SetComboInteger(LanguageCombo, language, false); }
WideString TOptionsJ2MeFrame::GetParameters() const { return FromQString(ParametersEdit->text()); }
void TOptionsJ2MeFrame::SetParameters(const WideString& parameters) { ParametersEdit->setText(ToQString(parameters)); }

// Derives class path, start mode and language from the emulator's path. The parameters are not
// touched here; SetEmulator and Reset clear them on their own.
void TOptionsJ2MeFrame::ResetToEmulator() {
  const std::string application = WideToUtf8(GetEmulator());
  SetClassPath(Utf8ToWide(TJavaEmulator::GetDefaultClassPath(application)));
  SetStart(TJ2MeEmulator::GetDefaultStart(application));
  SetLanguage(TJ2MeEmulator::GetDefaultLanguage(application));
}

// An unchanged path returns at once and keeps what the user has set. A different one is added to
// the list and replaces class path, start mode and language with that emulator's defaults, and
// empties the parameters, since the old values belonged to another program.
void TOptionsJ2MeFrame::SetEmulator(const WideString& path) {
  if (path == GetEmulator()) return;
  SetComboText(EmulatorCombo, path, kComboAddMissing | kComboMoveToTop);
  ResetToEmulator();
  SetParameters(WideString());
  UpdateControls();
}

// Goes back to the first listed emulator when there is one; otherwise the typed path stays and its
// defaults are applied.
void TOptionsJ2MeFrame::Reset() {
  if (EmulatorCombo->count() > 0) EmulatorCombo->setCurrentIndex(0);
  ResetToEmulator();
  SetParameters(WideString());
  UpdateControls();
}

void TOptionsJ2MeFrame::SetDefaults() { Reset(); }

void TOptionsJ2MeFrame::LoadSettings(const TJ2MeEmulator& emulator) {
  // The emulator must come first: when the path differs, SetEmulator overwrites the four settings
  // below with defaults. In the reverse order the loaded values would be lost.
  SetEmulator(Utf8ToWide(emulator.GetApplication()));
  SetClassPath(Utf8ToWide(emulator.GetClassPath()));
  SetStart(emulator.Start);
  SetLanguage(emulator.Language);
  SetParameters(Utf8ToWide(emulator.GetParameters()));
  UpdateControls();
}

// Copies the page as it stands, without checks; TJ2MeRunDialog tests the emulator path when it
// closes.
void TOptionsJ2MeFrame::SaveSettings(TJ2MeEmulator& emulator) const {
  emulator.SetApplication(WideToUtf8(GetEmulator()));
  emulator.SetClassPath(WideToUtf8(GetClassPath()));
  emulator.Start = GetStart();
  emulator.Language = GetLanguage();
  emulator.SetParameters(WideToUtf8(GetParameters()));
}

void TOptionsJ2MeFrame::LoadOptions(TOptions& options) { LoadSettings(JavaSection(options).J2Me); }
void TOptionsJ2MeFrame::SaveOptions(TOptions& options) { SaveSettings(JavaSection(options).J2Me); }

// Looks at the locale variables in their usual POSIX order of precedence. The first one that is
// set and not empty decides, and the later ones are not consulted even if its language is unknown;
// English is the answer then.
WideString TOptionsJ2MeFrame::SystemLanguageName() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string code(value);
    // Cuts the code at the first "_", "." or "@": "de_DE.UTF-8" gives "de" and "C.UTF-8" gives
    // "C". Without any of them find returns npos and the whole value is kept.
    code = code.substr(0, code.find_first_of("_.@"));
    if (code.empty() || code == "C" || code == "POSIX") break;
    if (const TGsLocaleData* data = FindLocaleData(code, "", "", 0)) {
      if (!data->LanguageName.empty()) return Utf8ToWide(data->LanguageName);
    }
    break;
  }
  return u"English";
}

// Builds the command line shown as an example. For "/opt/kit/emulator" with parameters "-v", no
// language and a direct start it reads: emulator -classpath "MyMidlet.jar" -v MyMidlet. A JAD
// start ends in MyMidlet.jad instead, and the Nokia choice adds -language with the system language
// before that. No emulator gives no sample.
WideString TOptionsJ2MeFrame::SampleText() const {
  const WideString emulator = GetEmulator();
  if (emulator.empty()) return WideString();
  const WideString program = Utf8ToWide(std::filesystem::path(WideToUtf8(emulator)).filename().string());
  WideString text = Format(u"%0:s -classpath \"%1:s.jar\"", {program, u"MyMidlet"});
  const WideString parameters = GetParameters();
  if (!parameters.empty()) text += u" " + parameters;
  if (GetLanguage() == elNokia) text += Format(u" -language %s", {SystemLanguageName()});
  text += GetStart() == esJad ? Format(u" %s.jad", {u"MyMidlet"}) : Format(u" %s", {u"MyMidlet"});
  return text;
}

void TOptionsJ2MeFrame::UpdateControls() { SampleLabel->setText(ToQString(SampleText())); }

void TOptionsJ2MeFrame::EmulatorButtonClick() {
  std::string chosen;
  BrowseFile(LoadResString(SJ2MeBrowseTitle), LoadResString(SJavaExecutableFilter), WideToUtf8(GetEmulator()), chosen,
             false, this, 1, std::string(), "exe");
  // Goes through SetEmulator, so picking another program also resets the settings that depend on
  // it. An empty choice changes nothing.
  if (!chosen.empty()) SetEmulator(Utf8ToWide(chosen));
}

void TOptionsJ2MeFrame::LibraryButtonClick() {
  // Browsing starts in the emulator's own folder. The folder picked replaces the whole class path
  // instead of being appended to it.
  const std::string start = std::filesystem::path(WideToUtf8(GetEmulator())).parent_path().string();
  std::string folder;
  if (!BrowseDirectory(start, LoadResString(SJ2MeClassPathCaption), folder).empty()) SetClassPath(Utf8ToWide(folder));
}

// --- the J2SE page --------------------------------------------------------------------

TOptionsJavaFrame::TOptionsJavaFrame(QWidget* parent) : TOptionsFrame(parent) {
  // This constructor searches the system for virtual machines; the other one takes the list from
  // its caller. Both hand it to Build.
  std::vector<std::pair<std::string, int>> machines;
  TJ2SeEmulator::ListVirtualMachines(machines);
  Build(machines);
}

TOptionsJavaFrame::TOptionsJavaFrame(const std::vector<std::pair<std::string, int>>& machines, QWidget* parent)
    : TOptionsFrame(parent) {
  Build(machines);
}

void TOptionsJavaFrame::Build(const std::vector<std::pair<std::string, int>>& machines) {
  setObjectName(QStringLiteral("OptionsJavaFrame"));
  auto* grid = new QGridLayout(this);
  VirtualMachinerLabel = new QLabel(this);
  VirtualMachinerLabel->setObjectName(QStringLiteral("VirtualMachinerLabel"));
  VirtualMachineCombo = new QComboBox(this);
  VirtualMachineCombo->setObjectName(QStringLiteral("VirtualMachineCombo"));
  VirtualMachineCombo->setEditable(true);
  VirtualMachineCombo->setInsertPolicy(QComboBox::NoInsert);
  VirtualMachinerLabel->setBuddy(VirtualMachineCombo);
  VirtualMachineButton = EllipsisButton(this, "VirtualMachineButton");
  grid->addWidget(VirtualMachinerLabel, 0, 0, 1, 2);
  grid->addWidget(VirtualMachineCombo, 1, 0);
  grid->addWidget(VirtualMachineButton, 1, 1);
  grid->setRowStretch(2, 1);
  for (const auto& [path, version] : machines) {
    VirtualMachineCombo->addItem(Utf8ToQString(path));
    // Path and version are added together, so index i means the same machine in the combo and in
    // versions_ when SetDefaults runs below.
    versions_.push_back(version);
  }
  connect(VirtualMachineButton, &QPushButton::clicked, this, [this] { VirtualMachineButtonClick(); });
  TOptionsJavaFrame::Retranslate();
  SetDefaults();
}

void TOptionsJavaFrame::Retranslate() { SetCaption(VirtualMachinerLabel, ToQString(SJavaVirtualMachineLabel)); }

// Returns the index of the highest version, or -1 when the list is empty or holds no version above
// 0. The comparison is strict, so the first of equals wins: {4, 6, 6} gives 1.
int TOptionsJavaFrame::NewestMachine(const std::vector<int>& versions) {
  int best = -1;
  int newest = 0;
  for (std::size_t i = 0; i < versions.size(); ++i) {
    if (versions[i] > newest) {
      newest = versions[i];
      best = static_cast<int>(i);
    }
  }
  return best;
}

// With no usable version the selection is left as it is. The upper bound guards against an index
// the combo does not have.
void TOptionsJavaFrame::SetDefaults() {
  const int newest = NewestMachine(versions_);
  if (newest >= 0 && newest < VirtualMachineCombo->count()) VirtualMachineCombo->setCurrentIndex(newest);
}

void TOptionsJavaFrame::LoadOptions(TOptions& options) {
  // The saved machine may not be among those found, so it is added to the list when missing.
  SetComboText(VirtualMachineCombo, Utf8ToWide(JavaSection(options).J2Se.GetApplication()),
               kComboAddMissing | kComboMoveToTop);
}

void TOptionsJavaFrame::SaveOptions(TOptions& options) {
  JavaSection(options).J2Se.SetApplication(WideToUtf8(GetComboText(VirtualMachineCombo)));
}

void TOptionsJavaFrame::VirtualMachineButtonClick() {
  std::string chosen;
  BrowseFile(LoadResString(SJavaVirtualMachineTitle), LoadResString(SJavaExecutableFilter),
             WideToUtf8(GetComboText(VirtualMachineCombo)), chosen, false, this, 1, std::string(), "exe");
  // Leaves the present machine in place when the file dialog yields no path.
  if (!chosen.empty()) SetComboText(VirtualMachineCombo, Utf8ToWide(chosen), kComboAddMissing | kComboMoveToTop);
}

// --- the run dialogs ------------------------------------------------------------------

TJ2MeRunDialog::TJ2MeRunDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("J2MeRunDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(ClientArea());
  PageControl->setObjectName(QStringLiteral("PageControl"));
  ApplicationSheet = new QWidget;
  ApplicationSheet->setObjectName(QStringLiteral("ApplicationSheet"));
  EmulatorSheet = new QWidget;
  EmulatorSheet->setObjectName(QStringLiteral("EmulatorSheet"));
  ApplicationFrame = new TJavaRuntimeFrame(ApplicationSheet);
  ApplicationFrame->setObjectName(QStringLiteral("ApplicationFrame"));
  (new QVBoxLayout(ApplicationSheet))->addWidget(ApplicationFrame);
  EmulatorFrame = new TOptionsJ2MeFrame(EmulatorSheet);
  EmulatorFrame->setObjectName(QStringLiteral("EmulatorFrame"));
  (new QVBoxLayout(EmulatorSheet))->addWidget(EmulatorFrame);
  // Both tabs start without a caption. Retranslate names them by position, so the application page
  // has to stay at index 0 and the emulator page at 1, and both must be added before it runs.
  PageControl->addTab(ApplicationSheet, QString());
  PageControl->addTab(EmulatorSheet, QString());
  layout->addWidget(PageControl);
  SetDesignSize(420, 400);
  TJ2MeRunDialog::Retranslate();
  PageControl->setCurrentIndex(0);
}

void TJ2MeRunDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SJ2MeRunCaption));
  PageControl->setTabText(0, ToQString(SJ2MeApplicationSheet));
  PageControl->setTabText(1, ToQString(SJ2MeEmulatorSheet));
}

// Checks run only when the dialog closes with OK, so Cancel is not held up by bad input. They go
// in order: main class, emulator path, emulator file. The first failure is reported and the later
// ones wait for the next attempt.
void TJ2MeRunDialog::FormCloseQuery(bool& canClose) {
  if (ModalResult() != mrOk) return;
  // Shows the message, then brings up the page with the faulty field before focusing it, because a
  // control on a hidden page cannot take the focus visibly.
  auto refuse = [&](const ResourceString& text, QWidget* sheet, QWidget* control) {
    UserInterface().ShowInformation(LoadResString(text));
    PageControl->setCurrentWidget(sheet);
    control->setFocus();
    canClose = false;
  };
  if (ApplicationFrame->GetMainClass().empty()) {
    refuse(SJ2MeNoMainClass, ApplicationSheet, ApplicationFrame->MainClassCombo);
    return;
  }
  const WideString emulator = EmulatorFrame->GetEmulator();
  if (emulator.empty()) {
    refuse(SJ2MeNoEmulator, EmulatorSheet, EmulatorFrame->EmulatorCombo);
    return;
  }
  // The error_code overload reports a failed lookup as false instead of throwing. A folder is
  // refused as well, and a bare program name is looked for in the current folder, not along the
  // PATH.
  std::error_code error;
  if (!std::filesystem::is_regular_file(WideToUtf8(emulator), error))
    refuse(SJ2MeEmulatorMissing, EmulatorSheet, EmulatorFrame->EmulatorCombo);
}

TJ2SeRunDialog::TJ2SeRunDialog(QWidget* parent) : TGsStandardDialog(parent) {
  setObjectName(QStringLiteral("J2SeRunDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  Frame = new TOptionsJavaFrame(ClientArea());
  Frame->setObjectName(QStringLiteral("Frame"));
  layout->addWidget(Frame);
  SetDesignSize(400, 120);
  // The qualified name picks this class's version outright; a virtual call inside a constructor
  // would not reach a descendant's override anyway.
  TJ2SeRunDialog::Retranslate();
}

void TJ2SeRunDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SJ2SeRunCaption));
}

// --- the run dialogs the Java targets ask for ------------------------------------------

namespace {

// Connects the dialog interface the Java targets use to the Qt dialog. The dialog is built anew
// for each Execute and destroyed on return, so nothing typed carries over except through the
// arguments.
class TQtJ2MeRunDialog : public IJ2MeRunDialog {
 public:
  bool Execute(const std::string& archive, bool askClass, bool askEmulator, std::string& mainClass,
               std::string& parameters, TJ2MeEmulator& emulator) override {
    TJ2MeRunDialog dialog;
    // The classes are listed first and the caller's main class set after them, so a class the
    // archive does not list can still be shown.
    dialog.ApplicationFrame->FillClasses(archive);
    dialog.ApplicationFrame->SetMainClass(Utf8ToWide(mainClass));
    dialog.ApplicationFrame->SetParameters(Utf8ToWide(parameters));
    dialog.EmulatorFrame->LoadSettings(emulator);
    // A page that is not asked for is only hidden. It is filled all the same, so its values travel
    // through the dialog and are written back with the others.
    dialog.PageControl->setTabVisible(dialog.PageControl->indexOf(dialog.ApplicationSheet), askClass);
    dialog.PageControl->setTabVisible(dialog.PageControl->indexOf(dialog.EmulatorSheet), askEmulator);
    // Opens on the application page when the class is asked for, and otherwise on the emulator
    // page, so that a visible tab is current.
    dialog.PageControl->setCurrentWidget(askClass ? dialog.ApplicationSheet : dialog.EmulatorSheet);
    // On any result but OK the function returns before the first assignment, so mainClass,
    // parameters and emulator keep what the caller passed.
    if (dialog.ShowModal() != mrOk) return false;
    mainClass = WideToUtf8(dialog.ApplicationFrame->GetMainClass());
    parameters = WideToUtf8(dialog.ApplicationFrame->GetParameters());
    dialog.EmulatorFrame->SaveSettings(emulator);
    return true;
  }
};

// The same bridge for J2SE, where the path of the virtual machine is the one value exchanged. It
// too is written back only after OK.
class TQtJ2SeRunDialog : public IJ2SeRunDialog {
 public:
  bool Execute(TJ2SeEmulator& vm) override {
    TJ2SeRunDialog dialog;
    // An empty setting keeps the newest machine the frame selected.
    if (!vm.GetApplication().empty())
      SetComboText(dialog.Frame->VirtualMachineCombo, Utf8ToWide(vm.GetApplication()),
                   kComboAddMissing | kComboMoveToTop);
    if (dialog.ShowModal() != mrOk) return false;
    vm.SetApplication(WideToUtf8(GetComboText(dialog.Frame->VirtualMachineCombo)));
    return true;
  }
};

}  // namespace

// Registers a factory for each interface, and each factory call makes a new adapter. It has to run
// before a Java target asks the registry for one of these dialogs.
void RegisterJavaRunDialogs() {
  Dialogs().Register<IJ2MeRunDialog>([] { return std::make_unique<TQtJ2MeRunDialog>(); });
  Dialogs().Register<IJ2SeRunDialog>([] { return std::make_unique<TQtJ2SeRunDialog>(); });
}

}  // namespace gs

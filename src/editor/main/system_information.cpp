/*
 * Collects facts about the machine once and turns them into text for a dialog and for the
 * clipboard. The constructor of TGsSystemInformation reads everything, and SystemInformation keeps
 * one instance that later calls share. The dialog holds a reference to such an instance and
 * formats it twice: Retranslate fills the labels, and ReportText builds the plain report through
 * AddTo. Both use the same line builders, so a changed format string shows up in the labels and in
 * the copied text.
 */
#include "editor/main/system_information.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <sstream>

#include "editor/main/preview_strings.h"
#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "gs_version.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/library_versions.h"
#include "platform/os_release.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"
#include "uikit/ui_language.h"
#include "uikit/uikit_strings.h"

namespace gs {

namespace {

// The distribution's own name of itself, '' when it gives none.
std::string PrettyOsName() {
  std::string text;
  // A file that cannot be read gives the same empty result as one without the entry; the
  // constructor then falls back to the kernel's name.
  if (ReadFileContents("/etc/os-release", text) != 0) return {};
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    // 12 is the length of "PRETTY_NAME=". The line PRETTY_NAME="Some Linux" leaves the quoted
    // value here, and the next step takes off the quotes.
    std::string value = line.substr(12);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

// The locale of the environment (LC_ALL, LC_MESSAGES or LANG: "de_DE.UTF-8").
std::uint32_t EnvironmentLocale(const char* category) {
  // The first variable that is set and not empty decides, and later ones are not looked at, even
  // if its code turns out to be unknown. The category argument is LC_CTYPE for the system locale
  // and LC_MESSAGES for the user's.
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string code(value);
    // Encoding and modifier are cut off and the underscore becomes a hyphen: "de_DE.UTF-8" becomes
    // "de_DE" and then "de-DE". Without a dot or @ the whole value is kept.
    code = code.substr(0, code.find_first_of(".@"));
    for (char& c : code)
      if (c == '_') c = '-';
    // The test comes after the cut, so "C.UTF-8" counts as "C" too and gives 0, no locale.
    if (code == "C" || code == "POSIX") return 0;
    return LocaleCodeToLcid(code);
  }
  return 0;
}

}  // namespace

TGsSystemInformation::TGsSystemInformation() {
  const TOsRelease os = GetOsRelease();
  const std::string pretty = PrettyOsName();
  OsName = Utf8ToWide(pretty.empty() ? os.Name : pretty);
  OsBuild = Utf8ToWide(os.Release);
  UiLanguage = UiLocale();
  SystemLocale = EnvironmentLocale("LC_CTYPE");
  UserLocale = EnvironmentLocale("LC_MESSAGES");
  CodePage = SystemAnsiCodePage();
  Components.push_back({u"Qt", Utf8ToWide(qVersion())});
  Components.push_back({u"ICU", Utf8ToWide(IcuVersion())});
  const std::string sqlite = SqliteVersion();
  // SQLite is listed only when a version is reported, so the list has two or three entries.
  if (!sqlite.empty()) Components.push_back({u"SQLite", Utf8ToWide(sqlite)});
}

WideString TGsSystemInformation::GetCodePageName() const {
  const TGsCodePageData* data = FindCodePage(static_cast<std::uint32_t>(CodePage));
  // A code page missing from the table still gets a line in the report, with the "unknown" text as
  // its name.
  return data ? data->Description : LoadResString(SSysInfoUnknown);
}

WideString TGsSystemInformation::LocaleLine(const WideString& caption, std::uint32_t lcid) {
  const AnsiString code = LcidToLocaleCode(lcid);
  return Format(SSysInfoLocaleLine, {caption, static_cast<int>(lcid), Utf8ToWide(GetLocaleDisplayName(code))});
}

WideString TGsSystemInformation::GetComponentsText() const {
  WideString text;
  for (const TGsComponentData& c : Components) {
    // The separator goes before each component but the first, which leaves none at the end.
    if (!text.empty()) text += u"\r\n";
    text += Format(SSysInfoComponentShort, {c.Name, c.Version});
  }
  return text;
}

void TGsSystemInformation::AddTo(std::vector<WideString>& lines) const {
  lines.push_back(Format(SSysInfoOsLine, {OsName, OsBuild}));
  lines.push_back(LocaleLine(LoadResString(SSysInfoUiLocale), UiLanguage));
  lines.push_back(LocaleLine(LoadResString(SSysInfoSystemLocale), SystemLocale));
  lines.push_back(LocaleLine(LoadResString(SSysInfoUserLocale), UserLocale));
  lines.push_back(Format(SSysInfoCodePage, {CodePage, GetCodePageName()}));
  int number = 0;
  // The counter is raised before use, so the first component gets number 1.
  for (const TGsComponentData& c : Components) lines.push_back(Format(SSysInfoComponentLine, {++number, c.Name, c.Version}));
}

const TGsSystemInformation& SystemInformation() {
  // A function-local static is built on the first call, and the language rule makes that safe
  // across threads. The facts are not read again afterwards.
  static const TGsSystemInformation info;
  return info;
}

// ---- TSystemInformationDialog --------------------------------------------------------

TSystemInformationDialog::TSystemInformationDialog(const TGsSystemInformation& info, QWidget* parent)
    : TGsOkDialog(parent, TButtonPlacement::BottomRow), info_(info) {
  // info_ is a reference, so an instance passed by the caller has to outlive the dialog; the
  // default one lives until the program ends.
  setObjectName(QStringLiteral("SystemInformationDialog"));
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  osGroup_ = new QGroupBox(ClientArea());
  osGroup_->setObjectName(QStringLiteral("OSGroup"));
  auto* osLayout = new QVBoxLayout(osGroup_);
  osLabel_ = new QLabel(osGroup_);
  osLabel_->setObjectName(QStringLiteral("OSLabel"));
  osLayout->addWidget(osLabel_);
  localesGroup_ = new QGroupBox(ClientArea());
  localesGroup_->setObjectName(QStringLiteral("LocalesGroup"));
  auto* localesLayout = new QVBoxLayout(localesGroup_);
  const char* names[] = {"UserInterfaceLocaleLabel", "SystemLocaleLabel", "UserLocaleLabel", "CodePageLabel"};
  for (int i = 0; i < 4; ++i) {
    localeLabels_[i] = new QLabel(localesGroup_);
    localeLabels_[i]->setObjectName(QString::fromLatin1(names[i]));
    localesLayout->addWidget(localeLabels_[i]);
  }
  componentsGroup_ = new QGroupBox(ClientArea());
  componentsGroup_->setObjectName(QStringLiteral("CompilersGroup"));
  auto* componentsLayout = new QVBoxLayout(componentsGroup_);
  componentsLabel_ = new QLabel(componentsGroup_);
  componentsLabel_->setObjectName(QStringLiteral("CompilersLabel"));
  componentsLabel_->setWordWrap(true);
  componentsLayout->addWidget(componentsLabel_);
  for (QGroupBox* g : {osGroup_, localesGroup_, componentsGroup_}) layout->addWidget(g);
  SetDesignSize(377, 240);

  copyButton_ = new TGsButton(this);
  copyButton_->setObjectName(QStringLiteral("CopyButton"));
  helpButton_ = new TGsButton(this);
  helpButton_->setObjectName(QStringLiteral("HelpButton"));
  AddButton(copyButton_, 0);
  AddButtonStretch();
  AddButton(helpButton_);
  connect(copyButton_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
  connect(helpButton_, &QPushButton::clicked, this, [this] { ShowHelpTopic(GetHelpTopic()); });
  // All labels and buttons have to exist by now, since this call writes to each of them. The class
  // name in front states that this class's own version runs, as it would in a constructor anyway.
  TSystemInformationDialog::Retranslate();
  // Opening the dialog already puts the report on the clipboard.
  CopyToClipboard();
}

// Rewrites the values along with the captions, because the value lines contain translated words.
// The facts in info_ stay as they were gathered.
void TSystemInformationDialog::Retranslate() {
  TGsOkDialog::Retranslate();
  setWindowTitle(ToQString(SSysInfoCaption));
  SetCaption(osGroup_, ToQString(SSysInfoOsGroup));
  SetCaption(localesGroup_, ToQString(SSysInfoLocalesGroup));
  SetCaption(componentsGroup_, ToQString(SSysInfoComponentsGroup));
  SetCaption(copyButton_, ToQString(SSysInfoCopy));
  SetCaption(helpButton_, ToQString(SHelpButton));
  osLabel_->setText(ToQString(Format(SSysInfoOs, {info_.OsName, info_.OsBuild})));
  localeLabels_[0]->setText(ToQString(TGsSystemInformation::LocaleLine(LoadResString(SSysInfoUiLocale), info_.UiLanguage)));
  localeLabels_[1]->setText(
      ToQString(TGsSystemInformation::LocaleLine(LoadResString(SSysInfoSystemLocale), info_.SystemLocale)));
  localeLabels_[2]->setText(ToQString(TGsSystemInformation::LocaleLine(LoadResString(SSysInfoUserLocale), info_.UserLocale)));
  localeLabels_[3]->setText(ToQString(Format(SSysInfoCodePage, {info_.CodePage, info_.GetCodePageName()})));
  componentsLabel_->setText(ToQString(info_.GetComponentsText()));
}

WideString TSystemInformationDialog::ReportText() const {
  // The program's version comes first and is not part of TGsSystemInformation, so it is added here
  // and not in AddTo.
  std::vector<WideString> lines{Format(SSysInfoVersion, {Utf8ToWide(kProgramVersionText)})};
  info_.AddTo(lines);
  WideString text;
  // Unlike GetComponentsText, the last line also gets its CR LF.
  for (const WideString& line : lines) text += line + u"\r\n";
  return text;
}

void TSystemInformationDialog::CopyToClipboard() { QApplication::clipboard()->setText(ToQString(ReportText())); }

}  // namespace gs

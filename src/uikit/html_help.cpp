/*
 * Turns help requests into pages opened by the installed opener or the system shell. Topic names
 * and context numbers are translated through two sorted copies of one map: menu items get their
 * number when help is assigned, and F1 on a highlighted item turns it back into a name. The map
 * therefore has to be loaded before AssignMenuHelp runs, or the items are given 0. Requests from
 * forms arrive with a topic name and skip the map. One shared help object is created on first use
 * and picks its help file by the interface language.
 */
#include "uikit/html_help.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QObject>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "foundation/file_strings.h"
#include "foundation/resources/embedded_resources.h"
#include "foundation/shell_utils.h"
#include "foundation/string_strings.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "uikit/ui_language.h"
#include "uikit/uikit_strings.h"

namespace gs {
namespace fs = std::filesystem;

namespace {

const char kHelpContextProperty[] = "gsHelpContext";

THelpOpener& Opener() {
  static THelpOpener opener;
  return opener;
}

bool OpenPath(const std::string& path) {
  const THelpOpener opener = Opener();
  return opener ? opener(path) : ShellExecuteFile(path, "open");
}

// The error_code overload keeps a file system error from throwing; such a path simply counts as
// absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Both the sorting of byName_ and the searches in it must use this comparison, as a binary search
// needs the order the list was sorted in.
int CompareNames(const std::string& a, const std::string& b) {
  return CompareTextNoCase(Utf8ToWide(a), Utf8ToWide(b));
}

// F1 on a highlighted menu item opens the topic of its help context.
class TMenuHelpFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    QAction* item = menu ? menu->activeAction() : nullptr;
    // With nothing highlighted the key press passes on to the menu; returning true below stops it
    // there.
    if (!item) return false;
    THelpData data;
    data.Number = ActionHelpContext(item);
    bool callHelp = true;
    HtmlHelp().ApplicationHelp(kHelpContext, data, callHelp);
    return true;
  }
};

}  // namespace

THelpData HelpTopicContext(const std::string& topic) {
  THelpData data;
  data.Topic = topic;
  data.IsTopic = true;
  return data;
}

TGsHtmlHelp::TGsHtmlHelp() { SetHelpFileName(); }
TGsHtmlHelp::~TGsHtmlHelp() = default;

// For tool.exe the first candidate is tool_ plus the language's extension plus .chm, taken only if
// it exists. Otherwise the name is tool.chm, which is not checked here; DisplayTopic reports it
// when missing.
void TGsHtmlHelp::SetHelpFileName() {
  const std::string program = UiProgramFile();
  const std::string stem = fs::path(program).replace_extension().string();
  if (UiLocale() != 0) {
    const std::string localized = stem + "_" + LocaleFileExtension(UiLocale()) + ".chm";
    if (Exists(localized)) {
      HelpFile = localized;
      return;
    }
  }
  HelpFile = stem + ".chm";
}

void TGsHtmlHelp::LoadMap(const std::string& resourceName, const std::string& resourceType) {
  const std::string* bytes = ProgramModule().Find(resourceType, resourceName, 0);
  if (!bytes) throw Exception(SResourceNotFound, {resourceType, resourceName});
  LoadMapFromText(*bytes);
}

void TGsHtmlHelp::LoadMapFromText(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Entries are gathered here first, so a bad number throws before either map has been touched.
  std::vector<TMap> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.substr(0, 2) == "//") continue;
    // "Intro=100" gives the name "Intro" and the number 100. Blanks around the name are kept and
    // become part of it. Without an equals sign the whole line is the name and the number text is
    // empty.
    const std::size_t equal = line.find('=');
    TMap entry;
    entry.name = std::string(line.substr(0, equal));
    const std::string numberText = equal == std::string_view::npos ? std::string() : std::string(line.substr(equal + 1));
    long long number = 0;
    // Parsed as long long so that a value such as 2147483648 is rejected rather than cut down to
    // an int.
    if (!TryStrToInt(Utf8ToWide(numberText), number) || number < INT32_MIN || number > INT32_MAX)
      throw EConvertError(SInvalidInteger, {numberText});
    entry.number = static_cast<int>(number);
    entries.push_back(std::move(entry));
  }
  byNumber_.insert(byNumber_.end(), entries.begin(), entries.end());
  byName_.insert(byName_.end(), entries.begin(), entries.end());
  // New entries go behind those of earlier loads, and a stable sort keeps that order among equals.
  // Since lower_bound finds the first match, the entry loaded first wins for a duplicate name or
  // number.
  std::stable_sort(byNumber_.begin(), byNumber_.end(), [](const TMap& a, const TMap& b) { return a.number < b.number; });
  std::stable_sort(byName_.begin(), byName_.end(),
                   [](const TMap& a, const TMap& b) { return CompareNames(a.name, b.name) < 0; });
}

// Gives 0 for an unknown name, the same value ActionHelpContext gives for an action without a
// number.
int TGsHtmlHelp::ContextOfTopic(const std::string& name) const {
  auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                             [](const TMap& entry, const std::string& n) { return CompareNames(entry.name, n) < 0; });
  return it != byName_.end() && CompareNames(it->name, name) == 0 ? it->number : 0;
}

std::string TGsHtmlHelp::TopicOfContext(int number) const {
  auto it = std::lower_bound(byNumber_.begin(), byNumber_.end(), number,
                             [](const TMap& entry, int n) { return entry.number < n; });
  return it != byNumber_.end() && it->number == number ? it->name : std::string();
}

int ActionHelpContext(const QAction* action) { return action ? action->property(kHelpContextProperty).toInt() : 0; }

void TGsHtmlHelp::AssignMenuHelp(QMenuBar* menu) {
  for (QAction* item : menu->actions()) AssignMenuItemHelp(item);
}

void TGsHtmlHelp::AssignMenuHelp(QMenu* menu) {
  // One filter serves all menus and belongs to this object. Installing it again on the same menu
  // does not make it run twice, so help can be reassigned after the map or the menu changes.
  if (!menuFilter_) menuFilter_ = std::make_unique<TMenuHelpFilter>();
  menu->installEventFilter(menuFilter_.get());
  for (QAction* item : menu->actions()) AssignMenuItemHelp(item);
}

void TGsHtmlHelp::AssignMenuItemHelp(QAction* item) {
  // The action's object name is the topic looked up. A submenu is followed through AssignMenuHelp,
  // which comes back here for its items.
  item->setProperty(kHelpContextProperty, ContextOfTopic(item->objectName().toStdString()));
  if (QMenu* sub = item->menu()) AssignMenuHelp(sub);
}

void TGsHtmlHelp::ShowTopic(const std::string& topic) { DisplayTopic(HelpFile, topic, CopyTopic, OwnerControl); }

// A folder is searched directly; for a file such as tool.chm the pages are expected in the folder
// tool.help beside it. The page itself may not exist, while an empty result means there is no
// folder of pages at all.
std::string TGsHtmlHelp::TopicPage(const std::string& helpFile, const std::string& topic) {
  if (IsFolder(helpFile)) return (fs::path(helpFile) / (topic + ".htm")).string();
  const std::string pages = fs::path(helpFile).replace_extension(".help").string();
  if (IsFolder(pages)) return (fs::path(pages) / (topic + ".htm")).string();
  return std::string();
}

void TGsHtmlHelp::DisplayTopic(const std::string& helpFile, const std::string& topic, bool copy, QWidget* owner) {
  (void)owner;  // the desktop's viewer opens a window of its own
  // The help file must exist even if a folder of pages stands beside it.
  if (!Exists(helpFile)) {
    UserInterface().ShowError(Format(SHelpFileMissing, {helpFile}));
    return;
  }
  if (copy) Clipboard().SetAsWideText(Utf8ToWide(topic + ".htm"));
  const std::string page = TopicPage(helpFile, topic);
  bool shown;
  if (page.empty())
    shown = OpenPath(helpFile);  // a compiled file without its pages opens at its start
  else
    shown = Exists(page) && OpenPath(page);
  // A missing page and a failed opening end in the same message.
  if (!shown) UserInterface().ShowError(Format(SHelpUnknownTopic, {helpFile, topic}));
}

// Clearing callHelp marks the request as handled. Other commands leave it alone, and the return
// value is true for them as well.
bool TGsHtmlHelp::ApplicationHelp(int command, const THelpData& data, bool& callHelp) {
  if (command == kHelpContext || command == kHelpKey) {
    ShowTopic(data.IsTopic ? data.Topic : TopicOfContext(data.Number));
    callHelp = false;
  }
  return true;
}

namespace {
std::unique_ptr<TGsHtmlHelp>& HelpObject() {
  static std::unique_ptr<TGsHtmlHelp> help;
  return help;
}
}  // namespace

TGsHtmlHelp& HtmlHelp() {
  std::unique_ptr<TGsHtmlHelp>& help = HelpObject();
  if (!help) help = std::make_unique<TGsHtmlHelp>();
  return *help;
}

// Does not create the help object: one made later picks its file name in its constructor.
void UpdateHelpFileName() {
  if (HelpObject()) HelpObject()->SetHelpFileName();
}

void ShowHelpTopic(const std::string& topic) { HtmlHelp().ShowTopic(topic); }

void ShowHelpFileTopic(const std::string& helpFile, const std::string& topic, QWidget* owner) {
  TGsHtmlHelp::DisplayTopic(helpFile, topic, false, owner);
}

// An empty opener returns to the system shell.
void SetHelpOpener(THelpOpener opener) { Opener() = std::move(opener); }

}  // namespace gs

// The program's help: one help file beside the program (of the current
// user-interface language when there is one) in which every topic is a page
// named after what it explains: a form's name, a wizard page, a menu item's
// name or a fixed keyword of a message box. Menu items reach their topic
// through a map of help context numbers read from the program's resources.
//
// Pages open in the desktop's viewer through the one shell-open helper. On
// this system a compiled help file comes with its pages: the help "file" is
// either a folder of pages, or a file with a folder named like it with the
// extension ".help" beside it (glossant.chm and glossant.help/); a compiled
// file without its pages opens at its start.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace gs {

// The help commands a help request carries.
constexpr int kHelpContext = 1;
constexpr int kHelpKey = 0x101;

// What a help request names: a context number, or a topic by name (which the
// program hands to message boxes as their help context).
struct THelpData {
  int Number = 0;
  std::string Topic;
  bool IsTopic = false;
};
THelpData HelpTopicContext(const std::string& topic);

struct TMap {
  std::string name;
  int number = 0;
};

class TGsHtmlHelp {
 public:
  TGsHtmlHelp();
  ~TGsHtmlHelp();
  TGsHtmlHelp(const TGsHtmlHelp&) = delete;
  TGsHtmlHelp& operator=(const TGsHtmlHelp&) = delete;

  std::string HelpFile;
  // Owns the viewer's window; none by default.
  QPointer<QWidget> OwnerControl;
  // Each shown topic's page name (the topic followed by ".htm") also goes to
  // the clipboard as text.
  bool CopyTopic = false;

  // The program path without extension, "_", the language's extension and
  // ".chm" when a user-interface language is in use and that help exists;
  // else the program path without extension and ".chm".
  void SetHelpFileName();

  // Reads the map from a text resource of the program: lines "name=number",
  // empty lines and lines beginning with "//" skipped. A number that is not
  // one raises EConvertError.
  void LoadMap(const std::string& resourceName, const std::string& resourceType);
  void LoadMapFromText(std::string_view text);
  int ContextOfTopic(const std::string& name) const;  // ignoring case; 0 unmapped
  std::string TopicOfContext(int number) const;       // '' unmapped
  const std::vector<TMap>& MapByNumber() const { return byNumber_; }

  // Every item, recursively, gets the help context of its object name; F1 on
  // a highlighted item of the menus opens its topic.
  void AssignMenuHelp(QMenuBar* menu);
  void AssignMenuHelp(QMenu* menu);
  void AssignMenuItemHelp(QAction* item);

  void ShowTopic(const std::string& topic);
  // A missing help file or a topic that cannot be opened is told in an error
  // box; nothing is raised.
  static void DisplayTopic(const std::string& helpFile, const std::string& topic, bool copy, QWidget* owner);
  // The page of a topic, '' when the help file comes without its pages.
  static std::string TopicPage(const std::string& helpFile, const std::string& topic);

  // The program's help requests: for kHelpContext and kHelpKey the topic is
  // the one named, or the map's topic of the number; it is shown and
  // CallHelp cleared. Every command gives true.
  bool ApplicationHelp(int command, const THelpData& data, bool& callHelp);

 private:
  std::vector<TMap> byNumber_;
  std::vector<TMap> byName_;
  std::unique_ptr<QObject> menuFilter_;
};

// The help context a menu action holds (0 none).
int ActionHelpContext(const QAction* action);

// The program's help object, made on first use.
TGsHtmlHelp& HtmlHelp();
// The help file follows the user-interface language (called by its switch).
void UpdateHelpFileName();

// Shows a topic of the program's help; every Help button calls it.
void ShowHelpTopic(const std::string& topic);
// A topic of another help file, without copying.
void ShowHelpFileTopic(const std::string& helpFile, const std::string& topic, QWidget* owner);

// How pages and files are opened: the shell-open helper unless a test puts
// its own in (nullptr returns to it). True when the viewer started.
using THelpOpener = std::function<bool(const std::string& path)>;
void SetHelpOpener(THelpOpener opener);

}  // namespace gs

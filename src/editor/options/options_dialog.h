// The "Options" dialog: a tree of option groups at the left, the page of the
// selected leaf at the right. Pages are created when first shown; only
// created pages write back on OK. The Symbian SDKs are pages of their own
// that the user adds, deletes, renames and marks as default.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/options/options_frames.h"
#include "platform/dialog_registry.h"
#include "uikit/forms.h"

class QMenu;
class QAction;
class QHBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TOptionsDialog;

// A leaf of the tree: how its page is made and, once made, the page.
struct TOptionsFrameData {
  QTreeWidgetItem* Parent = nullptr;
  QTreeWidgetItem* Node = nullptr;
  int Index = 0;
  bool Numbered = false;
  std::function<TOptionsFrame*(QWidget* parent)> FrameClass;
  // Runs after the frame was made, before it loads.
  std::function<void(TOptionsFrame&)> OnCreated;
  TOptionsFrame* Frame = nullptr;
};

class TOptionsDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TOptionsDialog(QWidget* parent = nullptr);
  ~TOptionsDialog() override;

  void SetOptions(TOptions& options);
  void GetOptions(TOptions& options);

  std::string GetHelpTopic() const override;
  void SetDefaults() override;
  void Retranslate() override;

  QTreeWidget* TreeView() const { return tree_; }
  QMenu* PopupMenu() const { return popupMenu_; }
  QAction* AddMenu = nullptr;
  QAction* DeleteMenu = nullptr;
  QAction* RenameMenu = nullptr;
  QAction* SetDefaultMenu = nullptr;
  QAction* ExportMenu = nullptr;
  QAction* ImportMenu = nullptr;

  // The node of a group or page by its captions from the top ("Environment",
  // "Translation"); nullptr when there is none.
  QTreeWidgetItem* FindNode(const std::vector<QString>& path) const;
  QTreeWidgetItem* SdksNode() const { return sdksNode_; }
  QTreeWidgetItem* DefaultSdkNode() const { return defaultSdk_ ? defaultSdk_->Node : nullptr; }
  TOptionsFrameData* DataOf(QTreeWidgetItem* node) const;
  TOptionsFrame* CurrentFrame() const { return current_ ? current_->Frame : nullptr; }
  const std::vector<TOptionsFrameData*>& CreatedPages() const { return created_; }
  bool IsSdkPage(QTreeWidgetItem* node) const;

  // The commands of the popup menu.
  void PopupMenuPopup();
  void AddMenuClick();
  // The Delete key asks first; the menu does not.
  void DeleteSdkPage(bool ask);
  void RenameMenuClick();
  void SetDefaultMenuClick();
  // Renames the shown SDK page; false (with the message) when another SDK
  // page has the name.
  bool RenameSdkPage(QTreeWidgetItem* node, const QString& name);
  // Sets the bold and gray of the SDK pages.
  void UpdateSdkLooks();

 protected:
  void FormCloseQuery(bool& canClose) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* AddGroup(const ResourceString& caption, QTreeWidgetItem* parent);
  TOptionsFrameData* AddPage(QTreeWidgetItem* parent, const QString& caption, bool createNow, bool numbered,
                             std::function<TOptionsFrame*(QWidget*)> frameClass);
  TOptionsFrameData* AddSdkPage(const WideString& name, int index);
  void CreateFrame(TOptionsFrameData& data);
  void ShowPage(TOptionsFrameData& data);
  void TreeViewChange(QTreeWidgetItem* node, QTreeWidgetItem* previous);
  void BuildTree();
  int TreeWidthNeeded() const;
  std::vector<TOptionsFrameData*> SdkPages() const;

  QTreeWidget* tree_ = nullptr;
  QWidget* pageHost_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  TOptions* options_ = nullptr;
  std::vector<std::unique_ptr<TOptionsFrameData>> pages_;
  std::vector<TOptionsFrameData*> created_;
  TOptionsFrameData* current_ = nullptr;
  QTreeWidgetItem* sdksNode_ = nullptr;
  TOptionsFrameData* defaultSdk_ = nullptr;
  bool renaming_ = false;
};

// What the main window's Tools | Options command asks for.
class IOptionsDialog {
 public:
  static constexpr const char* kDialogName = "TOptionsDialog";
  virtual ~IOptionsDialog() = default;
  virtual void SetOptions(TOptions& options) = 0;
  // Shows the dialog modally; true on OK.
  virtual bool Execute() = 0;
  virtual void GetOptions(TOptions& options) = 0;
};

// Puts the Qt options dialog into the registry; the program calls it at
// start-up.
void RegisterOptionsDialogs(TDialogRegistry& registry);

// Tools | Options: shows the dialog on the options and, on OK, writes the
// pages back and saves the options file. False when cancelled.
bool ExecuteOptionsDialog(TOptions& options, TDialogRegistry& registry);

}  // namespace gs

// The nodes of a VCL program's forms: one TVclFormNode per form resource
// under the folder "Forms", owning the form's model; the folder links every
// inherited form to its ancestor's node after a scan; and the transient menu
// nodes a form gets while it is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "targets/windows/resources/binary_folders.h"
#include "targets/windows/resources/dialog_resources.h"
#include "targets/windows/vcl/vcl_form.h"

namespace gs {

class TRadMenu;
class TVclFormFolder;
class TVclProject;

// The tree of form nodes the "Select Child..." and "Select Node..." commands
// show; the editor registers it.
class IVclTreeDialog {
 public:
  static constexpr const char* kDialogName = "VclTree";
  virtual ~IVclTreeDialog() = default;
  // roots: the top of the tree (their derived nodes below them); the node
  // chosen, nil when none.
  virtual TNode* Execute(const std::vector<TNode*>& roots, TNode* focused) = 0;
};

// A target whose VCL forms take their ancestors from a development project
// (the .NET assembly target) instead of the class records of a program.
class IVclProjectSource {
 public:
  virtual ~IVclProjectSource() = default;
  // The project file; empty for none.
  virtual std::string GetVclProjectFile() const = 0;
};

// One item of the "VCL Components" tree: its text and its children.
struct TVclComponentItem {
  WideString Text;
  std::vector<TVclComponentItem> Children;
};

// The raw stream of a form as a tree; the editor registers it.
class IVclComponentsDialog {
 public:
  static constexpr const char* kDialogName = "VclComponents";
  virtual ~IVclComponentsDialog() = default;
  virtual void Execute(const WideString& caption, const std::vector<TVclComponentItem>& items) = 0;
};

// The root component of a stream (after "TPF0") as the components dialog
// shows it: the caption "%s %s: %s" and the items of its properties and
// children. Raises the reader's errors.
void DescribeFormStream(ByteReader& input, WideString& caption, std::vector<TVclComponentItem>& items);

class TVclMenuNode : public TWinBinaryNode, public TEditorNode {
  GS_OBJECT(TVclMenuNode)
 public:
  ~TVclMenuNode() override;
  bool IsTransient() const override { return true; }
  void Process(TWinBinaryStream&) override {}
  // The rows of every item's caption and shortcut; named after the menu.
  void SetMenu(TRadMenu* menu);
  TRadMenu* GetMenu() const { return menu_; }
  // The menu editor showing the form's menu; none without a menu.
  std::unique_ptr<TNodeEditor> CreateEditor(INodeEditorHost& host) override;

 private:
  TRadMenu* menu_ = nullptr;
};

class TVclFormNode : public TWinBinaryFormNode {
  GS_OBJECT(TVclFormNode)
 public:
  TVclFormNode();
  ~TVclFormNode() override;

  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  WideString GetCaption() const override;
  const TBitmap* GetBitmap() const override;
  std::uint32_t GetFontColor() const override;
  bool CanRevertBounds() const override { return true; }
  bool IncludeInPath(const TNode& node) const override;
  void Process(TWinBinaryStream& stream) override;
  void Loaded() override;
  void Selected() override;
  void BeginScan() override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;

  TVclForm& Form() const { return *form_; }
  TVclFormNode* GetAncestorNode() const { return ancestor_; }
  // Moves the node from the old ancestor's derived list to the new one's.
  void SetAncestorNode(TVclFormNode* node);
  const std::vector<TVclFormNode*>& GetDerivedNodes() const { return derived_; }
  bool IsActive() const { return active_; }
  void SetActive(bool active);

  void SelectParent();
  void SelectPrevious();

 private:
  TVclFormFolder* Folder() const;
  void CreateMenuNodes(TRadComponent& component);
  void ShowComponents();

  std::unique_ptr<TVclForm> form_;
  TVclFormNode* ancestor_ = nullptr;
  std::vector<TVclFormNode*> derived_;
  bool active_ = false;
};

class TVclFormFolder : public TWinBinaryFolder {
  GS_OBJECT(TVclFormFolder)
 public:
  TVclFormFolder();
  ~TVclFormFolder() override;
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
  bool CanRevertBounds() const override { return true; }
  void CountEndScanSteps(int& count) const override;
  // Links every inherited form to its ancestor.
  void EndScan() override;

  std::vector<TNode*>& History() { return history_; }

 private:
  // The target's development project when it names an existing one.
  std::string ProjectFile() const;
  void LinkFromProject(const std::string& projectFile);

  std::vector<TNode*> history_;
};

// The form model class and the node classes of forms (idempotent).
void RegisterVclFormClasses();

// Every form node below the node, depth first.
void CollectFormNodes(TNode& node, std::vector<TVclFormNode*>& nodes);

}  // namespace gs

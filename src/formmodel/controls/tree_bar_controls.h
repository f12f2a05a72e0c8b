// Tree views with their nodes, tool bars with their tool buttons, and status
// bars with their panels. Tree nodes (nested to any depth) and status panels
// are blocks of their control; tool buttons are child controls of the bar.
// A tree view also reads and rewrites the binary node data of VCL forms.
#pragma once

#include <memory>
#include <vector>

#include "formmodel/controls/label_edit_controls.h"
#include "formmodel/controls/list_view_controls.h"

namespace gs {

class TRadImageList;
class TRadTreeView;
// ReadNode takes the record by reference, so the bare name is enough here; code that builds or
// opens a record needs the full definition.
struct TTreeNodeRecord;

// Ownership runs downward: a node holds its children by unique_ptr and they point back with the
// plain pointer parent_. Destroying a node therefore destroys the whole subtree under it.
class TRadTreeNode : public TRadBlock {
  GS_OBJECT(TRadTreeNode)
 public:
  TRadTreeNode();
  ~TRadTreeNode() override;
  WideString GetTagName() const override { return u"item"; }
  // The class name is not stored, so on reading it is the tag name "item" that has to tell what
  // the block is.
  bool StoresClassName() const override { return false; }
  // The names from the top-level node down to this one, joined by ".".
  WideString GetBlockName() const override;
  TGsXmlTagKind GetTagKind() const override { return xkBlock; }
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  TRadTreeNode* GetParentNode() const { return parent_; }
  int GetItemCount() const { return static_cast<int>(children_.size()); }
  // Valid indexes run from 0 to GetItemCount() - 1. Anything else throws std::out_of_range, a
  // negative index too, because the cast turns -1 into the largest std::size_t.
  TRadTreeNode* GetItem(int index) const { return children_.at(static_cast<std::size_t>(index)).get(); }
  TRadTreeNode* FindItem(const WideString& name) const;
  TRadTreeNode* FindOrCreateItem(const WideString& name);
  TRadTreeNode* GetItemByIndex(int index);
  // Destroys the children with their subtrees at once, so pointers obtained earlier from GetItem
  // dangle afterwards.
  void ClearItems() { children_.clear(); }

  TIntegerProperty* ImageIndexProperty() const { return imageIndex_; }
  TIntegerProperty* StateIndexProperty() const { return stateIndex_; }
  TStringLink* GetTextLink() const { return text_; }
  // Reads through text_ without a test. Like the two index properties, text_ has no initializer
  // here, so the constructor has to set it.
  WideString GetText() const { return text_->GetDisplayText(); }

 private:
  // The node offers no public setter for its parent; through this friendship the tree view can
  // reach parent_ and children_ directly, and has to keep the two in step.
  friend class TRadTreeView;
  TRadTreeNode* parent_ = nullptr;
  TIntegerProperty* imageIndex_;
  TIntegerProperty* stateIndex_;
  TStringLink* text_;
  // The order of this vector is the index order of GetItem. Growing it moves the owning pointers
  // but not the nodes, so a TRadTreeNode* stays valid while siblings are added.
  std::vector<std::unique_ptr<TRadTreeNode>> children_;
};

// The view owns the top-level nodes and these own the rest, so a walk over the whole tree starts
// with the view's GetItem and goes on with the GetItem of each node. VCL and .NET properties have
// overrides here; VB properties are left to the base class.
class TRadTreeView : public TRadWindowControl {
  GS_OBJECT(TRadTreeView)
 public:
  TRadTreeView();
  ~TRadTreeView() override;
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  void CreateSample() override;
  void PaintControl() override;
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  // Counts top-level nodes alone: two of them with three children each give 2, not 8.
  int GetItemCount() const { return static_cast<int>(nodes_.size()); }
  // Throws std::out_of_range on a bad index, as the node's GetItem does.
  TRadTreeNode* GetItem(int index) const { return nodes_.at(static_cast<std::size_t>(index)).get(); }
  TRadTreeNode* FindItem(const WideString& name) const;
  TRadTreeNode* FindOrCreateItem(const WideString& name);
  TRadTreeNode* GetItemByIndex(int index);

 private:
  void ReadNodeData(TVclProperty& property, bool wide);
  void ReadNode(TRadTreeNode& node, TTreeNodeRecord& record, bool wide, bool building);
  // A serialized .NET tree node, walked through the installed scanner.
  void ReadSerializedNode(TRadTreeNode& node, class INetItemScanner& scanner, bool building, int depth);

  std::vector<std::unique_ptr<TRadTreeNode>> nodes_;
};

class TRadToolBar;

// TToolButtonStyle: tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider.
extern const TGsTypeInfo ToolButtonStyleType;
// The values follow the order of the names listed for ToolButtonStyleType, from tbsButton = 0 to
// tbsDivider = 4. GetStyle casts the stored number straight to this enum, so a new style has to
// take the same place in both.
enum TToolButtonStyle : int { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TRadToolButton : public TRadControl {
  GS_OBJECT(TRadToolButton)
 public:
  TRadToolButton();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void ParentChanged() override;
  void Measure() override;
  void PaintControl() override;

  // The cast checks nothing: a number outside 0 to 4 in the property comes out as an enum value
  // that has no name.
  TToolButtonStyle GetStyle() const { return static_cast<TToolButtonStyle>(style_->GetValue()); }
  TEnumProperty* StyleProperty() const { return style_; }
  TIntegerProperty* ImageIndexProperty() const { return imageIndex_; }
  // The action's image index when an action is set.
  int GetImageIndex() const;
  // The picture of the bar's image list at GetImageIndex; nil without one.
  const TGraphic* GetGraphic() const;
  TRadToolBar* GetToolBar() const { return toolBar_; }
  int GetImageLeft() const { return imageLeft_; }
  int GetImageTop() const { return imageTop_; }

 private:
  TIntegerProperty* imageIndex_;
  TEnumProperty* style_;
  // Not owned, and null until a bar is set, so callers of GetToolBar have to allow for a button
  // without one.
  TRadToolBar* toolBar_ = nullptr;
  // GetImageLeft and GetImageTop hand out these stored numbers and compute nothing, so both give 0
  // until a position has been stored.
  int imageLeft_ = 0;
  int imageTop_ = 0;
};

// The bar keeps the size, flat look, captions and images that its buttons share. VCL and VB
// properties have overrides here; .NET properties are left to the base class.
class TRadToolBar : public TRadEdgeBar {
  GS_OBJECT(TRadToolBar)
 public:
  TRadToolBar();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void Refresh() override;
  void AlignChildren() override;
  void CreateSample() override;
  // Twice the frame width, and 2 more on an edge the bar has a border at.
  int GetInsetLeft() const override;
  int GetInsetTop() const override;

  int GetButtonHeight() const { return buttonHeight_->GetValue(); }
  int GetButtonWidth() const { return buttonWidth_->GetValue(); }
  bool GetFlat() const { return flat_->GetValue(); }
  void SetFlat(bool flat) { flat_->SetValue(flat); }
  bool GetShowCaptions() const { return showCaptions_->GetValue(); }
  TIntegerProperty* ButtonHeightProperty() const { return buttonHeight_; }
  TIntegerProperty* ButtonWidthProperty() const { return buttonWidth_; }
  TBooleanProperty* ShowCaptionsProperty() const { return showCaptions_; }
  TStringProperty* ImagesProperty() const { return images_; }
  TRadImageList* GetImageList() const { return imageList_; }

 private:
  TIntegerProperty* buttonHeight_;
  TIntegerProperty* buttonWidth_;
  TBooleanProperty* flat_;
  TStringProperty* images_;
  TBooleanProperty* showCaptions_;
  // The list object itself, held beside the text in images_. It is a plain pointer that starts
  // null, so users of GetImageList have to test it.
  TRadImageList* imageList_ = nullptr;
};

// TStatusPanelBevel: pbNone, pbLowered, pbRaised; TStatusPanelStyle:
// psText, psOwnerDraw.
extern const TGsTypeInfo StatusPanelBevelType;
extern const TGsTypeInfo StatusPanelStyleType;

class TRadStatusPanel : public TRadBlock {
  GS_OBJECT(TRadStatusPanel)
 public:
  TRadStatusPanel();
  WideString GetTagName() const override { return u"panel"; }
  bool StoresClassName() const override { return false; }
  TEnumProperty* AlignmentProperty() const { return alignment_; }
  TEnumProperty* BevelProperty() const { return bevel_; }
  TEnumProperty* StyleProperty() const { return style_; }
  TStringLink* GetTextLink() const { return text_; }
  TIntegerLink* GetWidthLink() const { return width_; }
  void RenameTextLink(const WideString& name);
  void RenameWidthLink(const WideString& name);
  int GetViewWidth() const;

 private:
  TEnumProperty* alignment_;
  TEnumProperty* bevel_;
  TEnumProperty* style_;
  TStringLink* text_;
  TIntegerLink* width_;
};

// Holds two kinds of content side by side: the simple text and the panels. In the VCL, a status
// bar with SimplePanel set shows its SimpleText in place of the panels.
class TRadStatusBar : public TRadBlockControl {
  GS_OBJECT(TRadStatusBar)
 public:
  TRadStatusBar();
  ~TRadStatusBar() override;
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void CreateSample() override;
  void PaintControl() override;
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  int GetPanelCount() const { return static_cast<int>(panels_.size()); }
  // Throws std::out_of_range for an index outside 0 to GetPanelCount() - 1.
  TRadStatusPanel* GetPanel(int index) const { return panels_.at(static_cast<std::size_t>(index)).get(); }
  TRadStatusPanel* FindPanel(const WideString& name) const;
  TRadStatusPanel* FindOrCreatePanel(const WideString& name);
  TRadStatusPanel* GetPanelByIndex(int index);
  TBooleanProperty* SimplePanelProperty() const { return simplePanel_; }
  TStringLink* GetSimpleTextLink() const { return simpleText_; }

 private:
  void DrawPanel(const TRadStatusPanel* panel, int x, int width);

  TBooleanProperty* simplePanel_;
  TStringLink* simpleText_;
  std::vector<std::unique_ptr<TRadStatusPanel>> panels_;
  // Not owned: it must not be used once the panel it points to has been destroyed.
  TRadStatusPanel* readPanel_ = nullptr;
};

}  // namespace gs

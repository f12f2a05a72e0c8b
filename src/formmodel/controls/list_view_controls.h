// List views and progress bars. A list view's columns and items are blocks
// of the control, each with its own translatable links, so that column
// captions, item captions and sub-item texts become rows of the project;
// the texts come from VCL binary item data, Visual Basic column headers or
// .NET column objects, and a VCL build writes them back into the data.
#pragma once

#include <memory>
#include <vector>

#include "formmodel/components/controls.h"
#include "formmodel/controls/control_properties.h"

namespace gs {

class TRadListView;
class TNetProperty;
class TVclProperty;

// TViewStyle: vsIcon, vsSmallIcon, vsList, vsReport.
extern const TGsTypeInfo ViewStyleType;
enum TViewStyle : int { vsIcon, vsSmallIcon, vsList, vsReport };

class TRadListColumn : public TRadBlock {
  GS_OBJECT(TRadListColumn)
 public:
  TRadListColumn();
  WideString GetTagName() const override { return u"column"; }
  bool StoresClassName() const override { return false; }

  TEnumProperty* AlignmentProperty() const { return alignment_; }
  TBooleanProperty* AutoSizeProperty() const { return autoSize_; }
  TIntegerProperty* ImageIndexProperty() const { return imageIndex_; }
  TStringLink* GetCaptionLink() const { return caption_; }
  TIntegerLink* GetWidthLink() const { return width_; }
  // The platform's property names (Visual Basic "Text", .NET "Width") rename
  // the links; a link of that name already there is taken instead.
  void RenameCaptionLink(const WideString& name);
  void RenameWidthLink(const WideString& name);
  // The shown width in view pixels.
  int GetViewWidth() const;

 private:
  TEnumProperty* alignment_;
  TBooleanProperty* autoSize_;
  TIntegerProperty* imageIndex_;
  TStringLink* caption_;
  TIntegerLink* width_;
};

class TRadListItem : public TRadBlock {
  GS_OBJECT(TRadListItem)
 public:
  TRadListItem();
  WideString GetTagName() const override { return u"item"; }
  bool StoresClassName() const override { return false; }
  // After the inherited children, the sub-item links in an element
  // "subitems"; read back by position.
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  TIntegerProperty* ImageIndexProperty() const { return imageIndex_; }
  TIntegerProperty* OverlayIndexProperty() const { return overlayIndex_; }
  TIntegerProperty* StateIndexProperty() const { return stateIndex_; }
  TStringLink* GetCaptionLink() const { return caption_; }
  int GetSubItemCount() const { return static_cast<int>(subItems_.size()); }
  // The existing sub-item (marked used) or new ones up to index j.
  TStringLink* GetSubItem(int index);
  TStringLink* SubItemAt(int index) const { return subItems_.at(static_cast<std::size_t>(index)); }

 private:
  TIntegerProperty* imageIndex_;
  TIntegerProperty* overlayIndex_;
  TIntegerProperty* stateIndex_;
  TStringLink* caption_;
  std::vector<TStringLink*> subItems_;  // links of this item, in order
};

class TRadListView : public TRadWindowControl {
  GS_OBJECT(TRadListView)
 public:
  static constexpr int kTextMarginX = 4;
  static constexpr int kTextMarginY = 2;

  TRadListView();
  ~TRadListView() override;
  WideString GetDisplayName() const override;

  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  void CreateSample() override;
  void PaintControl() override;
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  TEnumProperty* ViewStyleProperty() const { return viewStyle_; }
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  TRadListColumn* GetColumn(int index) const { return columns_.at(static_cast<std::size_t>(index)).get(); }
  TRadListColumn* FindOrCreateColumn(const WideString& name);
  TRadListColumn* GetColumnByIndex(int index);
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  TRadListItem* GetItem(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  TRadListItem* FindOrCreateItem(const WideString& name);
  TRadListItem* GetItemByIndex(int index);

 private:
  void ReadItemData(TVclProperty& property, bool wide);
  // A serialized .NET list-view item, through the installed scanner.
  void ReadSerializedItem(TNetProperty& property);
  void ClearBlocks();

  TEnumProperty* viewStyle_;
  std::vector<std::unique_ptr<TRadListColumn>> columns_;
  std::vector<std::unique_ptr<TRadListItem>> items_;
  TRadListColumn* readColumn_ = nullptr;  // while a form is read
};

// TProgressBarOrientation: pbHorizontal, pbVertical.
extern const TGsTypeInfo ProgressBarOrientationType;

class TRadProgressBar : public TRadControl {
  GS_OBJECT(TRadProgressBar)
 public:
  TRadProgressBar();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  // For the dialog-template reader.
  void SetPosition(int position) { position_->SetValue(position); }

  TIntegerProperty* MaxProperty() const { return max_; }
  TIntegerProperty* MinProperty() const { return min_; }
  TEnumProperty* OrientationProperty() const { return orientation_; }
  TIntegerProperty* PositionProperty() const { return position_; }
  TBooleanProperty* SmoothProperty() const { return smooth_; }
  TIntegerProperty* StepProperty() const { return step_; }

 private:
  TIntegerProperty* max_;
  TIntegerProperty* min_;
  TEnumProperty* orientation_;
  TIntegerProperty* position_;
  TBooleanProperty* smooth_;
  TIntegerProperty* step_;
};

}  // namespace gs

// The remaining common controls: up-down, animation, date/time picker, month calendar, cool bar, page
// scroller, timer, paint box, media player, OLE container, track bar, outline and the file-system lists.
#pragma once

#include "formmodel/controls/check_list_controls.h"
#include "formmodel/controls/label_edit_controls.h"
#include "formmodel/controls/tree_bar_controls.h"

namespace gs {

// TPageScrollerOrientation, TTrackBarOrientation, TTickMark, TTickStyle and
// TButtonSet's members TMPBtnType.
extern const TGsTypeInfo PageScrollerOrientationType;
// The four enumeration types and the media player's member type are declared here and defined
// elsewhere, so a property can be given the address of one shared description.
extern const TGsTypeInfo TrackBarOrientationType;
extern const TGsTypeInfo TickMarkType;
extern const TGsTypeInfo TickStyleType;
extern const TGsTypeInfo MediaPlayerButtonType;

// Declares no ReadVclProperty of its own, so form values go straight to TRadControl's reading;
// this class settles just its defaults, name, layer and picture.
class TRadUpDown : public TRadControl {
  GS_OBJECT(TRadUpDown)
 public:
  TRadUpDown();
  WideString GetDisplayName() const override;
  // A constant, the same for each instance. The other classes in this header leave the layer to
  // their base.
  int GetZLayer() const override { return 3; }
  void PaintControl() override;
};

class TRadAnimate : public TRadControl {
  GS_OBJECT(TRadAnimate)
 public:
  TRadAnimate();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// Builds on the combo box model and adds one stored flag. Its painting is its own, so a change to
// the combo box's PaintControl does not reach it unless the override calls it.
class TRadDateTimePicker : public TRadCustomComboBox {
  GS_OBJECT(TRadDateTimePicker)
 public:
  TRadDateTimePicker();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  // Hands out the property object, not its value: a caller can change the flag through it even
  // when the picker itself is const.
  TBooleanProperty* ShowCheckboxProperty() const { return showCheckbox_; }
  // For other form readers.
  void SetShowCheckbox(bool value) { showCheckbox_->SetValue(value); }
  // The machine's date in its short form, as the control shows it.
  static WideString TodayText();

 private:
  TBooleanProperty* showCheckbox_;
};

class TRadMonthCalendar : public TRadControl {
  GS_OBJECT(TRadMonthCalendar)
 public:
  TRadMonthCalendar();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// Has no painting or reading code of its own; both come from TRadEdgeBar, so changes there show up
// here directly.
class TRadCoolBar : public TRadEdgeBar {
  GS_OBJECT(TRadCoolBar)
 public:
  TRadCoolBar();
  WideString GetDisplayName() const override;
};

class TRadPageScroller : public TRadControl {
  GS_OBJECT(TRadPageScroller)
 public:
  TRadPageScroller();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  TEnumProperty* OrientationProperty() const { return orientation_; }

 private:
  TEnumProperty* orientation_;
};

// Derives from TRadComponent, not TRadControl, and therefore has no PaintControl to override here.
// The display name is its single addition.
class TRadTimer : public TRadComponent {
  GS_OBJECT(TRadTimer)
 public:
  WideString GetDisplayName() const override;
};

class TRadPaintBox : public TRadControl {
  GS_OBJECT(TRadPaintBox)
 public:
  TRadPaintBox();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadMediaPlayer : public TRadControl {
  GS_OBJECT(TRadMediaPlayer)
 public:
  TRadMediaPlayer();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  TSetProperty* VisibleButtonsProperty() const { return visibleButtons_; }
  // The resource names of the button glyphs, btPlay to btEject.
  static const char* const kButtonNames[9];

 private:
  // kButtonNames has nine entries, and nine members need nine bits. The one-byte set that
  // AddSetProperty makes holds eight, so this set needs a size of at least two bytes.
  TSetProperty* visibleButtons_;
};

// Based on TRadWindowControl, where the other directly painted controls of this header start from
// TRadControl.
class TRadOleContainer : public TRadWindowControl {
  GS_OBJECT(TRadOleContainer)
 public:
  TRadOleContainer();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadTrackBar : public TRadControl {
  GS_OBJECT(TRadTrackBar)
 public:
  TRadTrackBar();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  // For other form readers.
  void SetEnableSelection(bool value) { enableSelection_->SetValue(value); }
  // The orientation, tick mark and tick style setters take an ordinal, the member's place in its
  // type's name list counted from 0, and not an identifier as a VCL form gives it.
  void SetOrientation(int value) { orientation_->SetValue(value); }
  void SetTickMarks(int value) { tickMarks_->SetValue(value); }
  void SetTickStyle(int value) { tickStyle_->SetValue(value); }
  // These getters return the live properties, so a reader can set a value or a default through
  // them without a further setter on the class.
  TBooleanProperty* EnableSelectionProperty() const { return enableSelection_; }
  TIntegerProperty* MaxProperty() const { return max_; }
  TIntegerProperty* MinProperty() const { return min_; }
  TIntegerProperty* PositionProperty() const { return position_; }
  TEnumProperty* OrientationProperty() const { return orientation_; }
  TEnumProperty* TickMarksProperty() const { return tickMarks_; }
  TEnumProperty* TickStyleProperty() const { return tickStyle_; }

 private:
  // Raw pointers to stored properties: the class declares no destructor that would delete them,
  // and replacing one here would not change what the item stores.
  TBooleanProperty* enableSelection_;
  TIntegerProperty* max_;
  TIntegerProperty* min_;
  TIntegerProperty* position_;
  TEnumProperty* orientation_;
  TEnumProperty* tickMarks_;
  TEnumProperty* tickStyle_;
};

// Keeps the tree view's nodes and painting and overrides the reading alone, because the outline's
// node lines arrive in another form than a tree view's items.
class TRadOutline : public TRadTreeView {
  GS_OBJECT(TRadOutline)
 public:
  TRadOutline();
  WideString GetDisplayName() const override;
  // The node lines of a VCL outline ("Lines.Nodes"): tabs give the level.
  void ReadVclProperty(TRadProperty& property) override;
};

// The four file-system classes from here on override nothing but the display name. Reading and
// painting are those of TRadCustomListBox or TRadCustomComboBox, and what sets each apart lies in
// its constructor.
class TRadFileListBox : public TRadCustomListBox {
  GS_OBJECT(TRadFileListBox)
 public:
  TRadFileListBox();
  WideString GetDisplayName() const override;
};

class TRadDirectoryListBox : public TRadCustomListBox {
  GS_OBJECT(TRadDirectoryListBox)
 public:
  TRadDirectoryListBox();
  WideString GetDisplayName() const override;
};

class TRadDriveComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadDriveComboBox)
 public:
  TRadDriveComboBox();
  WideString GetDisplayName() const override;
};

class TRadFilterComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadFilterComboBox)
 public:
  TRadFilterComboBox();
  WideString GetDisplayName() const override;
};

}  // namespace gs

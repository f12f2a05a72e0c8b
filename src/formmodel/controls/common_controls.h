// The remaining common controls: up-down, animation, date/time picker, month calendar, cool bar, page
// scroller, timer, paint box, media player, OLE container, track bar, outline and the file-system lists.
#pragma once

#include "formmodel/controls/check_list_controls.h"
#include "formmodel/controls/label_edit_controls.h"
#include "formmodel/controls/tree_bar_controls.h"

namespace gs {

class TRadUpDown : public TRadControl {
  GS_OBJECT(TRadUpDown)
 public:
  TRadUpDown();
  WideString GetDisplayName() const override;
};

class TRadAnimate : public TRadControl {
  GS_OBJECT(TRadAnimate)
 public:
  TRadAnimate();
  WideString GetDisplayName() const override;
};

class TRadDateTimePicker : public TRadCustomComboBox {
  GS_OBJECT(TRadDateTimePicker)
 public:
  TRadDateTimePicker();
  WideString GetDisplayName() const override;
};

class TRadMonthCalendar : public TRadControl {
  GS_OBJECT(TRadMonthCalendar)
 public:
  TRadMonthCalendar();
  WideString GetDisplayName() const override;
};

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
};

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
};

class TRadMediaPlayer : public TRadControl {
  GS_OBJECT(TRadMediaPlayer)
 public:
  TRadMediaPlayer();
  WideString GetDisplayName() const override;
};

class TRadOleContainer : public TRadWindowControl {
  GS_OBJECT(TRadOleContainer)
 public:
  TRadOleContainer();
  WideString GetDisplayName() const override;
};

class TRadTrackBar : public TRadControl {
  GS_OBJECT(TRadTrackBar)
 public:
  TRadTrackBar();
  WideString GetDisplayName() const override;
};

class TRadOutline : public TRadTreeView {
  GS_OBJECT(TRadOutline)
 public:
  TRadOutline();
  WideString GetDisplayName() const override;
};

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

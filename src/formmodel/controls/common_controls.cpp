#include "formmodel/controls/common_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadUpDown::TRadUpDown() {
  SetDefaultWidth(16);
  SetDefaultHeight(24);
}
WideString TRadUpDown::GetDisplayName() const { return LoadResString(SRadUpDownName); }

TRadAnimate::TRadAnimate() {
  SetDefaultWidth(100);
  SetDefaultHeight(80);
}
WideString TRadAnimate::GetDisplayName() const { return LoadResString(SRadAnimateName); }

TRadDateTimePicker::TRadDateTimePicker() {
  SetDefaultWidth(186);
  SetDefaultHeight(21);
}
WideString TRadDateTimePicker::GetDisplayName() const { return LoadResString(SRadDateTimePickerName); }

TRadMonthCalendar::TRadMonthCalendar() {
  SetDefaultWidth(191);
  SetDefaultHeight(154);
}
WideString TRadMonthCalendar::GetDisplayName() const { return LoadResString(SRadMonthCalendarName); }

TRadCoolBar::TRadCoolBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
}
WideString TRadCoolBar::GetDisplayName() const { return LoadResString(SRadCoolBarName); }

TRadPageScroller::TRadPageScroller() {
  SetDefaultWidth(150);
  SetDefaultHeight(45);
}
WideString TRadPageScroller::GetDisplayName() const { return LoadResString(SRadPageScrollerName); }

WideString TRadTimer::GetDisplayName() const { return LoadResString(SRadTimerName); }

TRadPaintBox::TRadPaintBox() {
  SetDefaultWidth(105);
  SetDefaultHeight(105);
}
WideString TRadPaintBox::GetDisplayName() const { return LoadResString(SRadPaintBoxName); }

TRadMediaPlayer::TRadMediaPlayer() {
  SetDefaultWidth(270);
  SetDefaultHeight(30);
}
WideString TRadMediaPlayer::GetDisplayName() const { return LoadResString(SRadMediaPlayerName); }

TRadOleContainer::TRadOleContainer() {
  SetDefaultWidth(121);
  SetDefaultHeight(121);
}
WideString TRadOleContainer::GetDisplayName() const { return LoadResString(SRadOleContainerName); }

TRadTrackBar::TRadTrackBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(45);
}
WideString TRadTrackBar::GetDisplayName() const { return LoadResString(SRadTrackBarName); }

TRadOutline::TRadOutline() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadOutline::GetDisplayName() const { return LoadResString(SRadOutlineName); }

TRadFileListBox::TRadFileListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadFileListBox::GetDisplayName() const { return LoadResString(SRadFileListBoxName); }

TRadDirectoryListBox::TRadDirectoryListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadDirectoryListBox::GetDisplayName() const { return LoadResString(SRadDirectoryListBoxName); }

TRadDriveComboBox::TRadDriveComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadDriveComboBox::GetDisplayName() const { return LoadResString(SRadDriveComboBoxName); }

TRadFilterComboBox::TRadFilterComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadFilterComboBox::GetDisplayName() const { return LoadResString(SRadFilterComboBoxName); }

}  // namespace gs

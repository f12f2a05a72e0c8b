// The scrolling model of the custom-drawn controls, without a window: the
// descendant answers how many units each axis has, which unit must stay in
// view and how many fit on a page; the model clamps positions to the last
// full page, keeps the current unit visible, turns bar actions and wheel
// notches into positions and works out what each scroll bar must show.
// The control that hosts it applies the bar states to its real bars.
#pragma once

#include "platform/scroll_style.h"

namespace gs {

// What a scroll bar asks for (the line and page buttons, the thumb, the ends).
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scThumbPosition,
  scThumbTrack,
  scTop,
  scBottom,
  scEndScroll
};

// The range, page and position one bar shows (minimum always 0).
struct TScrollBarState {
  int Max = 0;
  int Page = 0;
  int Pos = 0;
  bool operator==(const TScrollBarState&) const = default;
};

class TMyScrollModel {
 public:
  TMyScrollModel() = default;
  virtual ~TMyScrollModel() = default;
  TMyScrollModel(const TMyScrollModel&) = delete;
  TMyScrollModel& operator=(const TMyScrollModel&) = delete;

  // ---- what the descendant answers (units are its own choice) ----
  virtual int GetHorzCount() const { return 0; }
  virtual int GetHorzCurrent() const { return 0; }
  virtual int GetHorzLineStep() const { return 1; }
  virtual int GetHorzPageSize() const { return 1; }
  // Units on a page that ends with unit pos (pos included).
  virtual int GetHorzPageBefore(int pos) const;
  // Units on a page that starts with unit pos.
  virtual int GetHorzPageAfter(int pos) const;
  virtual int GetVertCount() const { return 0; }
  virtual int GetVertCurrent() const { return 0; }
  virtual int GetVertLineStep() const { return 1; }
  virtual int GetWheelStep() const { return 3; }
  virtual int GetVertPageSize() const { return 1; }
  virtual int GetVertPageBefore(int pos) const;
  virtual int GetVertPageAfter(int pos) const;
  virtual void ScrollBarsShown() {}
  virtual void Scrolled() {}
  virtual void UpdateScrollBars();

  int GetHorzMax() const { return GetHorzCount() - 1; }
  int GetVertMax() const { return GetVertCount() - 1; }
  // The first unit of the last full page: the largest position.
  int HorzLimit() const { return GetHorzMax() - (GetHorzPageBefore(GetHorzMax()) - 1); }
  int VertLimit() const { return GetVertMax() - (GetVertPageBefore(GetVertMax()) - 1); }

  // ---- positions ----
  int HorzPos() const { return horzPos_; }
  int VertPos() const { return vertPos_; }
  void SetHorzPos(int value);
  void SetVertPos(int value);
  // Both positions to 0, without repainting or touching the bars.
  void ResetScrollPos() { horzPos_ = vertPos_ = 0; }
  void MakeCurrentColVisible();
  void MakeCurrentRowVisible();
  // A bar action; position is the thumb's for the thumb codes.
  void HorzScroll(TScrollCode code, int position = 0);
  void VertScroll(TScrollCode code, int position = 0);
  // One wheel notch; the wheel never scrolls horizontally.
  void WheelUp();
  void WheelDown();
  // After the client area changed size: positions back within the limits.
  void ClampAfterResize();

  // ---- the bars ----
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  bool ScrollBarsLocked() const { return locked_; }
  void LockScrollBars() { locked_ = true; }
  // Does not update by itself: the caller updates once when done.
  void UnlockScrollBars() { locked_ = false; }
  bool HorzBarShown() const { return horzShown_; }
  bool VertBarShown() const { return vertShown_; }
  void ShowHorzScrollBar(bool show);
  void ShowVertScrollBar(bool show);

 protected:
  // ---- what the hosting control does ----
  // Whether the bars can be set now (the control is placed in a window).
  virtual bool CanUpdateBars() const { return true; }
  virtual void ApplyBarVisible(bool horizontal, bool visible) { (void)horizontal, (void)visible; }
  virtual void ApplyBarState(bool horizontal, const TScrollBarState& state) { (void)horizontal, (void)state; }
  virtual void RepaintAll() {}

 private:
  int horzPos_ = 0;
  int vertPos_ = 0;
  bool autoScroll_ = true;
  TScrollStyle scrollBars_ = ssNone;
  bool locked_ = false;
  bool horzShown_ = false;
  bool vertShown_ = false;
};

}  // namespace gs

/*
 * Keeps a horizontal and a vertical position inside the range that the descendant's counts and
 * page sizes allow. Bar actions, wheel notches and the two current-unit methods end in SetHorzPos
 * or SetVertPos, which clamp, store, notify, refresh the bars and repaint. UpdateScrollBars
 * derives each bar's visibility and state and passes them to the host through the Apply hooks.
 * Resizing takes a shorter way that writes the positions directly.
 */
#include "uikit/scroll_model.h"

#include <algorithm>

namespace gs {

int TMyScrollModel::GetHorzPageBefore(int) const { return GetHorzPageSize(); }
int TMyScrollModel::GetHorzPageAfter(int) const { return GetHorzPageSize(); }
int TMyScrollModel::GetVertPageBefore(int) const { return GetVertPageSize(); }
int TMyScrollModel::GetVertPageAfter(int) const { return GetVertPageSize(); }

void TMyScrollModel::SetHorzPos(int value) {
  // The outer max comes last because the limit can be negative: with no units and a page of 1 it
  // is -1, which still gives 0. With 100 units and a page of 10 the limit is 99 - 9 = 90.
  value = std::max(std::min(value, HorzLimit()), 0);
  if (value == horzPos_) return;
  horzPos_ = value;
  Scrolled();
  UpdateScrollBars();
  RepaintAll();
}

void TMyScrollModel::SetVertPos(int value) {
  value = std::max(std::min(value, VertLimit()), 0);
  if (value == vertPos_) return;
  vertPos_ = value;
  // Runs after the new position is stored, so an override of Scrolled reads it through VertPos.
  Scrolled();
  UpdateScrollBars();
  RepaintAll();
}

void TMyScrollModel::MakeCurrentColVisible() {
  const int current = GetHorzCurrent();
  if (current < horzPos_) SetHorzPos(current);
  const int p = GetHorzPageBefore(current) - 1;
  // With a page of 10 and unit 25 current, position 0 becomes 25 - 9 = 16, so the current unit
  // ends the page.
  if (horzPos_ + p < current) SetHorzPos(current - p);
  const int q = GetHorzPageBefore(GetHorzMax()) - 1;
  if (horzPos_ > GetHorzMax() - q) SetHorzPos(GetHorzMax() - q);
}

void TMyScrollModel::MakeCurrentRowVisible() {
  const int current = GetVertCurrent();
  if (current < vertPos_) SetVertPos(current);
  // A current row already on the page ends the work here, which leaves the position untouched by
  // the end-of-list correction below.
  if (current <= vertPos_ + GetVertPageAfter(vertPos_) - 1) return;
  const int p = GetVertPageBefore(current) - 1;
  if (vertPos_ + p < current) SetVertPos(current - p);
  const int q = GetVertPageBefore(GetVertMax()) - 1;
  if (q > 0 && vertPos_ > GetVertMax() - q) SetVertPos(GetVertMax() - q);
}

void TMyScrollModel::HorzScroll(TScrollCode code, int position) {
  switch (code) {
    case scLineUp: SetHorzPos(horzPos_ - GetHorzLineStep()); break;
    case scLineDown: SetHorzPos(horzPos_ + GetHorzLineStep()); break;
    case scPageUp: SetHorzPos(horzPos_ - GetHorzPageBefore(horzPos_)); break;
    case scPageDown: SetHorzPos(horzPos_ + GetHorzPageAfter(horzPos_)); break;
    case scThumbPosition:
    case scThumbTrack: SetHorzPos(position); break;
    case scTop: SetHorzPos(0); break;
    case scBottom: SetHorzPos(HorzLimit()); break;
    case scEndScroll: break;
  }
}

void TMyScrollModel::VertScroll(TScrollCode code, int position) {
  switch (code) {
    case scLineUp: SetVertPos(vertPos_ - GetVertLineStep()); break;
    case scLineDown: SetVertPos(vertPos_ + GetVertLineStep()); break;
    case scPageUp: SetVertPos(vertPos_ - GetVertPageBefore(vertPos_)); break;
    case scPageDown: SetVertPos(vertPos_ + GetVertPageAfter(vertPos_)); break;
    case scThumbPosition:
    case scThumbTrack: SetVertPos(position); break;
    case scTop: SetVertPos(0); break;
    case scBottom: SetVertPos(VertLimit()); break;
    case scEndScroll: break;
  }
}

// A notch moves at most one page: with a step of 3 and 2 rows on the page it moves 2, so no row is
// skipped.
void TMyScrollModel::WheelUp() { SetVertPos(vertPos_ - std::min(GetWheelStep(), GetVertPageBefore(vertPos_))); }

void TMyScrollModel::WheelDown() { SetVertPos(vertPos_ + std::min(GetWheelStep(), GetVertPageAfter(vertPos_))); }

void TMyScrollModel::ClampAfterResize() {
  if (horzPos_ > HorzLimit()) horzPos_ = std::max(HorzLimit(), 0);
  if (vertPos_ > VertLimit()) vertPos_ = std::max(VertLimit(), 0);
  UpdateScrollBars();
}

void TMyScrollModel::SetAutoScroll(bool value) {
  if (value == autoScroll_) return;
  autoScroll_ = value;
  UpdateScrollBars();
}

void TMyScrollModel::SetScrollBars(TScrollStyle value) {
  if (value == scrollBars_) return;
  scrollBars_ = value;
  UpdateScrollBars();
}

void TMyScrollModel::ShowHorzScrollBar(bool show) {
  if (show == horzShown_) return;
  // Recorded before the hooks run, so a nested call with the same value returns at once.
  horzShown_ = show;
  ApplyBarVisible(true, show);
  ScrollBarsShown();
}

void TMyScrollModel::ShowVertScrollBar(bool show) {
  if (show == vertShown_) return;
  vertShown_ = show;
  ApplyBarVisible(false, show);
  ScrollBarsShown();
}

void TMyScrollModel::UpdateScrollBars() {
  if (locked_ || !CanUpdateBars()) return;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) {
    // Judged from the page at 0, not at the current position, so scrolling does not itself toggle
    // the bar. Ten rows on a page of ten need none.
    const bool wanted = !autoScroll_ || GetVertPageAfter(0) < GetVertCount();
    ShowVertScrollBar(wanted);
    if (wanted) ApplyBarState(false, TScrollBarState{GetVertMax(), GetVertPageAfter(vertPos_), vertPos_});
  } else {
    ShowVertScrollBar(false);
  }
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) {
    // A horizontal axis that exactly fills the width still shows its bar.
    const bool wanted = !autoScroll_ || GetHorzPageAfter(0) <= GetHorzCount();
    ShowHorzScrollBar(wanted);
    if (wanted) ApplyBarState(true, TScrollBarState{GetHorzMax(), GetHorzPageAfter(horzPos_), horzPos_});
  } else {
    ShowHorzScrollBar(false);
  }
}

}  // namespace gs

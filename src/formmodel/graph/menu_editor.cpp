/*
 * Lays out, paints and browses a menu whose items each own a TMenuBar holding their rectangles.
 * LayoutBar fills in those rectangles for the whole tree, open or closed; PaintBar and HitBar then
 * read them and descend only into open bars. Mouse, keyboard and grid all change the current bar
 * through Select, which also decides which branches are open. The menu and the editor point at
 * each other, and whichever is freed first clears the other's pointer.
 */
#include "formmodel/graph/menu_editor.h"

#include <algorithm>

#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/graph_view.h"
#include "foundation/picture.h"
#include "foundation/scope_exit.h"
#include "project/document/document.h"
#include "project/model/rows.h"

namespace gs {

TMenuEditor::TMenuEditor() {
  Color = clBtnFace;
  DoubleBuffered = true;
  TabStop = true;
}

TMenuEditor::~TMenuEditor() {
  // Without this the menu's own destructor would call MenuDestroyed on a freed editor. If the menu
  // went first, menu_ is already null.
  if (menu_) menu_->SetMenuEditor(nullptr);
}

void TMenuEditor::SetMenu(TRadMenu* menu) {
  if (menu_) menu_->SetMenuEditor(nullptr);
  menu_ = menu;
  // The old current bar belongs to an item of the previous menu and must not survive the change.
  current_ = nullptr;
  if (!menu) return;
  menu->SetMenuEditor(this);
  Layout();
  menu->Bar().Opened = true;
  if (menu->GetItemCount() > 0) Select(&menu->GetMenuItem(0)->Bar());
}

// --- layout --------------------------------------------------------------------------------------

void TMenuEditor::Layout() {
  // Text is measured on the canvas, which needs a host, and in the editor's font, so that the
  // widths match what is painted later.
  if (!menu_ || !GetHost()) return;
  GetCanvas().Font = Font;
  LayoutBar(menu_->Bar());
}

// The bar's own cell must be final before the call, since the sub-menu is placed from it; only the
// menu's own bar starts from its Left and Top. IsVertical tells how the bar's children are
// stacked, so the parent's value tells how the bar itself lies.
void TMenuEditor::LayoutBar(TMenuBar& bar) {
  TCanvas& canvas = GetCanvas();
  TRadMenuItem& item = bar.GetItem();
  const TMenuBar* parent = bar.GetParentBar();
  const int frame = bar.GetFrame();
  if (!parent) {
    bar.SubMenuLeft = bar.Left;
    bar.SubMenuTop = bar.Top;
  } else if (!parent->IsVertical()) {
    bar.SubMenuLeft = bar.Left;  // a drop-down under a menu-bar item
    bar.SubMenuTop = bar.Bottom() + 1;
  } else {
    bar.SubMenuLeft = bar.Right();  // a cascading sub-menu
    // Raised by the frame so that the first child, placed one frame lower, lines up with the row
    // that opens it.
    bar.SubMenuTop = bar.Top - frame;
  }
  bar.SubMenuWidth = 0;
  bar.SubMenuHeight = 0;
  int x = bar.SubMenuLeft + frame, y = bar.SubMenuTop + frame;
  int maxCaption = 0, maxImage = 0, maxShortCut = 0;
  const bool vertical = bar.IsVertical();
  for (int i = 0; i < item.GetItemCount(); ++i) {
    TRadMenuItem& child = *item.GetMenuItem(i);
    TMenuBar& c = child.Bar();
    c.Left = x;
    c.Top = y;
    c.ImageTop = c.CaptionTop = c.ShortCutTop = y + 2;
    const TGsPicture* image = child.GetImage();
    c.ImageWidth = image ? image->Width() : 0;
    c.ImageHeight = image ? image->Height() : 0;
    const WideString caption = child.GetCaption();
    c.CaptionWidth = canvas.TextWidth(caption);
    // An empty caption is measured as a space, so a separator still gets the height of a text
    // line.
    c.CaptionHeight = canvas.TextHeight(caption.empty() ? WideString(u" ") : caption);
    const WideString shortCut = ShortCutToText(child.GetShortCut());
    c.ShortCutWidth = canvas.TextWidth(shortCut);
    c.ShortCutHeight = canvas.TextHeight(shortCut);
    c.Height = c.CaptionHeight + 4;
    if (!vertical) {
      c.Width = c.CaptionWidth + c.ShortCutWidth + 12;
      c.CaptionLeft = c.ShortCutLeft = c.Left + 6;
      bar.SubMenuWidth += c.Width;
      bar.SubMenuHeight = std::max(bar.SubMenuHeight, c.Height);
      x += c.Width;
      // A cell in a horizontal bar is final here, so its sub-menu can be placed at once. Rows of a
      // vertical menu wait for the second loop, because a cascading sub-menu starts at the right
      // edge of the common width.
      LayoutBar(c);
    } else {
      c.Width = 2 * kMargin + c.CaptionWidth + c.ShortCutWidth;
      c.ImageLeft = c.CaptionLeft = c.ShortCutLeft = c.Left + kMargin;
      bar.SubMenuWidth = std::max(bar.SubMenuWidth, c.Width);
      bar.SubMenuHeight += c.Height;
      y += c.Height;
    }
    maxCaption = std::max(maxCaption, c.CaptionWidth);
    maxImage = std::max(maxImage, c.ImageWidth);
    maxShortCut = std::max(maxShortCut, c.ShortCutWidth);
  }
  if (!vertical) return;
  // Every row of a vertical menu gets the widest column of each kind.
  const int w = maxCaption + maxImage + maxShortCut + 4 * kMargin;
  bar.SubMenuWidth = w + 2 * frame + 1;
  bar.SubMenuHeight += 2 * frame + 1;
  for (int i = 0; i < item.GetItemCount(); ++i) {
    TMenuBar& c = item.GetMenuItem(i)->Bar();
    c.Width = w;
    c.ImageWidth = maxImage;
    c.CaptionLeft = c.ImageLeft + maxImage + kMargin;
    c.CaptionWidth = maxCaption;
    c.ShortCutLeft = c.CaptionLeft + maxCaption + kMargin;
    c.ShortCutWidth = maxShortCut;
    LayoutBar(c);
  }
}

// --- painting ---------------------------------------------------------------------------------------

void TMenuEditor::Paint() {
  if (!menu_ || !GetHost()) return;
  PaintBar(menu_->Bar());
}

void TMenuEditor::PaintBar(TMenuBar& bar) {
  TCanvas& canvas = GetCanvas();
  TRadMenuItem& item = bar.GetItem();
  const TMenuBar* parent = bar.GetParentBar();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clBlack;
  // The menu's own bar has no cell of its own; only its items are drawn.
  if (parent) {
    const bool current = &bar == current_;
    const TRect cell{bar.Left, bar.Top, bar.Right(), bar.Bottom()};
    if (current) {
      canvas.Brush = {IsFocused() ? clHighlight : static_cast<TColor>(0x808080), bsSolid};
      canvas.FillRect(cell);
      canvas.Brush.Style = bsClear;
    }
    if (bar.IsSeparator()) {
      auto line = [&](TColor color, int x0, int y0, int x1, int y1) {
        canvas.Pen.Color = color;
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
      };
      if (!parent->IsVertical()) {
        const int x = bar.Left + bar.Height / 2;
        line(clGray, x, bar.Top + 1, x, bar.Bottom() - 1);
        line(clWhite, x + 1, bar.Top + 1, x + 1, bar.Bottom() - 1);
      } else {
        const int y = bar.Top + bar.Height / 2;
        line(clGray, bar.Left + 1, y, bar.Right() - 1, y);
        line(clWhite, bar.Left + 1, y + 1, bar.Right() - 1, y + 1);
      }
    } else {
      TColor color = clBlack;
      if (current)
        color = clHighlightText;
      else if (item.IsUntranslated())
        color = EnvironmentGraph().UntranslatedFontColor;
      const bool disabled = !current && !item.EnabledProperty()->GetValue();
      // The white copy goes first, one pixel down and right, so that the grey text lies over it.
      // Grey also replaces the untranslated colour; the current item is never drawn this way.
      auto text = [&](int x, int y, const WideString& s, TColor c) {
        if (disabled) {
          canvas.Font.Color = clWhite;  // embossed
          canvas.TextOut(x + 1, y + 1, s);
          c = clGray;
        }
        canvas.Font.Color = c;
        canvas.TextOut(x, y, s);
      };
      canvas.OpaqueText = false;
      text(bar.CaptionLeft, bar.CaptionTop, item.GetCaption(), color);
      const TShortCut shortCut = item.GetShortCut();
      if (shortCut != 0) {
        TColor sc = current ? clHighlightText
                            : item.IsShortCutUntranslated() ? EnvironmentGraph().UntranslatedFontColor : clBlack;
        text(bar.ShortCutLeft, bar.ShortCutTop, ShortCutToText(shortCut), sc);
      }
      if (parent->IsVertical() && item.GetItemCount() > 0) {
        // The sub-menu mark: a filled triangle pointing right.
        canvas.Pen.Color = current ? clHighlightText : clBlack;
        const int y = bar.Top + (bar.Height - 6) / 2;
        // Four upright strokes, each one pixel further right and two shorter: 7, 5, 3 and 1
        // pixels, as LineTo leaves out its end point.
        for (int i = 0; i <= 3; ++i) {
          canvas.MoveTo(bar.Right() - 8 + i, y + i);
          canvas.LineTo(bar.Right() - 8 + i, y + 7 - i);
        }
      }
    }
  }
  // Closed sub-menus have valid rectangles too, so this test is what keeps them off the screen.
  if (item.GetItemCount() == 0 || !bar.IsOpen()) return;
  const TRect sub{bar.SubMenuLeft, bar.SubMenuTop, bar.SubMenuLeft + bar.SubMenuWidth,
                  bar.SubMenuTop + bar.SubMenuHeight};
  if (!bar.IsVertical()) {
    canvas.Brush = {clBtnFace, bsSolid};
    canvas.FillRect(sub);
  } else {
    canvas.Brush = {clBtnFace, bsSolid};
    canvas.DrawEdge(sub, EDGE_RAISED, BF_RECT | 0x0800);
  }
  for (int i = 0; i < item.GetItemCount(); ++i) PaintBar(item.GetMenuItem(i)->Bar());
}

// --- selection and browsing ----------------------------------------------------------------------

void TMenuEditor::Select(TMenuBar* bar) {
  // Callers rely on null being ignored: KeyDown passes the result of Sibling directly, which is
  // null at either end of a menu.
  if (!bar || bar == current_ || !menu_) return;
  // Moving to a child or a sibling of the current bar keeps the open branch. Any other move closes
  // everything, and the menu's own bar is reopened because CloseAll closes it as well.
  if (current_ && current_->GetParentBar() && bar->GetParentBar() != current_ &&
      bar->GetParentBar() != current_->GetParentBar()) {
    menu_->Bar().CloseAll();
    menu_->Bar().Opened = true;
  }
  current_ = bar;
  for (TMenuBar* p = bar->GetParentBar(); p; p = p->GetParentBar()) p->Opened = true;
  // When the grid started the selection its row is already focused, so it is not shown again.
  if (!selectingFromGrid_) {
    TTextLink* link = bar->GetItem().GetShownTextLink();
    TDocument* doc = bar->GetItem().GetDocument();
    if (doc && link && link->GetRow()) doc->ShowRow(*link->GetRow(), false, 7, true);
  }
  // A repaint is enough: opening or closing a bar moves no rectangle.
  Repaint();
}

void TMenuEditor::SelectFromGrid(TMenuBar* bar) {
  selectingFromGrid_ = true;
  TGsScopeExit done([this] { selectingFromGrid_ = false; });
  Select(bar);
}

// The menu's own bar has no cell and is never returned. Children of a closed bar are skipped,
// although their rectangles may contain the point.
TMenuBar* TMenuEditor::HitBar(TMenuBar& bar, int x, int y) const {
  if (bar.GetParentBar() && bar.Contains(x, y)) return &bar;
  if (!bar.IsOpen()) return nullptr;
  TRadMenuItem& item = bar.GetItem();
  for (int i = 0; i < item.GetItemCount(); ++i)
    if (TMenuBar* hit = HitBar(item.GetMenuItem(i)->Bar(), x, y)) return hit;
  return nullptr;
}

TMenuBar* TMenuEditor::HitTest(int x, int y) const { return menu_ ? HitBar(menu_->Bar(), x, y) : nullptr; }

void TMenuEditor::MouseDown(TMouseButton button, int x, int y) {
  TNodeEditor::MouseDown(button, x, y);
  if (button != mbLeft) return;
  if (TMenuBar* hit = HitTest(x, y)) Select(hit);
}

TMenuBar* TMenuEditor::Sibling(TMenuBar& bar, int delta) const {
  auto* parent = dynamic_cast<TRadMenuItem*>(bar.GetItem().GetParent());
  if (!parent) return nullptr;
  for (int i = 0; i < parent->GetItemCount(); ++i)
    if (&parent->GetMenuItem(i)->Bar() == &bar) {
      const int j = i + delta;
      // No wrap-around at either end.
      return j >= 0 && j < parent->GetItemCount() ? &parent->GetMenuItem(j)->Bar() : nullptr;
    }
  return nullptr;
}

TMenuBar* TMenuEditor::FirstChild(TMenuBar& bar) const {
  TRadMenuItem& item = bar.GetItem();
  return item.GetItemCount() > 0 ? &item.GetMenuItem(0)->Bar() : nullptr;
}

void TMenuEditor::GoToParent(TMenuBar& parent) {
  Select(&parent);
  // IsOpen still shows the sub-menu while the parent is current. With the flag cleared it closes
  // when the selection moves to a sibling, a move for which Select closes nothing.
  parent.Opened = false;
  Repaint();
}

void TMenuEditor::KeyDown(int& key, int) {
  TMenuBar* c = current_;
  if (!c) return;
  // c is the current bar, p the one that contains it and g the one that contains p; g is null on
  // the first level.
  TMenuBar* p = c->GetParentBar();
  if (!p) return;
  TMenuBar* g = p->GetParentBar();
  auto open = [&](TMenuBar& bar) {
    if (TMenuBar* first = FirstChild(bar)) {
      bar.Opened = true;
      Select(first);
    }
  };
  switch (key) {
    // In a vertical menu Left goes back only from a cascading sub-menu. In a drop-down under the
    // menu bar, or on the first level of a popup, it does nothing.
    case kKeyLeft:
      if (!p->IsVertical())
        Select(Sibling(*c, -1));
      else if (g && g->IsVertical())
        GoToParent(*p);
      break;
    case kKeyRight:
      if (!p->IsVertical())
        Select(Sibling(*c, 1));
      else
        open(*c);
      break;
    case kKeyUp:
      if (p->IsVertical()) {
        // Up from the first row of a drop-down returns to its menu-bar item; in popups and
        // cascading sub-menus it stops there.
        if (g && !g->IsVertical() && Sibling(*c, -1) == nullptr)
          GoToParent(*p);
        else
          Select(Sibling(*c, -1));
      }
      break;
    case kKeyDown:
      if (!p->IsVertical())
        open(*c);
      else
        Select(Sibling(*c, 1));
      break;
    default:
      break;
  }
}

}  // namespace gs

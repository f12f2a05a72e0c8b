/*
 * Shows a tree of source segments as scrollable text and makes its string literals clickable.
 * Binding a root stacks its direct children by line count and stores a vertical position in each;
 * painting reads those positions back, so a root has to be bound before it can be drawn. Painting
 * walks each visible segment and its children, quotes the strings through the editor's own copy of
 * the language definition and adds a hotspot per literal. A click then leads from the hotspot's
 * link to its row and on to the document.
 */
#include "project/targets/source_editor.h"

#include <algorithm>
#include <functional>

#include "project/document/document.h"
#include "project/model/links.h"
#include "project/targets/source_target.h"

namespace gs {

namespace {

// The three looks of the text: code, a string, the selected row's string.
struct TSourceStyle {
  TColor Background;
  TColor Text;
  bool Bold;
};
constexpr TSourceStyle kCodeStyle{clWhite, RGBColor(128, 128, 128), false};
constexpr TSourceStyle kStringStyle{clWhite, clBlack, true};
constexpr TSourceStyle kSelectedStyle{clHighlight, clHighlightText, true};

}  // namespace

TSourceEditor::TSourceEditor(const TSourceCode& definition) {
  Font.Name = u"Courier New";
  sourceCode_.Assign(definition);
}

TSourceEditor::~TSourceEditor() {
  // The root may have been given another editor since, and that one must stay attached.
  if (root_ && root_->GetEditor() == this) root_->SetEditor(nullptr);
}

void TSourceEditor::RootFreed() {
  root_ = nullptr;
  Hotspots().Clear();
  SetSelectedRow(nullptr);
}

void TSourceEditor::Bind(TSourceItem* root) {
  if (root_ && root_ != root) root_->SetEditor(nullptr);
  root_ = root;
  SetContentWidth(0);
  SetContentHeight(0);
  if (!root_) return;
  root_->SetEditor(this);
  const int lineHeight = LineHeight();
  int position = 0;
  for (int i = 0; i < root_->ChildCount(); ++i) {
    TSourceItem* segment = root_->GetSegment(i);
    segment->SetPosition(position);
    // With a line height of 16 and line counts of 0, 2 and 1, the positions are 0, 0 and 32 and
    // the content height is 48.
    position += segment->LineCount() * lineHeight;
  }
  SetContentHeight(position);
}

void TSourceEditor::DrawText(const WideString& text, int& x, int& y, int left, int& widest) {
  TCanvas& canvas = GetCanvas();
  const int lineHeight = LineHeight();
  std::size_t start = 0;
  auto flush = [&](std::size_t end) {
    if (end > start) {
      std::u16string_view run(text.data() + start, end - start);
      canvas.TextOut(x, y, run);
      x += canvas.TextWidth(run);
      // Adding the scroll offset back makes the width independent of scrolling: x = 100 at offset
      // 40 counts as 140.
      widest = std::max(widest, x + GetHorzPos());
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    WideChar c = text[i];
    if (c == u'\t') {
      flush(i);
      canvas.TextOut(x, y, u"  ");
      x += canvas.TextWidth(u"  ");
      widest = std::max(widest, x + GetHorzPos());
      start = i + 1;
    } else if (c == u'\r' || c == u'\n') {
      flush(i);
      // A CR LF pair is one break, while two equal characters in a row are two.
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c) ++i;
      y += lineHeight;
      x = left;
      start = i + 1;
    }
  }
  flush(text.size());
}

void TSourceEditor::Paint() {
  THotspotEditor::Paint();
  if (!root_) return;
  TCanvas& canvas = GetCanvas();
  canvas.Font = Font;
  const int lineHeight = LineHeight();
  const int left = kMargin - GetHorzPos();
  const int top = kMargin - GetVertPos();
  int widest = 0;
  // Shared by all segments of the pass, so one that ends in mid-line is continued there by the
  // next.
  int x = left;
  TRow* selected = GetSelectedRow();

  auto apply = [&canvas](const TSourceStyle& style) {
    canvas.Brush.Color = style.Background;
    canvas.Brush.Style = bsSolid;
    canvas.Font.Color = style.Text;
    if (style.Bold)
      canvas.Font.Style.Include(fsBold);
    else
      canvas.Font.Style.Exclude(fsBold);
  };

  // A segment and, after its own text, its child segments.
  std::function<void(TSourceItem&, int&)> draw = [&](TSourceItem& segment, int& y) {
    if (segment.IsCode()) {
      apply(kCodeStyle);
      WideString code = segment.GetCode();
      DrawText(code, x, y, left, widest);
    } else if (segment.ChildCount() == 0 || !segment.GetText().empty()) {
      TStringLink* link = segment.GetStringLink();
      TRow* row = link ? link->GetRow() : nullptr;
      apply(row && row == selected ? kSelectedStyle : kStringStyle);
      WideString literal = sourceCode_.QuoteString(segment.GetDisplayText(), segment.GetSeparator());
      const int startX = x, startY = y;
      DrawText(literal, x, y, left, widest);
      // A literal that runs over lines has no single end, so its area reaches to the widest point
      // drawn so far.
      const int width = y == startY ? x - startX : widest - GetHorzPos() - startX;
      Hotspots().Add(std::make_unique<TSourceHotspot>(startX, startY, width, lineHeight, link));
    }
    for (int i = 0; i < segment.ChildCount(); ++i) draw(*segment.GetSegment(i), y);
  };

  bool skipped = false;
  for (int i = 0; i < root_->ChildCount(); ++i) {
    TSourceItem& segment = *root_->GetSegment(i);
    int y = top + segment.GetPosition();
    const int lines = segment.LineCount();
    // The extra line is the one the segment ends on: two lines of 16 at y = -40 reach down to 8
    // and are drawn, at -48 they are skipped.
    if (y + (lines + 1) * lineHeight <= 0) {
      skipped = true;
      continue;
    }
    // After skipped segments the line they end on is above the view, so
    // where on it this one starts does not show.
    if (skipped) x = left;
    skipped = false;
    draw(segment, y);
    if (top + segment.GetPosition() > ClientHeight()) break;
  }
  // Only segments drawn in this pass were measured, so the width can change with vertical
  // scrolling.
  SetContentWidth(widest);
}

void TSourceEditor::HotspotClicked(THotspot& hotspot) {
  auto* source = dynamic_cast<TSourceHotspot*>(&hotspot);
  if (!source || !source->Link) return;
  TRow* row = source->Link->GetRow();
  TNode* node = GetNode();
  TDocument* doc = node ? node->GetDocument() : nullptr;
  if (row && doc) doc->ShowRow(*row, true, 7, false);
}

}  // namespace gs

/*
 * Draws a tree of XML tags as indented markup in a scrolling window and turns clicks into row
 * selection or folding. Rebuild measures the tree: Layout stores positions in the items, and
 * BuildLines makes the flat list of records that painting walks through. Paint picks the first
 * record by the scroll offset, and the Draw methods share one TDrawState, each going on where the
 * last one stopped. While drawing they register hotspots that carry a tag or a link, which
 * HotspotClicked acts on. Editor and tree point at each other, so both ends have to be kept in
 * step.
 */
#include "targets/other/xml/xml_editor.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/image_decoders.h"
#include "foundation/statuses.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/model/typed_links.h"
#include "project/targets/source_editor.h"
#include "project/targets/source_target.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "targets/other/xml/xml_target_tree.h"

namespace gs {

namespace {

// Brush, text colour and boldness of the six text styles.
struct TXmlStyle {
  TColor Background;
  TColor Text;
  bool Bold;
};
// These values index kStyles, so both lists must keep the same order.
enum : int { kSignStyle, kMarkupStyle, kNameStyle, kValueStyle, kCurrentStyle, kPlainStyle };
constexpr TXmlStyle kStyles[] = {
    {clWhite, RGBColor(255, 0, 0), false},      // plus and minus signs
    {clWhite, RGBColor(0, 0, 255), false},      // markup
    {clWhite, RGBColor(153, 0, 0), false},      // element and attribute names
    {clWhite, clBlack, true},                   // a localized value
    {clHighlight, clHighlightText, true},       // the value of the current row
    {clWhite, RGBColor(128, 128, 128), false},  // what is not localized
};

bool IsBlank(WideChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A carriage return, line feed or tab and the white space after it become
// one blank.
WideString ReduceBreaks(const WideString& text) {
  WideString out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const WideChar c = text[i];
    // Only a break or tab starts a replacement, so a plain blank in front of it stays: a blank and
    // a line feed between two words give two blanks, and a run of plain blanks is left alone.
    if (c == u'\r' || c == u'\n' || c == u'\t') {
      out += u' ';
      while (i + 1 < text.size() && IsBlank(text[i + 1])) ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// In a text of blanks only, first runs up to last, the second loop has nothing to do and the
// result is empty.
WideString Trimmed(const WideString& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Every run of white space as one blank.
WideString SingleBlanks(const WideString& text) {
  WideString out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsBlank(text[i])) {
      out += u' ';
      while (i + 1 < text.size() && IsBlank(text[i + 1])) ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Only the first link decides whether an item counts as a picture. The result is null for an item
// without links.
TPictureLink* PictureLinkOf(const TXmlItem& item) {
  return item.LinkCount() > 0 ? dynamic_cast<TPictureLink*>(item.GetLink(0)) : nullptr;
}

// Zero when there is no picture link or the link has no picture, so callers can add it to a height
// unchecked.
int PictureHeight(const TXmlItem& item) {
  TPictureLink* link = PictureLinkOf(item);
  TGsPicture* picture = link ? link->GetPicture() : nullptr;
  return picture ? picture->Height() : 0;
}

int SourceLineBreaks(const TXmlItem& item) {
  TSourceItem* source = item.GetSourceItem();
  return source ? source->LineCount() : 0;
}

// DrawValue chooses between localized values and plain text by this: one enabled row is enough,
// and links without a row are passed over.
bool HasEnabledRow(const TXmlItem& item) {
  for (int i = 0; i < item.LinkCount(); ++i)
    if (TRow* row = item.GetLink(i)->GetRow(); row && row->IsEnabled()) return true;
  return false;
}

// The links of a value cut into sentences are named by their number.
std::vector<TLink*> SentenceLinks(const TXmlItem& item) {
  std::vector<TLink*> links;
  for (int i = 0; i < item.LinkCount(); ++i) links.push_back(item.GetLink(i));
  // An empty name, or one with anything but digits, counts as -1 and so comes before the numbered
  // links. Comparing numbers instead of text puts 10 after 9.
  auto number = [](TLink* link) {
    const WideString& name = link->GetName();
    long value = 0;
    for (WideChar c : name) {
      if (c < u'0' || c > u'9') return -1L;
      value = value * 10 + (c - u'0');
    }
    return name.empty() ? -1L : value;
  };
  // The sort is stable, so links with equal numbers, such as those at -1, keep the order in which
  // the item holds them.
  std::stable_sort(links.begin(), links.end(), [&](TLink* a, TLink* b) { return number(a) < number(b); });
  return links;
}

}  // namespace

// The running drawing position of one paint.
struct TXmlEditor::TDrawState {
  // X and Y are window coordinates, with the scroll offsets already taken off.
  int X = 0;
  int Y = 0;
  // Counted from the left edge of the content, so the horizontal offset is added back: X 250 at
  // offset 40 gives 290.
  int Widest = 0;
  // The place where the current tag or attribute began; its status picture is drawn there after X
  // has moved on.
  int SavedX = 0;
  int SavedY = 0;
  int Depth = 0;  // of the record being drawn
};

TXmlEditor::TXmlEditor() {
  Font.Name = u"Verdana";
  Color = clWhite;
  DoubleBuffered = true;
  TabStop = true;
  SetScrollBars(ssBoth);
}

// The tree may show another editor by now, and the test keeps this one from clearing that link.
TXmlEditor::~TXmlEditor() {
  if (tree_ && tree_->GetEditor() == this) tree_->SetEditor(nullptr);
}

// The old tree is released only if it is a different one and still names this editor. The hotspots
// go before the rebuild because they hold raw pointers into the old tree.
void TXmlEditor::SetTree(TXmlTag* tree) {
  if (tree_ && tree_ != tree && tree_->GetEditor() == this) tree_->SetEditor(nullptr);
  tree_ = tree;
  Hotspots().Clear();
  if (tree_) tree_->SetEditor(this);
  RefreshContent();
}

// Unlike SetTree, this does not call back into the tree, which is on its way out. With tree_ null,
// a later paint finds nothing to draw.
void TXmlEditor::TreeFreed() {
  tree_ = nullptr;
  lines_.clear();
  Hotspots().Clear();
  SetSelectedRow(nullptr);
}

void TXmlEditor::RefreshContent() {
  Rebuild();
  Repaint();
}

void TXmlEditor::Rebuild() {
  changed_ = false;
  Font.Size = 10;
  lines_.clear();
  if (!tree_) {
    SetContentHeight(0);
    return;
  }
  Layout(*tree_, 0);
  // One more line and 8 pixels are left below the tree: a height of 320 with lines of 16 gives
  // 344.
  SetContentHeight(GetHeight(*tree_) + LineHeight() + 8);
  BuildLines();
}

// The flag is set before Repaint so that the paint it leads to runs Rebuild. Until then both lists
// are empty and hold no pointer to an item that may be gone.
void TXmlEditor::TreeChanged() {
  changed_ = true;
  lines_.clear();
  Hotspots().Clear();
  Repaint();
}

int TXmlEditor::GetHeight(const TXmlItem& item) const {
  const int line = LineHeight();
  const auto* tag = dynamic_cast<const TXmlTag*>(&item);
  if (!tag) return line;
  int height = line;
  switch (tag->ViewKind()) {
    // The start tag, one line per sentence link and the closing tag: three links with lines of 16
    // make 80.
    case 1: height = (tag->LinkCount() + 2) * line; break;
    case 2: {
      const int breaks = SourceLineBreaks(*tag);
      height = breaks < 2 ? line : (breaks + 1) * line;
      break;
    }
    // The picture stands between the line of the start tag and that of the closing tag.
    case 3: height = PictureHeight(*tag) + 2 * line; break;
    default: break;
  }
  if (tag->IsExpanded() && tag->TagCount() > 0) {
    for (int i = 0; i < tag->TagCount(); ++i) height += GetHeight(*tag->GetTag(i));
    // This is the line of the end tag, which is drawn apart from the start tag only when there are
    // child tags to enclose.
    height += line;
  }
  return height;
}

// Positions are pixels from the top of the content, not of the window. Source segments are stacked
// by their line counts, and all attributes share the position reached after them. Child tags start
// one line below their parent and follow one another by GetHeight. The children of a collapsed tag
// get positions too, as nothing here asks IsExpanded.
void TXmlEditor::Layout(TXmlTag& tag, int position) {
  const int line = LineHeight();
  tag.SetPosition(position);
  int reached = position;
  if (TSourceItem* source = tag.GetSourceItem()) {
    for (int i = 0; i < source->ChildCount(); ++i) {
      TSourceItem* segment = source->GetSegment(i);
      segment->SetPosition(reached);
      reached += segment->LineCount() * line;
    }
  }
  for (int i = 0; i < tag.AttributeCount(); ++i) tag.GetAttribute(i)->SetPosition(reached);
  int child = position + line;
  for (int i = 0; i < tag.TagCount(); ++i) {
    TXmlTag* sub = tag.GetTag(i);
    Layout(*sub, child);
    child += GetHeight(*sub);
  }
}

void TXmlEditor::BuildLines() {
  lines_.clear();
  if (!tree_) return;
  int position = 0;
  BuildLines(*tree_, position);
}

// The position is passed by reference and grows through the recursion, so records come out in
// document order with rising tops. The binary search in FirstVisibleLine relies on that order.
void TXmlEditor::BuildLines(TXmlTag& tag, int& position) {
  // An unused tag takes no room, and its whole subtree is left out with it.
  if (tag.GetStatus() == rsUnused) return;
  const int line = LineHeight();
  lines_.push_back({&tag, false, position});
  position += line;
  if (tag.GetSourceItem()) {
    const int breaks = SourceLineBreaks(tag);
    position += breaks * line;
    if (breaks > 1) position += line;
  } else if (tag.ViewKind() == 3) {
    position += PictureHeight(tag);
  } else if (tag.ViewKind() == 1) {
    // One line per sentence and the closing line, as they are drawn.
    position += (tag.LinkCount() + 1) * line;
  }
  if (tag.IsExpanded() && tag.TagCount() > 0) {
    for (int i = 0; i < tag.TagCount(); ++i) BuildLines(*tag.GetTag(i), position);
    // The second record of the same tag stands for its end tag. A collapsed tag has none and shows
    // its start tag alone.
    lines_.push_back({&tag, true, position});
    position += line;
  }
}

// Gives -1 when there are no records, which Paint rules out before it indexes. With tops 0, 16 and
// 32 and an offset of 20, the search stops at 32 and one step back gives index 1, the record that
// crosses the upper edge.
int TXmlEditor::FirstVisibleLine() const {
  if (lines_.empty()) return -1;
  const int offset = GetVertPos();
  // The last record whose top is not below the offset.
  auto it = std::upper_bound(lines_.begin(), lines_.end(), offset,
                             [](int value, const TXmlDrawData& record) { return value < record.Top; });
  if (it == lines_.begin()) return 0;
  return static_cast<int>(it - lines_.begin()) - 1;
}

void TXmlEditor::Paint() {
  THotspotEditor::Paint();
  // TreeChanged leaves the records empty, so they have to be made again before the test for an
  // empty list.
  if (changed_) Rebuild();
  if (!tree_ || lines_.empty()) return;
  TCanvas& canvas = GetCanvas();
  canvas.Font = Font;
  TDrawState state;
  int index = FirstVisibleLine();
  // Negative when the record begins above the window: top 32 at offset 48 gives -8 with the margin
  // of 8. Later records are not placed by their Top; each starts where the drawing before it left
  // Y.
  state.Y = lines_[static_cast<std::size_t>(index)].Top - GetVertPos() + kMargin;
  state.X = kMargin - GetHorzPos();
  const int previousWidest = GetContentWidth();
  // Starting from the present width lets the content grow as longer lines scroll into view, but
  // never shrink here.
  state.Widest = previousWidest;
  for (; index < static_cast<int>(lines_.size()) && state.Y <= ClientHeight(); ++index)
    DrawRecord(state, lines_[static_cast<std::size_t>(index)]);
  if (state.Widest != previousWidest) SetContentWidth(state.Widest);
}

namespace {

// The font is copied afresh on each call so that bold from an earlier style does not stay on. Call
// it before TextWidth, since the width depends on the font. The style must be an index into
// kStyles.
void ApplyStyle(TCanvas& canvas, const TCanvasFont& font, int style) {
  const TXmlStyle& s = kStyles[style];
  canvas.Font = font;
  canvas.Font.Color = s.Text;
  if (s.Bold) canvas.Font.Style.Include(fsBold);
  canvas.Brush.Color = s.Background;
  canvas.Brush.Style = bsSolid;
}

}  // namespace

// Draws one record from left to right while the lambdas move the state along. An element with
// child tags stops after its start tag, since the children and the end tag are records of their
// own; other elements are finished here, closing tag included.
void TXmlEditor::DrawRecord(TDrawState& state, const TXmlDrawData& record) {
  TCanvas& canvas = GetCanvas();
  const int line = LineHeight();
  TXmlTag& tag = *record.Tag;
  auto text = [&](const WideString& value, int style) {
    if (value.empty()) return;
    ApplyStyle(canvas, Font, style);
    canvas.TextOut(state.X, state.Y, value);
    state.X += canvas.TextWidth(value);
    state.Widest = std::max(state.Widest, state.X + GetHorzPos());
  };
  auto newLine = [&] {
    state.Y += line;
    state.X = kMargin - GetHorzPos();
  };
  // The text starts one kIndent right of the sign's place whether or not a sign is drawn, so tags
  // of one depth line up. At depth 2 the sign stands at 32 and the text at 44, less the scroll
  // offset.
  auto indent = [&](int depth, int sign) {
    state.X = depth * kIndent + kMargin - GetHorzPos();
    if (sign == 1 || sign == 2) {
      const int left = state.X;
      text(sign == 1 ? u"+" : u"-", kSignStyle);
      Hotspots().Add(std::make_unique<TXmlTagHotspot>(left, state.Y, state.X - left, line, &tag));
    }
    state.X = depth * kIndent + kMargin - GetHorzPos() + kIndent;
  };
  auto statusPicture = [&](const TElement& item) {
    DrawRowStatusBitmap(canvas, state.SavedX, state.SavedY + 3, item.GetStatus());
  };
  state.Depth = tag.Depth();
  if (record.IsEnd) {
    indent(state.Depth, 0);
    text(u"</", kMarkupStyle);
    text(tag.GetName(), kNameStyle);
    text(u">", kMarkupStyle);
    newLine();
    return;
  }
  indent(state.Depth, tag.ExpandState());
  state.SavedX = state.X;
  state.SavedY = state.Y;
  if (tag.IsTextNode()) {
    DrawValue(state, tag, false);
    newLine();
    return;
  }
  text(u"<", kMarkupStyle);
  statusPicture(tag);
  text(tag.GetName(), kNameStyle);
  for (int i = 0; i < tag.AttributeCount(); ++i) {
    TXmlAttribute& attribute = *tag.GetAttribute(i);
    text(u" ", kMarkupStyle);
    state.SavedX = state.X;
    state.SavedY = state.Y;
    text(attribute.GetName(), kNameStyle);
    statusPicture(attribute);
    text(u"=\"", kMarkupStyle);
    DrawValue(state, attribute, true);
    text(u"\"", kMarkupStyle);
  }
  if (tag.TagCount() == 0 && tag.HasNoValue() && tag.GetText().empty()) {
    text(u"/>", kMarkupStyle);
    newLine();
    return;
  }
  text(u">", kMarkupStyle);
  if (tag.TagCount() > 0) {
    newLine();
    return;
  }
  DrawValue(state, tag, false);
  text(u"</", kMarkupStyle);
  text(tag.GetName(), kNameStyle);
  text(u">", kMarkupStyle);
  newLine();
}

// Tries the forms of a value in a fixed order: source code, picture, single value, sentences, and
// last the item's own text. If no linked row is enabled, the picture and sentence forms are
// skipped and the text appears in the plain style.
void TXmlEditor::DrawValue(TDrawState& state, TXmlItem& item, bool attribute) {
  TCanvas& canvas = GetCanvas();
  const int line = LineHeight();
  auto newLineAt = [&](int depth) {
    state.Y += line;
    state.X = depth * kIndent + kMargin - GetHorzPos() + kIndent;
  };
  if (item.GetSourceItem()) {
    DrawSource(state, item, attribute);
    return;
  }
  if (item.LinkCount() > 0 && HasEnabledRow(item)) {
    if (TPictureLink* picture = PictureLinkOf(item)) {
      // The picture of an element starts on a new line, one level deeper; that of an attribute
      // goes on in the same line.
      if (!attribute) newLineAt(state.Depth + 1);
      if (TGsPicture* shown = picture->GetPicture(); shown && shown->Graphic()) {
        TBitmap bitmap;
        try {
          bitmap = ImageToBitmap(shown->Graphic()->Image(), clWhite);
        } catch (const Exception&) {
          // A picture that does not decode shows as nothing.
        }
        if (!bitmap.Empty()) canvas.Draw(state.X, state.Y, bitmap);
        // The hotspot and the move below use the picture's own size even if the bitmap stayed
        // empty, so such a value can still be clicked and what follows keeps its place.
        Hotspots().Add(
            std::make_unique<TXmlValueHotspot>(state.X, state.Y, shown->Width(), shown->Height(), picture));
        state.X += shown->Width();
        state.Y += shown->Height();
        state.Widest = std::max(state.Widest, state.X + GetHorzPos());
      }
      // Y is already below the picture. Only X goes back, to where the start tag began, ready for
      // the closing tag.
      if (!attribute) state.X = state.Depth * kIndent + kMargin - GetHorzPos() + kIndent;
      return;
    }
    if (item.LinkCount() == 1) {
      // The stored value of xml:lang is replaced by the locale code of the current language,
      // without a hotspot. With no host or node the code is empty.
      if (attribute && item.GetName() == u"xml:lang") {
        TLanguage* language = GetHost() && GetNode() ? GetCurrentLanguage() : nullptr;
        const WideString code = language ? Utf8ToWide(language->GetFullLocaleCode()) : WideString();
        ApplyStyle(canvas, Font, kPlainStyle);
        canvas.TextOut(state.X, state.Y, code);
        state.X += canvas.TextWidth(code);
        state.Widest = std::max(state.Widest, state.X + GetHorzPos());
        return;
      }
      // The cast holds because attribute is tested first: an item that is not an attribute comes
      // from DrawRecord as a tag.
      DrawLinkValue(state, item.GetLink(0), !attribute && static_cast<TXmlTag&>(item).IsTextNode());
      return;
    }
    for (TLink* link : SentenceLinks(item)) {
      TRow* row = link->GetRow();
      // Only a row marked unused hides its sentence; a link without a row still gets its line.
      if (row && row->GetStatus() == rsUnused) continue;
      newLineAt(state.Depth + 1);
      DrawLinkValue(state, link, false);
    }
    newLineAt(state.Depth);
    return;
  }
  // Reached when no row is enabled. An item without text of its own still shows its string link,
  // so the value does not vanish from the view.
  if (item.GetText().empty() && item.LinkCount() > 0 && dynamic_cast<TStringLink*>(item.GetLink(0))) {
    DrawLinkValue(state, item.GetLink(0), false);
    return;
  }
  const WideString shown = Trimmed(ReduceBreaks(item.GetText()));
  if (shown.empty()) return;
  ApplyStyle(canvas, Font, kPlainStyle);
  canvas.TextOut(state.X, state.Y, shown);
  state.X += canvas.TextWidth(shown);
  state.Widest = std::max(state.Widest, state.X + GetHorzPos());
}

void TXmlEditor::DrawLinkValue(TDrawState& state, TLink* link, bool trim) {
  auto* text = dynamic_cast<TStringLink*>(link);
  if (!text) return;
  WideString shown = ReduceBreaks(text->GetDisplayText());
  if (trim) shown = Trimmed(shown);
  if (shown.empty()) return;
  TCanvas& canvas = GetCanvas();
  TRow* row = link->GetRow();
  // The test for a null row matters: a link without one would otherwise match an empty selection
  // and be drawn as current.
  ApplyStyle(canvas, Font, row && row == GetSelectedRow() ? kCurrentStyle : kValueStyle);
  const int width = canvas.TextWidth(shown);
  Hotspots().Add(std::make_unique<TXmlValueHotspot>(state.X, state.Y, width, LineHeight(), link));
  canvas.TextOut(state.X, state.Y, shown);
  state.X += width;
  state.Widest = std::max(state.Widest, state.X + GetHorzPos());
}

// Writes the segments one after another, code in the plain style and strings as literals with a
// hotspot. Both go through the same lambda, so X and Y run on across the borders between segments.
void TXmlEditor::DrawSource(TDrawState& state, TXmlItem& item, bool attribute) {
  TSourceItem& source = *item.GetSourceItem();
  TCanvas& canvas = GetCanvas();
  const int line = LineHeight();
  const int left = (state.Depth + 1) * kIndent + kMargin - GetHorzPos();
  auto out = [&](const WideString& text) {
    // A line break goes on at the indentation of the value.
    std::size_t start = 0;
    // The loop goes one step past the end so that the last run, which has no break after it, is
    // drawn too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const bool end = i == text.size();
      if (!end && text[i] != u'\r' && text[i] != u'\n') continue;
      std::u16string_view run(text.data() + start, i - start);
      if (!run.empty()) {
        canvas.TextOut(state.X, state.Y, run);
        state.X += canvas.TextWidth(run);
        state.Widest = std::max(state.Widest, state.X + GetHorzPos());
      }
      if (end) break;
      // A carriage return and a line feed next to each other are one break, in either order; two
      // equal characters are two breaks.
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != text[i]) ++i;
      state.Y += line;
      state.X = left;
      start = i + 1;
    }
  };
  const TSourceCode* definition = source.GetSourceCode();
  const int count = source.ChildCount();
  for (int i = 0; i < count; ++i) {
    TSourceItem& segment = *source.GetSegment(i);
    if (segment.IsCode()) {
      WideString code = segment.GetCode();
      if (attribute) {
        // This also turns line breaks into blanks, which keeps the code on the attribute's line.
        // Blanks are then cut only at the outer ends, as those between segments separate code from
        // strings.
        code = SingleBlanks(code);
        if (i == 0 && !code.empty() && code.front() == u' ') code.erase(0, 1);
        if (i == count - 1 && !code.empty() && code.back() == u' ') code.pop_back();
      }
      ApplyStyle(canvas, Font, kPlainStyle);
      out(code);
      continue;
    }
    TStringLink* link = segment.GetStringLink();
    TRow* row = link ? link->GetRow() : nullptr;
    ApplyStyle(canvas, Font, row && row == GetSelectedRow() ? kCurrentStyle : kValueStyle);
    const WideString display = segment.GetDisplayText();
    // The source definition supplies the quoting of its language; without one, plain double quotes
    // are put around the text.
    const WideString literal = definition ? definition->QuoteString(display, segment.GetSeparator())
                                          : u"\"" + display + u"\"";
    const int startX = state.X, startY = state.Y;
    out(literal);
    // On one line the width is the distance X has moved. After a break X is no measure, so the
    // widest right edge so far is turned back into window coordinates: 300 at offset 20 with
    // startX 100 gives 180.
    const int width = state.Y == startY ? state.X - startX : state.Widest - GetHorzPos() - startX;
    Hotspots().Add(std::make_unique<TSourceHotspot>(startX, startY, width, line, link));
  }
}

void TXmlEditor::HotspotClicked(THotspot& hotspot) {
  if (auto* sign = dynamic_cast<TXmlTagHotspot*>(&hotspot)) {
    if (sign->Tag) sign->Tag->SetExpanded(!sign->Tag->IsExpanded());
    return;
  }
  TLink* link = nullptr;
  if (auto* value = dynamic_cast<TXmlValueHotspot*>(&hotspot))
    link = value->Link;
  else if (auto* source = dynamic_cast<TSourceHotspot*>(&hotspot))
    link = source->Link;
  // Each step may come up empty, and then the click does nothing.
  TRow* row = link ? link->GetRow() : nullptr;
  TNode* node = GetNode();
  TDocument* document = node ? node->GetDocument() : nullptr;
  if (row && document) document->ShowRow(*row, true, 7, false);
}

}  // namespace gs

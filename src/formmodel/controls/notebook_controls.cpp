/*
 * Reads, lays out and paints the paged controls of a form: notebooks, which show one child page,
 * and tab controls, whose tabs come from string links or child sheets. ArrangeTabs is the centre:
 * it measures the tabs, breaks them into rows_, places rows and scroll buttons, and leaves in
 * bandSize_ the thickness that the insets and PaintControl use, so it must run before them. A
 * change of TabIndex runs it again, and the page control adds the visibility of its sheets to it.
 * A tab needs its Control set before it is measured or painted.
 */
#include "formmodel/controls/notebook_controls.h"

#include <algorithm>

#include "formmodel/components/control_strings.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/control_model_strings.h"
#include "formmodel/controls/control_properties.h"
#include "formmodel/controls/label_edit_controls.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/look.h"
#include "foundation/xml_document.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"

namespace gs {

namespace {

// Next and previous page with wrap-around, for notebooks and page
// controls alike.
int NextPageIndex(int index, int count) { return index >= count - 1 ? 0 : index + 1; }
// With 3 pages, going back from 0 gives 2, and going forward from 2 gives 0.
int PreviousPageIndex(int index, int count) { return index <= 0 ? count - 1 : index - 1; }

// The separator comes last, so callers add these commands before the inherited menu entries to
// keep the two groups apart.
void AddPageCommands(IGsPopupMenu& menu, const char* nextName, const char* previousName,
                     std::function<void()> next, std::function<void()> previous) {
  menu.AddItem({LoadResString(SNextPageMenu), nextName, std::move(next)});
  menu.AddItem({LoadResString(SPreviousPageMenu), previousName, std::move(previous)});
  menu.AddSeparator();
}

}  // namespace

// --- notebooks -------------------------------------------------------------------------------

TRadNotebookPage::TRadNotebookPage() {
  SetDefaultWidth(0);
  SetDefaultHeight(0);
  // Hidden from the start; the notebook's Refresh decides which page is shown.
  SetVisible(false);
}
WideString TRadNotebookPage::GetDisplayName() const { return LoadResString(SRadNotebookPageName); }

TRadNotebook::TRadNotebook() {
  SetDefaultWidth(150);
  SetDefaultHeight(150);
  pageIndex_ = AddIntegerProperty(*this, u"PageIndex", 0);
}
WideString TRadNotebook::GetDisplayName() const { return LoadResString(SRadNotebookName); }

void TRadNotebook::Refresh() {
  TRadControl::Refresh();
  // The list is rebuilt from the child graphs each time, so it must be emptied first or a second
  // refresh would list the pages twice. Children of other types are left out and do not count in
  // PageIndex.
  pages_.clear();
  for (int i = 0; i < GetCount(); ++i)
    if (auto* page = dynamic_cast<TRadNotebookPage*>(GetGraph(i))) pages_.push_back(page);
  for (int i = 0; i < GetPageCount(); ++i) pages_[static_cast<std::size_t>(i)]->SetVisible(i == GetPageIndex());
}

void TRadNotebook::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  if (property.GetPath() == "PageIndex") ReadIntegerValue(*pageIndex_, property);
}

// The pages are shown again at once, so that the command shows its page.
void TRadNotebook::NextPage() {
  // The index is set before Refresh, which reads it to choose the visible page.
  SetPageIndex(NextPageIndex(GetPageIndex(), GetPageCount()));
  Refresh();
  Invalidate();
}

void TRadNotebook::PreviousPage() {
  SetPageIndex(PreviousPageIndex(GetPageIndex(), GetPageCount()));
  Refresh();
  Invalidate();
}

void TRadNotebook::BuildPopupMenu(IGsPopupMenu& menu) {
  AddPageCommands(menu, "RadNotebookNextPage", "RadNotebookPrevPage", [this] { NextPage(); },
                  [this] { PreviousPage(); });
  TRadControl::BuildPopupMenu(menu);
}

void TRadNotebook::PaintControl() {
  TRadControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  TPen& pen = look->GetPen();
  pen.Color = clBlack;
  pen.Style = psDot;
  pen.Width = 1;
  look->GetBrush().Style = bsClear;
  look->Rectangle(GetViewClientRect());
  // The pen belongs to the look and is changed in place, so the dotted style is taken back before
  // anything else draws with it.
  pen.Style = psSolid;
}

// --- tab objects -------------------------------------------------------------------------------

int TRadTabObject::GetLeft() const { return Control->GetViewLeft() + X; }
// Tab positions are relative to the control, so a moved control needs no new layout for its tabs
// to paint and hit in the right place.
int TRadTabObject::GetTop() const { return Control->GetViewTop() + Y; }

void TRadTabScroll::Paint() {
  if (TLook* look = Control->GetLook()) look->DrawArrowButton(GetLeft(), GetTop(), Width, Height, Pressed ? 4 : 0, Kind);
}

// A tab without a link or with an empty text answers a single space, so Measure and Paint work
// with a text that is not empty.
WideString TRadTab::GetCaption() const {
  const WideString text = Link ? Link->GetDisplayText() : WideString();
  return text.empty() ? WideString(u" ") : text;
}

// Beside the page the text runs along the height, so the sizes and margins change places: a text
// of 40 by 13 makes a tab 40 plus margins wide at the top, but 40 plus margins high at the left.
void TRadTab::Measure() {
  const TSize size = Control->CalcTextSize(GetCaption(), 0);
  if (Control->IsHorizontal()) {
    Width = 2 * kTextMarginX + size.cx;
    Height = 2 * kTextMarginY + size.cy;
  } else {
    Width = 2 * kTextMarginY + size.cy;
    Height = 2 * kTextMarginX + size.cx;
  }
}

void TRadTab::Paint() {
  TLook* look = Control->GetLook();
  if (!look || !look->Canvas) return;
  Control->PrepareCanvas();
  const bool horizontal = Control->IsHorizontal();
  int tl = GetLeft(), tt = GetTop();
  // The text rectangle is taken from the unchanged tab position; the growth of a selected tab
  // below moves its frame, and the text only by moveText.
  TRect text = horizontal ? TRect{tl + kTextMarginX, tt + kTextMarginY, tl + Width, tt + Height}
                          : TRect{tl + kTextMarginY, tt + kTextMarginX, tl + Width, tt + Height};
  int l = tl, t = tt, w = Width, h = Height;
  const bool selected = Index == Control->GetTabIndex();
  auto moveText = [&text](int dx, int dy) {
    text.Left += dx;
    text.Right += dx;
    text.Top += dy;
    text.Bottom += dy;
  };
  if (selected && Control->GetStyle() != tsTabs) {
    moveText(1, 1);
  } else if (selected) {
    // The selected tab grows on the three sides away from the page.
    switch (Control->GetTabPosition()) {
      // The edge touching the page stays where it is. At the bottom, a selected tab at left 10
      // with width 50 is drawn from 8 with width 54 and 2 pixels lower at its outer edge, while
      // its top does not move.
      case tpBottom: l -= 2; w += 4; h += 2; moveText(0, 1); break;
      case tpLeft: l -= 2; t -= 2; w += 2; h += 4; moveText(-1, 0); break;
      case tpRight: t -= 2; w += 2; h += 4; moveText(1, 0); break;
      default: l -= 2; t -= 2; w += 4; h += 2; moveText(0, -1); break;
    }
  }
  look->DrawTab(l, t, w, h, Control->GetColor(), selected, Control->GetStyle(), Control->GetTabPosition());
  look->GetBrush().Style = bsClear;
  // The untranslated colour applies only to a link that has a row, and not while the document
  // shows the native texts. Without a document the colour still applies.
  TDocument* document = Control->GetGraphDocument();
  if (Link && Link->GetRow() && Link->IsUntranslated() && !(document && document->GetViewNatives()))
    look->GetFont().Color = EnvironmentGraph().UntranslatedFontColor;
  look->DrawText(text, GetCaption(), dtLeft | dtSingleLine, Control->GetCodePage());
}

// Gives the whole row one position across the band; the positions along the row stay as
// ArrangeTabs set them. Used for tabs at the left and right, SetY for those at the top and bottom.
void TRadTabLine::SetX(int x) {
  X = x;
  for (TRadTab* tab : Tabs) tab->X = x;
}

void TRadTabLine::SetY(int y) {
  Y = y;
  for (TRadTab* tab : Tabs) tab->Y = y;
}

// --- tab controls ------------------------------------------------------------------------------

TRadCustomTabControl::TRadCustomTabControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
  multiLine_ = AddBooleanProperty(*this, u"MultiLine", false);
  style_ = AddEnumProperty(*this, u"Style", TabStyleType, tsTabs);
  tabHeight_ = AddIntegerProperty(*this, u"TabHeight", 0);
  tabIndex_ = AddIntegerProperty(*this, u"TabIndex", 0);
  tabPosition_ = AddEnumProperty(*this, u"TabPosition", TabPositionType, tpTop);
  tabWidth_ = AddIntegerProperty(*this, u"TabWidth", 0);
  // Choosing a sheet in the editor is not a change of the project.
  tabIndex_->SetTracksChanges(false);
  // ArrangeTabs goes first because it sets bandSize_, from which the insets are computed, and
  // because a new selection can change the order of the rows.
  tabIndex_->OnChange = [this](TProperty&) {
    ArrangeTabs();
    Arrange();
    Invalidate();
  };
}

TRadCustomTabControl::~TRadCustomTabControl() = default;

// The band of tabs takes room only on the side where the tabs lie. Two rows of 20 at the left make
// bandSize_ 40, so this inset is the border plus 40 and the other three are the border alone. The
// values are those of the last ArrangeTabs.
int TRadCustomTabControl::GetInsetLeft() const {
  return GetBorderSpace() + (GetTabPosition() == tpLeft ? bandSize_ : 0);
}
int TRadCustomTabControl::GetInsetTop() const {
  return GetBorderSpace() + (GetTabPosition() == tpTop ? bandSize_ : 0);
}
int TRadCustomTabControl::GetInsetRight() const {
  return GetBorderSpace() + (GetTabPosition() == tpRight ? bandSize_ : 0);
}
int TRadCustomTabControl::GetInsetBottom() const {
  return GetBorderSpace() + (GetTabPosition() == tpBottom ? bandSize_ : 0);
}

void TRadCustomTabControl::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "MultiLine")
    ReadBooleanValue(*multiLine_, property);
  else if (path == "Style")
    ReadEnumValue(*style_, property);
  else if (path == "TabHeight")
    ReadIntegerValue(*tabHeight_, property);
  else if (path == "TabIndex")
    ReadIntegerValue(*tabIndex_, property);
  else if (path == "TabPosition")
    ReadEnumValue(*tabPosition_, property);
  else if (path == "TabWidth")
    ReadIntegerValue(*tabWidth_, property);
}

// Null when TabIndex points at no tab, as with an empty control, so callers must test the result.
TRadTab* TRadCustomTabControl::GetSelectedTab() const {
  const int index = GetTabIndex();
  return index >= 0 && index < GetTabCount() ? GetTab(index) : nullptr;
}

// Takes the index without a range check; MouseDown keeps it from going below 0.
void TRadCustomTabControl::SetFirstShownTab(int index) {
  firstShownTab_ = index;
  Arrange();
}

TRadTab* TRadCustomTabControl::TabAt(int x, int y) const {
  // Visible must be tested as well, because a hidden tab keeps a position that can coincide with
  // that of a shown one.
  for (int i = 0; i < GetTabCount(); ++i)
    if (TRadTab* tab = GetTab(i); tab->Visible && tab->Hits(x, y)) return tab;
  return nullptr;
}

// Widens the tabs of a row to fill the available length. Tabs of 80, 80 and 78 in 300 leave 62:
// extra is 20, the first two become 100, and the last takes 22 and becomes 100 too. An overfull
// row has a negative extra and shrinks.
void TRadCustomTabControl::StretchRow(TRadTabLine& row) const {
  const int n = static_cast<int>(row.Tabs.size());
  if (n == 0) return;
  const bool horizontal = IsHorizontal();
  int sum = 0;
  for (const TRadTab* tab : row.Tabs) sum += horizontal ? tab->Width : tab->Height;
  const int available = horizontal ? GetAvailableWidth() : GetAvailableHeight();
  const int extra = (available - sum) / n;
  for (int j = 0; j < n; ++j) {
    TRadTab* tab = row.Tabs[static_cast<std::size_t>(j)];
    // The last tab takes what the division leaves.
    const int grow = j == n - 1 ? available - sum - extra * (n - 1) : extra;
    if (horizontal) {
      // Each tab moves by the growth of those before it, so the tabs stay side by side: with an
      // extra of 20 the third moves by 40.
      tab->X += extra * j;
      tab->Width += grow;
    } else {
      tab->Y += extra * j;
      tab->Height += grow;
    }
  }
}

void TRadCustomTabControl::ArrangeTabs() {
  // A nested call must not clear rows_ while the outer one walks through it, so it returns at
  // once.
  if (arranging_) return;
  arranging_ = true;
  // The destructor clears the flag on every way out, exceptions included; a flag left set would
  // stop all later layouts.
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{arranging_};

  const bool horizontal = IsHorizontal();
  rows_.clear();
  int x = kEdgeMargin, y = kEdgeMargin;
  auto newRow = [this] {
    rows_.push_back(std::make_unique<TRadTabLine>());
    rows_.back()->Index = static_cast<int>(rows_.size()) - 1;
  };
  // One row exists even without tabs, so rows_.back() is valid in the loop and in the scroll step
  // at the end.
  newRow();
  for (int i = 0; i < GetTabCount(); ++i) {
    TRadTab* tab = GetTab(i);
    tab->Measure();
    // A row breaks when the next tab would pass the available length: at 150 a tab of 60 does not
    // fit in 200. An empty row takes its tab whatever the size, so a tab too large for the control
    // gets a row of its own and no empty row is left before it.
    if (GetMultiLine() && !rows_.back()->Tabs.empty() &&
        (horizontal ? GetAvailableWidth() < x + tab->Width : GetAvailableHeight() < y + tab->Height)) {
      newRow();
      // The position along the row starts again at the margin, and the one across moves on by the
      // thickness of the tab that did not fit.
      if (horizontal) {
        x = kEdgeMargin;
        y += tab->Height;
      } else {
        y = kEdgeMargin;
        x += tab->Width;
      }
    }
    tab->X = x;
    tab->Y = y;
    tab->Visible = i >= firstShownTab_ && tab->X + tab->Width <= GetClientWidth();
    // Only shown tabs move the position on, so the first shown tab takes the place of those
    // scrolled away. With firstShownTab_ 1, tabs 0 and 1 both start at the margin and only tab 1
    // is visible.
    if (tab->Visible) (horizontal ? x : y) += horizontal ? tab->Width : tab->Height;
    TRadTabLine& row = *rows_.back();
    row.Tabs.push_back(tab);
    // Rows are held by unique_ptr, so this address stays good while rows_ grows and is rotated.
    // The next layout clears the rows and sets the pointer again.
    tab->Line = &row;
    row.Size = horizontal ? tab->Height : tab->Width;
  }

  // Both sums start anew and stay 0 when no tabs are to be shown, which leaves the whole area
  // inside the border to the page.
  largestRow_ = 0;
  bandSize_ = 0;
  const bool shows = ShowsTabs();
  for (auto& row : rows_) {
    // A single row keeps its measured sizes; only broken rows are stretched to a common length.
    if (rows_.size() > 1) StretchRow(*row);
    if (shows) {
      bandSize_ += row->Size;
      largestRow_ = std::max(largestRow_, row->Size);
    }
  }

  if (GetStyle() == tsTabs) {
    // The row of the selected tab lies next to the page.
    if (TRadTab* selected = GetSelectedTab(); selected && selected->Line) {
      auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row.get() == selected->Line; });
      // The chosen row moves to the end and those after it move up: with the selection in the
      // first of rows A, B, C the order becomes B, C, A. The last row is the one nearest the page
      // in all four positions.
      if (it != rows_.end()) std::rotate(it, it + 1, rows_.end());
    }
    const int position = GetTabPosition();
    // At the bottom and right the rows are placed from the outer edge inwards. With a view height
    // of 200 and two rows of 20, the first row starts at 180 less the margin and the second at 160
    // less the margin.
    int at = position == tpBottom  ? GetViewHeight() - largestRow_ - kEdgeMargin
             : position == tpRight ? GetViewWidth() - largestRow_ - kEdgeMargin
                                   : kEdgeMargin;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      TRadTabLine& row = *rows_[r];
      // The rotation changed the order, so the row numbers are given again.
      row.Index = static_cast<int>(r);
      if (horizontal)
        row.SetY(at);
      else
        row.SetX(at);
      at += (position == tpTop || position == tpLeft) ? row.Size : -row.Size;
    }
  }

  if (horizontal) {
    // The sum includes tabs that are scrolled away, so the scroll buttons do not vanish once the
    // user has scrolled. Without MultiLine there is one row, and the last row holds every tab.
    int lastRowWidth = 0;
    for (const TRadTab* tab : rows_.back()->Tabs) lastRowWidth += tab->Width;
    const bool scrolls = !GetMultiLine() && lastRowWidth > GetAvailableWidth();
    leftScroll_.Visible = rightScroll_.Visible = scrolls;
    // The two buttons sit side by side at the right end: in a view 300 wide they start at 268 and
    // 284.
    leftScroll_.X = GetViewWidth() - 16 - 16;
    rightScroll_.X = GetViewWidth() - 16;
    leftScroll_.Y = rightScroll_.Y = GetTabPosition() == tpTop ? 0 : GetViewHeight() - 16;
  }
}

void TRadCustomTabControl::Measure() {
  TRadControl::Measure();
  // The layout depends on the size of the control and on the caption texts, so each measuring
  // repeats it.
  ArrangeTabs();
}

void TRadCustomTabControl::PaintControl() {
  TRadControl::PaintControl();
  TLook* look = GetLook();
  if (!look || !look->Canvas) return;
  // Painting goes from back to front: background, tabs, page frame, the selected tab once more so
  // that it covers the frame and its neighbours, and last the scroll buttons, which may lie over
  // tabs.
  look->FillRect(GetViewClientRect(), GetColor());
  const bool shows = ShowsTabs();
  if (shows)
    for (int i = 0; i < GetTabCount(); ++i)
      if (TRadTab* tab = GetTab(i); tab->Visible) tab->Paint();
  if (GetStyle() == tsTabs) {
    int l = GetViewLeft(), t = GetViewTop(), w = GetViewWidth(), h = GetViewHeight();
    // The frame leaves out the band of tabs. With a height of 200 and a band of 20 at the top, it
    // starts 20 lower and is 180 high.
    switch (GetTabPosition()) {
      case tpBottom: h -= bandSize_; break;
      case tpLeft: l += bandSize_; w -= bandSize_; break;
      case tpRight: w -= bandSize_; break;
      default: t += bandSize_; h -= bandSize_; break;
    }
    look->DrawTabControl(l, t, w, h, GetColor());
  }
  if (shows) {
    if (TRadTab* selected = GetSelectedTab(); selected && selected->Visible) selected->Paint();
    for (TRadTabScroll* scroll : {&leftScroll_, &rightScroll_})
      if (scroll->Visible) scroll->Paint();
  }
}

void TRadCustomTabControl::MouseDown(TMouseButton button, int x, int y) {
  TRadControl::MouseDown(button, x, y);
  // The scroll buttons are tested before the tabs because they are painted over them; a click
  // there must not select the tab underneath.
  if (leftScroll_.Visible && leftScroll_.Hits(x, y)) {
    leftScroll_.Pressed = true;
    if (firstShownTab_ > 0) SetFirstShownTab(firstShownTab_ - 1);
  } else if (rightScroll_.Visible && rightScroll_.Hits(x, y)) {
    rightScroll_.Pressed = true;
    if (GetTabCount() > 0) {
      const TRadTab* last = GetTab(GetTabCount() - 1);
      // Scrolling on stops once the last tab ends before the left button: with that button at 268,
      // a last tab ending at 320 still scrolls and one ending at 260 does not.
      if (last->X + last->Width > leftScroll_.X) SetFirstShownTab(firstShownTab_ + 1);
    }
  } else if (TRadTab* tab = TabAt(x, y)) {
    SetTabIndex(tab->Index);
  }
}

void TRadCustomTabControl::MouseUp(TMouseButton button, int x, int y) {
  TRadControl::MouseUp(button, x, y);
  // Both buttons are released wherever the mouse is, so one does not stay pressed when the pointer
  // has left it.
  leftScroll_.Pressed = rightScroll_.Pressed = false;
}

// --- the tab control -----------------------------------------------------------------------------

TRadTabControl::TRadTabControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
}
TRadTabControl::~TRadTabControl() = default;
WideString TRadTabControl::GetDisplayName() const { return LoadResString(SRadTabControlName); }

// Answers an existing tab, marking its link used, or appends one. A new tab goes to the end
// whatever index was asked: index 5 with two tabs makes tab 2. Callers therefore count up from 0.
TRadTab* TRadTabControl::GetOrCreateTab(int index) {
  if (index < GetTabCount()) {
    TRadTab* tab = GetTab(index);
    if (tab->Link) tab->Link->MarkUsed();
    return tab;
  }
  auto tab = std::make_unique<TRadTab>(this);
  tab->Index = GetTabCount();
  // The name comes from the count before the tab is added, so the first is "Tabs[0]". A link of
  // that name that the control already has is used again.
  TStringLink* link = FindOrCreateStringLink(Format(u"Tabs[%d]", {GetTabCount()}));
  // The control keeps its tabs in their own element.
  link->SetStored(false);
  // A new caption changes the width of the tab and so the whole layout; without a look there is
  // nothing to arrange.
  link->OnChange() = [this](TLink&) {
    if (GetLook()) Arrange();
  };
  tab->Link = link;
  tabs_.push_back(std::move(tab));
  return tabs_.back().get();
}

// Drops the tabs but not their links, which GetOrCreateTab finds again by name.
void TRadTabControl::ClearTabs() { tabs_.clear(); }

void TRadTabControl::ReadVclProperty(TRadProperty& property) {
  TRadCustomTabControl::ReadVclProperty(property);
  if (property.GetPath() != "Tabs.Strings") return;
  // The position of the string in the list chooses the tab, so reading the form again meets the
  // same links in the same order.
  LocalizeStringProperty(*GetOrCreateTab(ListItemIndex(property))->Link, property);
}

void TRadTabControl::CreateSample() {
  TRadCustomTabControl::CreateSample();
  for (int i = 0; i < 3; ++i) GetOrCreateTab(i)->Link->SetNative(Format(STabSampleText, {i}));
}

// With tabs the control has to be a block even if nothing else would make it one, since
// WriteChildren puts an element inside it.
TGsXmlTagKind TRadTabControl::GetTagKind() const { return tabs_.empty() ? TRadCustomTabControl::GetTagKind() : xkBlock; }

void TRadTabControl::WriteChildren(TGsXmlFile& file) const {
  TRadCustomTabControl::WriteChildren(file);
  if (tabs_.empty()) return;
  file.WriteStartTag(u"tabs");
  // The elements carry the order of the tabs; ReadFromTag assigns them by position.
  for (const auto& tab : tabs_) tab->Link->WriteToXml(file);
  file.WriteEndTag();
}

void TRadTabControl::ReadFromTag(TGsXmlTag& tag) {
  TRadCustomTabControl::ReadFromTag(tag);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* tabs = tag.GetChild(i);
    if (tabs->Kind != xnElement || tabs->Name != u"tabs") continue;
    // The stored list replaces the present tabs instead of adding to them.
    ClearTabs();
    int index = 0;
    for (int j = 0; j < tabs->ChildCount(); ++j) {
      TGsXmlTag* child = tabs->GetChild(j);
      // Text and other nodes between the elements are passed over without using up an index, so
      // the tabs stay numbered 0, 1, 2.
      if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
      GetOrCreateTab(index++)->Link->LoadFromTag(child);
    }
  }
}

// --- tab sheets and the page control ---------------------------------------------------------------

TRadTabSheet::TRadTabSheet() {
  SetDefaultWidth(0);
  SetDefaultHeight(0);
  SetVisible(false);
  imageIndex_ = AddIntegerProperty(*this, u"ImageIndex", 0);
  tabVisible_ = AddBooleanProperty(*this, u"TabVisible", true);
  AlignProperty()->SetDefault(alClient);
  // The tab starts without a control; ParentChanged, Refresh or the page control's GetTab supplies
  // it before the tab is measured or painted.
  tab_ = std::make_unique<TRadTab>(nullptr);
}
TRadTabSheet::~TRadTabSheet() = default;
WideString TRadTabSheet::GetDisplayName() const { return LoadResString(SRadTabSheetName); }

// Null while the sheet has no parent or stands in something other than a page control.
TRadPageControl* TRadTabSheet::GetPageControl() const { return dynamic_cast<TRadPageControl*>(GetParent()); }

// Counts sheets only, not other children. The answer is 0 also for a sheet outside a page control,
// so 0 alone does not prove that it is the first.
int TRadTabSheet::GetSheetIndex() const {
  const TRadPageControl* pages = GetPageControl();
  if (!pages) return 0;
  for (int i = 0, n = pages->GetSheetCount(); i < n; ++i)
    if (pages->GetSheet(i) == this) return i;
  return 0;
}

void TRadTabSheet::ReadVclProperty(TRadProperty& property) {
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "ImageIndex")
    ReadIntegerValue(*imageIndex_, property);
  else if (path == "TabVisible")
    ReadBooleanValue(*tabVisible_, property);
}

void TRadTabSheet::ParentChanged() {
  TRadControl::ParentChanged();
  if (TRadPageControl* pages = GetPageControl()) tab_->Control = pages;
}

void TRadTabSheet::Refresh() {
  TRadControl::Refresh();
  if (TRadPageControl* pages = GetPageControl()) tab_->Control = pages;
  tab_->Link = GetShownTextLink();
  tab_->Index = GetSheetIndex();
}

void TRadTabSheet::ShowInParent() {
  // The index is set only when it differs, which avoids a needless new layout of the page control.
  if (TRadPageControl* pages = GetPageControl(); pages && pages->GetTabIndex() != GetSheetIndex())
    pages->SetTabIndex(GetSheetIndex());
  TRadControl::ShowInParent();
}

void TRadTabSheet::CaptionChanged() {
  TRadControl::CaptionChanged();
  // The caption sets the width of the tab, which the parent draws, so the parent is arranged and
  // repainted.
  if (TGraph* parent = GetParent()) {
    parent->Arrange();
    parent->Invalidate();
  }
}

TRadPageControl::TRadPageControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
}
WideString TRadPageControl::GetDisplayName() const { return LoadResString(SRadPageControlName); }

int TRadPageControl::GetSheetCount() const {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (dynamic_cast<TRadTabSheet*>(GetGraph(i))) ++count;
  return count;
}

// The index runs down at each sheet met. With children sheet, button, sheet, GetSheet(1) passes
// the first, skips the button and returns the last. Past the end the result is null.
TRadTabSheet* TRadPageControl::GetSheet(int index) const {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* sheet = dynamic_cast<TRadTabSheet*>(GetGraph(i)))
      if (index-- == 0) return sheet;
  return nullptr;
}

// The index must lie within the sheet count, since the sheet is used without a test;
// GetSelectedTab checks the range before it calls.
TRadTab* TRadPageControl::GetTab(int index) const {
  TRadTabSheet* sheet = GetSheet(index);
  TRadTab* tab = sheet->GetTab();
  // A sheet's tab follows its caption and place even before its refresh.
  tab->Control = const_cast<TRadPageControl*>(this);
  tab->Link = sheet->GetShownTextLink();
  tab->Index = index;
  return tab;
}

// One sheet with a visible tab is enough to keep the band; without any, the sheets get its room as
// well.
bool TRadPageControl::ShowsTabs() const {
  for (int i = 0, n = GetSheetCount(); i < n; ++i)
    if (GetSheet(i)->GetTabVisible()) return true;
  return false;
}

void TRadPageControl::ArrangeTabs() {
  TRadCustomTabControl::ArrangeTabs();
  const int active = GetTabIndex();
  // Exactly the sheet at TabIndex is shown; an index outside the range hides them all.
  for (int i = 0, n = GetSheetCount(); i < n; ++i) GetSheet(i)->SetVisible(i == active);
}

void TRadPageControl::Refresh() {
  TRadCustomTabControl::Refresh();
  ArrangeTabs();
}

void TRadPageControl::ReadNetProperty(TRadProperty& property) {
  TRadCustomTabControl::ReadNetProperty(property);
  auto* net = dynamic_cast<TNetProperty*>(&property);
  if (!net || property.GetName() != "Alignment") return;
  // Bottom, Left, Right, Top
  static constexpr int kPositions[] = {tpBottom, tpLeft, tpRight, tpTop};
  // The value is a position in the table: 1 gives tpLeft, and 4 or more leaves the tab position as
  // it was.
  if (net->TabAlignment < 4) TabPositionProperty()->SetValue(kPositions[net->TabAlignment]);
}

void TRadPageControl::ReadVbProperty(TRadProperty& property) {
  TRadCustomTabControl::ReadVbProperty(property);
  auto* vb = dynamic_cast<TVbProperty*>(&property);
  if (!vb || vb->Prefix.rfind("Tabs.Tab", 0) != 0) return;
  // A tab of a Visual Basic tab strip becomes the sheet of its path.
  const WideString name = Utf8ToWide(vb->Prefix);
  // The properties of one tab arrive one by one, so the sheet is looked up by name first: the
  // first property creates it and later ones find it again.
  TRadTabSheet* sheet = nullptr;
  for (int i = 0, n = GetSheetCount(); i < n && !sheet; ++i)
    if (GetSheet(i)->GetName() == name) sheet = GetSheet(i);
  if (!sheet) {
    auto created = std::make_unique<TRadTabSheet>();
    // Node and name are set before Adopt, so the sheet enters the control complete and its name
    // can be matched by the next property.
    created->SetNode(GetNode());
    created->SetName(name);
    sheet = Adopt(std::move(created));
  }
  if (vb->GetShortName() == "Caption") LocalizeStringProperty(*sheet->GetCaptionLink(), property);
}

void TRadPageControl::CreateSample() {
  TRadCustomTabControl::CreateSample();
  for (int i = 0; i < 3; ++i) {
    auto sheet = std::make_unique<TRadTabSheet>();
    sheet->SetSample(true);
    sheet->SetName(Format(SSheetSampleText, {i}));
    sheet->GetCaptionLink()->SetNative(Format(SSheetSampleText, {i}));
    Adopt(std::move(sheet));
  }
}

// No Refresh is needed here as in the notebook: the change handler of TabIndex lays out the tabs
// and repaints.
void TRadPageControl::NextPage() { SetTabIndex(NextPageIndex(GetTabIndex(), GetTabCount())); }
void TRadPageControl::PreviousPage() { SetTabIndex(PreviousPageIndex(GetTabIndex(), GetTabCount())); }

void TRadPageControl::BuildPopupMenu(IGsPopupMenu& menu) {
  AddPageCommands(menu, "RadPageControlNextPage", "RadPageControlPrevPage", [this] { NextPage(); },
                  [this] { PreviousPage(); });
  TRadCustomTabControl::BuildPopupMenu(menu);
}

}  // namespace gs

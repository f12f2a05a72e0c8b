/*
 * Models a form as the root of its component tree and shows it in a scrolling editor. Once read, a
 * form resolves its ancestor and main menu by name in Refresh, merges inherited content in
 * MergeInherited, and is laid out in Measure before PaintControl draws it through the look. Text
 * can be measured only with a look, which comes from the editor showing the form;
 * BeginTextMeasuring supplies a hidden editor when there is none. The editor also converts between
 * form units and view pixels by the form's scale. Further parts report unknown component types,
 * number controls by class and register the component classes.
 */
#include "formmodel/graph/form_model.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/standard_controls.h"
#include "formmodel/graph/form_editor_strings.h"
#include "formmodel/graph/image_list.h"
#include "formmodel/graph/menu_model.h"
#include "formmodel/graph/windows_look.h"
#include "foundation/picture.h"
#include "platform/format.h"
#include "platform/qt_canvas.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/nodes.h"
#include "project/model/rows.h"

namespace gs {

// The names have to stand in the order of the enum's values, because a name's place in the list is
// its number.
const TGsTypeInfo FormKindType{
    u"TFormKind", TGsTypeInfo::kEnumeration, {u"fkForm", u"fkDataModule", u"fkFrame", u"fkReport"}};
const TGsTypeInfo FormBorderStyleType{
    u"TFormBorderStyle",
    TGsTypeInfo::kEnumeration,
    {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"}};
namespace {
const TGsTypeInfo BorderIconType{
    u"TBorderIcon", TGsTypeInfo::kEnumeration, {u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp"}};

// The form of a node: the object its project element holds.
TRadForm* FormOfNode(const TNode& node) { return dynamic_cast<TRadForm*>(node.GetDataObject()); }

// Visits a component before its children, depth first, and skips empty child slots.
void Walk(TRadComponent& component, const std::function<void(TRadComponent&)>& visit) {
  visit(component);
  for (int i = 0; i < component.GetCount(); ++i)
    if (TRadComponent* child = component.GetComponent(i)) Walk(*child, visit);
}
}  // namespace
// A set over the four icons needs four bits, which is why the constructor gives the property a
// size of one byte.
const TRadSetTypeInfo BorderIconsType{u"TBorderIcons", TRadSetTypeInfo::kSet, &BorderIconType};

// --- TRadForm ---------------------------------------------------------------------------------

// A view nobody sees: a canvas of the installed fonts to measure with.
struct TRadForm::TMeasuringView : INodeEditorHost {
  // One pixel is enough, since the canvas serves for font metrics and its image is never shown.
  TMeasuringView() : Canvas(1, 1) {}
  TCanvas& EditorCanvas() override { return Canvas; }
  void InvalidateEditor(TNodeEditor&) override {}
  TQtImageCanvas Canvas;
  // Declared after Canvas so that it is destroyed first, while the canvas it may draw on still
  // exists.
  TRadFormEditor Editor;
};

// Does nothing when a hidden view already exists or a real editor has given the form a look. Pair
// it with EndTextMeasuring; the destructor makes up for a missing call.
void TRadForm::BeginTextMeasuring() {
  if (measuring_ || GetLook()) return;
  EnsureGuiApplication();
  measuring_ = std::make_unique<TMeasuringView>();
  TRadFormEditor& editor = measuring_->Editor;
  editor.SetHost(measuring_.get());
  editor.SetClientSize(640, 480);
  if (TNode* node = GetNode()) editor.SetViewDocument(node->GetDocument());
  // Comes last because SetForm shows the form at once, and host, size and document have to be in
  // place by then.
  editor.SetForm(this);
}

// The hidden editor has to let go of the form here, while it is still a complete TRadForm. Left to
// the destruction of the members, the editor's destructor would detach a form already half gone.
TRadForm::~TRadForm() { EndTextMeasuring(); }

void TRadForm::EndTextMeasuring() {
  if (!measuring_) return;
  measuring_->Editor.SetForm(nullptr);
  measuring_.reset();
}

TRadForm::TRadForm() {
  borderIcons_ = AddStoredProperty<TSetProperty>(*this, u"BorderIcons");
  borderIcons_->SetSize(1);
  borderIcons_->SetTypeInfo(&BorderIconsType);
  SetDefaultBorderIcons(kIconSystemMenu | kIconMinimize | kIconMaximize);
  // The link is created under the class asked for here, which is what makes the static_cast valid.
  icon_ = static_cast<TPictureLink*>(FindOrCreateLink(u"Icon", LinkClassOf<TPictureLink>()));
  icon_->SetDynamic(false);
  kind_ = AddStoredProperty<TEnumProperty>(*this, u"Kind");
  kind_->SetTypeInfo(&FormKindType);
  kind_->SetDefault(fkForm);
  menu_ = AddStoredProperty<TStringProperty>(*this, u"Menu");
  showCaption_ = AddStoredProperty<TBooleanProperty>(*this, u"ShowCaption");
  showCaption_->SetDefault(true);
  BorderStyleProperty()->SetDefault(fbsSizeable);
  // The form is the root of its controls, so it starts with a font of its own, set in the function
  // below.
  SetParentFont(false);
  SetDefaultWidth(185);
  SetDefaultHeight(145);
  SetOwnValue([this] {
    SetNativeColor(clBtnFace);
    TValueFont font;
    font.Name = u"MS Sans Serif";
    font.Size = 8;
    SetFont(font);
  });
  // The caption has its own bold font, apart from the form's font. Measure hands its address to
  // the caption link, so it has to live as long as the form.
  captionFont_.Name = u"MS Sans Serif";
  captionFont_.Size = 8;
  captionFont_.Style = TFontStyles{fsBold};
  captionFont_.Color = static_cast<TColor>(0x80000009);  // clCaptionText
}



TLookClass TRadForm::GetLookClass() const { return LookClassOf<TWindowsLook>(); }

WideString TRadForm::GetDisplayName() const { return LoadResString(SFormDisplayName); }

void TRadForm::WriteBaseAttributes(TGsXmlAttributes& attributes) const {
  TRadControl::WriteBaseAttributes(attributes);
  // Just the name is stored. Refresh turns it into a form later, when the sibling nodes can be
  // searched.
  if (!ancestorName_.empty()) attributes.AddString(u"ancestor", ancestorName_);
}

void TRadForm::ReadFromTag(TGsXmlTag& tag) {
  TRadControl::ReadFromTag(tag);
  ancestorName_ = tag.Attributes.ReadString(u"ancestor");
}

// The set is one byte long, so byte 0 holds all the icons as bits.
int TRadForm::GetBorderIcons() const { return borderIcons_->GetBytes()[0]; }

// Bits above the lowest eight are cut off by the cast; the remaining bytes stay zero.
void TRadForm::SetBorderIcons(int icons) {
  TSetProperty::TSetBytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(icons);
  borderIcons_->SetValue(bytes);
}

void TRadForm::SetDefaultBorderIcons(int icons) {
  TSetProperty::TSetBytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(icons);
  borderIcons_->SetDefault(bytes.data());
}

// Frames and reports have a width of 1 whatever their border style. For forms and data modules the
// style decides: 0 for none, 4 for the two sizeable styles, 3 for the others.
int TRadForm::GetFrameWidth() const {
  switch (GetKind()) {
    case fkFrame:
    case fkReport:
      return 1;
    case fkForm:
    case fkDataModule:
      switch (GetBorderStyle()) {
        case fbsNone: return 0;
        case fbsSizeable:
        case fbsSizeToolWin: return 4;
        default: return 3;
      }
  }
  return 0;
}

// A border width other than 0 replaces the frame width and is not added to it: 10 on a sizeable
// form gives 10, while 0 gives 4.
int TRadForm::GetBorderSpaceOfForm() const {
  const int width = BorderWidthProperty()->GetValue();
  return width != 0 ? width : GetFrameWidth();
}

// Adds caption, menu bar and one separating pixel to the base inset. With a caption height of 18
// and a menu bar height of 17, that is 36 more.
int TRadForm::GetInsetTop() const {
  int inset = TRadControl::GetInsetTop();
  if ((GetKind() == fkForm || GetKind() == fkDataModule) && GetBorderStyle() != fbsNone && GetShowCaption())
    inset += captionHeight_ + GetMenuBarHeight() + 1;
  return inset;
}

void TRadForm::Measure() {
  // The caption height follows the font: for a digit 13 high it is 18 with a normal border, 15
  // with a tool window border and 0 without a border. It is set first because GetInsetTop reads
  // it.
  const int h = TextHeight(u"0");
  switch (GetBorderStyle()) {
    case fbsSingle:
    case fbsSizeable:
    case fbsDialog: captionHeight_ = h + 5; break;
    case fbsToolWindow:
    case fbsSizeToolWin: captionHeight_ = h + 2; break;
    default: captionHeight_ = 0; break;
  }
  TRadControl::Measure();
  LayoutMenuBar();
  // The form is always shown 8 pixels from the editor's corner.
  SetForcedLeft(FromViewX(8));
  SetForcedTop(FromViewY(8));
  TTextLink* caption = GetCaptionLink();
  // The font has to be set before the link is measured, or the text size used below would belong
  // to another font.
  caption->Font = &captionFont_;
  caption->Measure();
  // Six pixels from the left edge, mirrored for right-to-left forms: a client width of 300 and a
  // text width of 50 give 244.
  caption->TextLeft = IsRightToLeft() ? GetViewClientWidth() - caption->TextWidth - 6 : 6;
  // The position counts from the client area, so a caption above it gets a negative value. With
  // border space 4, caption height 18, text height 13 and an inset of 23, it is 4 + 2 - 23 = -17.
  caption->TextTop = GetBorderSpaceOfForm() + (captionHeight_ - caption->TextHeight) / 2 - GetInsetTop();
  caption->Drawn = GetBorderStyle() != fbsNone;
}

// Places the items from left to right, wrapping like a menu bar in a narrow window. Positions are
// relative to the bar; DrawMenuBar adds its origin. With a client width of 300, text height 13 and
// three items 100 wide, the limit is 290: the first two start at 5 and 116, and the third, which
// would reach 322, goes to a second line at left 5, top 19.
void TRadForm::LayoutMenuBar() {
  // Both numbers are cleared, so a menu that has been removed leaves no old line count behind.
  if (!mainMenu_) {
    menuLines_ = 0;
    menuLineHeight_ = 0;
    return;
  }
  PrepareCanvas();
  const int h = TextHeight(u"0");
  menuLineHeight_ = h + 4;
  menuLines_ = 1;
  int x = 0, y = 0;
  const int limit = GetViewClientWidth() - 10;
  for (int i = 0; i < mainMenu_->GetItemCount(); ++i) {
    TRadMenuItem* item = mainMenu_->GetMenuItem(i);
    const int w = TextWidth(item->GetCaption());
    // The test for x > 0 keeps an item wider than the limit on the line it starts, where wrapping
    // would only leave an empty line above it.
    if (x > 0 && x + w > limit) {
      y += menuLineHeight_;
      ++menuLines_;
      x = 0;
    }
    item->BarLeft = x + 5;
    item->BarTop = y + 2;
    item->BarWidth = w;
    item->BarHeight = h;
    x += w + 11;
  }
}

void TRadForm::DrawMenuBar() {
  TLook* look = GetLook();
  if (!mainMenu_ || !look) return;
  // The bar ends where the client area begins, so its top is found by going back from the inset by
  // the bar's height.
  const int bandTop = GetViewTop() + GetInsetTop() - GetMenuBarHeight();
  look->GetBrush().Color = clBtnFace;
  look->GetBrush().Style = bsSolid;
  look->Canvas->FillRect({GetViewClientLeft(), bandTop, GetViewClientLeft() + GetViewClientWidth(),
                          bandTop + GetMenuBarHeight()});
  // A clear brush keeps the text from painting a background over the band just filled.
  look->GetBrush().Style = bsClear;
  for (int i = 0; i < mainMenu_->GetItemCount(); ++i) {
    TRadMenuItem* item = mainMenu_->GetMenuItem(i);
    look->Canvas->Font.Color =
        item->IsUntranslated() ? EnvironmentGraph().UntranslatedFontColor : GetCurrentFont().Color;
    look->DrawTextXYWH(GetViewLeft() + GetInsetLeft() + item->BarLeft, bandTop + item->BarTop, item->BarWidth,
                       item->BarHeight, item->GetCaption(), 0, 0);
  }
}

void TRadForm::PaintControl() {
  TRadControl::PaintControl();
  TLook* look = GetLook();
  if (!look) return;
  const TRect r = GetViewRect();
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  // Decides whether the caption is drawn as that of an active window; a form without a view counts
  // as inactive.
  const bool active = GetView() && GetView()->IsFocused();
  switch (GetKind()) {
    case fkForm:
      look->DrawForm(r.Left, r.Top, w, h, GetColor(), GetBorderIcons(), GetBorderStyle(), GetBorderSpaceOfForm(),
                     captionHeight_, active, GetShowCaption());
      DrawMenuBar();
      break;
    case fkDataModule:
      look->DrawDataModule(r.Left, r.Top, w, h, GetBorderSpaceOfForm(), captionHeight_, active);
      break;
    case fkFrame:
      look->DrawFrame(r.Left, r.Top, w, h);
      break;
    case fkReport:
      look->DrawReport(r.Left, r.Top, w, h);
      break;
  }
}

void TRadForm::Refresh() {
  TRadControl::Refresh();
  // The ancestor is searched among the siblings of the form's node, and just until it is found. If
  // the name matches no sibling yet, or one without a form, a later Refresh tries again.
  if (GetPrefix() == cpInherited && !ancestorName_.empty() && !ancestor_) {
    TNode* node = GetNode();
    TNode* parent = node ? node->GetParent() : nullptr;
    if (TNode* sibling = parent ? parent->FindNode(ancestorName_) : nullptr) ancestor_ = FormOfNode(*sibling);
  }
  // Cleared and looked up anew each time, so a menu that has been renamed or removed is not kept
  // by its old pointer. The lookup asks for TRadMainMenu, on which the static_cast relies.
  mainMenu_ = nullptr;
  if (!menu_->GetValue().empty())
    mainMenu_ = static_cast<TRadMainMenu*>(FindGraphInRoot(menu_->GetValue(), GraphClassOf<TRadMainMenu>()));
}

namespace {
// Ancestor names come from the project file, so a chain may loop back on
// itself; a form met again ends the chain.
void MergeChain(TRadForm& form, std::vector<TRadForm*>& seen) {
  // Ends the recursion at a form that inherits nothing or whose ancestor has not been found.
  if (form.GetPrefix() != cpInherited || !form.GetAncestorForm()) return;
  if (std::find(seen.begin(), seen.end(), &form) != seen.end()) return;
  seen.push_back(&form);
  TRadForm& ancestor = *form.GetAncestorForm();
  // Stops a form from taking content from one whose merge is still under way. If A and B name each
  // other, merging A goes on to B, B finds A already met and returns, and then A inherits from B
  // once.
  if (std::find(seen.begin(), seen.end(), &ancestor) != seen.end()) return;
  // The ancestor has to be complete first. For C from B from A, B inherits from A and then C from
  // B, so C gets A's content too.
  MergeChain(ancestor, seen);
  form.InheritFrom(ancestor);
}
}  // namespace

void TRadForm::MergeInherited() {
  std::vector<TRadForm*> seen;
  if (GetPrefix() == cpInherited)
    MergeChain(*this, seen);
  else
    MergeInlineFrames();
  // Non-visual components lie above the controls.
  std::vector<TRadComponent*> nonVisual;
  // Gathered before any is moved, because restacking during a loop over indexes could skip a
  // component or meet it twice.
  for (int i = 0; i < GetCount(); ++i)
    if (TRadComponent* c = GetComponent(i); c && c->IsNonVisual()) nonVisual.push_back(c);
  for (TRadComponent* c : nonVisual) c->BringToFront();
  // Merging can bring in new components, so the main menu is looked up again.
  Refresh();
}

// Covers the whole chain, not just this form, and works from the furthest ancestor down: for C
// from B from A the order is A, B, C.
void TRadForm::UnmergeInherited() {
  std::vector<TRadForm*> chain;
  for (TRadForm* f = this; f; f = f->GetAncestorForm()) {
    if (std::find(chain.begin(), chain.end(), f) != chain.end()) break;  // a cycle of ancestors
    chain.push_back(f);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->RemoveInherited();
}

// Carries translations over from components marked as replaced to new ones with the same native
// text, then deletes the replaced ones. The deletion has to come last, since the map holds plain
// pointers to rows reached through those components.
void TRadForm::ResolveReplaced() {
  // 1. Rows with data of their own below Replaced components, by native.
  std::multimap<WideString, TRow*> replacedRows;
  // The flag passes down the tree, so everything under a replaced component counts as replaced,
  // whatever its own state.
  std::function<void(TRadComponent&, bool)> collect = [&](TRadComponent& c, bool below) {
    const bool replaced = below || c.IsReplaced();
    if (replaced)
      for (int i = 0; i < c.LinkCount(); ++i) {
        TRow* row = c.GetLink(i)->GetRow();
        if (row && row->IsString() && row->HasData() && row->GetNative())
          replacedRows.emplace(row->GetNative()->GetAsText(), row);
      }
    for (int i = 0; i < c.GetCount(); ++i)
      if (TRadComponent* child = c.GetComponent(i)) collect(*child, replaced);
  };
  collect(*this, false);
  // 2. New components take the translations of the same native text.
  std::function<void(TRadComponent&)> take = [&](TRadComponent& c) {
    if (c.IsReplaced()) return;
    if (c.GetStatus() == rsNew)
      for (int i = 0; i < c.LinkCount(); ++i) {
        TRow* row = c.GetLink(i)->GetRow();
        if (!row || !row->IsString() || !row->GetNative()) continue;
        const WideString native = row->GetNative()->GetAsText();
        // An empty native text identifies nothing, so it is not matched.
        if (native.empty()) continue;
        auto found = replacedRows.find(native);
        // Where several replaced rows share a native text, one of them supplies the translation. A
        // row reached through both components is not assigned to itself.
        if (found != replacedRows.end() && found->second != row) row->Assign(*found->second);
      }
    for (int i = 0; i < c.GetCount(); ++i)
      if (TRadComponent* child = c.GetComponent(i)) take(*child);
  };
  take(*this);
  // 3. The Replaced components go, each with its subtree.
  std::function<void(TRadComponent&)> release = [&](TRadComponent& c) {
    // Runs backwards, because removing a child shifts the indexes of those after it.
    for (int i = c.GetCount() - 1; i >= 0; --i) {
      TRadComponent* child = c.GetComponent(i);
      if (!child) continue;
      // A replaced child goes with all that is under it, so the search descends into kept children
      // only. The form itself is never removed.
      if (child->IsReplaced())
        delete c.RemoveChild(child).release();
      else
        release(*child);
    }
  };
  release(*this);
}

// Gathers the unknown types of all forms at and below the node before writing, so nothing at all
// is logged when there are none.
void TRadForm::ReportUnknownComponents(TNode& node) {
  std::vector<std::pair<AnsiString, const TRadForm*>> unknown;
  std::function<void(TNode&)> walk = [&](TNode& n) {
    if (TRadForm* form = FormOfNode(n))
      Walk(*form, [&](TRadComponent& c) {
        auto* control = dynamic_cast<TRadDefaultControl*>(&c);
        // Of the default controls, which stand in for unrecognized types, those flagged as
        // unmapped are left out.
        if (!control || control->IsUnmapped()) return;
        const AnsiString type = control->GetTypeName();
        // A type is reported once, with the form it was met in first: a type used in Form1 and
        // again in Form2 gives one hint, naming Form1.
        for (const auto& u : unknown)
          if (u.first == type) return;
        unknown.emplace_back(type, form);
      });
    for (int i = 0; i < n.GetNodeCount(); ++i) walk(*n.GetChild(i));
  };
  walk(node);
  if (unknown.empty()) return;
  TTask* task = GlobalTask();
  task->WriteLine(WideString());
  for (const auto& [type, form] : unknown) {
    // The form's type name is preferred; its own name serves when there is none.
    const WideString formName = form->GetTypeName().empty() ? form->GetName() : Utf8ToWide(form->GetTypeName());
    task->Hint(Format(SUnknownComponentInForm, {Utf8ToWide(type), formName}));
  }
  task->WriteLine(WideString());
  task->WriteLine(LoadResString(SHowToMapComponent));
  task->AddMessage(LoadResString(SUnknownComponentsFound));
}

void TRadForm::ReadVclProperty(TRadProperty& property) {
  // The base class reads the property first; the paths below are the ones a form adds. Marking a
  // property as handled tells the caller that it has been dealt with.
  TRadControl::ReadVclProperty(property);
  const AnsiString path = property.GetPath();
  auto* vcl = dynamic_cast<TVclProperty*>(&property);
  if (path == "BorderIcons") {
    if (vcl && vcl->Members) borderIcons_->SetFromNames(*vcl->Members);
    property.MarkHandled();
  } else if (path == "BorderStyle") {
    BorderStyleProperty()->SetValueText(property.GetString());
    property.MarkHandled();
  } else if (path == "Icon.Data") {
    // The form's icon is an icon file.
    if (vcl) vcl->DataFormat = vdIcon;
    // The data format has to be set before the link reads the picture. With image scanning off the
    // icon is not read, yet the property still counts as handled.
    if (GetFormOptions() & (1u << foScanImages)) icon_->ReadProperty(property);
    property.MarkHandled();
  } else if (path == "Menu") {
    menu_->SetValue(property.GetString());
    property.MarkHandled();
  }
}

void TRadForm::ReadVbProperty(TRadProperty& property) {
  TRadControl::ReadVbProperty(property);
  if (property.GetPath() == "Icon") property.MarkHandled();  // not localized
}

void TRadForm::ReadNetProperty(TRadProperty& property) {
  TRadControl::ReadNetProperty(property);
  const AnsiString path = property.GetPath();
  if (path == "Icon") {
    // Without a picture the link keeps what it has, and the property is marked as handled all the
    // same.
    if (property.GetPicture()) icon_->ReadProperty(property);
    property.MarkHandled();
  } else if (path == "FormBorderStyle") {
    SetBorderStyle(static_cast<int>(property.GetInteger()));
    property.MarkHandled();
  }
}

// --- TRadFormEditor ---------------------------------------------------------------------------

TRadFormEditor::TRadFormEditor() {
  Color = clWhite;
  DoubleBuffered = true;
  TabStop = true;
  SetScrollBars(ssBoth);
  SetClientSize(185, 41);
}

TRadFormEditor::~TRadFormEditor() {
  // The graph is detached while the editor is still whole; the form is not deleted, since the
  // editor does not own it.
  if (form_) ShowGraph(nullptr);
}

namespace {
// Nearest integer, halves to even (the default rounding of the FPU).
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }
}  // namespace

// Form units are divided by the scale to get view pixels and multiplied on the way back; without a
// form the value passes unchanged. Rounding can lose a unit: at scale 2, 5 becomes 2 pixels, and
// those become 4 units.
int TRadFormEditor::ToViewX(int a) const { return form_ ? RoundEven(a / form_->GetScaleX()) : a; }
int TRadFormEditor::ToViewY(int a) const { return form_ ? RoundEven(a / form_->GetScaleY()) : a; }
int TRadFormEditor::FromViewX(int a) const { return form_ ? RoundEven(form_->GetScaleX() * a) : a; }
int TRadFormEditor::FromViewY(int a) const { return form_ ? RoundEven(form_->GetScaleY() * a) : a; }

// Setting the same form again does nothing. Otherwise the old form is detached before the new one
// is taken over, and null leaves the editor empty.
void TRadFormEditor::SetForm(TRadForm* form) {
  if (form == form_) return;
  if (form_) ShowGraph(nullptr);
  form_ = form;
  if (form) {
    TLookClass lookClass = form->GetLookClass();
    // The look has to exist before the graph is shown, because the form measures its text with it.
    SetLook(lookClass.Create ? lookClass.Create() : nullptr);
    ShowGraph(form);
    // The 16 extra pixels leave a margin of 8 on each side, matching the offset of 8 at which
    // Measure places the form.
    GetPicture().SetBounds(0, 0, form->GetWidth() + FromViewX(16), form->GetHeight() + FromViewY(16));
  }
  UpdateScrollBars();
}

void TRadFormEditor::RefreshContent() {
  if (form_) form_->Arrange();
}

void TRadFormEditor::FillPopupMenu(IGsPopupMenu& menu) {
  TGraphView::FillPopupMenu(menu);
  menu.AddSeparator();
  // The handler is tested when the item is chosen, not when the menu is built, so OnOptions may be
  // set later. The item captures the editor and must not be used after it is gone.
  menu.AddItem({LoadResString(SFormEditorOptions), "FormEditorOptions", [this] {
                  if (OnOptions) OnOptions();
                }});
}

// --- TControlCounter -------------------------------------------------------------------------

WideString TControlCounter::NextName(const WideString& className) {
  // Each class has its own count, starting at 1: asking for TButton, TButton and TEdit gives
  // #TButton1, #TButton2 and #TEdit1.
  for (TControlItem& item : items_)
    if (item.ClassName == className) return Format(u"#%s%d", {className, ++item.Count});
  items_.push_back({className, 1});
  return Format(u"#%s%d", {className, 1});
}

// Returns null for a class not counted yet. The result points into items_, so it must not be kept
// across NextName, which may add an item there.
const TControlCounter::TControlItem* TControlCounter::Find(const WideString& className) const {
  for (const TControlItem& item : items_)
    if (item.ClassName == className) return &item;
  return nullptr;
}

void RegisterFormModelClasses() {
  RegisterComponentClasses();
  // Skips a class whose name is already registered, so the five classes below are not added twice
  // when this runs again.
  auto add = [](TRadComponentClass c) {
    if (!TRadComponentFactory::Instance().IsRegistered(c->Name)) RegisterRadComponent(c);
  };
  add(RadComponentClassOf<TRadForm>());
  add(RadComponentClassOf<TRadMenuItem>());
  add(RadComponentClassOf<TRadMainMenu>());
  add(RadComponentClassOf<TRadPopupMenu>());
  add(RadComponentClassOf<TRadImageList>());
  RegisterStandardControlClasses();
}

}  // namespace gs

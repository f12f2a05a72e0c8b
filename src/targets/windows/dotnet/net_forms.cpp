/*
 * Turns one form's .resx, plus the component tree a scanner gives, into a form model, and while
 * the document builds writes the model's values back into the .resx. ReadNetForm picks the
 * scanner, then TFormReader::Pass creates components, feeds each data element through ReadTyped
 * and sorts out menus, list view columns and fonts. A build runs Pass a second time, after
 * replaced components are resolved, to write values and drop the elements that stayed the same.
 * The node classes own such a form or point to one of its menus, and LinkNetFormNodes joins forms
 * by type name once they have been read.
 */
#include "targets/windows/dotnet/net_forms.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "formmodel/components/controls.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/components/platform_values.h"
#include "formmodel/controls/list_view_controls.h"
#include "formmodel/graph/menu_model.h"
#include "formmodel/graph/windows_look.h"
#include "formmodel/mapping/component_mapping_lookup.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/rows.h"
#include "project/targets/excluded_properties.h"
#include "project/targets/rad_target.h"
#include "targets/windows/dotnet/dotnet_strings.h"

namespace gs {

namespace net_forms {

// The position of a name in these tables is the number stored in the property, and NameAt turns it
// back into text. Reordering a table changes the stored values and the fallback indexes ReadTyped
// passes to IndexIn.
constexpr const char16_t* kImeModes[] = {u"Inherit",   u"NoControl", u"On",         u"Off",
                                         u"Disable",   u"Hiragana",  u"Katakana",   u"KatakanaHalf",
                                         u"AlphaFull", u"Alpha",     u"HangulFull", u"Hangul"};
constexpr const char16_t* kRightToLeft[] = {u"Inherit", u"No", u"Yes"};
constexpr const char16_t* kHorizontal[] = {u"Center", u"Left", u"Right"};
constexpr const char16_t* kContent[] = {u"BottomCenter", u"BottomLeft", u"BottomRight", u"MiddleCenter", u"MiddleLeft",
                                        u"MiddleRight",  u"TopCenter",  u"TopLeft",     u"TopRight"};
constexpr const char16_t* kTabAlignment[] = {u"Bottom", u"Left", u"Right", u"Top"};
constexpr const char16_t* kSizeModes[] = {u"AutoSize", u"CenterImage", u"Normal", u"StretchImage"};
constexpr const char16_t* kBinaryMimes[] = {u"text/microsoft-urt/binary-serialized/base64",
                                            u"application/x-microsoft.net.object.binary.base64"};

// Gives def when no name matches, so unknown text becomes a chosen default and not an error. With
// kHorizontal, "Left" gives 1.
template <std::size_t N>
int IndexIn(const char16_t* const (&names)[N], std::u16string_view text, int def, bool caseBlind) {
  for (std::size_t i = 0; i < N; ++i)
    if (caseBlind ? SameAsciiText(text, names[i]) : text == names[i]) return static_cast<int>(i);
  return def;
}

// An index outside the table gives empty text, so a value changed by the model cannot read past
// the end.
template <std::size_t N>
WideString NameAt(const char16_t* const (&names)[N], int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? WideString(names[index]) : WideString();
}

// Trims first because from_chars does not skip leading white space. It stops at the first
// character that is no digit, and text without a number leaves 0: " 34" gives 34, "abc" gives 0.
std::int64_t ParseInt(std::u16string_view text) {
  const std::string ascii = WideToUtf8(WideTrimCopy(text));
  std::int64_t value = 0;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return value;
}

// from_chars ignores the locale, so the decimal separator is the period on every machine: "8.25"
// gives 8.25.
double ParseFloat(std::u16string_view text) {
  const std::string ascii = WideToUtf8(WideTrimCopy(text));
  double value = 0;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return value;
}

// Two comma-separated integers.
std::pair<int, int> ParsePair(const WideString& text) {
  WideString rest = text;
  // CutAt returns the part before the comma and leaves the remainder in rest. For "12, 34" that is
  // "12" and " 34"; ParseInt trims the space.
  const WideString first = CutAt(rest, u",");
  return {static_cast<int>(ParseInt(first)), static_cast<int>(ParseInt(rest))};
}

// The spelling has to match what the .resx uses, "12, 34", because ReadTyped compares this text
// with the source to see whether the value changed.
WideString PairText(int a, int b) { return Utf8ToWide(std::to_string(a) + ", " + std::to_string(b)); }

// Base64 in a .resx is usually wrapped and indented over several lines; without the white space
// two values can be compared by content alone.
WideString WithoutWhiteSpace(std::u16string_view text) {
  WideString out;
  for (char16_t c : text)
    if (!IsWideSpace(c)) out.push_back(c);
  return out;
}

// The number after prefix in text (0 when none).
int NumberAfter(std::u16string_view text, std::u16string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return 0;
  return static_cast<int>(ParseInt(text.substr(prefix.size())));
}

// A form without a document counts as not building, so its .resx is only read.
bool IsBuilding(const TNetForm& form) {
  const TDocument* doc = form.GetDocument();
  return doc && doc->IsBuilding();
}

// Null when the form's target is of another class; FindOrCreate then maps no type at all.
TRadTarget* RadTargetOf(const TNetForm& form) { return dynamic_cast<TRadTarget*>(form.GetTarget()); }

// Works for the length of one ReadNetForm call and owns nothing: the form and both roots must
// outlive it. The components it creates belong to the form's tree, which is how the second Pass
// finds those of the first.
class TFormReader {
 public:
  TFormReader(TNetForm& form, TGsXmlTag& root, TGsXmlTag* neutralRoot)
      : form_(form), root_(root), neutralRoot_(neutralRoot) {}

  void Pass(bool building);
  TRadComponent* FindOrCreate(const WideString& name, const WideString& typeName, TGraph& parent, bool requireMapping,
                              bool createWithoutType);
  void CreateFromScanner(TGraph& parent, const TNetComponent& scanned);

 private:
  // Data elements name a component but not its class, so the scanner supplies it. Empty when the
  // scanner does not know the name; FindOrCreate's last argument then decides whether a component
  // is made.
  WideString ScannedType(const WideString& name) const {
    const TNetComponent* c = form_.Scanner ? form_.Scanner->FindComponent(name) : nullptr;
    return c ? c->TypeName : WideString();
  }
  TRadComponent* FindInTree(TGraph& graph, const WideString& name);
  void ApplyResxProperty(TNetProperty& property, TRadComponent& component);
  // The value of the data element by its type; a build writes the new text.
  void ReadTyped(TGsXmlTag& data, TGsXmlTag& value, const WideString& c, const WideString& p, const WideString& r,
                 const WideString& t, const WideString& mime, bool metadata, TNetProperty& property,
                 TRadComponent& component, TRadComponent& receiver, bool building);
  void InheritParentFonts(TRadControl& control, TRadControl& parent);

  TNetForm& form_;
  TGsXmlTag& root_;
  // Only tested for null here: null means the .resx being read is itself the neutral one, and only
  // then does Pass apply the properties scanned from code.
  TGsXmlTag* neutralRoot_;
};

// Depth first, and below the given graph only, so the form itself is never a match. A child that
// is no TRadComponent is skipped with everything under it.
TRadComponent* TFormReader::FindInTree(TGraph& graph, const WideString& name) {
  for (int i = 0; i < graph.GetCount(); ++i) {
    auto* c = dynamic_cast<TRadComponent*>(graph.GetGraph(i));
    if (!c) continue;
    // A replaced component no longer answers to its name, which lets its successor be found, but
    // the search still goes through its children.
    if (!c->IsReplaced() && c->GetName() == name) return c;
    if (TRadComponent* found = FindInTree(*c, name)) return found;
  }
  return nullptr;
}

// An empty name stands for the form. An existing component is searched for in the whole form and
// stays where it is; parent matters only for the class mapping and for a new component. Returns
// null when requireMapping is set and the type has no registered class, or when a new component
// would have no type and createWithoutType is false.
TRadComponent* TFormReader::FindOrCreate(const WideString& name, const WideString& typeName, TGraph& parent,
                                         bool requireMapping, bool createWithoutType) {
  if (name.empty()) return &form_;
  std::string mapped;
  bool excluded = false;
  const AnsiString type = WideToUtf8(typeName);
  if (!typeName.empty()) {
    if (TRadTarget* target = RadTargetOf(form_)) mapped = RadComponentClassFor(*target, &parent, type, excluded);
    // A mapped class the factory does not know counts as no mapping, so creation falls back to the
    // default control class below.
    if (!mapped.empty() && !TRadComponentFactory::Instance().IsRegistered(mapped)) mapped.clear();
  }
  // Tested before the search, so an unmapped type neither returns nor marks as used a component
  // that already exists.
  if (requireMapping && mapped.empty()) return nullptr;
  if (TRadComponent* found = FindInTree(form_, name)) {
    found->MarkUsed();
    bool replace = false;
    if (!typeName.empty() && found->GetTypeName() != type) {
      // A default-class component is kept despite a different type name as long as the mapping
      // still gives no better class. If the type is now "My.Grid" and maps to nothing, a new
      // object would again be of the default class, so nothing would be gained.
      const bool keepDefault = std::string_view(found->ClassName()) == TRadTarget::kDefaultControlClass &&
                               (mapped.empty() || mapped == found->ClassName());
      replace = !keepDefault;
    } else if (!mapped.empty() && mapped != found->ClassName()) {
      replace = true;
    }
    if (!replace) return found;
    // The old component stays in the tree, only flagged, and a new one of the same name is made
    // beside it. ReadNetForm calls ResolveReplaced after the first pass, before a build writes
    // anything.
    found->SetReplaced(true);
  }
  if (typeName.empty() && !createWithoutType) return nullptr;
  std::unique_ptr<TRadComponent> created =
      CreateRadComponent(mapped.empty() ? AnsiString(TRadTarget::kDefaultControlClass) : AnsiString(mapped));
  created->SetNode(form_.GetNode());
  created->SetName(name);
  created->SetTypeName(type);
  if (excluded) created->SetExcluded(true);
  // The tree takes ownership here; created is empty from now on and only the returned pointer may
  // be used.
  TRadComponent* component = parent.Adopt(std::move(created));
  if (dynamic_cast<TRadMainMenu*>(component) || dynamic_cast<TRadPopupMenu*>(component)) component->SetVisible(false);
  return component;
}

// Mirrors the scanned nesting, each item going under the component made for its owner. A type
// without a registered class ends the walk there, so its items are not created by this step
// either.
void TFormReader::CreateFromScanner(TGraph& parent, const TNetComponent& scanned) {
  TRadComponent* component = FindOrCreate(scanned.Name, scanned.TypeName, parent, true, true);
  if (!component) return;
  for (const auto& child : scanned.Items) CreateFromScanner(*component, *child);
}

void TFormReader::ApplyResxProperty(TNetProperty& property, TRadComponent& component) {
  if (property.Kind == nkNone || property.GetName() == "Name") return;
  // The exclusion list is asked with type and property joined, as in
  // "System.Windows.Forms.Button.Text". For a list view column the component is the list view, so
  // the list view's type is the one tested.
  const WideString full = Utf8ToWide(component.GetTypeName() + "." + property.GetName());
  if (const TTargetExcludeProperties* excluded = TNetProperty::GetExcludedProperties(form_.GetTarget()))
    if (excluded->IsExcluded(full)) return;
  component.ApplyNetProperty(property);
}

void TFormReader::InheritParentFonts(TRadControl& control, TRadControl& parent) {
  TFontLink* own = control.FontLink();
  TFontLink* inherited = parent.FontLink();
  if (own && inherited) {
    const TValueFont* font = own->GetNative();
    const TValueFont* parentFont = inherited->GetNative();
    // A font without a name means the control sets none of its own. It then gets a copy of the
    // parent's font, so later changes to one do not touch the other.
    if (font && font->Name.empty() && parentFont) {
      TValueFont copy;
      copy.Assign(*parentFont);
      // When the parent has no named font either, only name and size are filled in; the other
      // attributes still come from the parent.
      if (copy.Name.empty()) {
        copy.Name = u"Microsoft Sans Serif";
        copy.Size = 8;
      }
      own->SetNative(copy);
    }
  }
  // Must follow the step above: the children inherit from this control, whose font has just been
  // completed.
  for (int i = 0; i < control.GetCount(); ++i)
    if (auto* child = dynamic_cast<TRadControl*>(control.GetGraph(i))) InheritParentFonts(*child, control);
}

// Each branch parses the text into property, applies it to the receiver, and reads the property
// back into out, since applying may have put a translated value there. As out starts as the source
// text, a branch that does not assign it leaves the element unchanged.
void TFormReader::ReadTyped(TGsXmlTag& data, TGsXmlTag& value, const WideString& c, const WideString& p,
                            const WideString& r, const WideString& t, const WideString& mime, bool metadata,
                            TNetProperty& property, TRadComponent& component, TRadComponent& receiver, bool building) {
  const WideString text = value.Value;
  WideString out = text;
  bool applied = true;
  if (t == u"System.Boolean") {
    property.SetBoolean(text == u"True");
    ApplyResxProperty(property, receiver);
    out = property.GetBoolean() ? u"True" : u"False";
  } else if (t == u"System.Char") {
    // Only the first character counts, and empty text becomes character 0, which is written back
    // as empty text.
    property.SetChar(text.empty() ? 0 : text[0]);
    property.Kind = nkString;
    ApplyResxProperty(property, receiver);
    out = property.GetChar() ? property.Value : WideString();
  } else if (t == u"System.Byte" || t == u"System.Int16" || t == u"System.UInt16" || t == u"System.Int32" ||
             t == u"System.UInt32" || t == u"System.Int64" || t == u"System.UInt64") {
    property.SetInteger(ParseInt(text));
    ApplyResxProperty(property, receiver);
    out = property.Value;
  } else if (t == u"System.Single" || t == u"System.Double" || t == u"System.Decimal") {
    property.SetFloat(ParseFloat(text));
    ApplyResxProperty(property, receiver);
    out = property.Value;
  } else if (t == u"System.Windows.Forms.Shortcut") {
    const TShortCut shortcut = ShortcutFromName(text);
    // Zero means the name gave no shortcut; nothing is applied and the text stays as it was.
    if (shortcut != 0) {
      property.SetInteger(shortcut);
      ApplyResxProperty(property, receiver);
      out = ShortcutToName(static_cast<TShortCut>(property.GetInteger()));
    }
  } else if (t == u"System.Windows.Forms.ImeMode") {
    // Matched without regard to case but written back in the table's spelling: "off" gives index 3
    // and comes back as "Off". Unknown text becomes "Inherit".
    property.ImeMode = static_cast<std::uint8_t>(IndexIn(kImeModes, text, 0, true));
    property.Kind = nkImeMode;
    ApplyResxProperty(property, receiver);
    out = NameAt(kImeModes, property.ImeMode);
  } else if (t == u"System.Windows.Forms.RightToLeft") {
    property.ReadingOrder = static_cast<std::uint8_t>(IndexIn(kRightToLeft, text, 0, false));
    property.Kind = nkReadingOrder;
    ApplyResxProperty(property, receiver);
    out = NameAt(kRightToLeft, property.ReadingOrder);
  } else if (t == u"System.Windows.Forms.HorizontalAlignment") {
    // The fallback index 1 is "Left", as the table is in alphabetical order and not in order of
    // importance.
    property.SetHorizontalAlignment(static_cast<std::uint8_t>(IndexIn(kHorizontal, text, 1, false)));
    ApplyResxProperty(property, receiver);
    out = NameAt(kHorizontal, property.HorizontalAlignment);
  } else if (t == u"System.Drawing.ContentAlignment") {
    property.SetContentAlignment(static_cast<std::uint8_t>(IndexIn(kContent, text, 8, false)));
    ApplyResxProperty(property, receiver);
    out = NameAt(kContent, property.ContentAlignment);
  } else if (t == u"System.Windows.Forms.TabAlignment") {
    // Unknown text falls back to index 3, "Top".
    property.SetTabAlignment(static_cast<std::uint8_t>(IndexIn(kTabAlignment, text, 3, false)));
    ApplyResxProperty(property, receiver);
    out = NameAt(kTabAlignment, property.TabAlignment);
  } else if (t == u"System.Windows.Forms.PictureBoxSizeMode") {
    // Unknown text falls back to index 2, "Normal".
    property.SetSizeMode(static_cast<std::uint8_t>(IndexIn(kSizeModes, text, 2, false)));
    ApplyResxProperty(property, receiver);
    out = NameAt(kSizeModes, property.SizeMode);
  } else if (t == u"System.Drawing.Point") {
    const auto [x, y] = ParsePair(text);
    property.SetPoint({x, y});
    ApplyResxProperty(property, receiver);
    out = PairText(property.Point.X, property.Point.Y);
  } else if (t == u"System.Drawing.Size") {
    const auto [w, h] = ParsePair(text);
    property.SetSize({w, h});
    ApplyResxProperty(property, receiver);
    out = PairText(property.Size.Width, property.Size.Height);
  } else if (t == u"System.Drawing.Font") {
    TValueFont font;
    font.SetAsText(text);
    // The element gives the control a font of its own, so it must stop following its parent's
    // before the font is applied.
    if (auto* control = dynamic_cast<TRadControl*>(&component)) control->SetParentFont(false);
    property.SetFont(font);
    ApplyResxProperty(property, receiver);
    // Compares the fonts and not their text, so the same font spelled differently does not count
    // as a change.
    if (property.GetFont() && !property.GetFont()->IsEqual(font)) out = property.GetFont()->GetAsText();
  } else if ((t == u"System.Resources.ResXNullRef" || t == u"System.Windows.Forms.Design.ResXNullRef") &&
             p == u"Font") {
    const TValueFont empty;
    property.SetFont(empty);
    ApplyResxProperty(property, receiver);
    // The null reference's own type tells the framework: the design-time variant belongs to the
    // Compact Framework, whose fonts live in another assembly.
    const WideString assembly = t == u"System.Resources.ResXNullRef" ? u"System.Drawing" : u"System.CF.Drawing";
    // A null reference cannot hold a font, so the element's type has to change along with its
    // text. RewriteFontType alters the element and therefore stands last: it runs only in a build
    // and only when a font was really set. If it fails, the text stays too.
    if (building && property.GetFont() && !property.GetFont()->IsEqual(empty) &&
        RewriteFontType(data, u"System.Drawing.Font", assembly, u"b03f5f7f11d50a3a"))
      out = property.GetFont()->GetAsText();
  } else if (t == u"System.Drawing.Icon" || t == u"System.Drawing.Bitmap") {
    // Without this option bit the image is not applied and keeps its text, so a build drops it
    // from the localized document as unchanged.
    if (TNetProperty::GetFormOptions(form_.GetTarget()) & (1u << noScanImages)) {
      property.Value = WithoutWhiteSpace(text);
      property.Kind = nkBinary;
      ApplyResxProperty(property, receiver);
      if (property.Value != WithoutWhiteSpace(text)) out = property.Value;
    }
  } else if (t.empty() && (mime == kBinaryMimes[0] || mime == kBinaryMimes[1])) {
    property.Value = WithoutWhiteSpace(text);
    property.Kind = nkBinary;
    ApplyResxProperty(property, receiver);
    // Compared without white space, so different line wrapping alone does not make the element
    // count as changed.
    if (property.Value != WithoutWhiteSpace(text)) out = property.Value;
  } else if (t.empty() || t == u"System.String") {
    if (metadata && p == u"Parent") {
      // The value "$this" names the form. Another parent may not exist yet and is then created,
      // provided the scanner knows its type.
      TRadComponent* parent = text == u"$this" ? static_cast<TRadComponent*>(&form_)
                                               : FindOrCreate(text, ScannedType(text), form_, false, false);
      // The form cannot be moved, a component cannot be its own parent, and one already in place
      // is left alone.
      if (parent && parent != &component && component.GetParent() != parent && &component != &form_)
        component.SetParent(parent);
    } else if (metadata && p == u"ZOrder") {
      component.SetSavedOrder(static_cast<int>(ParseInt(text)));
    } else if (!text.empty()) {
      property.SetString(text);
      ApplyResxProperty(property, receiver);
      out = property.Value;
    }
    (void)c;
    (void)r;
  } else {
    // An element of an unhandled type is never rewritten.
    applied = false;
  }
  // Pass compares the element's value before and after this call, so writing only real differences
  // is what decides which elements a build keeps.
  if (building && applied && out != text) value.Value = out;
}

// Scanned components come first, then the .resx elements, then menus or code properties, columns,
// and last the fonts. Later steps rely on the components and parents the earlier ones set up. With
// building set, values are also written and unchanged elements removed.
void TFormReader::Pass(bool building) {
  form_.Localizable = false;
  form_.CompactFramework = false;
  // Run before the data elements, which would otherwise create the same components directly under
  // the form and lose the nesting.
  if (form_.Scanner)
    for (int i = 0; i < form_.Scanner->ComponentCount(); ++i) CreateFromScanner(form_, *form_.Scanner->GetComponent(i));

  TTask* task = GlobalTask();
  // The count may be taken once because nothing is deleted inside the loop; indexes to drop are
  // gathered in unchanged.
  const int count = root_.ChildCount();
  int stepped = 0;
  std::vector<int> unchanged;
  for (int i = 0; i < count; ++i) {
    // Whole percent, reported only as it grows: element 50 of 200 gives 25. The rest up to 100 is
    // added after the loop, so one pass always steps 100.
    const int progress = count ? i * 100 / count : 0;
    if (progress > stepped) {
      task->StepBy(progress - stepped);
      stepped = progress;
    }
    if (root_.ChildKind(i) == xnWhiteSpace) continue;
    TGsXmlTag* data = root_.GetChild(i);
    if (!data) continue;
    if (data->Name == u"resheader") {
      if (SameAsciiText(std::u16string_view(data->Attributes.ReadString(u"name")), u"reader") &&
          data->ReadString(u"value").find(u"System.CF.Design") != WideString::npos)
        form_.CompactFramework = true;
      continue;
    }
    if (data->Name != u"data") continue;
    const WideString fullName = data->Attributes.ReadString(u"name");
    WideString rest = fullName;
    // Splits the name at its first two dots. ">>button1.Parent" gives c ">>button1" and p
    // "Parent"; the ">>" marks metadata and is cut off below. "$this.Text" ends with an empty c,
    // which FindOrCreate takes as the form.
    WideString c = CutAt(rest, u".");
    const WideString p = CutAt(rest, u".");
    const WideString r = rest;
    const bool metadata = !c.empty() && c[0] == u'>';
    if (metadata) c.erase(0, 2);
    if (c == u"$this") c.clear();
    TGsXmlTag* value = data->FindTag(u"value");
    if (fullName == u"$this.Localizable") {
      if (value && WideString(value->Value) == u"True") form_.Localizable = true;
    } else if (fullName == u"$this.Text") {
      form_.Localizable = true;
    } else if (fullName == u">>$this.Type" && value) {
      WideString type = value->Value;
      // The value is an assembly-qualified name; only the class before the first comma is kept.
      // LinkNetFormNodes later looks for a form with this type name.
      form_.BaseType = CutAt(type, u",");
      if (form_.BaseType == u"System.Windows.Forms.UserControl") {
        form_.SetPrefix(cpInline);
        form_.SetKind(fkFrame);
      } else if (form_.BaseType != u"System.Windows.Forms.Form") {
        form_.SetPrefix(cpInherited);
      }
    }
    WideString typeText = data->Attributes.ReadString(u"type");
    const WideString t = WideTrimCopy(CutAt(typeText, u","));
    CutAt(typeText, u",");  // the assembly
    WideString versionPart = CutAt(typeText, u",");
    WideString culturePart = CutAt(typeText, u",");
    CutAt(versionPart, u"=");
    CutAt(culturePart, u"=");
    if (culturePart == u"neutral") culturePart.clear();
    const WideString mime = data->Attributes.ReadString(u"mimetype");
    if (!value) continue;
    const WideString before = value->Value;
    // A name without a property part, such as a plain "Message", creates no component when its
    // type is unknown. The element is then skipped and, not being listed in unchanged, survives a
    // build.
    TRadComponent* component = FindOrCreate(c, ScannedType(c), form_, false, !p.empty());
    if (!component) continue;
    component->MarkUsed();
    TNetProperty property(WideToUtf8(p));
    property.AssemblyVersion = versionPart;
    property.AssemblyCulture = culturePart;
    property.SetForm(&form_);
    property.SetComponent(component);
    // A column under a list view is only a stand-by: its properties go to the list view, while the
    // property still names the column as its component.
    TRadComponent* receiver = component;
    if (dynamic_cast<TNetListViewColumn*>(component)) {
      if (auto* list = dynamic_cast<TRadListView*>(component->GetParent())) receiver = list;
    }
    ReadTyped(*data, *value, c, p, r, t, mime, metadata, property, *component, *receiver, building);
    if (building && WideString(value->Value) == before) unchanged.push_back(i);
  }
  if (stepped < 100) task->StepBy(100 - stepped);
  // Only what changed stays in the localized document, with the white
  // space before each dropped element.
  for (auto it = unchanged.rbegin(); it != unchanged.rend(); ++it) {
    root_.DeleteChild(*it);
    if (*it > 0 && root_.ChildKind(*it - 1) == xnWhiteSpace) root_.DeleteChild(*it - 1);
  }

  if (dynamic_cast<TResxNetScanner*>(form_.Scanner.get())) {
    // The .resx gives menu items no parent: they go under the first menu.
    TRadMenu* menu = nullptr;
    // Main menus are tried first, so a popup menu gets the items only if the form has no main menu
    // at its top level.
    for (int i = 0; i < form_.GetCount() && !menu; ++i) menu = dynamic_cast<TRadMainMenu*>(form_.GetGraph(i));
    for (int i = 0; i < form_.GetCount() && !menu; ++i) menu = dynamic_cast<TRadPopupMenu*>(form_.GetGraph(i));
    if (menu) {
      // Gathered before moving, because SetParent takes items out of the list being walked. Menus
      // themselves are left out, so none ends up inside another.
      std::vector<TGraph*> items;
      for (int i = 0; i < form_.GetCount(); ++i) {
        TGraph* g = form_.GetGraph(i);
        if (dynamic_cast<TRadMenuItem*>(g) && !dynamic_cast<TRadMenu*>(g)) items.push_back(g);
      }
      for (TGraph* item : items) item->SetParent(menu);
    }
  } else if (form_.Scanner && !neutralRoot_) {
    for (const auto& scanned : form_.Scanner->Properties()) {
      const TNetComponent* c = form_.Scanner->FindComponent(scanned->ComponentName);
      TRadComponent* component =
          FindOrCreate(scanned->ComponentName, c ? c->TypeName : WideString(), form_, false, true);
      if (!component) continue;
      scanned->SetForm(&form_);
      scanned->SetComponent(component);
      component->ApplyNetProperty(*scanned);
    }
  }

  // The column components the list views took over.
  std::vector<TGraph*> consumed;
  // Columns are gathered first and removed afterwards, since removal would shift the indexes of
  // the walk. A column whose parent is no list view stays in the tree.
  const auto collect = [&](auto&& self, TGraph& graph) -> void {
    for (int i = 0; i < graph.GetCount(); ++i) {
      TGraph* g = graph.GetGraph(i);
      if (dynamic_cast<TNetListViewColumn*>(g) && dynamic_cast<TRadListView*>(&graph))
        consumed.push_back(g);
      else
        self(self, *g);
    }
  };
  collect(collect, form_);
  for (TGraph* g : consumed) {
    TGraph* parent = g->GetParent();
    parent->RemoveChild(g);
  }

  // Comes last, when the fonts from the .resx and from the code are in place; earlier, a control
  // could inherit a font its parent does not keep.
  if (form_.Scanner) {
    for (int i = 0; i < form_.Scanner->ComponentCount(); ++i) {
      const TNetComponent& scanned = *form_.Scanner->GetComponent(i);
      TRadComponent* component = FindOrCreate(scanned.Name, scanned.TypeName, form_, false, true);
      if (auto* control = dynamic_cast<TRadControl*>(component)) InheritParentFonts(*control, form_);
    }
  }
}

// Without a designer file on disk only the .resx is left to scan, whatever the kind says. The
// error code form of the file test keeps a bad path from throwing; a file of an unknown kind does
// throw.
std::unique_ptr<TNetScanner> ChooseScanner(const TNetForm& form) {
  std::error_code ec;
  if (form.DesignerSource.empty() || !std::filesystem::is_regular_file(form.DesignerSource, ec))
    return std::make_unique<TResxNetScanner>();
  switch (form.DesignerSourceKind) {
    case 1:
    case 3:
      return std::make_unique<TCSharpAndJavaScanner>();
    case 2:
      return std::make_unique<TVisualBasicNetScanner>();
    case 4:
      return std::make_unique<TDelphiNetScanner>();
    default:
      throw Exception(SNetScannerNotImplemented);
  }
}

}  // namespace net_forms

TLookClass TNetForm::GetLookClass() const { return LookClassOf<TWindowsLook>(); }

WideString TNetNode::GetContextName() const {
  const WideString name = GetName();
  const std::size_t slash = name.rfind(u'\\');
  return slash == WideString::npos ? name : name.substr(slash + 1);
}

// The form exists as long as its node, so Form() can return a reference without a test.
TNetFormNode::TNetFormNode() : form_(std::make_unique<TNetForm>()) { form_->SetNode(this); }

TNetFormNode::~TNetFormNode() {
  // The form's rows are listed by this node: free them while it is whole.
  form_.reset();
  FreeLinks();
}

WideString TNetFormNode::GetCaption() const { return form_->GetName(); }

// Selecting merges the inherited content into the form and Deselected takes it out again, so the
// two calls must stay paired.
void TNetFormNode::Selected() {
  TNetNode::Selected();
  form_->MergeInherited();
}

void TNetFormNode::Deselected() {
  TNetNode::Deselected();
  form_->UnmergeInherited();
}

const TBitmap* TNetFormNode::GetBitmap() const { return TNetNode::GetBitmap(); }

WideString TNetMenuNode::GetCaption() const { return menu_ ? menu_->GetName() : LoadResString(SNetUnknownMenu); }

const TBitmap* TNetMenuNode::GetBitmap() const { return TNetNode::GetBitmap(); }

namespace net_forms {

// Adds an item's caption row, then its shortcut row, then those of its subitems, so the rows
// follow the order of the menu. The shortcut link may be missing.
void AddMenuRows(TNode& node, TRadMenuItem& item) {
  if (TRow* row = item.GetCaptionLink()->GetRow()) node.AddRow(row);
  if (item.GetShortCutLink())
    if (TRow* row = item.GetShortCutLink()->GetRow()) node.AddRow(row);
  for (int i = 0; i < item.GetCount(); ++i)
    if (auto* child = dynamic_cast<TRadMenuItem*>(item.GetGraph(i))) AddMenuRows(node, *child);
}

}  // namespace net_forms

void TNetMenuNode::SetMenu(TRadMenu* menu) {
  // Setting the same menu again stops here, so its rows are not added twice.
  if (menu == menu_) return;
  menu_ = menu;
  if (!menu) return;
  menu->SetVisible(false);
  for (int i = 0; i < menu->GetCount(); ++i)
    if (auto* item = dynamic_cast<TRadMenuItem*>(menu->GetGraph(i))) net_forms::AddMenuRows(*this, *item);
  SetName(menu->GetName());
}

WideString TNetListViewColumn::GetDisplayName() const { return LoadResString(SNetListViewColumn); }

void ReadNetForm(TNetForm& form, TGsXmlTag& root, TGsXmlTag* neutralRoot, const WideString& name) {
  form.Scanner = net_forms::ChooseScanner(form);
  // Frees the scanner on every way out, including an exception from Scan or Pass.
  TGsScopeExit freeScanner([&] { form.Scanner.reset(); });
  // A localized .resx may hold only the changed elements, so the component tree is scanned from
  // the neutral document when there is one.
  form.Scanner->Scan(form.DesignerSource, neutralRoot ? neutralRoot : &root);
  form.ResxRoot = &root;
  form.SetName(name);
  form.SetTypeName(WideToUtf8(name));
  net_forms::TFormReader reader(form, root, neutralRoot);
  reader.Pass(false);
  form.ResolveReplaced();
  form.MarkUsed();
  form.Refresh();
  // The writing pass needs the finished model: replaced components resolved, used ones marked and
  // the form refreshed. Reading and writing in a single pass would write values before that.
  if (net_forms::IsBuilding(form)) reader.Pass(true);
  // Copied first, because BringToFront can reorder the list being walked.
  std::vector<TGraph*> children;
  for (int i = 0; i < form.GetCount(); ++i) children.push_back(form.GetGraph(i));
  for (TGraph* child : children)
    if (dynamic_cast<TRadComponent*>(child)) child->BringToFront();
  form.ResxRoot = nullptr;
}

// Menus at any depth get their node directly under formNode. Nodes are looked up by menu name, so
// reading the form again reuses them.
void CreateMenuNodes(TRadComponent& component, TNode& formNode) {
  if (auto* menu = dynamic_cast<TRadMenu*>(&component)) {
    // The target's class name decides: if it contains "Assembly" the plain menu node is used,
    // otherwise the one with the menu editor. Renaming a target class can change this choice.
    const bool assembly =
        formNode.GetTarget() &&
        std::string_view(formNode.GetTarget()->ClassName()).find("Assembly") != std::string_view::npos;
    TNetMenuNode* node = assembly
                             ? static_cast<TNetMenuNode*>(formNode.FindOrCreateNodeOf<TNetMenuNode>(menu->GetName()))
                             : formNode.FindOrCreateNodeOf<TNetWysiwygMenuNode>(menu->GetName());
    node->SetMenu(menu);
  }
  for (int i = 0; i < component.GetCount(); ++i)
    if (auto* child = dynamic_cast<TRadComponent*>(component.GetGraph(i))) CreateMenuNodes(*child, formNode);
}

void LinkNetFormNodes(TNode& folder) {
  std::vector<TNetFormNode*> forms;
  for (int i = 0; i < folder.GetNodeCount(); ++i)
    if (auto* node = dynamic_cast<TNetFormNode*>(folder.GetChild(i))) forms.push_back(node);
  for (TNetFormNode* f : forms) {
    for (TNetFormNode* g : forms) {
      // The base class must match the other form's type name exactly; the first match in folder
      // order wins.
      if (f->Form().BaseType.empty() || f->Form().BaseType != Utf8ToWide(g->Form().GetTypeName())) continue;
      f->Form().SetAncestorName(g->GetName());
      f->Form().SetKind(g->Form().GetKind());
      break;
    }
  }
  // A separate sweep after the first, because a form may have become a frame only by taking over
  // its ancestor's kind. Only components directly on the form are looked at.
  for (TNetFormNode* f : forms) {
    TNetForm& form = f->Form();
    for (int i = 0; i < form.GetCount(); ++i) {
      auto* c = dynamic_cast<TRadComponent*>(form.GetGraph(i));
      if (!c) continue;
      for (TNetFormNode* g : forms)
        if (g->Form().GetTypeName() == c->GetTypeName() && g->Form().GetKind() == fkFrame) {
          c->SetPrefix(cpInline);
          break;
        }
    }
  }
}

bool RewriteFontType(TGsXmlTag& element, const WideString& typeName, const WideString& assembly,
                     const WideString& publicKeyToken) {
  TGsXmlAttribute* type = element.Attributes.Find(u"type");
  if (!type) return false;
  std::vector<WideString> parts;
  WideString rest = type->Value;
  while (!rest.empty()) parts.push_back(CutAt(rest, u","));
  if (parts.size() < 4) return false;
  // The parts keep their "Version=" and "Culture=" prefixes; just the leading space goes, as the
  // format adds its own. The element is not touched until both are known to be present.
  const WideString version = WideTrimLeftCopy(parts[2]);
  const WideString culture = WideTrimLeftCopy(parts[3]);
  if (version.empty() || culture.empty()) return false;
  type->Value = Format(u"%s, %s, %s, %s, PublicKeyToken=%s", {typeName, assembly, version, culture, publicKeyToken});
  return true;
}

}  // namespace gs

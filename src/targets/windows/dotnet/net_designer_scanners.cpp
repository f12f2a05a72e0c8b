/*
 * Turns the designer source or .resx of a Windows Forms form into a tree of components plus a
 * short list of property assignments. Each Scan loads the .resx metadata, registers declared
 * components at the top level with AddComponent, and moves them under their containers with
 * SetComponentParent, which needs both ends to be registered already. The C#, Visual Basic and
 * Delphi readers share ParseCollectionAdd for Add and AddRange statements, while the .resx reader
 * takes parents from metadata entries. Statements are taken apart with CutAt, which returns the
 * head of a text and leaves the tail for the next step.
 */
#include "targets/windows/dotnet/net_designer_scanners.h"

#include <algorithm>
#include <cstring>

#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"

namespace gs {

namespace net_designer_scanners {

struct NamedColor {
  const char16_t* Name;
  // Red is the high byte here, the reverse of the value NetNamedColor hands out.
  std::uint32_t Rgb;  // 0xRRGGBB
};

// Searched from the top with an exact, case-sensitive comparison, so the order of rows has no
// effect while names stay unique. Two names may share a value, as Aqua and Cyan do.
constexpr NamedColor kNamedColors[] = {
    {u"AliceBlue", 0xF0F8FF},
    {u"AntiqueWhite", 0xFAEBD7},
    {u"Aqua", 0x00FFFF},
    {u"Aquamarine", 0x7FFFD4},
    {u"Azure", 0xF0FFFF},
    {u"Beige", 0xF5F5DC},
    {u"Bisque", 0xFFE4C4},
    {u"Black", 0x000000},
    {u"BlanchedAlmond", 0xFFEBCD},
    {u"Blue", 0x0000FF},
    {u"BlueViolet", 0x8A2BE2},
    {u"Brown", 0xA52A2A},
    {u"BurlyWood", 0xDEB887},
    {u"CadetBlue", 0x5F9EA0},
    {u"Chartreuse", 0x7FFF00},
    {u"Chocolate", 0xD2691E},
    {u"Coral", 0xFF7F50},
    {u"CornflowerBlue", 0x6495ED},
    {u"Cornsilk", 0xFFF8DC},
    {u"Crimson", 0xDC143C},
    {u"Cyan", 0x00FFFF},
    {u"DarkBlue", 0x00008B},
    {u"DarkCyan", 0x008B8B},
    {u"DarkGoldenrod", 0xB8860B},
    {u"DarkGray", 0xA9A9A9},
    {u"DarkGreen", 0x006400},
    {u"DarkKhaki", 0xBDB76B},
    {u"DarkMagenta", 0x8B008B},
    {u"DarkOliveGreen", 0x556B2F},
    {u"DarkOrange", 0xFF8C00},
    {u"DarkOrchid", 0x9932CC},
    {u"DarkRed", 0x8B0000},
    {u"DarkSalmon", 0xE9967A},
    {u"DarkSeaGreen", 0x8FBC8B},
    {u"DarkSlateBlue", 0x483D8B},
    {u"DarkSlateGray", 0x2F4F4F},
    {u"DarkTurquoise", 0x00CED1},
    {u"DarkViolet", 0x9400D3},
    {u"DeepPink", 0xFF1493},
    {u"DeepSkyBlue", 0x00BFFF},
    {u"DimGray", 0x696969},
    {u"DodgerBlue", 0x1E90FF},
    {u"Firebrick", 0xB22222},
    {u"FloralWhite", 0xFFFAF0},
    {u"ForestGreen", 0x228B22},
    {u"Fuchsia", 0xFF00FF},
    {u"Gainsboro", 0xDCDCDC},
    {u"GhostWhite", 0xF8F8FF},
    {u"Gold", 0xFFD700},
    {u"Goldenrod", 0xDAA520},
    {u"Gray", 0x808080},
    {u"Green", 0x008000},
    {u"GreenYellow", 0xADFF2F},
    {u"Honeydew", 0xF0FFF0},
    {u"HotPink", 0xFF69B4},
    {u"IndianRed", 0xCD5C5C},
    {u"Indigo", 0x4B0082},
    {u"Ivory", 0xFFFFF0},
    {u"Khaki", 0xF0E68C},
    {u"Lavender", 0xE6E6FA},
    {u"LavenderBlush", 0xFFF0F5},
    {u"LawnGreen", 0x7CFC00},
    {u"LemonChiffon", 0xFFFACD},
    {u"LightBlue", 0xADD8E6},
    {u"LightCoral", 0xF08080},
    {u"LightCyan", 0xE0FFFF},
    {u"LightGoldenrodYellow", 0xFAFAD2},
    {u"LightGray", 0xD3D3D3},
    {u"LightGreen", 0x90EE90},
    {u"LightPink", 0xFFB6C1},
    {u"LightSalmon", 0xFFA07A},
    {u"LightSeaGreen", 0x20B2AA},
    {u"LightSkyBlue", 0x87CEFA},
    {u"LightSlateGray", 0x778899},
    {u"LightSteelBlue", 0xB0C4DE},
    {u"LightYellow", 0xFFFFE0},
    {u"Lime", 0x00FF00},
    {u"LimeGreen", 0x32CD32},
    {u"Linen", 0xFAF0E6},
    {u"Magenta", 0xFF00FF},
    {u"Maroon", 0x800000},
    {u"MediumAquamarine", 0x66CDAA},
    {u"MediumBlue", 0x0000CD},
    {u"MediumOrchid", 0xBA55D3},
    {u"MediumPurple", 0x9370DB},
    {u"MediumSeaGreen", 0x3CB371},
    {u"MediumSlateBlue", 0x7B68EE},
    {u"MediumSpringGreen", 0x00FA9A},
    {u"MediumTurquoise", 0x48D1CC},
    {u"MediumVioletRed", 0xC71585},
    {u"MidnightBlue", 0x191970},
    {u"MintCream", 0xF5FFFA},
    {u"MistyRose", 0xFFE4E1},
    {u"Moccasin", 0xFFE4B5},
    {u"NavajoWhite", 0xFFDEAD},
    {u"Navy", 0x000080},
    {u"OldLace", 0xFDF5E6},
    {u"Olive", 0x808000},
    {u"OliveDrab", 0x6B8E23},
    {u"Orange", 0xFFA500},
    {u"OrangeRed", 0xFF4500},
    {u"Orchid", 0xDA70D6},
    {u"PaleGoldenrod", 0xEEE8AA},
    {u"PaleGreen", 0x98FB98},
    {u"PaleTurquoise", 0xAFEEEE},
    {u"PaleVioletRed", 0xDB7093},
    {u"PapayaWhip", 0xFFEFD5},
    {u"PeachPuff", 0xFFDAB9},
    {u"Peru", 0xCD853F},
    {u"Pink", 0xFFC0CB},
    {u"Plum", 0xDDA0DD},
    {u"PowderBlue", 0xB0E0E6},
    {u"Purple", 0x800080},
    {u"Red", 0xFF0000},
    {u"RosyBrown", 0xBC8F8F},
    {u"RoyalBlue", 0x4169E1},
    {u"SaddleBrown", 0x8B4513},
    {u"Salmon", 0xFA8072},
    {u"SandyBrown", 0xF4A460},
    {u"SeaGreen", 0x2E8B57},
    {u"SeaShell", 0xFFF5EE},
    {u"Sienna", 0xA0522D},
    {u"Silver", 0xC0C0C0},
    {u"SkyBlue", 0x87CEEB},
    {u"SlateBlue", 0x6A5ACD},
    {u"SlateGray", 0x708090},
    {u"Snow", 0xFFFAFA},
    {u"SpringGreen", 0x00FF7F},
    {u"SteelBlue", 0x4682B4},
    {u"Tan", 0xD2B48C},
    {u"Teal", 0x008080},
    {u"Thistle", 0xD8BFD8},
    {u"Tomato", 0xFF6347},
    {u"Turquoise", 0x40E0D0},
    {u"Violet", 0xEE82EE},
    {u"Wheat", 0xF5DEB3},
    {u"White", 0xFFFFFF},
    {u"WhiteSmoke", 0xF5F5F5},
    {u"Yellow", 0xFFFF00},
    {u"YellowGreen", 0x9ACD32},
};

struct SystemColorName {
  const char16_t* Name;
  int Index;
};

// Index becomes the low part of the value from NetSystemColor: Window, with 5, gives 0x80000005.
constexpr SystemColorName kSystemColors[] = {
    {u"ActiveBorder", 10},
    {u"ActiveCaption", 2},
    {u"ActiveCaptionText", 9},
    {u"AppWorkspace", 12},
    {u"Control", 15},
    {u"ControlDark", 16},
    {u"ControlDarkDark", 21},
    {u"ControlLight", 20},
    {u"ControlLightLight", 22},
    {u"ControlText", 18},
    {u"Desktop", 1},
    {u"GrayText", 17},
    {u"Highlight", 13},
    {u"HighlightText", 14},
    {u"HotTrack", 26},
    {u"InactiveBorder", 11},
    {u"InactiveCaption", 3},
    {u"InactiveCaptionText", 19},
    {u"Info", 24},
    {u"InfoText", 23},
    {u"Menu", 4},
    {u"MenuText", 7},
    {u"ScrollBar", 0},
    {u"Window", 5},
    {u"WindowFrame", 6},
    {u"WindowText", 8},
};

constexpr std::u16string_view kBlanks = u" \t";

// substr clamps its length, so a text shorter than the prefix compares unequal instead of reading
// past its end.
bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

// Each round skips blanks, then takes characters up to the next blank. The callers pick words by
// position, so a run of several blanks must count as one separator.
std::vector<WideString> SplitWords(std::u16string_view text) {
  std::vector<WideString> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsWideSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsWideSpace(text[i])) ++i;
    // Trailing blanks leave i equal to start at the end of the text; the test keeps an empty word
    // out of the list.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

WideString StripTrailing(WideString text, char16_t c) {
  while (!text.empty() && text.back() == c) text.pop_back();
  return text;
}

// Gives the class name of an assembly-qualified type: "System.Windows.Forms.Button,
// System.Windows.Forms" yields "System.Windows.Forms.Button". Without a comma, find returns npos
// and substr keeps the whole text.
WideString FirstCommaPart(const WideString& text) {
  const std::size_t comma = text.find(u',');
  return WideTrimCopy(std::u16string_view(text).substr(0, comma));
}

// The lines of a text file in its detected encoding, or of a raw 8-bit file.
std::vector<WideString> ReadSourceLines(const std::string& fileName, bool raw) {
  std::vector<WideString> lines;
  if (raw) {
    std::string bytes;
    if (const int error = ReadFileContents(fileName, bytes))
      throw EInOutError(Format(SCannotOpenFile, {fileName, std::string(std::strerror(error))}));
    WideString line;
    // Runs one step past the last byte so that a final line without a newline is still flushed.
    // "a\r\nb" gives "a" and "b", while "a\n" gives just "a", because the empty remainder at the
    // end is not pushed.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
      if (i == bytes.size() || bytes[i] == '\n') {
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        if (i < bytes.size() || !line.empty()) lines.push_back(line);
        line.clear();
      } else {
        // Each byte becomes one character from 0 to 255. The cast matters where char is signed:
        // byte 0xE9 would otherwise be sign-extended to 0xFFE9.
        line.push_back(static_cast<unsigned char>(bytes[i]));
      }
    }
    return lines;
  }
  TGsTextFile file(fileName);
  while (!file.Eof()) lines.push_back(file.ReadLine());
  return lines;
}

// Trim; a leading comment of the form open ... close is removed (all of
// the text when it is not closed); trim again.
WideString Normalise(const WideString& line, std::u16string_view open, std::u16string_view close, bool keepDirectives) {
  WideString text = WideTrimCopy(line);
  // With keepDirectives a text such as "{$REGION 'x'}" stays as it is, since the Delphi scan looks
  // for those markers after this call.
  if (StartsWith(text, open) && !(keepDirectives && text.size() > 1 && text[1] == u'$')) {
    const std::size_t end = text.find(close, open.size());
    text = end == WideString::npos ? WideString() : text.substr(end + close.size());
    WideTrimInPlace(text);
  }
  return text;
}

// Runs of decimal digits in text.
std::vector<std::int64_t> DigitRuns(std::u16string_view text, std::size_t most) {
  std::vector<std::int64_t> runs;
  std::size_t i = 0;
  // Stops as soon as the requested number of runs is found, so later digits in the text are not
  // looked at. Digits inside identifiers count as runs too.
  while (i < text.size() && runs.size() < most) {
    if (text[i] >= u'0' && text[i] <= u'9') {
      std::int64_t value = 0;
      while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Once the value reaches 1000000000 further digits are skipped but still consumed. The
        // largest result is therefore 9999999999, which fits the 64-bit type, and a long run stays
        // one entry.
        if (value < 1000000000) value = value * 10 + (text[i] - u'0');
        ++i;
      }
      runs.push_back(value);
    } else {
      ++i;
    }
  }
  return runs;
}

}  // namespace net_designer_scanners

// Changes its argument, so repeated calls walk through a statement. With text "panel1.Controls"
// and set "." it returns "panel1" and leaves "Controls". The delimiter is lost, so a caller that
// must know whether one was there has to check beforehand.
WideString CutAt(WideString& text, std::u16string_view set) {
  const std::size_t at = text.find_first_of(set);
  if (at == WideString::npos) {
    WideString all = std::move(text);
    text.clear();
    return all;
  }
  WideString head = text.substr(0, at);
  text.erase(0, at + 1);
  return head;
}

// Drops the qualifier of a reference: "this.button1" gives "button1", and so does a plain
// "button1". For three parts, "this.a.b" gives "a".
WideString SecondPart(const WideString& dotted) {
  WideString rest = dotted;
  WideString first = CutAt(rest, u".");
  // An empty rest alone does not prove that there was no dot: "a." also leaves nothing behind, and
  // its second part is the empty text, not "a".
  if (rest.empty() && dotted.find(u'.') == WideString::npos) return first;
  return CutAt(rest, u".");
}

// Swaps the outer bytes of the table value and keeps green in the middle: Orange, 0xFFA500,
// becomes 0x00A5FF. The fallback for an unknown name needs no swap because white reads the same
// both ways.
std::int64_t NetNamedColor(std::u16string_view name) {
  for (const net_designer_scanners::NamedColor& c : net_designer_scanners::kNamedColors)
    if (name == c.Name) return ((c.Rgb >> 16) & 0xFF) | (c.Rgb & 0xFF00) | ((c.Rgb & 0xFF) << 16);
  return 0xFFFFFF;
}

// The sum is made in 64 bits, so the set high bit does not turn the value negative. The fallback
// 0x8000000F equals the Control row, index 15.
std::int64_t NetSystemColor(std::u16string_view name) {
  for (const net_designer_scanners::SystemColorName& c : net_designer_scanners::kSystemColors)
    if (name == c.Name) return 0x80000000LL + c.Index;
  return 0x8000000FLL;
}

TNetScanner::~TNetScanner() = default;

// CaseSensitive is read at each call, so it has to be set before a scan starts looking names up.
// The Delphi scanner clears it in its constructor.
bool TNetScanner::SameName(const WideString& a, const WideString& b) const {
  return CaseSensitive ? a == b : SameAsciiText(std::u16string_view(a), std::u16string_view(b));
}

// The component always starts at the top level and duplicates are not looked for. The returned
// pointer and current_ stay valid when the list grows or the component is re-parented, because
// only the owning unique_ptr moves, not the object.
TNetComponent* TNetScanner::AddComponent(const WideString& name, const WideString& typeName) {
  components_.push_back(std::make_unique<TNetComponent>(name, typeName));
  current_ = components_.back().get();
  return current_;
}

// Tests the component before its children and recurses through FindComponentIn, so an outer match
// wins over one nested inside it.
TNetComponent* TNetScanner::FindIn(TNetComponent& component, const WideString& name) const {
  if (SameName(component.Name, name)) return &component;
  return FindComponentIn(component.Items, name);
}

TNetComponent* TNetScanner::FindComponentIn(const std::vector<std::unique_ptr<TNetComponent>>& list,
                                            const WideString& name) const {
  for (const auto& c : list)
    if (TNetComponent* found = FindIn(*c, name)) return found;
  return nullptr;
}

TNetComponent* TNetScanner::FindComponent(const WideString& name) const { return FindComponentIn(components_, name); }

// Looks for the child among the top-level components only, so a component that already has a
// parent is left where it is and the first parent statement wins. An empty name, a null parent or
// an unknown child changes nothing.
void TNetScanner::SetComponentParent(const WideString& childName, TNetComponent* parent) {
  if (childName.empty() || !parent) return;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!SameName(components_[i]->Name, childName)) continue;
    // A component cannot be moved into its own list, as it would then own itself.
    if (components_[i].get() == parent) return;
    // Ownership is taken out before the erase, which would otherwise destroy the component. The
    // loop must end after this, since the erase shifts the later entries down.
    std::unique_ptr<TNetComponent> child = std::move(components_[i]);
    components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
    child->Parent = parent;
    parent->Items.push_back(std::move(child));
    return;
  }
}

// Indexes the top-level list, so components that have been given a parent are no longer reachable
// here and the indexes after them shift down.
TNetComponent* TNetScanner::GetComponent(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= components_.size()) return nullptr;
  return components_[static_cast<std::size_t>(index)].get();
}

// The dots on both sides require an owner in front of the collection: "this.Controls.Add("
// matches, a bare "Controls.Add(" does not. "AddRange(" needs its own test because it does not
// contain "Add(".
bool TNetScanner::IsCollectionAdd(std::u16string_view line) {
  return (net_designer_scanners::Contains(line, u".Columns.") || net_designer_scanners::Contains(line, u".Controls.") ||
          net_designer_scanners::Contains(line, u".MenuItems.")) &&
         (net_designer_scanners::Contains(line, u"AddRange(") || net_designer_scanners::Contains(line, u"Add("));
}

// Clears earlier entries first, so a scanner used again does not mix two forms. Keys keep their
// ">>" prefix, which lookups must include. For a repeated name, emplace keeps the first value.
void TNetScanner::ReadMetadata(TGsXmlTag* resxRoot) {
  metadata_.clear();
  haveResx_ = resxRoot != nullptr;
  if (!resxRoot) return;
  for (int i = 0; i < resxRoot->ChildCount(); ++i) {
    TGsXmlTag* data = resxRoot->GetChild(i);
    if (!data || data->Name != u"data") continue;
    const WideString name = data->Attributes.ReadString(u"name");
    if (!net_designer_scanners::StartsWith(name, u">>")) continue;
    TGsXmlTag* value = data->FindTag(u"value");
    if (value) metadata_.emplace(name, WideString(value->Value));
  }
}

// The pointer refers into metadata_, so it holds only until ReadMetadata clears the map again.
const WideString* TNetScanner::Metadata(const WideString& name) const {
  auto it = metadata_.find(name);
  return it == metadata_.end() ? nullptr : &it->second;
}

// The pointer is wrapped in a string_view so that the comparison goes by content, not by address.
bool TNetScanner::IsThisWord(const WideString& word, const char16_t* thisWord) const {
  // C#'s "this" is exact; Visual Basic's "Me" and Delphi's "Self" are not.
  if (std::u16string_view(thisWord) == u"this") return word == thisWord;
  return SameAsciiText(std::u16string_view(word), std::u16string_view(thisWord));
}

// Expects the text from the method name onwards. "Add(this.button1);" moves button1 into the
// container, and "AddRange(new Control[] {this.a, this.b});" moves a and then b, which keeps their
// order in Items.
void TNetScanner::ParseAddArguments(const WideString& text, TNetComponent* container, bool parenthesisedRange) {
  WideString rest = text;
  const std::size_t add = rest.find(u"Add(");
  const std::size_t range = rest.find(u"AddRange(");
  if (add != WideString::npos) {
    rest.erase(0, add + 4);
    WideTrimInPlace(rest);
    // CutAt would return the whole tail if the parenthesis were absent, so an unfinished call is
    // dropped here.
    if (rest.find(u')') == WideString::npos) return;
    const WideString argument = WideTrimCopy(CutAt(rest, u")"));
    SetComponentParent(SecondPart(argument), container);
  } else if (range != WideString::npos) {
    rest.erase(0, range + 9);
    WideTrimInPlace(rest);
    // The parenthesis of "AddRange(" itself is already erased, so in the parenthesised form the
    // next "(" is the one that opens the item list.
    const char16_t open = parenthesisedRange ? u'(' : u'{';
    const char16_t close = parenthesisedRange ? u')' : u'}';
    const std::size_t from = rest.find(open);
    if (from == WideString::npos) return;
    rest.erase(0, from + 1);
    const std::size_t to = rest.find(close);
    if (to == WideString::npos) return;
    WideString items = rest.substr(0, to);
    // CutAt removes at least one character from a non-empty text, or empties it, so the loop ends.
    // Empty items, as in "a,,b", are skipped.
    while (!items.empty()) {
      const WideString item = WideTrimCopy(CutAt(items, u","));
      if (!item.empty()) SetComponentParent(SecondPart(item), container);
    }
  }
}

// Walks from owner to arguments: "this.panel1.Controls.Add(this.button1);" drops "this", takes
// "panel1" as the container, drops "Controls" and passes "Add(this.button1);" on. For
// "this.Controls.Add(...)" the container reads "Controls", which normally names no component, so
// the children stay at the top level.
void TNetScanner::ParseCollectionAdd(const WideString& statement, const char16_t* thisWord, bool parenthesisedRange) {
  WideString rest = WideTrimCopy(statement);
  WideString container = CutAt(rest, u".");
  if (IsThisWord(container, thisWord)) container = CutAt(rest, u". \t=");
  CutAt(rest, u".");  // the collection's name
  // The form's own collections (this.Controls) name no component: they
  // change nothing.
  TNetComponent* parent = FindComponent(container);
  if (!parent) return;
  ParseAddArguments(rest, parent, parenthesisedRange);
}

// ---------------------------------------------------------------------------

void TResxNetScanner::Scan(const std::string&, TGsXmlTag* resxRoot) {
  ReadMetadata(resxRoot);
  // Here the .resx is the sole source, so without it the tree stays empty.
  if (!resxRoot) return;
  // Both passes in document order.
  std::vector<std::pair<WideString, WideString>> entries;
  // The entries are collected again instead of being read from metadata_, because that map is
  // sorted by name and would lose the order in which components are to be added.
  for (int i = 0; i < resxRoot->ChildCount(); ++i) {
    TGsXmlTag* data = resxRoot->GetChild(i);
    if (!data || data->Name != u"data") continue;
    const WideString name = data->Attributes.ReadString(u"name");
    TGsXmlTag* value = data->FindTag(u"value");
    if (!value || !net_designer_scanners::StartsWith(name, u">>")) continue;
    entries.emplace_back(name.substr(2), WideString(value->Value));
  }
  // Types come first and parents second, because a Parent entry may name a component whose Type
  // entry stands later in the document.
  for (int pass = 0; pass < 2; ++pass) {
    // The name is already without ">>", so "button1.Parent" splits into component "button1" and
    // property "Parent". Entries for "$this" describe the form itself, and children whose parent
    // is "$this" simply stay at the top level.
    for (const auto& [name, value] : entries) {
      WideString property = name;
      const WideString component = CutAt(property, u".");
      if (component == u"$this") continue;
      if (pass == 0 && property == u"Type") AddComponent(component, net_designer_scanners::FirstCommaPart(value));
      if (pass == 1 && property == u"Parent" && value != u"$this") SetComponentParent(component, FindComponent(value));
    }
  }
}

// ---------------------------------------------------------------------------

void TCSharpAndJavaScanner::Scan(const std::string& fileName, TGsXmlTag* resxRoot) {
  ReadMetadata(resxRoot);
  const std::vector<WideString> lines = net_designer_scanners::ReadSourceLines(fileName, false);
  // Designers declare their fields after InitializeComponent, so the
  // declarations are taken in a pass of their own before the statements
  // that parent them.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      WideString text = WideTrimLeftCopy(lines[i]);
      if (net_designer_scanners::StartsWith(text, u"//")) continue;
      text = net_designer_scanners::Normalise(text, u"/*", u"*/", false);
      if (net_designer_scanners::StartsWith(text, u"namespace")) {
        if (pass == 1) continue;
        WideString name = net_designer_scanners::Normalise(text.substr(9), u"/*", u"*/", false);
        Namespace = CutAt(name, u"/ \t");
        // In this mode the scan ends during the first pass, before the class body that follows the
        // namespace line is read.
        if (NamespaceOnly) return;
      } else if (net_designer_scanners::Contains(text, u"private ") && net_designer_scanners::Contains(text, u";")) {
        // Fields are added in the first pass only, or each would appear twice. Without a .resx
        // there is nothing to tell a component from another private field, so none is taken.
        if (pass == 1 || !haveResx_) continue;
        const std::vector<WideString> words = net_designer_scanners::SplitWords(text);
        if (words.size() < 3) continue;
        // For "private System.Windows.Forms.Button button1;" the words are the modifier, the type
        // and "button1;", whose semicolon is stripped.
        const WideString name = net_designer_scanners::StripTrailing(words[2], u';');
        WideString type = words[1];
        const WideString* typeEntry = Metadata(u">>" + name + u".Type");
        // A type written without its namespace, such as "Button", is replaced by the full name
        // from the metadata. A type that contains a dot is kept as written.
        if (type.find(u'.') == WideString::npos && typeEntry) type = net_designer_scanners::FirstCommaPart(*typeEntry);
        // Either metadata entry marks the field as a component; other private fields are passed
        // over.
        if (typeEntry || Metadata(u">>" + name + u".Name")) AddComponent(name, type);
      } else if (pass == 0) {
        continue;
      } else if (IsCollectionAdd(text)) {
        WideString statement = text;
        // An AddRange list may span several lines, so they are joined up to the semicolon.
        // Advancing i here also keeps the outer loop from reading the same lines again, and the
        // end of the file ends an unfinished statement.
        while (!net_designer_scanners::Contains(statement, u";") && i + 1 < lines.size())
          statement += u" " + WideTrimCopy(lines[++i]);
        ParseCollectionAdd(statement, u"this", false);
      } else if (net_designer_scanners::Contains(text, u".MainView") && net_designer_scanners::Contains(text, u" = ")) {
        ParseMainView(text);
      } else if (net_designer_scanners::Contains(text, u"this.") && net_designer_scanners::Contains(text, u" = ")) {
        ParseAssignment(text);
      }
    }
  }
}

// Treats the view as a child of its control: "this.grid1.MainView = this.view1;" puts view1 under
// grid1. The parent is looked up before the left side is cut away, and the qualifier "this" is
// optional on both sides.
void TCSharpAndJavaScanner::ParseMainView(const WideString& statement) {
  WideString rest = WideTrimCopy(statement);
  WideString container = CutAt(rest, u".");
  if (container == u"this") container = CutAt(rest, u". \t=");
  TNetComponent* parent = FindComponent(container);
  CutAt(rest, u"=");
  if (!parent) return;
  rest = WideTrimCopy(rest);
  WideString view = CutAt(rest, u". ;\t");
  if (view == u"this") view = CutAt(rest, u" ;\t");
  SetComponentParent(view, parent);
}

void TCSharpAndJavaScanner::ParseAssignment(const WideString& text) {
  struct Marker {
    const char16_t* Text;
    int Kind;
  };
  // The first marker found decides, so the FromArgb entry must stand before the shorter
  // "System.Drawing.Color.", which is a prefix of it.
  static constexpr Marker kMarkers[] = {
      {u"System.Drawing.Color.FromArgb", 0},         {u"System.Drawing.Color.", 1},
      {u"System.Drawing.SystemColors.", 2},          {u"System.Windows.Forms.View.", 3},
      {u"System.Windows.Forms.FormBorderStyle.", 4},
  };
  for (const Marker& marker : kMarkers) {
    const std::size_t at = text.find(marker.Text);
    if (at == WideString::npos) continue;
    WideString value = text.substr(at + std::char_traits<char16_t>::length(marker.Text));
    auto property = std::make_unique<TNetSourceProperty>();
    // The component and property names of the assignment's left side.
    WideString left = WideTrimCopy(text);
    WideString component = CutAt(left, u".");
    if (component == u"this") component = CutAt(left, u". \t=");
    const WideString name = CutAt(left, u" \t=");
    // For the form itself, "this.BackColor = ..." puts "BackColor" into component and leaves "=
    // ...", so the next cut yields an empty name. For "this.button1.BackColor = ..." the two parts
    // are "button1" and "BackColor".
    if (name.empty()) {
      property->SetName(WideToUtf8(component));
    } else {
      property->SetName(WideToUtf8(name));
      property->ComponentName = component;
    }
    WideString word = value;
    word = CutAt(word, u" \t=;");
    switch (marker.Kind) {
      case 0: {
        WideString arguments = value;
        arguments = CutAt(arguments, u";");
        // Casts around the numbers hold no digits and drop out: "(((byte)(255)), ((byte)(128)),
        // ((byte)(0)))" gives 255, 128 and 0, hence 255 + 128 * 256 = 33023, with red in the low
        // byte as in NetNamedColor.
        const std::vector<std::int64_t> runs = net_designer_scanners::DigitRuns(arguments, 3);
        if (runs.size() < 3) return;  // not a colour this reading understands
        property->SetInteger(runs[0] + runs[1] * 256 + runs[2] * 65536);
        break;
      }
      case 1:
        // Transparent has no colour value here, so the assignment is recorded as a boolean
        // property of that name, replacing the name taken from the left side.
        if (word == u"Transparent") {
          property->SetName("Transparent");
          property->SetBoolean(true);
        } else {
          property->SetInteger(NetNamedColor(word));
        }
        break;
      case 2:
        property->SetInteger(NetSystemColor(word));
        break;
      case 3:
        // Any other word, Details included, gives 3.
        property->SetInteger(word == u"LargeIcon" ? 0 : word == u"SmallIcon" ? 1 : word == u"List" ? 2 : 3);
        break;
      default: {
        static constexpr std::pair<const char16_t*, int> kStyles[] = {{u"Fixed3D", 1},     {u"FixedDialog", 3},
                                                                      {u"FixedSingle", 1}, {u"FixedToolWindow", 4},
                                                                      {u"Sizable", 2},     {u"SizableToolWindow", 5}};
        // Stays 0 for None and for a style the table does not list.
        int style = 0;
        for (const auto& [styleName, styleValue] : kStyles)
          if (word == styleName) style = styleValue;
        property->SetInteger(style);
        break;
      }
    }
    AddProperty(std::move(property));
    return;
  }
}

// ---------------------------------------------------------------------------

void TVisualBasicNetScanner::Scan(const std::string& fileName, TGsXmlTag* resxRoot) {
  ReadMetadata(resxRoot);
  // The raw reading maps each byte to one character, with no encoding detection.
  const std::vector<WideString> lines = net_designer_scanners::ReadSourceLines(fileName, true);
  // Declarations first: the designer writes them after InitializeComponent.
  for (int pass = 0; pass < 2; ++pass) {
    for (const WideString& line : lines) {
      const WideString text = WideTrimLeftCopy(line);
      if (net_designer_scanners::StartsWith(text, u"Namespace")) {
        if (pass == 1) continue;
        WideString name = WideTrimLeftCopy(text.substr(9));
        // An apostrophe starts a comment in Visual Basic, so it ends the name just as a blank
        // does.
        Namespace = CutAt(name, u"' \t");
        if (NamespaceOnly) return;
      } else if (net_designer_scanners::Contains(text, u" WithEvents ") &&
                 net_designer_scanners::Contains(text, u" As ")) {
        if (pass == 1) continue;
        const std::vector<WideString> words = net_designer_scanners::SplitWords(text);
        // In "Friend WithEvents Button1 As System.Windows.Forms.Button" the name is word 2 and the
        // type word 4, counted from 0. Unlike the C# scan, no metadata entry is required.
        if (words.size() >= 5) AddComponent(words[2], words[4]);
      } else if (pass == 1 && IsCollectionAdd(text)) {
        // The line is parsed on its own, as there is no semicolon to join lines up to. The items
        // of AddRange stand in braces, hence false.
        ParseCollectionAdd(text, u"Me", false);
      }
    }
  }
}

// ---------------------------------------------------------------------------

void TDelphiNetScanner::Scan(const std::string& fileName, TGsXmlTag* resxRoot) {
  ReadMetadata(resxRoot);
  enum { sNone, sInterface, sImplementation } section = sNone;
  bool inRegion = false;
  const std::vector<WideString> lines = net_designer_scanners::ReadSourceLines(fileName, false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WideString text = WideTrimLeftCopy(lines[i]);
    if (net_designer_scanners::StartsWith(text, u"//")) continue;
    // Comments in braces are removed but directives are kept, since the region tests below depend
    // on them.
    text = net_designer_scanners::Normalise(text, u"{", u"}", true);
    if (SameAsciiText(std::u16string_view(text), u"interface")) section = sInterface;
    if (SameAsciiText(std::u16string_view(text), u"implementation")) section = sImplementation;
    if (net_designer_scanners::Contains(text, u"{$REGION '")) inRegion = true;
    if (net_designer_scanners::Contains(text, u"{$ENDREGION}")) inRegion = false;
    if (!inRegion) continue;
    if (section == sImplementation && IsCollectionAdd(text)) {
      WideString statement = text;
      while (!net_designer_scanners::Contains(statement, u";") && i + 1 < lines.size())
        statement += u" " + WideTrimCopy(lines[++i]);
      ParseCollectionAdd(statement, u"Self", true);
    } else if (section == sInterface && net_designer_scanners::Contains(text, u":") &&
               net_designer_scanners::Contains(text, u";") && !net_designer_scanners::Contains(text, u"procedure ") &&
               !net_designer_scanners::Contains(text, u"function ")) {
      const std::vector<WideString> words = net_designer_scanners::SplitWords(text);
      if (words.size() >= 2)
        AddComponent(net_designer_scanners::StripTrailing(words[0], u':'),
                     net_designer_scanners::StripTrailing(words[1], u';'));
    }
  }
}

}  // namespace gs

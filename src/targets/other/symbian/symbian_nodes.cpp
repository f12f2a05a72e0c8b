/*
 * Reads a preprocessed Symbian resource script into menu, array, hotkey and other resource nodes
 * and, in a build, writes the localized copy during the same walk. ProcessFile opens one scanner
 * and binds it to the file node; ReadStatements goes through the statements, and ParseResource
 * hands each resource to a node that pulls its text from that same scanner. Literals become string
 * rows, and their translations go back through the scanner. Menu panes met before their menu wait
 * in pending_ until EndScan puts them in place, so EndScan has to follow the scan.
 */
#include "targets/other/symbian/symbian_nodes.h"

#include <filesystem>
#include <system_error>

#include "foundation/file_utils.h"
#include "foundation/format_limits.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "formmodel/components/components.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/options/options_symbian.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/other/text/ini_target_strings.h"
#include "targets/other/symbian/symbian_strings.h"
#include "targets/other/symbian/symbian_target.h"

namespace gs {

namespace {

// Parts joined by "."; empty parts are left out.
WideString JoinDotted(const WideString& a, const WideString& b) {
  // Struct parsing starts with an empty path in some callers, so "txt" stays "txt" there, while
  // "items[0]" and "txt" give "items[0].txt".
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + u"." + b;
}

WideString IndexedName(const WideString& name, int index) { return Format(u"%s[%d]", {name, index}); }

// A text cut to at most max units, never inside a surrogate pair.
void CutTo(WideString& text, std::size_t max) {
  if (text.size() <= max) return;
  // A high surrogate as the last kept unit would lose its partner. With max 255 and a high
  // surrogate at unit 254 the text is cut to 254 units.
  if (max > 0 && text[max - 1] >= 0xD800 && text[max - 1] <= 0xDBFF) --max;
  text.resize(max);
}

// Nested structures and arrays a script may hold: real resource files nest
// a handful of levels; the bound keeps a hostile file from exhausting the
// stack.
constexpr int kMaxStructDepth = limits::kMaxNestingDepth;

// One count for structs and arrays together, raised by ParseStruct and ParseArray through
// TDepthGuard as they call each other.
thread_local int structDepth = 0;

class TDepthGuard {
 public:
  explicit TDepthGuard(const TSymbianScanner& scanner) {
    if (++structDepth > kMaxStructDepth) {
      // Taken back by hand before Fail: a constructor left by an exception gets no destructor
      // call, and the count would stay one too high for the next script on this thread.
      --structDepth;
      scanner.Fail(Format(SRssNestingLimit, {kMaxStructDepth}));
    }
  }
  ~TDepthGuard() { --structDepth; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;
};

// Gives the rows of an item and its sub-items to another node: a row is
// listed by the node that held its item when it was made.
void MoveItemToNode(TRadComponent& item, TNode& node) {
  // The node is changed first, so that the rows made again below are listed by the new node.
  item.SetNode(&node);
  for (int i = 0; i < item.LinkCount(); ++i) {
    auto* link = dynamic_cast<TStringLink*>(item.GetLink(i));
    if (!link || !link->GetRow()) continue;
    // The native text is read while the link still has its row; setting it again after the release
    // makes a new row.
    const WideString native = link->GetNative();
    link->ReleaseRow();
    link->SetNative(native);
  }
  for (int i = 0; i < item.GetCount(); ++i)
    if (auto* child = dynamic_cast<TRadComponent*>(item.GetGraph(i))) MoveItemToNode(*child, node);
}

// Depth first, the item before its sub-items: the first item named like the
// pane or opening it as its cascade.
TRadMenuItem* FindPaneSlot(TRadMenuItem& item, const WideString& pane) {
  // The search can start at the menu itself, which is no TSymbianMenuItem and has no cascade.
  // Callers rule out an empty pane name, as it would match every item without a cascade.
  const auto* symbian = dynamic_cast<const TSymbianMenuItem*>(&item);
  if (item.GetName() == pane || (symbian && symbian->GetCascade() == pane)) return &item;
  for (int i = 0; i < item.GetItemCount(); ++i)
    if (TRadMenuItem* found = FindPaneSlot(*item.GetMenuItem(i), pane)) return found;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// TSymbianProperties, TSymbianMenuItem

void TSymbianProperties::Add(const WideString& name, const TSymbianValue& value) {
  items_.push_back({name, value});
  // Each stored literal holds one place in the output, because the name of its row may depend on a
  // later field. The reader of the properties must afterwards release one text per property, in
  // the same order.
  if (scanner_.Building()) scanner_.Hold();
}

TSymbianMenuItem::TSymbianMenuItem() : cascade_(AddStoredProperty<TStringProperty>(*this, u"Cascade")) {
  // The caption row bears the name of the script field it comes from; AddMenuItem sends "txt" to
  // this link and every other literal field to a link of its own.
  GetTextLink()->SetName(u"txt");
}

const WideString& TSymbianMenuItem::GetCascade() const { return cascade_->GetValue(); }

void TSymbianMenuItem::SetCascade(const WideString& pane) { cascade_->SetValue(pane); }

TGraphFactory TSymbianMenuItem::GetChildClass() const {
  // Sub-items made through the factory are Symbian items too and so can keep a cascade, which the
  // pane search relies on.
  return []() -> std::unique_ptr<TGraph> { return std::make_unique<TSymbianMenuItem>(); };
}

// ---------------------------------------------------------------------------
// The shared steps

void TSymbianNode::ParseWith(TSymbianScanner& scanner, TSymbianResourceFileNode& file) {
  Bind(&scanner, &file);
  // Unbinds on every way out, also when Parse throws: the scanner is a local of ProcessFile and
  // must not be reachable from the node afterwards.
  TGsScopeExit reset([this] { Bind(nullptr, nullptr); });
  Parse();
}

void TSymbianNode::ReadWord(WideString& token) { Scanner().ReadTokenText(token, true); }

void TSymbianNode::ExpectOpenBrace() {
  TSymbianScanner& s = Scanner();
  // The end of the text fails in the same way as a wrong character. After the brace the scanner
  // stands at the first field or at the closing brace.
  if (!s.SkipSpace() || s.Peek() != u'{') s.Fail(u"\"{\"");
  s.TakeChar();
  s.SkipSpace();
}

void TSymbianNode::ExpectCloseBrace() {
  TSymbianScanner& s = Scanner();
  if (!s.SkipSpace() || s.Peek() != u'}') s.Fail(u"\"}\"");
  s.TakeChar();
  WideString white;
  s.SkipWhite(true, white);
  // At most one separator after the brace counts as part of the closed block, together with one
  // comment behind it; whatever follows is for the caller.
  if (s.Peek() == u';' || s.Peek() == u',') s.TakeChar();
  s.SkipWhite(true, white);
  s.SkipCommentOnce();
}

// Returns false at the end of the text or at a closing brace, which is left for ExpectCloseBrace.
// True with an empty name means that one character was passed over, so callers must test the name
// before they use the value.
bool TSymbianNode::ReadField(WideString& name, TSymbianValue& value, std::u16string_view keyName) {
  TSymbianScanner& s = Scanner();
  value = TSymbianValue();
  name.clear();
  if (!s.SkipDelimitersAndSpace() || s.Peek() == u'}') return false;
  ReadWord(name);
  if (name.empty()) {
    // Something no field starts with: passed over, so the walk goes on.
    s.TakeChar();
    return true;
  }
  s.SkipDelimitersAndSpace();
  // Without a keyName the output is flushed before each value; with one, just before the value of
  // that field, as the hotkey reader wants for "key".
  if (keyName.empty() || name == keyName) s.Flush();
  // A name directly before the closing brace has no value and keeps the fresh one assigned above.
  if (s.Peek() != u'}') s.ReadValueAt(value, true);
  return true;
}

// Reads a field name and finds out what follows without consuming it: kind 0 is no value, 1 a
// plain value, 2 a typed struct, 3 an array in braces. False means the end of the struct or of the
// text.
bool TSymbianNode::ReadStructField(WideString& name, int& kind) {
  TSymbianScanner& s = Scanner();
  name.clear();
  kind = 0;
  if (!s.SkipDelimitersAndSpace() || s.Peek() == u'}') return false;
  ReadWord(name);
  if (name.empty()) {
    s.TakeChar();
    return true;
  }
  WideString white;
  s.SkipWhite(true, white);
  // A bare name ends here with kind 0; the comma is taken by ParseStruct, the brace by
  // ExpectCloseBrace.
  if (s.Peek() == u',' || s.Peek() == u'}') return true;
  // The value may start on a later line: lines are joined (with their
  // breaks) until the text shows whether a struct follows.
  for (;;) {
    s.SkipDelimitersOnLine();
    const std::u16string_view rest = s.Rest();
    if (rest.find_first_of(u";{") != std::u16string_view::npos) break;
    if (!s.JoinNextLine()) break;
  }
  s.SkipWhite(true, white);
  if (s.Peek() == u'{') {
    kind = 3;
    return true;
  }
  const std::u16string_view rest = s.Rest();
  const std::size_t semicolon = rest.find(u';');
  const std::size_t brace = rest.find(u'{');
  // Whichever comes first decides. In `LBUF { txt = "a"; }` the brace stands at 5, before the
  // semicolon, so it is a struct; in `"a"; b = LBUF {` the semicolon at 3 comes first, so it is a
  // value. With no brace at all it is a value too.
  kind = brace == std::u16string_view::npos || (semicolon != std::u16string_view::npos && semicolon < brace) ? 1 : 2;
  return true;
}

// Walks the fields of one struct and calls itself through ParseNestedStruct and ParseArray. The
// path grows on the way down and becomes the row name, so a change in how it is built renames
// rows.
void TSymbianNode::ParseStruct(const WideString& path) {
  const TDepthGuard depth(Scanner());
  ExpectOpenBrace();
  WideString name;
  int kind = 0;
  while (ReadStructField(name, kind)) {
    // One character was passed over; the next call goes on behind it.
    if (name.empty()) continue;
    const WideString fullName = JoinDotted(path, name);
    switch (kind) {
      case 1:
        ParseValue(fullName);
        break;
      case 2:
        ParseNestedStruct(fullName, 0);
        break;
      case 3:
        ParseArray([&](int index) { ParseNestedStruct(fullName, index); });
        break;
      default:
        if (Scanner().Peek() == u',') Scanner().TakeChar();
        break;
    }
  }
  ExpectCloseBrace();
}

void TSymbianNode::ParseValue(const WideString& fullName) {
  TSymbianScanner& s = Scanner();
  s.Flush();
  s.SkipDelimitersAndSpace();
  TSymbianValue value;
  if (s.Peek() != u'}') s.ReadValueAt(value, true);
  TStringLink* link = nullptr;
  // Tokens and empty strings get no row. An empty literal still reaches WriteLinkValue, with a
  // null link, and is written back empty.
  if (value.Kind != slkToken && !value.Text.empty()) link = AddLiteralRow(fullName, value.Text);
  WriteLinkValue(link, value);
  s.SkipDelimiters();
}

void TSymbianNode::ParseNestedStruct(const WideString& path, int index) {
  TSymbianScanner& s = Scanner();
  // Element 2 of "items" becomes "items[2]"; a single struct comes with index 0 and is named
  // "title[0]" in the same way. Without a path the inner rows bear their field names alone.
  const WideString element = path.empty() ? WideString() : IndexedName(path, index);
  WideString type;
  // The type name is read past and takes no part in the row names.
  ReadWord(type);
  s.SkipSpace();
  if (s.Peek() == u'{') ParseStruct(element);
}

// Calls the handler once per element with a running index; the handler has to consume its element.
// A character passed over between elements also uses up an index, and with it a number in the row
// names.
template <class Handler>
void TSymbianNode::ParseArray(Handler&& element) {
  TSymbianScanner& s = Scanner();
  const TDepthGuard depth(s);
  ExpectOpenBrace();
  for (int index = 0;; ++index) {
    if (!s.SkipDelimitersAndSpace() || s.Peek() == u'}') break;
    const std::int64_t before = s.Position().Offset;
    element(index);
    // An element that consumed nothing is passed over one character.
    if (s.Position().Offset == before) s.TakeChar();
  }
  ExpectCloseBrace();
}

TStringLink* TSymbianNode::AddLiteralRow(const WideString& name, const WideString& native) {
  return AddStringLink(name, native);
}

// Settles the length limit of the row and, in a build, writes the display text of the link in
// place of the literal. Tokens are left alone in both respects.
void TSymbianNode::WriteLinkValue(TStringLink* link, const TSymbianValue& value) {
  if (value.Kind == slkToken) return;
  int max = 0;
  if (link) {
    if (TRow* row = link->GetRow()) {
      row->SetComment(WideString());
      max = row->GetMaxChars();
      // No limit counts as 255. A smaller one is raised to the length of the native text, so that
      // the original always fits: a limit of 20 with 30 units of text becomes 30, while 300 stays
      // 300.
      if (max == 0) max = 255;
      const int length = static_cast<int>(value.Text.size());
      if (max < 255 && max < length) max = length;
      row->SetMaxChars(max);
    }
  }
  TSymbianScanner& s = Scanner();
  if (!s.Building()) return;
  WideString text = link ? link->GetDisplayText() : WideString();
  // Cuts at limits of 255 and more. A smaller limit is recorded in the row, but the translation is
  // written in full length.
  if (max >= 255) CutTo(text, static_cast<std::size_t>(max));
  s.WriteLiteral(text, value, value.Text);
}

void TSymbianNode::WriteRawValue(const TSymbianValue& value) {
  if (value.Kind == slkToken) return;
  Scanner().WriteLiteral(value.Text, value, value.Text);
}

// ---------------------------------------------------------------------------
// Folders

WideString TSymbianMenuFolder::GetFolderCaption() const { return LoadResString(SSymbianMenus); }
TNodeClass TSymbianMenuFolder::GetNodeClass() const { return NodeClassOf<TSymbianMenuNode>(); }

WideString TSymbianArrayFolder::GetFolderCaption() const { return LoadResString(SSymbianArrays); }
TNodeClass TSymbianArrayFolder::GetNodeClass() const { return NodeClassOf<TSymbianArrayNode>(); }

WideString TSymbianHotkeyFolder::GetFolderCaption() const { return LoadResString(SSymbianHotkeys); }
TNodeClass TSymbianHotkeyFolder::GetNodeClass() const { return NodeClassOf<TSymbianHotkeyNode>(); }

TSymbianResourceFolder::TSymbianResourceFolder() : ResourceType(LoadResString(SSymbianUnknownType)) {}

const TGsFieldTable* TSymbianResourceFolder::GetFieldTable() const {
  // A missing attribute reads as the text for an unknown type, the same value the constructor and
  // the reset hook give.
  static const TGsFieldHooks resourceType{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteString(u"resourcetype", static_cast<const TSymbianResourceFolder&>(o).ResourceType, u"", false);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        static_cast<TSymbianResourceFolder&>(o).ResourceType =
            a.ReadString(u"resourcetype", LoadResString(SSymbianUnknownType));
      },
      GsCopyMember<&TSymbianResourceFolder::ResourceType>,
      GsEqualMember<&TSymbianResourceFolder::ResourceType>,
      [](TGsObject& o) { static_cast<TSymbianResourceFolder&>(o).ResourceType = LoadResString(SSymbianUnknownType); },
      [](TGsObject& o) { static_cast<TSymbianResourceFolder&>(o).ResourceType = u"DIALOG"; },
  };
  static const TGsPersistentField fields[] = {GsHookField(u"resourcetype", &resourceType)};
  static const TGsFieldTable table{TSymbianFolder::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

TNodeClass TSymbianResourceFolder::GetNodeClass() const { return NodeClassOf<TSymbianResourceNode>(); }

// ---------------------------------------------------------------------------
// Resource nodes

TSymbianMenuNode::TSymbianMenuNode() : menu_(std::make_unique<TRadMainMenu>()) { menu_->SetNode(this); }

TSymbianMenuNode::~TSymbianMenuNode() {
  // The menu's rows are listed by this node: free them while it is whole.
  menu_.reset();
}

const TBitmap* TSymbianMenuNode::GetBitmap() const { return DataFormatBitmap("Menu"); }

// Reads the title arrays of a menu bar into top-level items. Each item is named after the pane it
// opens, since that name is how FindPaneItem and AttachPane later find the place for the pane's
// own items.
void TSymbianMenuNode::Parse() {
  TSymbianScanner& s = Scanner();
  if (menu_->GetName() != GetName()) menu_->SetName(GetName());
  menu_->MarkUsed();
  ExpectOpenBrace();
  WideString field;
  while (s.SkipDelimitersAndSpace() && s.Peek() != u'}') {
    ReadWord(field);
    s.SkipDelimitersAndSpace();
    ParseArray([&](int index) {
      WideString type;
      ReadWord(type);
      if (type != u"MENU_TITLE") {
        s.SkipSpace();
        // Structs of another type are still walked for their literals, with rows named by field
        // alone.
        if (s.Peek() == u'{') ParseStruct(WideString());
        return;
      }
      ExpectOpenBrace();
      TSymbianProperties properties(s);
      WideString name;
      WideString pane;
      TSymbianValue value;
      while (ReadField(name, value)) {
        // The pane name identifies the item and is no text to translate, so it is kept out of the
        // properties and gets no row.
        if (name == u"menu_pane")
          pane = WideTrimCopy(value.Text);
        else if (value.Kind != slkToken)
          properties.Add(name, value);
      }
      // The index keeps titles without a pane apart: the first element becomes "unnamed0".
      if (pane.empty()) pane = Format(u"unnamed%d", {index});
      FileNode().AddMenuItem(*this, properties, *menu_, WideString(), pane);
      ExpectCloseBrace();
    });
  }
  ExpectCloseBrace();
}

const TBitmap* TSymbianArrayNode::GetBitmap() const { return DataFormatBitmap("Resource"); }

// "items = { LBUF { txt = "..."; }, ... };": each element of a list is a
// struct of its own, its rows named by the list and the element's index.
void TSymbianArrayNode::Parse() {
  TSymbianScanner& s = Scanner();
  ExpectOpenBrace();
  WideString field;
  while (s.SkipDelimitersAndSpace() && s.Peek() != u'}') {
    // A round that consumes nothing, such as an unnamed field with no brace behind it, would
    // repeat forever; the offset check at the end moves on by one character.
    const std::int64_t before = s.Position().Offset;
    ReadWord(field);
    s.SkipDelimitersAndSpace();
    if (s.Peek() == u'{')
      ParseArray([&](int index) { ParseNestedStruct(field, index); });
    else if (!field.empty())
      ParseValue(field);
    if (s.Position().Offset == before) s.TakeChar();
  }
  ExpectCloseBrace();
}

const TBitmap* TSymbianHotkeyNode::GetBitmap() const { return DataFormatBitmap("Hotkey"); }

// Makes one row per HOTKEY element from its "key" literal. The command may stand after the key, so
// the literal is held until the closing brace shows the name of the row.
void TSymbianHotkeyNode::Parse() {
  TSymbianScanner& s = Scanner();
  ExpectOpenBrace();
  WideString arrayName;
  while (s.SkipDelimitersAndSpace() && s.Peek() != u'}') {
    ReadWord(arrayName);
    s.SkipDelimitersAndSpace();
    ParseArray([&](int index) {
      WideString type;
      ReadWord(type);
      if (type != u"HOTKEY") {
        s.SkipSpace();
        if (s.Peek() == u'{') ParseStruct(WideString());
        return;
      }
      ExpectOpenBrace();
      TSymbianProperties properties(s);
      WideString name;
      WideString command;
      WideString keyText;
      TSymbianValue value;
      while (ReadField(name, value, u"key")) {
        if (name == u"command") {
          command = WideTrimCopy(value.Text);
        } else if (name == u"key") {
          if (value.Kind == slkToken) {
            // A key given as a token is not held as a property, so the row gets an empty text and
            // no translation replaces the token.
            keyText.clear();
          } else {
            properties.Add(name, value);
            keyText = value.Text;
          }
        }
      }
      // With the command "CmdExit" in the array "hotkeys" the row is "hotkeys.CmdExit" and keeps
      // its name when elements are reordered; without a command it is "hotkeys[2]", tied to the
      // position.
      const WideString rowName = command.empty() ? IndexedName(arrayName, index) : JoinDotted(arrayName, command);
      TStringLink* link = AddStringLink(rowName, keyText);
      if (s.Building()) {
        std::vector<WideString> texts;
        // One text for each held literal. All of them come from the single link of this element.
        for (const TSymbianProperty& property : properties.Items())
          texts.push_back(s.LiteralFor(link->GetDisplayText(), property.Value, property.Value.Text));
        s.Release(texts);
      }
      ExpectCloseBrace();
    });
  }
  ExpectCloseBrace();
}

const TBitmap* TSymbianResourceNode::GetBitmap() const { return DataFormatBitmap("Resource"); }

// ---------------------------------------------------------------------------
// TSymbianResourceFileNode

TSymbianResourceFileNode::TSymbianResourceFileNode() = default;

TSymbianResourceFileNode::~TSymbianResourceFileNode() {
  // Pending panes list their rows here: free them while the node is whole.
  pending_.clear();
}

const TBitmap* TSymbianResourceFileNode::GetBitmap() const { return DataFormatBitmap("Key"); }

std::string TSymbianResourceFileNode::GetFileName() const {
  // The node's name serves as the script's path; below a storage target it is made absolute,
  // otherwise it is returned as it stands.
  const std::string name = NormalizePathSeparators(WideToUtf8(GetName()));
  const auto* target = dynamic_cast<const TStorageTarget*>(GetTarget());
  return target ? target->MakeAbsolutePath(name) : name;
}

// Scans one script, or builds its localized copy, and returns the path of the copy. The result is
// empty after a plain scan and also when a translation could not be encoded. The preprocessed file
// is removed on every way out once the target is known.
std::string TSymbianResourceFileNode::ProcessFile(const std::string& script, const std::string& preprocessed) {
  TTask* task = GlobalTask();
  auto* target = dynamic_cast<TSymbianTarget*>(GetTarget());
  if (!target) throw Exception(WideString(u"A Symbian resource file node belongs below a Symbian target"));
  TDocument* document = target->GetDocument();
  // The preprocessed text is a temporary file of this run.
  TGsScopeExit removeInput([&preprocessed] {
    // The error_code keeps a failed removal from throwing out of the scope exit.
    std::error_code ec;
    std::filesystem::remove(preprocessed, ec);
  });
  const bool build = document && document->IsBuilding();
  TLanguage* language = document ? document->GetCurrentLanguage() : nullptr;
  const WideString languageName = language ? language->GetDisplayName(false) : WideString();
  std::string output;
  if (build) {
    // The copy takes the localized name of the script itself, not of the temporary input, with
    // ".rpp" as its extension.
    output = std::filesystem::path(target->LocalizedFile().GetFileNameFor(script, false)).replace_extension(".rpp");
    task->WriteCreatingVersionStep(target->MakeRelativePath(script), target->MakeRelativePath(output), languageName);
  } else {
    task->WriteFileStep(script);
  }
  TSymbianScanner scanner(script);
  // Scan calls back into ReadStatements, which needs the scanner, so the node is bound before Scan
  // starts.
  scanner.Body = [this] { ReadStatements(); };
  // The resource compiler reads no byte order mark.
  scanner.Open(target, preprocessed, 2, output);
  {
    Bind(&scanner, this);
    TGsScopeExit reset([this] { Bind(nullptr, nullptr); });
    const TTargetReadScope scope(*target);
    scanner.Scan();
  }
  task->Step();
  if (!scanner.UnencodableTexts.empty()) {
    // The copy was dropped rather than written with '?' in their place.
    task->Failed();
    const WideString encoding = scanner.Output ? scanner.Output->GetEncodingName() : WideString();
    for (const auto& text : scanner.UnencodableTexts)
      task->Error(Format(STextUnencodableTranslation, {Utf8ToWide(script), text.Position.Line, languageName,
                                                       text.Native, encoding, text.Translation}));
    return std::string();
  }
  task->Ok();
  // Reached with a complete copy alone: texts that could not be encoded have returned above.
  if (build && target->GetCompileTask()) target->CompileResource(output, language, false);
  return output;
}

void TSymbianResourceFileNode::ReadStatements() {
  TSymbianScanner& s = Scanner();
  WideString token;
  while (s.SkipSpace()) {
    // Marks the output before the keyword is read, so that DropSince can take a whole statement
    // out of the copy, keyword included.
    const TSymbianScanner::TOutputMark mark = s.Mark();
    ReadWord(token);
    if (token == u"NAME") {
      // The word after NAME is read past so that it is not taken for a statement of its own; it
      // stays in the copy.
      ReadWord(token);
    } else if (token == u"CHARACTER_SET") {
      ReadWord(token);
      // The statement changes how the following input is decoded and is then left out of the copy.
      // Another character set leaves the decoding as it is.
      if (token == u"CP1252")
        s.SwitchInputToCp1252();
      else if (token == u"UTF8")
        s.SwitchInputToUtf8();
      s.ConsumeRest();
      s.DropSince(mark);
    } else if (token == u"rls_string") {
      // The definition is collected in the scanner and does not appear in the copy.
      ParseRlsString();
      s.DropSince(mark);
    } else if (token == u"enum") {
      s.SkipPastChar(u';');
    } else if (token == u"RESOURCE") {
      ParseResource();
    } else {
      // Unknown statements are consumed, which also keeps the loop moving when no word could be
      // read.
      s.ConsumeRest();
    }
  }
  s.Finish();
}

void TSymbianResourceFileNode::ParseRlsString() {
  TSymbianScanner& s = Scanner();
  WideString name;
  ReadWord(name);
  s.SkipDelimiters();
  TSymbianValue value;
  s.ReadValueAt(value, false);
  // A token may carry the blanks before the line end or a comment; a literal keeps its blanks, as
  // they belong to the text.
  if (value.Kind == slkToken) WideTrimRightInPlace(value.Text);
  WideString white;
  s.SkipWhite(true, white);
  s.SkipCommentOnce();
  if (!name.empty()) s.AddRlsString(name, value);
}

void TSymbianResourceFileNode::ParseResource() {
  TSymbianScanner& s = Scanner();
  WideString type;
  WideString name;
  ReadWord(type);
  s.SkipSpace();
  // The name is optional: a brace right after the type means an unnamed resource.
  if (s.Peek() != u'{') ReadWord(name);
  WideString white;
  s.SkipWhite(true, white);
  // The option table sorts types into strings (0), menu bars (1), menu panes (2), arrays (3) and
  // hotkeys (4); any other value goes to a folder for the type itself.
  const int kind = TSymbianOptions::GetResourceKind(type);
  switch (kind) {
    case 0:
      ParseStringResource(type, name);
      return;
    case 1:
      // An unnamed resource is filed under its type, so several unnamed ones of one type share a
      // node. Arrays and hotkeys do the same.
      ResourceNode<TSymbianMenuFolder, TSymbianMenuNode>(u"Menus", name.empty() ? type : name)->ParseWith(s, *this);
      return;
    case 2:
      ParseMenuPaneResource(name);
      return;
    case 3:
      ResourceNode<TSymbianArrayFolder, TSymbianArrayNode>(u"Arrays", name.empty() ? type : name)->ParseWith(s, *this);
      return;
    case 4:
      ResourceNode<TSymbianHotkeyFolder, TSymbianHotkeyNode>(u"Hotkeys", name.empty() ? type : name)
          ->ParseWith(s, *this);
      return;
    default: {
      auto* folder =
          FindOrCreateNodeOf<TSymbianResourceFolder>(type.empty() ? LoadResString(SSymbianUnknownType) : type);
      if (!type.empty() && folder->ResourceType != type) folder->ResourceType = type;
      // An unnamed resource of such a type is read on as other statements.
      if (!name.empty()) folder->FindOrCreateNodeOf<TSymbianResourceNode>(name)->ParseWith(s, *this);
      return;
    }
  }
}

// Finds the folder and then the node before making either, so a repeated scan meets the nodes of
// the last one. The inner "template" is required because the folder type depends on a template
// parameter.
template <class Folder, class Node>
Node* TSymbianResourceFileNode::ResourceNode(const WideString& folderName, const WideString& name) {
  return FindOrCreateNodeOf<Folder>(folderName)->template FindOrCreateNodeOf<Node>(name);
}

// Handles a resource that is a single string: a non-empty "buf" literal becomes a row, other
// literals are written back unchanged. An unnamed resource shares one fixed row name.
void TSymbianResourceFileNode::ParseStringResource(const WideString& type, const WideString& name) {
  ExpectOpenBrace();
  WideString field;
  TSymbianValue value;
  while (ReadField(field, value)) {
    if (value.Kind == slkToken) continue;  // copied as it stood
    if (field != u"buf" || value.Text.empty()) {
      WriteRawValue(value);
      continue;
    }
    TStringLink* link = AddStringLink(name.empty() ? WideString(u"GsApplicationName") : name, value.Text);
    if (TRow* row = link->GetRow()) {
      row->SetComment(WideString());
      // The digits after the fourth letter are the limit: "TBUF80" gives 80, plain "TBUF" the
      // default 518. The min is needed since substr throws when a type shorter than four letters
      // is cut at 4.
      row->SetMaxChars(StrToIntDef(std::u16string_view(type).substr(std::min<std::size_t>(4, type.size())), 518));
    }
    WriteLinkValue(link, value);
  }
  ExpectCloseBrace();
}

TRadMenuItem* TSymbianResourceFileNode::FindPaneItem(const WideString& name) const {
  auto* menus = dynamic_cast<TSymbianMenuFolder*>(FindNode(u"Menus", NodeClassOf<TSymbianMenuFolder>()));
  // An unnamed pane must not be searched for: it would match the first item that opens no cascade.
  if (!menus || name.empty()) return nullptr;
  // A title is named like its pane; an item opening a cascade pane names
  // it as its cascade.
  for (int i = 0; i < menus->GetNodeCount(); ++i) {
    auto* menuNode = dynamic_cast<TSymbianMenuNode*>(menus->GetChild(i));
    if (!menuNode) continue;
    TRadMenu& menu = menuNode->Menu();
    for (int j = 0; j < menu.GetItemCount(); ++j)
      if (TRadMenuItem* item = FindPaneSlot(*menu.GetMenuItem(j), name)) return item;
  }
  return nullptr;
}

void TSymbianResourceFileNode::ParseMenuPaneResource(const WideString& name) {
  TSymbianScanner& s = Scanner();
  TRadMenuItem* pane = FindPaneItem(name);
  // The menu has not been read yet, or does not mention this pane. The item belongs to pending_
  // and its rows to this file node until AttachPane moves them; the raw pointer stays good because
  // the vector moves the owner, not the item.
  if (!pane) {
    auto item = std::make_unique<TSymbianMenuItem>();
    item->SetNode(this);
    if (!name.empty()) item->SetName(name);
    pane = item.get();
    pending_.push_back(std::move(item));
  }
  ExpectOpenBrace();
  WideString field;
  while (s.SkipDelimitersAndSpace() && s.Peek() != u'}') {
    ReadWord(field);
    s.SkipDelimitersAndSpace();
    ParseArray([&](int index) {
      WideString type;
      ReadWord(type);
      if (type != u"MENU_ITEM") {
        s.SkipSpace();
        if (s.Peek() == u'{') ParseStruct(WideString());
        return;
      }
      ExpectOpenBrace();
      TSymbianProperties properties(s);
      WideString fieldName;
      WideString command;
      WideString cascade;
      TSymbianValue value;
      while (ReadField(fieldName, value)) {
        if (fieldName == u"command")
          command = WideTrimCopy(value.Text);
        else if (fieldName == u"cascade")
          cascade = WideTrimCopy(value.Text);
        else if (value.Kind != slkToken)
          properties.Add(fieldName, value);
      }
      // An item needs a name to be found again on the next scan; without a command the position
      // supplies it, as in "unnamed3".
      if (command.empty()) command = Format(u"unnamed%d", {index});
      // Rows of a pane found in a menu are listed by that menu's node, those of a waiting pane by
      // the file node.
      TNode* node = pane->GetNode() ? pane->GetNode() : this;
      AddMenuItem(*node, properties, *pane, cascade, command);
      ExpectCloseBrace();
    });
  }
  ExpectCloseBrace();
}

// Finds or makes the item with this name below the parent, fills its links from the properties
// and, in a build, releases the held literals with their translations. Titles and pane items both
// come through here; the returned item is owned by its parent.
TSymbianMenuItem* TSymbianResourceFileNode::AddMenuItem(TNode& node, const TSymbianProperties& properties,
                                                        TRadMenuItem& parent, const WideString& cascade,
                                                        const WideString& name) {
  TSymbianScanner& s = Scanner();
  // An item from an earlier scan is taken up again and marked as used. A component of another
  // class with that name does not count, and a new item is made.
  auto* item = dynamic_cast<TSymbianMenuItem*>(parent.FindComponent(name));
  if (item) {
    item->MarkUsed();
  } else {
    auto made = std::make_unique<TSymbianMenuItem>();
    // Set before any link gets a text, because a row is listed by the node its item has at that
    // moment.
    made->SetNode(&node);
    made->SetName(name);
    item = parent.Adopt(std::move(made));
  }
  item->SetNode(&node);
  item->SetCascade(cascade);
  std::vector<WideString> texts;
  for (const TSymbianProperty& property : properties.Items()) {
    TStringLink* link = nullptr;
    if (property.Name == u"txt") {
      link = item->GetTextLink();
      link->SetNative(property.Value.Text);
    } else {
      link = item->AddStringLink(property.Name, property.Value.Text);
    }
    // Collected in the order of the properties, which is the order in which their places were
    // held.
    if (s.Building()) texts.push_back(s.LiteralFor(link->GetDisplayText(), property.Value, property.Value.Text));
  }
  if (s.Building()) s.Release(texts);
  return item;
}

void TSymbianResourceFileNode::EndScan() {
  TSymbianNode::EndScan();
  if (pending_.empty()) return;
  // Panes that found no menu stay unattached: they and their rows go.
  std::vector<std::unique_ptr<TSymbianMenuItem>> pending = std::move(pending_);
  pending_.clear();
  if (!FindNode(u"Menus", NodeClassOf<TSymbianMenuFolder>())) return;
  // Tried in the order read; a pane attached here can already hold the slot of a later one.
  for (auto& pane : pending) AttachPane(pane);
}

// Puts a waiting pane in the place of the item that names it, keeping the position and the texts
// of that item. On true the menu owns the pane and the argument is empty; on false the caller
// still owns it.
bool TSymbianResourceFileNode::AttachPane(std::unique_ptr<TSymbianMenuItem>& pane) {
  auto* menus = dynamic_cast<TSymbianMenuFolder*>(FindNode(u"Menus", NodeClassOf<TSymbianMenuFolder>()));
  const WideString name = pane->GetName();
  if (!menus || name.empty()) return false;
  for (int i = 0; i < menus->GetNodeCount(); ++i) {
    auto* menuNode = dynamic_cast<TSymbianMenuNode*>(menus->GetChild(i));
    if (!menuNode) continue;
    TRadMenuItem* slot = FindPaneSlot(menuNode->Menu(), name);
    // A slot that already has items is filled, and one without a parent is the menu itself;
    // neither can be replaced. The search then goes on in the next menu.
    if (!slot || slot->GetItemCount() > 0 || !slot->GetParent()) continue;
    // Panes opening each other as cascades nest one level each: a chain
    // deeper than any real menu stays unattached.
    int depth = 0;
    // Counts the slot and all its ancestors. The bound also limits the recursion of FindPaneSlot
    // and MoveItemToNode over the finished menu.
    for (const TGraph* g = slot; g; g = g->GetParent()) ++depth;
    if (depth > kMaxStructDepth) continue;
    TGraph* parent = slot->GetParent();
    // Parent and position are read while the slot is still in the tree; after RemoveChild they
    // could not be asked for.
    const int position = slot->GetIndex();
    // The pane takes the slot's text row (its name and native) and a copy
    // of the rows the slot was given by scanning or loading; it also takes
    // the slot's name and cascade, so the item that opens it finds it again
    // by its own name on the next scan.
    pane->SetName(slot->GetName());
    TTextLink* text = pane->GetTextLink();
    const WideString slotTextName = slot->GetTextLink()->GetName();
    // Renamed just where no other link of the pane bears that name, so two links do not end up
    // with the same one.
    if (text->GetName() != slotTextName && !pane->FindLink(slotTextName)) text->SetName(slotTextName);
    text->SetNative(slot->GetTextLink()->GetNative());
    for (int l = 0; l < slot->LinkCount(); ++l) {
      auto* link = dynamic_cast<TStringLink*>(slot->GetLink(l));
      if (!link || !link->IsDynamic()) continue;
      pane->AddStringLink(link->GetName(), link->GetNative());
    }
    if (const auto* symbianSlot = dynamic_cast<const TSymbianMenuItem*>(slot))
      pane->SetCascade(symbianSlot->GetCascade());
    // Needed because the rows were listed by the file node so far; from here on they belong to the
    // menu node.
    MoveItemToNode(*pane, *menuNode);
    {
      // The block ends the life of the old slot before the pane, which now has the same name,
      // joins the parent.
      TGsHeld<TGraph> freed = parent->RemoveChild(slot);
    }
    TGraph* attached = parent->Adopt(std::move(pane));
    // Adopting does not put the pane at the slot's index by itself, so it is moved there and the
    // order of the menu is kept.
    parent->MoveChild(attached->GetIndex(), position);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------

void RegisterSymbianNodes() {
  // The initializer of a local static runs once even with several threads calling, so repeated
  // calls register nothing twice.
  static const bool once = [] {
    RegisterNode<TSymbianResourceFileNode>();
    RegisterNode<TSymbianMenuFolder>();
    RegisterNode<TSymbianMenuNode>();
    RegisterNode<TSymbianArrayFolder>();
    RegisterNode<TSymbianArrayNode>();
    RegisterNode<TSymbianHotkeyFolder>();
    RegisterNode<TSymbianHotkeyNode>();
    RegisterNode<TSymbianResourceFolder>();
    RegisterNode<TSymbianResourceNode>();
    RegisterRadComponent(RadComponentClassOf<TSymbianMenuItem>());
    return true;
  }();
  (void)once;
}

}  // namespace gs

/*
 * Reads a resource script into a tree of folders and nodes and, in the same pass, writes the
 * translated values back into its tokens. Process walks the statements of one token stream, and
 * ScanResource finds or makes the node for a known keyword and hands it the stream. The node's
 * ReadStatement stores the native text in its links and puts the output text into the tokens where
 * it differs. Process goes on from wherever the node stops, so a reader must consume its own
 * statement and no more. A build then saves the tokens, and whatever no reader changed goes out as
 * it came in.
 */
#include "targets/windows/rc/rc_target.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "foundation/code_pages.h"
#include "foundation/file_utils.h"
#include "foundation/format_items.h"
#include "foundation/picture.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/task.h"
#include "project/model/data_nodes.h"
#include "project/model/typed_fields.h"
#include "project/model/typed_links.h"
#include "project/targets/targets.h"
#include "targets/windows/rc/rc_dialog.h"
#include "targets/windows/rc/rc_strings.h"
#include "targets/windows/resources/platform_binary_targets.h"

namespace gs {

namespace rc_target {

// The statements the target reads, with their resource types and folders.
struct TRcKeyword {
  const char* Keyword;
  std::uint16_t Type;
  const char16_t* FolderName;  // nil: no folder
  // Called where FolderName is set; nil together with it.
  TNodeClass (*FolderClass)();
};

// Gives the folder classes one plain function type, so that their addresses fit in the table.
template <class T>
TNodeClass FolderOf() {
  return NodeClassOf<T>();
}

// The two forms of a dialog or a menu share a type and a folder. FONT and MESSAGETABLE have no
// folder: GetResourceTypes lists them, but Process makes no node for them.
const TRcKeyword kKeywords[] = {
    {"ACCELERATORS", 9, u"Accelerators", &FolderOf<TWinRcAcceleratorFolder>},
    {"BITMAP", 2, u"Bitmaps", &FolderOf<TWinRcBitmapFolder>},
    {"CURSOR", 1, u"Cursors", &FolderOf<TWinRcCursorFolder>},
    {"DIALOG", 5, u"Dialogs", &FolderOf<TWinRcDialogFolder>},
    {"DIALOGEX", 5, u"Dialogs", &FolderOf<TWinRcDialogFolder>},
    {"ICON", 3, u"Icons", &FolderOf<TWinRcIconFolder>},
    {"MENU", 4, u"Menus", &FolderOf<TWinRcMenuFolder>},
    {"MENUEX", 4, u"Menus", &FolderOf<TWinRcMenuFolder>},
    {"STRINGTABLE", 6, u"Strings", &FolderOf<TWinRcStringFolder>},
    {"FONT", 8, nullptr, nullptr},
    {"MESSAGETABLE", 11, nullptr, nullptr},
};

// The match is exact and case-sensitive; nil for any other word.
const TRcKeyword* FindKeyword(const AnsiString& value) {
  for (const TRcKeyword& k : kKeywords)
    if (value == k.Keyword) return &k;
  return nullptr;
}

// The memory options a picture statement may carry before its file name.
bool IsMemoryOption(const AnsiString& value) {
  static const char* const kOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                         "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
  for (const char* option : kOptions)
    if (value == option) return true;
  return false;
}

// A file name as a script writes it ("res\\app.ico") as a path here.
std::string ScriptPath(const AnsiString& written) {
  // Single and doubled backslashes both become one slash, so "res\app.ico" and "res\\app.ico" name
  // the same file.
  std::string path;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\\') {
      if (i + 1 < written.size() && written[i + 1] == '\\') ++i;
      path.push_back('/');
    } else {
      path.push_back(written[i]);
    }
  }
  return path;
}

// The primary languages a LANGUAGE statement may name.
int PrimaryLanguageOfName(const AnsiString& name) {
  // Names are matched exactly. Croatian and Serbian share one primary number, so the two cannot be
  // told apart by it.
  static const std::pair<const char*, int> kNames[] = {
      {"LANG_NEUTRAL", 0x00},    {"LANG_ARABIC", 0x01},   {"LANG_BULGARIAN", 0x02}, {"LANG_CATALAN", 0x03},
      {"LANG_CHINESE", 0x04},    {"LANG_CZECH", 0x05},    {"LANG_DANISH", 0x06},    {"LANG_GERMAN", 0x07},
      {"LANG_GREEK", 0x08},      {"LANG_ENGLISH", 0x09},  {"LANG_SPANISH", 0x0A},   {"LANG_FINNISH", 0x0B},
      {"LANG_FRENCH", 0x0C},     {"LANG_HEBREW", 0x0D},   {"LANG_HUNGARIAN", 0x0E}, {"LANG_ICELANDIC", 0x0F},
      {"LANG_ITALIAN", 0x10},    {"LANG_JAPANESE", 0x11}, {"LANG_KOREAN", 0x12},    {"LANG_DUTCH", 0x13},
      {"LANG_NORWEGIAN", 0x14},  {"LANG_POLISH", 0x15},   {"LANG_PORTUGUESE", 0x16}, {"LANG_ROMANIAN", 0x18},
      {"LANG_RUSSIAN", 0x19},    {"LANG_CROATIAN", 0x1A}, {"LANG_SERBIAN", 0x1A},   {"LANG_SLOVAK", 0x1B},
      {"LANG_SWEDISH", 0x1D},    {"LANG_THAI", 0x1E},     {"LANG_TURKISH", 0x1F},   {"LANG_UKRAINIAN", 0x22},
      {"LANG_SLOVENIAN", 0x24},  {"LANG_ESTONIAN", 0x25}, {"LANG_LATVIAN", 0x26},   {"LANG_LITHUANIAN", 0x27},
      {"LANG_VIETNAMESE", 0x2A}, {"LANG_HINDI", 0x39},
  };
  for (const auto& [text, id] : kNames)
    if (name == text) return id;
  return -1;
}

// The primary language of a LANGUAGE statement's operands; -1 when it
// cannot be told.
int ReadLanguage(TRcStream& stream) {
  TRcTag* primary = stream.NextToken();
  // The sublanguage is consumed only when a comma announces it; otherwise the next token belongs
  // to another statement.
  if (primary->HasComma) stream.NextToken();
  std::int32_t id = 0;
  // The low ten bits of a language identifier are its primary language: 0x0409 gives 0x09.
  if (TryRcInteger(primary->Value, id)) return id & 0x3FF;
  return PrimaryLanguageOfName(primary->Value);
}

// Whether a LANGUAGE statement of the script names the primary language.
bool ScriptHasLanguage(const std::string& fileName, int primary) {
  // Uses a stream of its own, so the caller's reading place and tokens are untouched.
  TRcStream survey;
  survey.LoadFromFile(fileName);
  while (!survey.Eof()) {
    TRcTag* t = survey.NextStatement();
    if (t && t->Value == "LANGUAGE" && ReadLanguage(survey) == primary) return true;
  }
  return false;
}

// A statement passed over: its block, nested blocks and all.
void SkipStatement(TRcStream& stream, bool hasBlock) {
  // A statement without a block is left where it stands, and its remaining tokens pass through the
  // caller's loop.
  if (!hasBlock) return;
  while (!stream.Eof() && !stream.NextToken()->IsBegin()) {
  }
  // Starts at 1 for the BEGIN just consumed and reaches 0 at the END that matches it.
  int depth = 1;
  while (!stream.Eof() && depth > 0) {
    TRcTag* t = stream.NextStatement();
    if (!t) break;
    if (t->IsBegin()) ++depth;
    if (t->IsEnd()) --depth;
  }
}

// The program's picture of a node kind; where the program has none of that
// name, the picture a node of the class gets by default.
const TBitmap* RcNodeBitmap(const char* name, const TNode& node) {
  if (const TBitmap* bitmap = DataFormatBitmap(name)) return bitmap;
  // The qualified call goes past the virtual override. A plain GetBitmap() would call the override
  // that led here and never end.
  return node.TNode::GetBitmap();
}

}  // namespace rc_target

using namespace rc_target;

// ---------------------------------------------------------------------------
// Shared steps

void PutRcText(TRcTag& tag, const WideString& read, const WideString& written, bool escape) {
  // An unchanged text leaves its token alone, so the script's own spelling, such as "\012" for a
  // line break, is kept.
  if (written == read) return;
  tag.SetWideValue(escape ? EscapeRcText(written) : written);
}

void PutRcInteger(TRcTag& tag, std::int32_t read, std::int32_t written) {
  // An unchanged number keeps its form, for example hexadecimal; a changed one is written in
  // decimal.
  if (written != read) tag.SetInteger(written);
}

// Prefers the link's output field and falls back to the native number when there is none.
std::int32_t RcOutputInteger(const TIntegerLink& link) {
  TField* field = link.GetOutputField();
  return field ? static_cast<std::int32_t>(field->GetAsInteger()) : link.GetNative();
}

// Consumes the BEGIN as well, so the next token is the first inside the block. Without a BEGIN it
// runs to the end of the data.
void TWinRcNode::SkipToBegin(TRcStream& stream) {
  while (!stream.Eof())
    if (stream.NextToken()->IsBegin()) return;
}

// Empty when the node's target is not a file target; relative picture names then stay relative.
std::string TWinRcNode::ScriptFolder() const {
  const auto* target = dynamic_cast<const TFileTarget*>(GetTarget());
  return target ? std::filesystem::path(target->GetFileName()).parent_path().string() : std::string();
}

// ---------------------------------------------------------------------------
// Folders

WideString TWinRcAcceleratorFolder::GetFolderCaption() const { return LoadResString(SRcAcceleratorsCaption); }
// ScanResource makes the nodes in a folder from this class, so it must be the class that can read
// the folder's statements.
TNodeClass TWinRcAcceleratorFolder::GetNodeClass() const { return NodeClassOf<TWinRcAcceleratorNode>(); }
WideString TWinRcBitmapFolder::GetFolderCaption() const { return LoadResString(SRcBitmapsCaption); }
TNodeClass TWinRcBitmapFolder::GetNodeClass() const { return NodeClassOf<TWinRcBitmapNode>(); }
WideString TWinRcCursorFolder::GetFolderCaption() const { return LoadResString(SRcCursorsCaption); }
TNodeClass TWinRcCursorFolder::GetNodeClass() const { return NodeClassOf<TWinRcCursorNode>(); }
WideString TWinRcDialogFolder::GetFolderCaption() const { return LoadResString(SRcDialogsCaption); }
TNodeClass TWinRcDialogFolder::GetNodeClass() const { return NodeClassOf<TWinRcDialogNode>(); }
WideString TWinRcIconFolder::GetFolderCaption() const { return LoadResString(SRcIconsCaption); }
TNodeClass TWinRcIconFolder::GetNodeClass() const { return NodeClassOf<TWinRcIconNode>(); }
WideString TWinRcMenuFolder::GetFolderCaption() const { return LoadResString(SRcMenusCaption); }
TNodeClass TWinRcMenuFolder::GetNodeClass() const { return NodeClassOf<TWinRcMenuNode>(); }
WideString TWinRcStringFolder::GetFolderCaption() const { return LoadResString(SRcStringsCaption); }
TNodeClass TWinRcStringFolder::GetNodeClass() const { return NodeClassOf<TWinRcStringNode>(); }

// ---------------------------------------------------------------------------
// Accelerators

TWinRcAcceleratorNode::TWinRcAcceleratorNode() : accelerators_(std::make_unique<TWinAccelerators>()) {
  accelerators_->SetNode(this);
  accelerators_->SetName(u"Accelerators");
}

// Freed in the body, while the node that the accelerators point to still has its other members.
TWinRcAcceleratorNode::~TWinRcAcceleratorNode() { accelerators_.reset(); }

const TBitmap* TWinRcAcceleratorNode::GetBitmap() const { return RcNodeBitmap("Accelerator", *this); }

void TWinRcAcceleratorNode::ReadStatement(TRcStream& stream) {
  // ScanResource leaves the stream on the statement's name, so this takes the keyword.
  stream.NextToken();
  SkipToBegin(stream);
  while (!stream.Eof()) {
    TRcTag* key = stream.NextStatement();
    if (!key || key->IsEnd()) return;
    TRcTag* id = stream.NextToken();
    // The key is part of the name, so two keys for one command get rows of their own: "C" for
    // ID_COPY becomes "ID_COPY_C".
    TStringLink* link = FindOrCreateStringLink(Format(u"%s_%s", {id->GetWideValue(), key->GetWideValue()}));
    const WideString native = key->GetWideValue();
    link->SetNative(native);
    // Written without escaping because the key was read without unescaping.
    PutRcText(*key, native, link->GetOutputText(), false);
    // The key type and the modifiers.
    while (stream.CurrentHasComma() && !stream.Eof()) stream.NextToken();
  }
}

// ---------------------------------------------------------------------------
// Menus

TWinRcMenuNode::TWinRcMenuNode() : menu_(std::make_unique<TRadMainMenu>()) { menu_->SetNode(this); }

TWinRcMenuNode::~TWinRcMenuNode() {
  // The menu's rows are listed by this node: free them while it is whole.
  menu_.reset();
}

const TBitmap* TWinRcMenuNode::GetBitmap() const { return DataFormatBitmap("Menu"); }

// Reuses the parent's item of that name, so a second reading meets the same rows; a new item
// passes into the parent's ownership.
TRadMenuItem* TWinRcMenuNode::FindOrCreateItem(TRadMenuItem& parent, const WideString& name) {
  if (auto* found = dynamic_cast<TRadMenuItem*>(parent.FindGraph(name, GraphClassOf<TRadMenuItem>()))) {
    found->MarkUsed();
    return found;
  }
  auto made = std::make_unique<TRadMenuItem>();
  made->SetNode(this);
  made->SetName(name);
  return parent.Adopt(std::move(made));
}

void TWinRcMenuNode::ReadCaption(TRadMenuItem& item, TRcTag& text) {
  // Unescaped before it is stored, so that the comparison in PutRcText sees the output and the
  // native text in the same form.
  const WideString native = UnescapeRcText(text.GetWideValue());
  item.SetText(native);
  PutRcText(text, native, item.GetOutputText(), true);
}

void TWinRcMenuNode::ReadStatement(TRcStream& stream) {
  if (menu_->GetName() != GetName()) menu_->SetName(GetName());
  menu_->MarkUsed();
  stream.NextToken();
  SkipToBegin(stream);
  TRadMenuItem* parent = menu_.get();
  // Both counters run through the whole menu and do not restart in a popup. Items without an
  // identifier are thus named by their order: the second popup is "#POPUP2" at whatever depth it
  // stands.
  int popups = 1;
  int items = 1;
  while (!stream.Eof()) {
    TRcTag* t = stream.NextStatement();
    if (!t) return;
    if (t->IsEnd()) {
      auto* up = dynamic_cast<TRadMenuItem*>(parent->GetParent());
      // An END inside a popup goes back up to the item that holds it. When there is no item above,
      // the END closes the menu itself and the statement is done.
      if (!up) return;
      parent = up;
    } else if (t->Value == "POPUP") {
      TRcTag* text = stream.NextToken();
      TRadMenuItem* item = FindOrCreateItem(*parent, Format(u"#POPUP%d", {popups++}));
      item->SetTypeName("POPUP");
      ReadCaption(*item, *text);
      // Items that follow go under this popup until its END.
      parent = item;
    } else if (t->Value == "MENUITEM") {
      TRcTag* text = stream.NextToken();
      const bool separator = text->Value == "SEPARATOR";
      WideString name;
      // A comma after the caption means that an identifier follows, and that becomes the name.
      // "MENUITEM SEPARATOR" has none and gets a numbered name, such as "#MENUITEM1".
      if (text->HasComma)
        name = stream.NextToken()->GetWideValue();
      else
        name = Format(u"#MENUITEM%d", {items++});
      TRadMenuItem* item = FindOrCreateItem(*parent, name);
      item->SetTypeName("MENUITEM");
      if (!separator) ReadCaption(*item, *text);
      while (stream.CurrentHasComma() && !stream.Eof()) stream.NextToken();
    }
  }
}

// ---------------------------------------------------------------------------
// Pictures

TPictureLink* TWinRcPictureNode::ImageLink() const { return FindLinkOf<TPictureLink>(u"Image"); }

// Adds the file name to the fields inherited from TCustomNode. The tables are static because a
// pointer to them is returned.
const TGsFieldTable* TWinRcPictureNode::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsAnsiField(u"filename", &TWinRcPictureNode::fileName_)};
  static const TGsFieldTable table{TCustomNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TWinRcPictureNode::ReadStatement(TRcStream& stream) {
  // The row is made with the node's first reading; a project read back
  // brings its own.
  FindOrCreateLink(u"Image", LinkClassOf<TPictureLink>());
  stream.NextToken();
  while (!stream.Eof()) {
    TRcTag* t = stream.NextToken();
    // In "IDI_APP ICON DISCARDABLE "app.ico"" the option is passed over and the quoted name ends
    // the statement.
    if (t->Quoted) {
      SetFileName(t->Value);
      return;
    }
    if (t->IsBegin()) {
      // Raw data given inline: the statement ends with it.
      while (!stream.Eof()) {
        TRcTag* data = stream.NextStatement();
        if (!data || data->IsEnd()) return;
      }
      return;
    }
    // A file name written without quotes ends the statement as well.
    if (!t->Value.empty() && !IsMemoryOption(t->Value)) {
      SetFileName(t->Value);
      return;
    }
  }
}

void TWinRcPictureNode::SetFileName(const AnsiString& fileName) {
  // The name is stored as the script writes it, even when no picture can be loaded from it.
  fileName_ = fileName;
  std::filesystem::path path(ScriptPath(fileName));
  // Relative names are taken from the script's folder, not from the program's current one.
  if (path.is_relative()) path = std::filesystem::path(ScriptFolder()) / path;
  std::error_code ec;
  // A missing or unreadable picture is no error: the link keeps the image it had. The error code
  // form of the test does not throw.
  if (!std::filesystem::is_regular_file(path, ec)) return;
  TGsPicture picture;
  if (!picture.LoadFromFile(path.string())) return;
  if (TPictureLink* link = ImageLink()) link->SetNative(picture);
}

const TBitmap* TWinRcBitmapNode::GetBitmap() const { return DataFormatBitmap("Bitmap"); }
const TBitmap* TWinRcCursorNode::GetBitmap() const { return RcNodeBitmap("Cursor", *this); }
const TBitmap* TWinRcIconNode::GetBitmap() const { return RcNodeBitmap("Icon", *this); }

// ---------------------------------------------------------------------------
// String tables

WideString TNameList::UniqueName(const WideString& name) {
  // The first use of a name is returned unchanged and later ones are numbered. After "Ok", the
  // name "OK" gives "OK_#1"; a second "Ok" then finds "ok_#1" taken and becomes "Ok_#2".
  const WideString key = AsciiLowerCase(std::u16string_view(name));
  if (given_.insert(key).second) return name;
  TNameItem* item = nullptr;
  for (TNameItem& i : items_)
    if (i.Name == name) item = &i;
  if (!item) {
    items_.push_back({name, 0});
    // The pointer stays good because nothing more is added to the list before the function
    // returns.
    item = &items_.back();
  }
  // Row names are compared without regard to case: a number another
  // spelling of the name already took is passed over.
  WideString result;
  do {
    result = Format(u"%s_#%d", {name, ++item->Counter});
  } while (!given_.insert(AsciiLowerCase(std::u16string_view(result))).second);
  return result;
}

const TBitmap* TWinRcStringNode::GetBitmap() const { return DataFormatBitmap("String"); }

void TWinRcStringNode::ReadStatement(TRcStream& stream) {
  // No token is taken first, unlike in the other readers: a string table has no name, so the
  // stream already stands on its keyword.
  SkipToBegin(stream);
  // Made anew for each table, so identifiers are told apart within one table and not across
  // tables.
  TNameList names;
  while (!stream.Eof()) {
    TRcTag* id = stream.NextStatement();
    if (!id || id->IsEnd()) return;
    // Consecutive quoted pieces make one text.
    TRcTag* first = nullptr;
    // Places of the pieces after the first, in rising order, kept in case the text is rewritten.
    std::vector<int> pieces;
    WideString text;
    while (!stream.Eof()) {
      TRcTag* t = stream.NextToken();
      if (!first) first = t;
      if (!t->Quoted) {
        // The first unquoted token is the next identifier or the END, so it goes back for the
        // outer loop.
        stream.Back(1);
        break;
      }
      text += t->GetWideValue();
      if (t != first) pieces.push_back(stream.GetCurrent());
    }
    // An entry without an identifier or without text gets no row, and its tokens stay as they are.
    if (id->Value.empty() || text.empty()) continue;
    TStringLink* link = FindOrCreateStringLink(names.UniqueName(id->GetWideValue()));
    const WideString native = UnescapeRcText(text);
    link->SetNative(native);
    const WideString output = link->GetOutputText();
    // An unchanged text keeps its division into pieces.
    if (output == native) continue;
    // The whole text goes to the first piece; the others go.
    first->SetWideValue(EscapeRcText(output));
    // Deleted from the last to the first, because each deletion moves the later tokens down and
    // would make their stored places wrong.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) stream.DeleteTag(*it);
  }
}

// ---------------------------------------------------------------------------
// The target

TWinRcTarget::TWinRcTarget() = default;
TWinRcTarget::~TWinRcTarget() = default;

const TBitmap* TWinRcTarget::GetBitmap() const { return DataFormatBitmap("VisualCpp"); }

WideString TWinRcTarget::GetKindName() const { return LoadResString(SRcKindName); }

const TFileData& TWinRcTarget::GetFileType(int) const {
  // The entry is found by its extension list; the argument plays no part.
  for (const TFileData& type : FileTypeTable)
    if (std::strcmp(type.Extensions, "rc;rc2") == 0) return type;
  return FileTypeTable[31];
}

bool TWinRcTarget::CountWork(int& count) const {
  // Process reports its progress as a percentage, hence a fixed 100 steps whatever the size of the
  // script.
  count = 100;
  return true;
}

bool TWinRcTarget::Prepare(bool, int& subSteps) { return CountWork(subSteps); }

bool TWinRcTarget::IsMessageString(const WideString& text) const { return HasCFormat(text); }

void TWinRcTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const { ParseCFormat(text, items); }

void TWinRcTarget::GetResourceTypes(TWinResourceItems& list) {
  std::error_code ec;
  // Without a script file the list stays as it was given, and no error is raised.
  if (!std::filesystem::is_regular_file(GetFileName(), ec)) return;
  TRcStream stream;
  stream.LoadFromFile(GetFileName());
  while (!stream.Eof()) {
    TRcTag* t = stream.NextStatement();
    if (!t) break;
    // A type is listed once however many statements have it; DIALOG and DIALOGEX count as the same
    // one.
    if (const TRcKeyword* k = FindKeyword(t->Value))
      if (!list.Contains(TWinResourcePointer(k->Type))) list.AddPointer(TWinResourcePointer(k->Type));
  }
}

void TWinRcTarget::BeforeCreateChild(AnsiString& className, const WideString& nodeName, TGsXmlTag&) {
  // A child given with the general folder class gets the class that belongs to its name: a "Menus"
  // folder becomes a TWinRcMenuFolder. Other class names pass unchanged.
  if (className != "TWinRcFolder") return;
  for (const TRcKeyword& k : kKeywords)
    if (k.FolderName && nodeName == k.FolderName) {
      className = k.FolderClass()->Name;
      return;
    }
}

void TWinRcTarget::ScanResource(TRcStream& stream, const AnsiString& keyword, std::uint16_t resourceType,
                                const WideString& folderName, TNodeClass folderClass, const WideString& givenName) {
  // Leaves before the stream is moved, so the tokens of a disabled type run through the loop in
  // Process and are written back as read.
  if (DisabledResources().Contains(TWinResourcePointer(resourceType))) return;
  WideString nodeName = givenName;
  if (nodeName.empty()) {
    // A keyword that is the first token of the script has no name before it.
    if (stream.GetCurrent() < 1) return;
    // The name stands before the keyword. With the keyword at place 7, Back(2) goes to 5 and
    // NextToken to the name at 6, so the reader's first NextToken returns the keyword again.
    stream.Back(2);
    nodeName = stream.NextToken()->GetWideValue();
    if (nodeName.empty()) {
      // No name: the keyword's tokens are read as any others.
      stream.NextToken();
      return;
    }
  }
  TTask* task = GlobalTask();
  if (task) task->WriteFmt(LoadResString(SRcReadingStatement), {Utf8ToWide(keyword), nodeName});
  // Finds the node of an earlier reading by folder and name, so a build meets the same links that
  // hold the translations.
  TNode* folder = FindOrCreateNode(folderName, folderClass);
  auto* rcFolder = dynamic_cast<TWinRcFolder*>(folder);
  auto* node = rcFolder ? dynamic_cast<TWinRcNode*>(rcFolder->FindOrCreateNode(nodeName, rcFolder->GetNodeClass()))
                        : nullptr;
  if (!node) {
    // A name another kind of node holds: the statement is passed over.
    stream.NextToken();
    return;
  }
  node->ReadStatement(stream);
  if (task) task->Ok();
}

void TWinRcTarget::Process(bool build) {
  // Restarted in each pass, so that a table gets the same number, and with it the same node, every
  // time.
  StringTableCounter = 1;
  TRcStream stream;
  stream.LoadFromFile(GetFileName());
  // A script that is not whole is not read: nothing is written for it.
  stream.CheckStructure();
  TTask* task = GlobalTask();
  // A script that holds the target's native language among others is read
  // in that language (and the neutral one); the others are written back as
  // read.
  int native = NativeLanguage().GetFullLocaleCode().empty() ? -1 : NativeLanguage().GetPrimaryLanguageId();
  if (native > 0 && !ScriptHasLanguage(GetFileName(), native)) native = -1;
  // -1 until a LANGUAGE statement is met; statements before it are read whatever the native
  // language is.
  int language = -1;
  while (!stream.Eof()) {
    TRcTag* t = stream.NextStatement();
    if (!t) break;
    const AnsiString value = t->Value;
    if (value == "LANGUAGE") {
      language = ReadLanguage(stream);
    } else if (const TRcKeyword* k = FindKeyword(value); k && k->FolderName) {
      // With German (7) as the native language, a section in English (9) is passed over, while one
      // in the neutral language (0) is read.
      if (native > 0 && language > 0 && language != native) {
        // Cursors, bitmaps and icons usually name a file and have no block. Looking for a BEGIN
        // after one of them would swallow the statement that follows.
        SkipStatement(stream, k->Type != 1 && k->Type != 2 && k->Type != 3);
        continue;
      }
      WideString name;
      // String tables have no name and are numbered in order as "1", "2" and so on. Tables passed
      // over for their language do not count.
      if (k->Type == 6) name = Format(u"%d", {StringTableCounter++});
      ScanResource(stream, value, k->Type, k->FolderName, k->FolderClass(), name);
    } else if (value == "DESIGNINFO") {
      // The block names dialogs with the word DIALOG inside it, so it is consumed whole; otherwise
      // those entries would be read as dialog statements.
      while (!stream.Eof() && !stream.NextToken()->IsBegin()) {
      }
      int depth = 1;
      while (!stream.Eof()) {
        TRcTag* s = stream.NextStatement();
        if (!s) break;
        if (s->IsBegin()) {
          ++depth;
        } else if (s->IsEnd()) {
          // Depth 1 is the DESIGNINFO block itself; a deeper END closes an inner block.
          if (depth == 1) break;
          --depth;
        }
      }
    } else if (value == "TEXTINCLUDE") {
      while (!stream.Eof() && !stream.NextToken()->IsBegin()) {
      }
      while (!stream.Eof()) {
        TRcTag* s = stream.NextStatement();
        // The first END closes the block; nested blocks are not counted here.
        if (!s || s->IsEnd()) break;
      }
    }
    // The size test also guards the division below.
    if (task && stream.Size() > 0)
      task->SetSubPosition(static_cast<int>(std::lround(static_cast<double>(stream.GetPosition()) * 100.0 /
                                                        static_cast<double>(stream.Size()))));
  }
  // The loop has run to the end of the data by now, so the token list holds the whole script.
  if (build) stream.SaveToFile(GetOutputFileName());
}

// ---------------------------------------------------------------------------

void RegisterWinRcTarget() {
  // The initializer of a local static runs once, so further calls register nothing again.
  static const bool once = [] {
    RegisterWindowsBinaryClasses();
    RegisterNode<TWinRcAcceleratorNode>();
    RegisterNode<TWinRcCursorNode>();
    RegisterNode<TWinRcBitmapNode>();
    RegisterNode<TWinRcDialogNode>();
    RegisterNode<TWinRcIconNode>();
    RegisterNode<TWinRcMenuNode>();
    RegisterNode<TWinRcStringNode>();
    RegisterNode<TWinRcAcceleratorFolder>();
    RegisterNode<TWinRcCursorFolder>();
    RegisterNode<TWinRcBitmapFolder>();
    RegisterNode<TWinRcDialogFolder>();
    RegisterNode<TWinRcIconFolder>();
    RegisterNode<TWinRcMenuFolder>();
    RegisterNode<TWinRcStringFolder>();
    RegisterTarget<TWinRcTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs

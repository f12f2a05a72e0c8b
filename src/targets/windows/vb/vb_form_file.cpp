/*
 * Reads Visual Basic form and module files into a component model and, when building, produces the
 * localized copy in the same pass. For a form, ProcessFormFile drives the work: a TVbStream holds
 * the lines and one current position, TVbForm consumes the nested blocks recursively, and the code
 * after them goes to the source scanner. A property line is split, offered to its component and
 * put together again from parts the stream remembers, so each read needs its write before the next
 * read. The form's text gathers in memory and reaches the disk in Commit, after everything has
 * been read; side files are copied along the way.
 */
#include "targets/windows/vb/vb_form_file.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "formmodel/components/platform_properties.h"
#include "formmodel/graph/menu_model.h"
#include "formmodel/graph/windows_look.h"
#include "formmodel/mapping/component_mapping_lookup.h"
#include "foundation/code_pages.h"
#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/format_limits.h"
#include "foundation/object_strings.h"
#include "foundation/system_info.h"
#include "foundation/xml_document.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/data_nodes.h"
#include "project/model/rows.h"
#include "project/model/typed_links.h"
#include "project/targets/file_targets.h"
#include "project/targets/source_scanner.h"
#include "project/targets/source_target_strings.h"
#include "targets/windows/vb/vb_strings.h"

namespace gs {

namespace vb_form_file {

namespace fs = std::filesystem;

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// substr cuts the head length down to what the text has, so a text shorter than the head compares
// unequal instead of failing.
bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string TrimBlanks(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlankByte(text[begin])) ++begin;
  while (end > begin && IsBlankByte(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// Takes the run of characters from i on for which the test holds.
template <class Test>
std::string TakeWhile(const std::string& line, std::size_t& i, Test test) {
  // i must not be past the end of the line, since substr throws there. It is left on the first
  // character that fails the test, so calls can be chained to cut a line into adjoining parts.
  const std::size_t start = i;
  while (i < line.size() && test(line[i])) ++i;
  return line.substr(start, i - start);
}

// Stops at '=' as well as at a blank, so "Left=120" gives "Left" even without spaces around the
// sign.
std::string TakeWord(const std::string& line, std::size_t& i) {
  return TakeWhile(line, i, [](char c) { return !IsBlankByte(c) && c != '='; });
}

std::string TakeBlanks(const std::string& line, std::size_t& i) { return TakeWhile(line, i, IsBlankByte); }

[[noreturn]] void ListIndexError(std::size_t index) { throw Exception(SListIndexError, {static_cast<int>(index)}); }

// A side file named by a form line lies beside the form: a name that leaves
// the form's folder (an absolute path or one through "..") is not copied,
// so a form cannot make a build write outside its output folder.
bool IsSideFileNameInside(const std::string& name) {
  if (name.empty() || !IsRelativePath(name)) return false;
  // The path is compared part by part, so a name such as "a..b.frx" passes while "sub/../a.frx"
  // does not.
  for (const auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

}  // namespace vb_form_file

// --- TVbStream --------------------------------------------------------------------------------

TVbStream::TVbStream(const std::string& inputFile, const std::string& outputFile)
    : inputFile_(inputFile), outputFile_(outputFile), building_(!outputFile.empty()) {
  std::string bytes;
  if (const int error = ReadFileContents(inputFile, bytes); error != 0)
    throw EInOutError(SCannotOpenFile, {inputFile, SystemErrorMessage(error)});
  inputFolder_ = std::filesystem::path(inputFile).parent_path().string();
  outputFolder_ = building_ ? std::filesystem::path(outputFile).parent_path().string() : std::string();
  Split(bytes);
}

// outputFile_ stays empty here, so Commit writes no file and the result is taken from Output().
// Both folders are empty too, which makes the source and destination of a side file the same path.
TVbStream::TVbStream(const std::string& inputFile, const std::string& bytes, bool building)
    : inputFile_(inputFile), building_(building) {
  Split(bytes);
}

// lines_ and breaks_ run in parallel: the same index gives a line and the break that ended it, and
// joining all pairs gives the input bytes again.
void TVbStream::Split(const std::string& bytes) {
  SplitVbLines(bytes, lines_, breaks_);
  for (const std::string& brk : breaks_)
    if (!brk.empty()) {
      lineBreak_ = brk;
      break;
    }
  // The first line goes out at once; the second is the current one.
  if (!lines_.empty()) {
    if (building_) output_ += lines_[0] + breaks_[0];
    current_ = 1;
  }
}

// The end check here is what stops the loops over a truncated file: a block without its "End" runs
// into this exception instead of reading beyond the vector.
const std::string& TVbStream::Line() const {
  if (current_ >= lines_.size()) vb_form_file::ListIndexError(current_);
  return lines_[current_];
}

std::string TVbStream::Trimmed() const {
  const std::string& line = Line();
  std::size_t i = 0;
  while (i < line.size() && vb_form_file::IsBlankByte(line[i])) ++i;
  return line.substr(i);
}

void TVbStream::Advance() { ++current_; }

// Takes the break of the current line, so it has to run before Advance; after it, the text would
// get the next line's break or read past the end.
void TVbStream::WriteStructured(const std::string& text) {
  if (building_) output_ += text + breaks_[current_];
}

void TVbStream::CopyLine() {
  WriteStructured(Line());
  Advance();
}

// May be called with the position past the last line; the message then shows an empty text as what
// was found.
void TVbStream::Fail(const char* expected) const {
  const std::string found = current_ < lines_.size() ? lines_[current_] : std::string();
  throw Exception(SVbMalformedLine,
                  {Utf8ToWide(expected), LineNumber(), Utf8ToWide(inputFile_), AnsiToWideCP(found, 0)});
}

// Lines before the block, such as a form's header lines, are copied through until one starts with
// "Begin ". The blank in that test keeps "BeginProperty" from being taken for a block. For "Begin
// VB.TextBox Text1" the class is "VB.TextBox" and the name "Text1".
void TVbStream::ReadBeginLine(AnsiString& className, AnsiString& name) {
  while (!vb_form_file::StartsWith(Trimmed(), "Begin ")) CopyLine();
  const std::string& line = Line();
  if (!vb_form_file::Contains(line, "Begin")) Fail("Begin");
  std::size_t i = 0;
  vb_form_file::TakeBlanks(line, i);
  i += 5;  // "Begin"
  vb_form_file::TakeBlanks(line, i);
  className = vb_form_file::TakeWhile(line, i, [](char c) { return !vb_form_file::IsBlankByte(c); });
  vb_form_file::TakeBlanks(line, i);
  name = vb_form_file::TakeWhile(line, i, [](char c) { return !vb_form_file::IsBlankByte(c); });

  // The Index line of a control-array element, up to the next block line.
  std::string index;
  // Looks ahead with its own counter and leaves current_ alone, because these lines are still to
  // be read as properties by ReadBlock. Running off the end of the file is an error.
  for (std::size_t j = current_ + 1;; ++j) {
    if (j >= lines_.size()) vb_form_file::ListIndexError(j);
    const std::string& next = lines_[j];
    if (vb_form_file::Contains(next, "End") || vb_form_file::Contains(next, "Begin ")) break;
    // Steps over a property group, so an "Index" inside it is not taken for the control's own. The
    // loop ends on the EndProperty line and the outer ++j moves past it.
    if (vb_form_file::StartsWith(vb_form_file::TrimBlanks(next), "BeginProperty")) {
      do {
        if (++j >= lines_.size()) vb_form_file::ListIndexError(j);
      } while (!vb_form_file::Contains(lines_[j], "EndProperty"));
      continue;
    }
    const std::size_t equals = next.find('=');
    // The whole trimmed left side is compared, so "TabIndex = 3" does not match, while "Index = 2"
    // gives "2".
    if (equals != std::string::npos && vb_form_file::TrimBlanks(std::string_view(next).substr(0, equals)) == "Index") {
      index = vb_form_file::TrimBlanks(std::string_view(next).substr(equals + 1));
      break;
    }
  }
  // The line is written as it stands: its parts put together again are
  // the line itself.
  CopyLine();
  // Elements of a control array share one name in the file; the index makes them distinct for the
  // lookup by name in ChildFor.
  name += index;
}

void TVbStream::ReadEndLine() {
  if (!vb_form_file::Contains(Line(), "End")) Fail("End");
  CopyLine();
}

// Skips the first word and returns the second: "BeginProperty Font {...}" gives "Font". Anything
// after the name is not kept in the model, but the copied line still has it.
AnsiString TVbStream::ReadBeginProperty() {
  const std::string& line = Line();
  if (!vb_form_file::Contains(line, "BeginProperty")) throw Exception(SVbNoBeginProperty);
  std::size_t i = 0;
  vb_form_file::TakeBlanks(line, i);
  vb_form_file::TakeWhile(line, i, [](char c) { return !vb_form_file::IsBlankByte(c); });
  vb_form_file::TakeBlanks(line, i);
  AnsiString group = vb_form_file::TakeWhile(line, i, [](char c) { return !vb_form_file::IsBlankByte(c); });
  CopyLine();
  return group;
}

void TVbStream::ReadEndProperty() {
  if (!vb_form_file::Contains(Line(), "EndProperty")) throw Exception(SVbNoEndProperty);
  CopyLine();
}

// Cuts the line into indent, name, blanks, value, reference, and tail or comment, each kept as
// bytes for WritePropertyLine. The position does not move here: WritePropertyLine advances it,
// also when scanning, so leaving out that call would read the same line again.
void TVbStream::ReadPropertyLine(TVbProperty& property, std::uint32_t codePage) {
  const std::string& line = Line();
  std::size_t i = 0;
  indent_ = vb_form_file::TakeBlanks(line, i);
  const std::string name = vb_form_file::TakeWord(line, i);
  beforeEquals_ = vb_form_file::TakeBlanks(line, i);
  if (i >= line.size() || line[i] != '=') Fail("=");
  ++i;
  afterEquals_ = vb_form_file::TakeBlanks(line, i);
  // These members still hold the previous line's parts; a reference left over would make a plain
  // line look like one that names a side file.
  sideReference_.clear();
  plainValue_.clear();
  tail_.clear();
  comment_.clear();
  hasComment_ = false;
  unterminated_ = false;
  textValue_ = i < line.size() && line[i] == '"';
  std::string value;
  if (textValue_) {
    ++i;
    // Assumed open until a closing quote is found, so that a line lacking one is written back
    // without one.
    unterminated_ = true;
    while (i < line.size()) {
      if (line[i] == '"') {
        // Two quotes in a row stand for one inside the text: "Say ""Hi""" is read as Say "Hi". A
        // single quote ends the value.
        if (i + 1 < line.size() && line[i + 1] == '"') {
          value += '"';
          i += 2;
          continue;
        }
        ++i;
        unterminated_ = false;
        break;
      }
      value += line[i++];
    }
    // A colon directly after the closing quote marks a side-file reference. For "Form1.frx":01A4
    // the value is Form1.frx and sideReference_ is :01A4, colon included.
    if (!unterminated_ && i < line.size() && line[i] == ':') sideReference_ = vb_form_file::TakeWord(line, i);
  } else {
    // An unquoted value ends at the first blank or '='. In "Enabled = 0   'False" the value is
    // "0", the three blanks go to afterValue_ and "False" to comment_.
    value = vb_form_file::TakeWord(line, i);
  }
  // Kept in the file's own bytes, since converting to wide text and back need not give the same
  // bytes.
  plainValue_ = value;
  afterValue_ = vb_form_file::TakeBlanks(line, i);
  if (i < line.size() && line[i] == '\'') {
    hasComment_ = true;
    comment_ = line.substr(i + 1);
  } else {
    // Whatever else follows the value is kept as it stands.
    tail_ = line.substr(i);
  }
  property.SetName(name);
  property.Kind = textValue_ ? vbkString : vbkValue;
  property.Value = AnsiToWideCP(value, codePage);
  property.Comment = AnsiToWideCP(comment_, codePage);
  // A prefix is set by ReadProperty, and only for a line inside a property group.
  property.Prefix.clear();
}

void TVbStream::WritePropertyLine(const TVbProperty& property, std::uint32_t outputCodePage) {
  if (building_) {
    // Inside a group ReadProperty has put the group path before the name. The line in the file
    // carries the bare name, hence the short one here.
    std::string text = indent_ + property.GetShortName() + beforeEquals_ + "=" + afterEquals_;
    // A value without quotes goes back exactly as read, whatever the component did to
    // property.Value; only quoted text can change in the copy.
    if (!textValue_) {
      text += plainValue_;
    } else {
      // A side-file name goes back as it was read.
      const std::string value = HasSideFileReference() ? plainValue_ : WideToAnsiCP(property.Value, outputCodePage);
      text += '"';
      // Doubles quotes again, the reverse of ReadPropertyLine: Say "Hi" becomes "Say ""Hi""".
      // Without this a quote in a translation would end the value early.
      for (char c : value) {
        text += c;
        if (c == '"') text += '"';
      }
      if (!unterminated_) text += '"';
    }
    if (HasSideFileReference()) {
      text += sideReference_;
      CopySideFile(plainValue_);
    }
    text += afterValue_ + tail_;
    // The comment goes back in its input bytes; it is not converted to the output code page. tail_
    // is empty whenever there is a comment, so the two never both appear.
    if (hasComment_) text += "'" + comment_;
    WriteStructured(text);
  }
  Advance();
}

void TVbStream::CopySideFile(const std::string& name) {
  const std::string relative = NormalizePathSeparators(name);
  // The name is entered in the set before the copy is tried, so many lines naming one side file
  // cause a single attempt, even if that attempt fails.
  if (!vb_form_file::IsSideFileNameInside(relative) || !copiedSideFiles_.insert(relative).second) return;
  const std::filesystem::path source = std::filesystem::path(inputFolder_) / relative;
  const std::filesystem::path destination = std::filesystem::path(outputFolder_) / relative;
  std::error_code ec;
  // When the output folder is the input folder, the file would be copied onto itself. The
  // error-code form makes a destination that does not exist yet count as different instead of
  // throwing.
  if (std::filesystem::equivalent(source, destination, ec)) return;
  // A side file that cannot be copied is passed over.
  try {
    ForceDirectoryPath(destination.parent_path().string());
    (void)CopyFileOverwrite(source.string(), destination.string());
  } catch (const ECancelException&) {
    // A cancel has to end the build and must not be passed over like a failed copy. Handlers are
    // tried in order, so this one stands before the general one.
    throw;
  } catch (const Exception&) {
  }
}

// "BeginProperty" does not match, because "Begin " needs the blank; ReadBlock therefore hands
// groups to ReadPropertyOrGroup and does not take them for child blocks.
bool TVbStream::IsBeginOrEnd() const {
  const std::string t = Trimmed();
  return vb_form_file::StartsWith(t, "Begin ") || vb_form_file::StartsWith(t, "End");
}

bool TVbStream::IsEnd() const { return vb_form_file::StartsWith(Trimmed(), "End"); }

bool TVbStream::IsBeginProperty() const { return vb_form_file::StartsWith(Trimmed(), "BeginProperty"); }

bool TVbStream::IsEndProperty() const { return vb_form_file::StartsWith(Trimmed(), "EndProperty"); }

bool TVbStream::IsAttribute() const { return vb_form_file::StartsWith(Line(), "Attribute "); }

bool TVbStream::IsBlank() const {
  const std::string& line = Line();
  // An empty last line is reported as not blank, so ProcessFormFile leaves it to its check for a
  // remaining line break.
  if (line.empty()) return current_ + 1 < lines_.size();
  return vb_form_file::TrimBlanks(line).empty();
}

bool TVbStream::AtEnd() const { return current_ >= lines_.size(); }

// Moves the position to the end but writes nothing; the caller has to pass the text, changed or
// not, to WriteLines or it will be absent from the copy.
std::string TVbStream::ReadRest() {
  std::string rest;
  for (; current_ < lines_.size(); ++current_) rest += lines_[current_] + breaks_[current_];
  return rest;
}

void TVbStream::WriteLines(const std::string& bytes) {
  if (building_) output_ += bytes;
}

// Until this call the output file on disk is untouched, so an exception while reading leaves an
// earlier copy as it was.
void TVbStream::Commit() {
  if (!building_ || outputFile_.empty()) return;
  ForceDirectoryPath(std::filesystem::path(outputFile_).parent_path().string());
  WriteFileAtomic(outputFile_, output_);
}

// --- TVbForm -------------------------------------------------------------------------------------

TVbForm::TVbForm() { SetKind(fkForm); }

TVbForm::~TVbForm() = default;

void TVbForm::ReadFromTag(TGsXmlTag& tag) {
  // The base class goes first so that FindComponent below already sees the components it loaded.
  TRadForm::ReadFromTag(tag);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Elements of other kinds are left to the base class. Further down, a menu whose name is
    // already present is skipped, so of two with the same name the first is kept.
    if ((child->Kind != xnElement && child->Kind != xnEmptyElement) || child->Name != u"menu") continue;
    const WideString name = child->Attributes.ReadString(u"name");
    AnsiString className = WideToUtf8(child->Attributes.ReadString(u"class"));
    if (const TDocument* document = GetDocument()) className = document->MapClassName(className);
    // Only a menu class is read here.
    if (name.empty() || className.empty() || FindComponent(name)) continue;
    std::unique_ptr<TRadComponent> component = CreateRadComponent(className);
    // A class that is no menu gives a null cast; the component just created is then freed with its
    // unique_ptr.
    if (!dynamic_cast<TRadMenu*>(component.get())) continue;
    component->SetNode(GetNode());
    Adopt(std::move(component))->LoadFromTag(child);
  }
}

void TVbForm::ReadForm(TVbStream& stream) {
  // An exception inside a group skips its pop_back, so names from a failed read could otherwise
  // end up in the property paths of this one.
  groups_.clear();
  ReadBlock(stream, nullptr, 0);
}

// Handles one block in file order: Begin line, own properties, child blocks, End line. The root
// block has no parent and fills the form itself; a child is found or created by ChildFor. The
// depth limit keeps a deeply nested file from exhausting the stack.
TRadComponent* TVbForm::ReadBlock(TVbStream& stream, TRadComponent* parent, int depth) {
  if (depth > limits::kMaxNestingDepth)
    throw Exception(SVbFormTooDeep, {limits::kMaxNestingDepth, stream.LineNumber()});
  AnsiString className, name;
  stream.ReadBeginLine(className, name);
  TRadComponent* component = parent ? ChildFor(*parent, className, name) : this;
  component->SetNode(GetNode());
  component->SetName(AnsiToWideCP(name, 0));
  component->SetTypeName(className);

  while (!stream.IsBeginOrEnd()) ReadPropertyOrGroup(stream, *component, depth);
  int index = 0;
  while (!stream.IsEnd()) {
    TRadComponent* child = ReadBlock(stream, component, depth + 1);
    // Menu items take no number, so they leave no gap: for a button, a menu item and a text box,
    // the button gets 0 and the text box 1.
    if (!dynamic_cast<TRadMenuItem*>(child)) child->SetIndex(index++);
  }
  stream.ReadEndLine();
  return component;
}

void TVbForm::ReadPropertyOrGroup(TVbStream& stream, TRadComponent& component, int depth) {
  if (!stream.IsBeginProperty()) {
    ReadProperty(stream, component);
    return;
  }
  // Groups recurse with an unchanged depth, so the open groups are added to it; blocks and groups
  // together stay under one limit.
  if (depth + static_cast<int>(groups_.size()) > limits::kMaxNestingDepth)
    throw Exception(SVbFormTooDeep, {limits::kMaxNestingDepth, stream.LineNumber()});
  groups_.push_back(stream.ReadBeginProperty());
  while (!stream.IsEndProperty()) ReadPropertyOrGroup(stream, component, depth);
  stream.ReadEndProperty();
  groups_.pop_back();
}

void TVbForm::ReadProperty(TVbStream& stream, TRadComponent& component) {
  TVbProperty property;
  // Read and write frame the component's turn: whatever text ApplyVbProperty leaves in the
  // property is what goes into the copy.
  stream.ReadPropertyLine(property, VbInputCodePage(GetNode()));
  // The value of such a line is a file name, not a text of the form, so the component does not see
  // it; the line still has to be written and passed.
  if (!stream.HasSideFileReference()) {
    if (!groups_.empty()) {
      AnsiString path;
      // Joins the open groups with dots: "Name" inside "Font" becomes "Font.Name", and a group
      // within a group adds one more part.
      for (const AnsiString& group : groups_) path += (path.empty() ? "" : ".") + group;
      property.Prefix = path;
      property.SetName(path + "." + property.GetName());
    }
    component.ApplyVbProperty(property);
  }
  stream.WritePropertyLine(property, VbOutputCodePage(GetNode()));
}

// A form file has no block for the menu itself, only for its items, so one menu named "Menu" is
// found or created to hold the top-level ones.
TRadMenu* TVbForm::FormMenu() {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* menu = dynamic_cast<TRadMenu*>(GetGraph(i)); menu && menu->GetName() == u"Menu") {
      menu->MarkUsed();
      return menu;
    }
  auto created = std::make_unique<TRadMainMenu>();
  created->SetNode(GetNode());
  created->SetName(u"Menu");
  return Adopt(std::move(created));
}

// Finds the component for a block from an earlier read or creates it. Reusing one keeps what it
// already holds; it happens only when both the name and the model class agree.
TRadComponent* TVbForm::ChildFor(TRadComponent& parent, const AnsiString& className, const AnsiString& name) {
  TNode* node = GetNode();
  auto* target = dynamic_cast<TRadTarget*>(node ? node->GetTarget() : nullptr);
  bool excluded = false;
  std::string modelClass =
      target ? RadComponentClassFor(*target, &parent, className, excluded) : TRadTarget::kDefaultControlClass;
  // A mapping may name a class the factory does not know; the default control class takes its
  // place so that creation can go on.
  if (!TRadComponentFactory::Instance().IsRegistered(modelClass)) modelClass = TRadTarget::kDefaultControlClass;

  TRadComponent* container = &parent;
  // Only items directly under the form move to the form's menu; a submenu item has a menu item as
  // its parent and stays there.
  if (modelClass == TRadMenuItem::StaticClassName() && &parent == this) container = FormMenu();
  const WideString wideName = AnsiToWideCP(name, 0);
  if (TRadComponent* found = container->FindComponent(wideName)) {
    if (modelClass == found->ClassName()) {
      found->MarkUsed();
      return found;
    }
    // Same name but another class: the old component is only marked, and a new one is made.
    // ProcessFormFile calls ResolveReplaced after a scan, once the whole form is known.
    found->SetReplaced(true);
  }
  std::unique_ptr<TRadComponent> created = CreateRadComponent(modelClass);
  created->SetNode(node);
  created->SetName(wideName);
  created->SetTypeName(className);
  // Set on creation only, so a later scan does not change the setting of a component that already
  // exists.
  if (excluded) created->SetExcluded(true);
  // A starting size for a control of the default class. It is set before ReadBlock reads the
  // block's properties, so these are applied after it.
  if (modelClass == TRadTarget::kDefaultControlClass) created->SetBounds(0, 0, 400, 400);
  TRadComponent* component = container->Adopt(std::move(created));
  // Reached only when a component was added; finding an existing one does not mark the form as
  // changed here.
  Modified();
  return component;
}

// --- nodes ---------------------------------------------------------------------------------------

void SplitVbLines(const std::string& bytes, std::vector<std::string>& lines, std::vector<std::string>& breaks) {
  // Appends to both vectors without clearing them. "a\r\nb\nc" gives the lines a, b, c with the
  // breaks "\r\n", "\n" and "". A text that ends in a break gets no extra empty line after it.
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::string brk;
    if (end == std::string::npos)
      end = bytes.size();
    else
      brk = "\n";
    std::size_t textEnd = end;
    // A '\r' belongs to the break only directly before '\n'; elsewhere, or at the very end of the
    // text, it stays part of the line.
    if (!brk.empty() && textEnd > start && bytes[textEnd - 1] == '\r') {
      --textEnd;
      brk = "\r\n";
    }
    lines.push_back(bytes.substr(start, textEnd - start));
    breaks.push_back(brk);
    start = end + 1;
  }
}

WideString VbCurrentLanguageName(const TNode& node) {
  TDocument* doc = node.GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  return language ? language->GetDisplayName(false) : WideString();
}

bool IsVbFile(const std::string& path) {
  // With the error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::uint32_t VbInputCodePage(const TNode* node) {
  const TTarget* target = node ? node->GetTarget() : nullptr;
  return target ? target->GetNativeCodePage() : 0;
}

std::uint32_t VbOutputCodePage(const TNode* node) {
  const TTarget* target = node ? node->GetTarget() : nullptr;
  const TDocument* doc = node ? node->GetDocument() : nullptr;
  if (!target) return 0;
  // The build's code page applies only while the document is building; at other times input and
  // output code pages are the same.
  return doc && doc->IsBuilding() ? target->GetCurrentCodePage() : target->GetNativeCodePage();
}

TVbSegmentNode::TVbSegmentNode()
    : sourceCode_(std::make_unique<TSourceCode>()), rootItem_(std::make_unique<TSourceItem>()) {
  sourceCode_->Language = sclBasic;
  rootItem_->SetNode(this);
}

TVbSegmentNode::~TVbSegmentNode() {
  // The rows of the root's links are listed by this node: free them while
  // it is whole.
  rootItem_.reset();
}

const TBitmap* TVbSegmentNode::GetBitmap() const { return DataFormatBitmap("Source"); }

// Runs the scanner with three callbacks: code pieces and strings are added to the root item in the
// order they are met, and when building, each string's display text is handed back as its
// replacement. A null output means scan only.
void TVbSegmentNode::ScanCode(const std::string& code, std::string* output) {
  auto* scanTarget = dynamic_cast<TFileTarget*>(GetTarget());
  TSourceScanner scanner;
  scanner.SetSourceCode(*sourceCode_);
  TSourceItem& root = *rootItem_;
  const bool building = output != nullptr;
  scanner.OnCode = [&root](TSourceScanner&, const WideString& name, const WideString& text) {
    root.AddCode(name, text);
  };
  scanner.OnString = [&root, building](TSourceScanner&, const WideString& name, const WideString& text,
                                       const WideString& comment, WideChar quote, int maxChars, int maxPixels,
                                       WideString& translation) {
    TSourceItem* segment = nullptr;
    TStringLink* link = root.AddStringSegment(name, text, quote, &segment);
    TSourceItem::ApplyTag(*link, comment, maxChars, maxPixels);
    // Without a build the scanner's translation is left alone, as there is no output stream to
    // receive it.
    if (building) translation = segment->GetDisplayText();
  };
  // rfind from position 0 can match only at the start, so the word further along a line does not
  // count.
  scanner.OnLine = [](TSourceScanner&, const WideString& line) { return line.rfind(u"Attribute ", 0) == 0; };
  std::istringstream input(code);
  std::ostringstream out;
  scanner.OpenStreams(scanTarget, input, 2, AnsiString(), building ? &out : nullptr, AnsiString());
  scanner.Scan();
  // Checked before output is assigned: a translation that does not fit the target encoding throws,
  // and the caller, which writes its file afterwards, never gets that far. Only the first such
  // text is reported.
  if (!scanner.UnencodableTexts.empty()) {
    const auto& first = scanner.UnencodableTexts.front();
    TDocument* doc = GetDocument();
    TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
    throw Exception(SUnencodableTranslation,
                    {Utf8ToWide(GetFile()), first.Position.Line,
                     language ? language->GetDisplayName(false) : WideString(), first.Native,
                     scanTarget ? Utf8ToWide(scanTarget->GetCurrentEncodingName()) : WideString(), first.Translation});
  }
  if (output) *output = out.str();
}

// ProcessFormFile looks the node up by this same name, so the two have to stay alike for a later
// run to find it.
TVbSourceNode::TVbSourceNode() { SetName(u"Source"); }

void TVbModuleNode::ProcessModule(bool build) {
  TTask* task = GlobalTask();
  const std::string& file = GetFile();
  // Stays empty when scanning, and also in a build whose target is no file target; the code is
  // then still scanned but no file is written.
  std::string outputFile;
  if (build) {
    auto* target = dynamic_cast<TFileTarget*>(GetTarget());
    outputFile = target ? target->LocalizedFile().GetFileNameFor(file, true) : std::string();
    if (task) task->WriteCreatingVersionStep(file, outputFile, VbCurrentLanguageName(*this));
  } else if (task) {
    task->WriteFileStep(file);
  }
  std::string bytes;
  if (const int error = ReadFileContents(file, bytes); error != 0)
    throw EInOutError(SCannotOpenFile, {file, SystemErrorMessage(error)});
  std::string output;
  ScanCode(bytes, build ? &output : nullptr);
  if (build && !outputFile.empty()) {
    ForceDirectoryPath(std::filesystem::path(outputFile).parent_path().string());
    WriteFileAtomic(outputFile, output);
  }
  // Not reached when reading, scanning or writing throws, so the step is reported as done only
  // after success.
  if (task) task->Ok();
}

const TBitmap* TVbMenuNode::GetBitmap() const { return DataFormatBitmap("Menu"); }

TGsXmlObject* TVbMenuNode::GetDataObject() const { return menu_; }

std::vector<TRow*> TVbMenuNode::MenuRows() const {
  std::vector<TRow*> rows;
  if (!menu_) return rows;
  // A lambda cannot refer to itself by name, so it is passed to itself as the first argument to
  // allow the recursion.
  auto walk = [&rows](const auto& self, const TRadMenuItem& item) -> void {
    for (int i = 0; i < item.GetItemCount(); ++i) {
      const TRadMenuItem* child = item.GetMenuItem(i);
      if (!child) continue;
      // A link may have no row; such items add nothing themselves, but their subitems are still
      // visited.
      if (TRow* row = child->GetCaptionLink()->GetRow()) rows.push_back(row);
      if (TRow* row = child->GetShortCutLink()->GetRow()) rows.push_back(row);
      self(self, *child);
    }
  };
  walk(walk, *menu_);
  return rows;
}

TVbFormNode::TVbFormNode() : form_(std::make_unique<TVbForm>()) { form_->SetNode(this); }

TVbFormNode::~TVbFormNode() {
  // The form's rows are listed by this node: free them while it is whole.
  form_.reset();
}

const TBitmap* TVbFormNode::GetBitmap() const { return DataFormatBitmap("Form"); }

void TVbFormNode::Loaded() {
  TVbNode::Loaded();
  // Menu nodes are transient and not stored with the project, so they are made anew from the
  // loaded form.
  AddMenuNodes(*this, *form_);
}

void TVbFormNode::AddMenuNodes(TNode& node, TVbForm& form) {
  // The count is taken once, before any node is added, so a form with several menus gets all its
  // nodes in one walk.
  const int count = node.GetNodeCount();
  if (count > 1 || (count == 1 && dynamic_cast<TVbMenuNode*>(node.GetChild(0)))) return;
  auto walk = [&node](const auto& self, const TGraph& graph) -> void {
    for (int i = 0; i < graph.GetCount(); ++i) {
      TGraph* child = graph.GetGraph(i);
      if (auto* menu = dynamic_cast<TRadMenu*>(child)) {
        auto* menuNode = node.FindOrCreateNodeOf<TVbMenuNode>(menu->GetName());
        // The node holds a bare pointer; the menu belongs to the form, so it must not be used
        // after the form has let the menu go.
        menuNode->SetMenu(menu);
      }
      if (child) self(self, *child);
    }
  };
  walk(walk, form);
}

// The order matters: the form blocks come first, then attribute and blank lines, then the code,
// and Commit only after the code has been scanned, so that a failure there leaves no half-made
// form file.
void TVbFormNode::ProcessFormFile(const std::string& file, bool build, TVbForm& form, TNode& node) {
  TTask* task = GlobalTask();
  std::string output;
  if (build) {
    auto* target = dynamic_cast<TFileTarget*>(node.GetTarget());
    output = target ? target->LocalizedFile().GetFileNameFor(file, true) : std::string();
    if (task) task->WriteCreatingVersionStep(file, output, VbCurrentLanguageName(node));
  } else if (task) {
    task->WriteFileStep(file);
  }
  form.MarkUsed();
  TVbStream stream(file, output);
  form.ReadForm(stream);
  while (!stream.AtEnd() && (stream.IsAttribute() || stream.IsBlank())) stream.CopyLine();
  if (!stream.AtEnd()) {
    const std::string code = stream.ReadRest();
    // A last empty line is no code: only its line break remains.
    if (code.find_first_not_of("\r\n") == std::string::npos && code.size() <= 2) {
      stream.WriteLines(code);
    } else {
      auto* source = node.FindOrCreateNodeOf<TVbSourceNode>(u"Source");
      // Set before the scan, because ScanCode names this file when a translation cannot be
      // encoded.
      source->SetFile(file);
      std::string translated;
      source->ScanCode(code, build ? &translated : nullptr);
      stream.WriteLines(translated);
    }
  }
  stream.Commit();
  // Done only after a scan; a build leaves components marked as replaced as they are.
  if (!build) form.ResolveReplaced();
  AddMenuNodes(node, form);
  if (task) task->Ok();
}

std::string DumpFormModel(const TRadComponent& form) {
  std::string out;
  auto walk = [&out](const auto& self, const TRadComponent& component, int depth) -> void {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out +=
        indent + component.ClassName() + " " + WideToUtf8(component.GetName()) + " (" + component.GetTypeName() + ")\n";
    for (int i = 0; i < component.LinkCount(); ++i) {
      const auto* link = dynamic_cast<const TStringLink*>(component.GetLink(i));
      // Links of other types fail the cast and are left out, as are strings with no native text.
      if (!link || link->GetNative().empty()) continue;
      out += indent + "  " + WideToUtf8(link->GetName()) + ": " + WideToUtf8(link->GetNative()) + "\n";
    }
    if (const auto* control = dynamic_cast<const TRadControl*>(&component)) {
      const int left = control->LeftLink()->GetNative(), top = control->TopLink()->GetNative();
      const int width = control->WidthLink()->GetNative(), height = control->HeightLink()->GetNative();
      // A control whose four values are all 0 gets no bounds line; a single value other than 0
      // prints all four.
      if (left || top || width || height)
        out += indent + "  bounds: " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) +
               " " + std::to_string(height) + "\n";
    }
    for (int i = 0; i < component.GetCount(); ++i)
      if (const auto* child = dynamic_cast<const TRadComponent*>(component.GetGraph(i))) self(self, *child, depth + 1);
  };
  walk(walk, form, 0);
  return out;
}

void RegisterVbFormClasses() {
  // The initializer of a local static runs once, even with several threads calling, which makes
  // repeated calls harmless. The IsRegistered checks cover classes registered earlier from
  // elsewhere.
  static const bool once = [] {
    RegisterTypedLinks();
    RegisterFormModelClasses();
    if (!TRadComponentFactory::Instance().IsRegistered(TVbForm::StaticClassName()))
      RegisterRadComponent(RadComponentClassOf<TVbForm>());
    if (!TLookFactory::Instance().IsRegistered(TWindowsLook::StaticClassName()))
      TLookFactory::Instance().Register(LookClassOf<TWindowsLook>());
    RegisterNode<TVbFormNode>();
    RegisterNode<TVbSourceNode>();
    RegisterNode<TVbModuleNode>();
    RegisterNode<TVbMenuNode>();
    return true;
  }();
  (void)once;
}

}  // namespace gs

/*
 * Walks the binary form stream of a Delphi or C++Builder program and keeps a tree of components in
 * step with it, in a build also writing a localized copy of the stream. ProcessStream opens a
 * pass, whose state hangs on pass_, and ReadComponent recurses through the children, handing
 * properties to ReadProperty and their values to ReadValue. Most values go through Apply to the
 * current component, which may change them in place, and are written only afterwards, so reading
 * and building share one code path. Value types met on the way are collected in typesMet_ and
 * later decide how wide texts are stored.
 */
#include "targets/windows/vcl/vcl_form.h"

#include <cmath>
#include <cstring>

#include "foundation/code_pages.h"
#include "foundation/xml_document.h"
#include "formmodel/graph/graph_grid.h"
#include "formmodel/graph/menu_model.h"
#include "formmodel/graph/windows_look.h"
#include "formmodel/components/platform_values.h"
#include "formmodel/mapping/component_mapping_lookup.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/qt_canvas.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/targets/rad_target.h"
#include "targets/windows/vcl/vcl_limits.h"
#include "targets/windows/vcl/vcl_strings.h"

namespace gs {

const TGsTypeInfo VclScalingType{u"TVclScaling", TGsTypeInfo::kEnumeration,
                                 {u"vsSetScaledFalse", u"vsScaleForm", u"vsNone"}};

IVclFormTarget::~IVclFormTarget() = default;

namespace vcl_form {

bool IsInteger(std::uint8_t type) { return type == vaInt8 || type == vaInt16 || type == vaInt32; }

bool SameText(std::u16string_view a, std::u16string_view b) { return SameAsciiText(a, b); }

// The test for the dictionary components of older releases, which the
// import layer gives.
TOldDictionaryTest& OldDictionaryTest() {
  // Null until SetOldDictionaryTest gives a test; ReadComponent then skips its hint about old
  // dictionary components.
  static TOldDictionaryTest test = nullptr;
  return test;
}

// The position of a name is cast to TFormBorderStyle in ReadValue, so the order here must be that
// of the enumeration.
constexpr const char16_t* kBorderStyles[] = {u"bsNone",   u"bsSingle",     u"bsSizeable",
                                             u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"};

// The text of a list item or value, split at CR, LF or CR LF; a final line
// break ends the last line and starts none.
std::vector<WideString> SplitLines(const WideString& text) {
  // "a", CR, LF, "b", CR, LF gives the two lines "a" and "b", while "a" followed by two line
  // breaks gives "a" and an empty line. Empty text gives no line at all.
  std::vector<WideString> lines;
  WideString line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.push_back(line);
      line.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The names that go with code pages 65001, 1200 and 1201, which WriteTextValue tests by number as
// well.
bool IsUnicodeEncoding(const AnsiString& name) {
  return SameAsciiText(name, "utf-8") || SameAsciiText(name, "unicode") || SameAsciiText(name, "unicodeFFFE");
}

}  // namespace vcl_form


// ---------------------------------------------------------------------------
// Byte-level values

std::uint8_t TVclReader::PeekByte() const { return in_.U8At(in_.Position(), "form stream value type"); }

// The zero byte is consumed only when it is there, so a loop on EndOfList leaves the first byte of
// the next item unread. One test serves all lists: a property or a component would begin with a
// name, whose length byte is not zero, and a value with its type byte.
bool TVclReader::EndOfList() {
  if (PeekByte() != 0) return false;
  in_.Skip(1, "form stream end of list");
  return true;
}

// One length byte and then the bytes, undecoded; the callers choose the encoding.
AnsiString TVclReader::ReadShortString(const char* what) {
  const std::uint8_t length = in_.ReadU8(what);
  return in_.ReadString(length, what);
}

// The type byte must already be consumed. The one-byte form is sign-extended, so 0xFF gives -1,
// and a type that is no integer raises the format error instead of yielding a value.
std::int32_t TVclReader::ReadIntegerOfType(std::uint8_t type) {
  switch (type) {
    case vaInt8: return static_cast<std::int8_t>(in_.ReadU8("form stream integer"));
    case vaInt16: return in_.ReadI16LE("form stream integer");
    case vaInt32: return in_.ReadI32LE("form stream integer");
    default:
      throw EFormatError(in_.Source(), in_.BaseOffset() + in_.Position(), "form stream integer",
                         Format(SVclUnknownValue, {static_cast<int>(type)}));
  }
}

std::int32_t TVclReader::ReadInteger() { return ReadIntegerOfType(in_.ReadU8("form stream integer type")); }

// The length has to fit one byte, so longer text raises before anything is written rather than
// being cut.
void TVclWriter::WriteShortString(const AnsiString& text) {
  if (text.size() > 255) throw EConvertError(Format(SVclStringTooLong, {static_cast<int>(text.size())}));
  out_.WriteU8(static_cast<std::uint8_t>(text.size()));
  out_.WriteString(text);
}

// The smallest type that holds the value is chosen, whatever type was read: 127 goes as vaInt8,
// 128 as vaInt16 with the bytes 80 00, and 40000 as vaInt32. An integer may therefore change its
// width in the output without changing its value.
void TVclWriter::WriteInteger(std::int64_t value) {
  if (value >= -128 && value <= 127) {
    out_.WriteU8(vaInt8);
    out_.WriteU8(static_cast<std::uint8_t>(static_cast<std::int8_t>(value)));
  } else if (value >= -32768 && value <= 32767) {
    out_.WriteU8(vaInt16);
    out_.WriteU16LE(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  } else {
    out_.WriteU8(vaInt32);
    out_.WriteU32LE(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
  }
}

// vaString has a one-byte length and vaLString a four-byte one, so 255 bytes still take the short
// form and 256 take the long one.
void TVclWriter::WriteAnsiString(const AnsiString& bytes) {
  if (bytes.size() < 256) {
    out_.WriteU8(vaString);
    out_.WriteU8(static_cast<std::uint8_t>(bytes.size()));
  } else {
    out_.WriteU8(vaLString);
    out_.WriteU32LE(static_cast<std::uint32_t>(bytes.size()));
  }
  out_.WriteString(bytes);
}

// The length counts UTF-16 units, not bytes or characters; a surrogate pair counts as two.
void TVclWriter::WriteWString(const WideString& text) {
  out_.WriteU8(vaWString);
  out_.WriteU32LE(static_cast<std::uint32_t>(text.size()));
  for (char16_t c : text) out_.WriteU16LE(c);
}

// Here the length counts bytes, unlike the unit count of WriteWString.
void TVclWriter::WriteUtf8String(const std::string& bytes) {
  out_.WriteU8(vaUTF8String);
  out_.WriteU32LE(static_cast<std::uint32_t>(bytes.size()));
  out_.WriteString(bytes);
}

// These four words have value types of their own and take a single byte without text; other
// identifiers follow vaIdent as a short string.
void TVclWriter::WriteIdent(const AnsiString& ident) {
  if (SameAsciiText(ident, "False")) {
    out_.WriteU8(vaFalse);
  } else if (SameAsciiText(ident, "True")) {
    out_.WriteU8(vaTrue);
  } else if (SameAsciiText(ident, "Null")) {
    out_.WriteU8(vaNull);
  } else if (SameAsciiText(ident, "nil")) {
    out_.WriteU8(vaNil);
  } else {
    out_.WriteU8(vaIdent);
    WriteShortString(ident);
  }
}

// Reads the x87 80-bit format: eight little-endian bytes of mantissa with an explicit integer bit,
// then fifteen bits of exponent and the sign. The mantissa is taken as a whole number, hence the
// extra 63 subtracted from the exponent. For 1.0 the mantissa is 2^63 and the exponent 16383,
// which gives 2^63 * 2^-63. Fewer than ten bytes give 0.
long double DecodeExtended(ByteSpan bytes) {
  if (bytes.size() < 10) return 0;
  std::uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | bytes[static_cast<std::size_t>(i)];
  const unsigned top = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
  const bool negative = (top & 0x8000) != 0;
  const int exponent = static_cast<int>(top & 0x7FFF);
  long double value;
  // The shift drops the explicit integer bit; if fraction bits remain the value is a NaN,
  // otherwise an infinity.
  if (exponent == 0x7FFF)
    value = mantissa << 1 ? std::nanl("") : HUGE_VALL;
  else if (exponent == 0 && mantissa == 0)
    value = 0;
  else
    value = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  return negative ? -value : value;
}

// The reverse of DecodeExtended, least significant byte first. 1.0 becomes seven zero bytes, then
// 80, FF and 3F. Zero keeps its sign, because the sign bit is taken before the value is looked at.
std::vector<std::uint8_t> EncodeExtended(long double value) {
  std::vector<std::uint8_t> bytes(10, 0);
  unsigned top = std::signbit(value) ? 0x8000 : 0;
  std::uint64_t mantissa = 0;
  if (std::isnan(value)) {
    top |= 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    top |= 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    const long double m = std::frexp(std::fabs(value), &e);  // [0.5, 1)
    // frexp gives a fraction from 0.5 up to 1, while the format counts from 1 up to 2, so the
    // exponent is one less than e. For 1.0, m is 0.5 and e is 1, which makes biased 16383 and the
    // mantissa 2^63.
    int biased = e - 1 + 16383;
    if (biased <= 0) {
      // Too small for a normal exponent: the mantissa is shifted right instead and the stored
      // exponent is 0, which DecodeExtended reads with the scale of exponent 1. With biased at 0
      // the mantissa is m * 2^63, one bit less than in the normal case.
      mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64 + biased - 1));
      biased = 0;
    } else {
      mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
    }
    top |= static_cast<unsigned>(biased) & 0x7FFF;
  }
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(top);
  bytes[9] = static_cast<std::uint8_t>(top >> 8);
  return bytes;
}

// ---------------------------------------------------------------------------
// The state of one pass

struct TVclForm::TPass {
  // Without an output there is no writer, and W() returning null is what the reading methods test
  // before each write.
  TPass(ByteReader& input, ByteWriter* output) : Reader(input) {
    if (output) Writer = std::make_unique<TVclWriter>(*output);
  }
  TVclReader Reader;
  std::unique_ptr<TVclWriter> Writer;
  // Begins afresh with each pass, so the numbering of unnamed components does not carry over from
  // an earlier one.
  TControlCounter Counter;
  // The component whose properties are being read; Apply hands values to it.
  TRadComponent* Current = nullptr;
  // The open properties, innermost last; the stack owns them.
  std::vector<std::unique_ptr<TVclProperty>> Properties;
  // True while the properties of the form itself are read, false within its children.
  bool Root = false;
  bool ScaledFound = false;
  bool BiDiModeFound = false;
  // Stays fkFrame unless a property of the root tells a form or a report; see ReadProperty.
  TFormKind FoundKind = fkFrame;
  bool Build = false;

  TVclProperty* CurrentProperty() const { return Properties.empty() ? nullptr : Properties.back().get(); }
  TVclWriter* W() const { return Writer.get(); }
};

// ---------------------------------------------------------------------------
// TVclForm

TVclForm::TVclForm() { SetDefaultBorderIcons(7); }
TVclForm::~TVclForm() = default;

TTarget* TVclForm::Target() const {
  TNode* node = GetNode();
  return node ? node->GetTarget() : nullptr;
}

// Null both without a target and with a target that is no VCL one.
const IVclFormTarget* TVclForm::VclTarget() const { return dynamic_cast<const IVclFormTarget*>(Target()); }

TVclScaling TVclForm::ScalingOption() const {
  const IVclFormTarget* target = VclTarget();
  return target ? target->GetScalingOption() : vsSetScaledFalse;
}

// Inside a pass its own mode decides, whatever the document says; the document is asked only
// between passes.
bool TVclForm::Building() const {
  if (pass_) return pass_->Build;
  TDocument* doc = GetGraphDocument();
  return doc && doc->IsBuilding();
}

// False when there is no document or no current language.
bool TVclForm::BuildsRightToLeft() const {
  TDocument* doc = GetGraphDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  return language && language->UsesRightToLeftReading();
}

void TVclForm::Hint(const WideString& text) const {
  if (TTask* task = GlobalTask()) task->Hint(text);
}

// Uses the code page of the native language, since the stream holds the original texts. UTF-8 and
// UTF-16 (65001, 1200, 1201) are no ANSI code pages, so they, like 0, give way to the system's.
WideString TVclForm::DecodeAnsi(const AnsiString& bytes) const {
  std::uint32_t codePage = 0;
  if (const TTarget* target = Target()) {
    codePage = target->NativeLanguage().GetCodePage();
    if (codePage == 0) codePage = target->NativeLanguage().GetDefaultCodePage();
  }
  if (codePage == 0 || codePage == 65001 || codePage == 1200 || codePage == 1201)
    codePage = static_cast<std::uint32_t>(SystemAnsiCodePage());
  return AnsiToWideCP(bytes, codePage);
}

// An output given for a reading pass is ignored. A build without an output still follows the rules
// of a build but writes nothing.
void TVclForm::ProcessStream(bool build, ByteReader& input, ByteWriter* output) {
  pass_ = std::make_unique<TPass>(input, build ? output : nullptr);
  pass_->Build = build;
  // Ends the pass also when ReadComponent throws on a malformed stream; a pass_ left behind would
  // refer to a finished reader, and Building() would go on answering from it.
  struct TRelease {
    std::unique_ptr<TPass>& Pass;
    ~TRelease() { Pass.reset(); }
  } release{pass_};
  ReadComponent(nullptr, 0, 0);
  // Reached only when the whole stream was read, so a failed pass leaves the former kind in place.
  SetKind(pass_->FoundKind);
  // Ended before ResolveReplaced, so that what it calls finds no pass open. The guard's second
  // reset then does nothing.
  pass_.reset();
  ResolveReplaced();
}

// The parent must not be null; the root is never looked up here. A component counts as the same
// one if name and stream class match and the mapping still gives it the same model class. This is
// how a new pass finds the components of an earlier one again.
TRadComponent* TVclForm::FindOrMakeComponent(TRadComponent* parent, const AnsiString& className,
                                             const WideString& name, bool& excluded) {
  excluded = false;
  std::string mapped;
  if (auto* target = dynamic_cast<TRadTarget*>(Target())) {
    // Children of a menu item are forced to be menu items, whatever their class name maps to.
    const std::string forced = dynamic_cast<TRadMenuItem*>(parent) ? TRadMenuItem::StaticClassName() : std::string();
    mapped = RadComponentClassFor(*target, parent, className, excluded, forced);
  }
  if (mapped.empty()) mapped = TRadTarget::kDefaultControlClass;
  TRadComponent* found = parent->FindComponent(name, className);
  // The mapping has changed since the component was made. The old one is only marked and stays in
  // the tree until ResolveReplaced runs after the pass, while a new one of the right class is made
  // below.
  if (found && found->ClassName() != mapped) {
    found->SetReplaced(true);
    found = nullptr;
  }
  if (found) {
    found->MarkUsed();
    return found;
  }
  std::unique_ptr<TRadComponent> created = CreateRadComponent(mapped);
  created->SetNode(GetNode());
  created->SetName(name);
  // Only a newly made component changes the project; finding an existing one does not.
  if (TNode* node = GetNode()) node->Modified();
  return parent->Adopt(std::move(created));
}

void TVclForm::ReadComponent(TRadComponent* parent, int index, int depth) {
  // Components nest by recursion, so a malformed stream is stopped here before it can exhaust the
  // stack.
  if (depth > limits::kMaxVclComponentNesting)
    throw EFormatError(pass_->Reader.Input().Source(), pass_->Reader.Input().Position(), "form stream component",
                       Format(SVclTooDeep, {limits::kMaxVclComponentNesting}));
  TVclReader& r = pass_->Reader;
  TVclWriter* w = pass_->W();
  // 1. The prefix.
  TRadComponentPrefix prefix = cpObject;
  if (r.PeekByte() >= 0xF0) {
    // The prefix is optional: a first byte below 0xF0 is already the length of the class name. Bit
    // 1 means inherited, bit 2 that a position follows, bit 4 inline; inherited wins over inline.
    // So F1 is an inherited component, and F2 a plain one followed by an integer.
    const std::uint8_t flags = r.ReadByte("form stream prefix");
    if (w) w->WriteByte(flags);
    if (flags & 2) {
      // The position is only copied to the output; the order in the model comes from the index of
      // the child in the stream.
      const std::int32_t position = r.ReadInteger();
      if (w) w->WriteInteger(position);
    }
    prefix = flags & 1 ? cpInherited : flags & 4 ? cpInline : cpObject;
  }
  // 2. Class and name.
  const AnsiString className = r.ReadShortString("form stream class name");
  // Both names go to the output as the bytes that were read, so decoding them for the model cannot
  // alter the built form.
  const AnsiString componentName = r.ReadShortString("form stream component name");
  if (w) {
    w->WriteShortString(className);
    w->WriteShortString(componentName);
  }
  const WideString wideClass = Utf8ToWide(className);
  WideString name = DecodeAnsi(componentName);
  // 3. Dictionary components of older releases.
  if (vcl_form::OldDictionaryTest() && vcl_form::OldDictionaryTest()(className))
    Hint(Format(SVclOldDictionaryHint, {Utf8ToWide(GetTypeName()), wideClass, name}));
  // 4. Forms of the Unicode control pack hold UTF-8 texts.
  if (className.rfind("TTnt", 0) == 0)
    if (TTarget* target = Target(); target && target->GetNativeEncoding() != "utf-8") target->SetEncoding("utf-8");
  // 5. Unnamed components get a name in the model only.
  if (name.empty()) {
    name = pass_->Counter.NextName(wideClass);
    if (EnvironmentGraph().Has(goShowUnnamedComponentHint) && className != "TPage" && className != "TTabPage")
      Hint(Format(SVclUnnamedComponentHint, {Utf8ToWide(GetTypeName()), wideClass, name}));
  }
  // 6. and 7. The component.
  TRadComponent* component = this;
  bool excluded = false;
  if (parent) component = FindOrMakeComponent(parent, className, name, excluded);
  component->SetPrefix(prefix);
  component->SetNode(GetNode());
  // Needed mainly for the root, which is this object and takes its name from the stream; a child
  // was already found or made by that name.
  if (component->GetName() != name) component->SetName(name);
  component->SetTypeName(className);
  if (parent) component->SetExcluded(excluded);
  // Puts a child that an earlier pass left elsewhere at its place in the stream. The checks keep
  // the index within the list and leave alone a component that has another parent.
  if (parent && index < parent->GetCount() && component->GetParent() == parent) component->SetIndex(index);
  // Kept in locals and put back at the end, as reading the children replaces them. After an
  // exception they stay wrong, which does no harm because the pass is dropped.
  TRadComponent* outer = pass_->Current;
  const bool outerRoot = pass_->Root;
  pass_->Current = component;
  pass_->Root = parent == nullptr;
  // 8. and 9.
  pass_->ScaledFound = false;
  // Both flags are cleared for each component. The root's are used right after its own properties,
  // before the first child clears them again.
  pass_->BiDiModeFound = false;
  while (!r.EndOfList()) ReadProperty(depth);
  // 10.
  if (!parent) {
    // The added properties must be written before the zero byte that ends the property list; after
    // it they would be read as children.
    doesScaledExist_ = pass_->ScaledFound;
    AddRootProperties();
  }
  // 11.
  if (w) w->WriteByte(0);
  // 12. The children.
  int child = 0;
  while (!r.EndOfList()) ReadComponent(component, child++, depth + 1);
  // Closes the list of children; the zero byte before it closed the properties, so a component
  // without either ends in two zero bytes.
  if (w) w->WriteByte(0);
  pass_->Current = outer;
  pass_->Root = outerRoot;
}

// Adds what the stream of a form lacks: Scaled = False when the scaling option asks for it, and
// the right-to-left pair when the built language reads that way. Properties that are present are
// changed in ReadValue instead, and the flags keep a property from being written twice.
void TVclForm::AddRootProperties() {
  TVclWriter* w = pass_->W();
  // GetKind() is still the kind from before this pass, since ProcessStream stores the newly found
  // one only when the pass is over.
  if (!w || GetKind() != fkForm) return;
  if (!pass_->ScaledFound && ScalingOption() == vsSetScaledFalse) {
    w->WriteShortString("Scaled");
    w->WriteByte(vaFalse);
  }
  if ((GetFormOptions() & (1u << foSetBidi)) && BuildsRightToLeft() && !pass_->BiDiModeFound) {
    w->WriteShortString("BiDiMode");
    w->WriteIdent("bdRightToLeft");
    w->WriteShortString("ParentBiDiMode");
    w->WriteByte(vaFalse);
  }
}

// Called several times for one property when it holds a list or a collection, so the handled mark
// is cleared each time. The component may change the value in place, which is why the writing
// always follows this call.
void TVclForm::Apply(TVclProperty& property) {
  property.SetForm(this);
  property.SetComponent(pass_->Current);
  property.ClearHandled();
  pass_->Current->ApplyVclProperty(property);
}

void TVclForm::ReadProperty(int depth) {
  // Each level of collection counts twice, once in depth and once in the stack of open properties:
  // a property of the root counts 0, one in an item of its collection 2, one in a collection
  // within that 4.
  if (depth + static_cast<int>(pass_->Properties.size()) > limits::kMaxVclComponentNesting)
    throw EFormatError(pass_->Reader.Input().Source(), pass_->Reader.Input().Position(), "form stream property",
                       Format(SVclTooDeep, {limits::kMaxVclComponentNesting}));
  TVclReader& r = pass_->Reader;
  TVclWriter* w = pass_->W();
  auto property = std::make_unique<TVclProperty>();
  property->Parent = pass_->CurrentProperty();
  property->SetForm(this);
  property->SetComponent(pass_->Current);
  // The stack holds pointers, so this reference stays valid while nested properties make the
  // vector grow.
  TVclProperty& p = *property;
  pass_->Properties.push_back(std::move(property));
  const AnsiString name = r.ReadShortString("form stream property name");
  if (w) w->WriteShortString(name);
  p.SetName(name);
  // Only direct properties of the root tell the kind, not those inside its collections. If several
  // of these names occur, the last one in the stream decides.
  if (pass_->Root && !p.Parent) {
    if (name == "Functions.DATA" || name == "Page.Columns")
      pass_->FoundKind = fkReport;
    else if (name == "PixelsPerInch")
      pass_->FoundKind = fkForm;
  }
  ReadValue(p, depth);
  if (pass_->Current->GetTypeName() == "TZtResDllDictionary" && name == "ResourceDLLPath")
    Hint(Format(SVclResourceDllPathHint, {p.GetString()}));
  // Destroys the property, so p must not be used after this.
  pass_->Properties.pop_back();
}

// The type byte is only peeked at. The simple cases skip it themselves, while ReadInteger and the
// list and collection readers consume it on their own. An unknown type raises, because without its
// length the rest of the stream could not be found.
void TVclForm::ReadValue(TVclProperty& p, int depth) {
  TVclReader& r = pass_->Reader;
  ByteReader& in = r.Input();
  TVclWriter* w = pass_->W();
  const bool build = pass_->Build;
  const std::uint8_t type = r.PeekByte();
  // The test keeps a byte beyond the known types from indexing outside the set.
  if (type <= kVclMaxValueType) typesMet_.set(type);
  switch (type) {
    case vaNull:
    case vaNil:
      in.Skip(1, "form stream value");
      if (w) w->WriteByte(type);
      return;
    case vaDate:
    case vaInt64: {
      in.Skip(1, "form stream value");
      // Copied as raw bytes; the component never sees dates and 64-bit integers, so they cannot be
      // changed in a build.
      const ByteSpan bytes = in.ReadSpan(8, "form stream 8-byte value");
      if (w) {
        w->WriteByte(type);
        w->WriteBytes(bytes);
      }
      return;
    }
    case vaFalse:
    case vaTrue: {
      in.Skip(1, "form stream value");
      p.Kind = vkBoolean;
      p.Boolean = type == vaTrue;
      Apply(p);
      // Comes after Apply, so the option has the last word: with vsSetScaledFalse, Scaled becomes
      // False unless borderStyle_ is that of a dialog. That field is set where an earlier
      // BorderStyle identifier was read in a build.
      if (build && SameAsciiText(p.GetName(), "Scaled")) {
        pass_->ScaledFound = true;
        if (borderStyle_ != fbsDialog && ScalingOption() == vsSetScaledFalse) p.Boolean = false;
      }
      if (w) w->WriteByte(p.Boolean ? vaTrue : vaFalse);
      return;
    }
    case vaInt8:
    case vaInt16:
    case vaInt32: {
      p.Kind = vkInteger;
      p.Integer = r.ReadInteger();
      Apply(p);
      if (w) {
        if (p.ColourSet)
          WriteColor(p.GetColor());
        else
          w->WriteInteger(p.Integer);
      }
      return;
    }
    case vaExtended: {
      in.Skip(1, "form stream value");
      const ByteSpan bytes = in.ReadSpan(10, "form stream extended float");
      p.Kind = vkFloat;
      p.Float = DecodeExtended(bytes);
      // An unchanged number is written back with its original bytes, so encoding it anew cannot
      // disturb it. NaN needs its own test because it never equals itself.
      const long double read = p.Float;
      Apply(p);
      if (w) {
        w->WriteByte(vaExtended);
        const bool same = p.Float == read || (std::isnan(p.Float) && std::isnan(read));
        w->WriteBytes(same ? bytes : ByteSpan(EncodeExtended(p.Float)));
      }
      return;
    }
    case vaSingle: {
      in.Skip(1, "form stream value");
      const ByteSpan bytes = in.ReadSpan(4, "form stream single float");
      float single = 0;
      // The bits are put together byte by byte from little-endian order and copied, so the result
      // does not depend on the byte order of the machine.
      std::uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
      std::memcpy(&single, &bits, 4);
      p.Kind = vkFloat;
      p.Float = single;
      const long double read = p.Float;
      Apply(p);
      if (w) {
        w->WriteByte(vaSingle);
        if (p.Float == read || (std::isnan(p.Float) && std::isnan(read))) {
          w->WriteBytes(bytes);
        } else {
          single = static_cast<float>(p.Float);
          std::memcpy(&bits, &single, 4);
          w->Output().WriteU32LE(bits);
        }
      }
      return;
    }
    case vaCurrency: {
      in.Skip(1, "form stream value");
      p.Kind = vkCurrency;
      p.Currency = static_cast<std::int64_t>(in.ReadU64LE("form stream currency"));
      Apply(p);
      if (w) {
        w->WriteByte(vaCurrency);
        w->Output().WriteU64LE(static_cast<std::uint64_t>(p.Currency));
      }
      return;
    }
    case vaString:
    case vaLString: {
      in.Skip(1, "form stream value");
      // The types differ only in the width of the length. The output need not keep the type:
      // WriteTextValue chooses it from the target's encoding and the length of the new text.
      const std::size_t length = type == vaString ? in.ReadU8("form stream string length")
                                                  : in.ReadU32LE("form stream string length");
      p.Kind = vkText;
      p.Text = DecodeAnsi(in.ReadString(length, "form stream string"));
      Apply(p);
      if (w) WriteTextValue(p.Text);
      return;
    }
    case vaWString: {
      in.Skip(1, "form stream value");
      const std::uint32_t units = in.ReadU32LE("form stream wide string length");
      p.Kind = vkText;
      p.Text = in.ReadWideLE(units, "form stream wide string");
      Apply(p);
      if (w) WriteWideText(p.Text);
      return;
    }
    case vaUTF8String: {
      in.Skip(1, "form stream value");
      const std::uint32_t length = in.ReadU32LE("form stream UTF-8 string length");
      p.Kind = vkText;
      p.Text = Utf8ToWide(in.ReadString(length, "form stream UTF-8 string"));
      Apply(p);
      if (w) WriteWideText(p.Text);
      return;
    }
    case vaIdent: {
      in.Skip(1, "form stream value");
      p.Kind = vkIdent;
      p.Text = Utf8ToWide(r.ReadShortString("form stream identifier"));
      Apply(p);
      if (build && SameAsciiText(p.GetName(), "BorderStyle")) {
        // An unknown name leaves the former style in place.
        for (std::size_t i = 0; i < std::size(vcl_form::kBorderStyles); ++i)
          if (vcl_form::SameText(p.Text, vcl_form::kBorderStyles[i])) borderStyle_ = static_cast<TFormBorderStyle>(i);
      }
      if (build && SameAsciiText(p.GetName(), "BiDiMode")) {
        pass_->BiDiModeFound = true;
        // Turns a left-to-right form element round for a right-to-left language. Any other mode is
        // kept, and the flag keeps AddRootProperties from adding a second BiDiMode.
        if (BuildsRightToLeft() && vcl_form::SameText(p.Text, u"bdLeftToRight")) p.Text = u"bdRightToLeft";
      }
      if (w) {
        if (p.ColourSet)
          WriteColor(p.GetColor());
        else
          WriteIdentValue(p.Text);
      }
      return;
    }
    case vaBinary: {
      in.Skip(1, "form stream value");
      const std::uint32_t length = in.ReadU32LE("form stream binary length");
      p.Kind = vkBinary;
      if (length > 0) p.Data = in.ReadString(length, "form stream binary data");
      Apply(p);
      if (w) {
        w->WriteByte(vaBinary);
        // A block that was empty when read is written empty, whatever Apply put into Data.
        const AnsiString& data = length > 0 ? p.Data : AnsiString();
        w->Output().WriteU32LE(static_cast<std::uint32_t>(data.size()));
        w->Output().WriteString(data);
      }
      return;
    }
    case vaSet: {
      in.Skip(1, "form stream value");
      p.BeginSet();
      for (;;) {
        const AnsiString member = r.ReadShortString("form stream set element");
        // An empty name ends the set; its length byte is the zero written back below.
        if (member.empty()) break;
        p.Members->push_back(Utf8ToWide(member));
      }
      Apply(p);
      if (w) {
        w->WriteByte(vaSet);
        if (p.Members)
          for (const WideString& member : *p.Members) w->WriteShortString(WideToUtf8(member));
        w->WriteByte(0);
      }
      p.EndSet();
      return;
    }
    case vaList:
      // These two hold one text cut into lines, so they are offered to the component as a whole;
      // other lists are handled item by item.
      if (p.GetName() == "Lines.Strings" || p.GetName() == "SQL.Strings")
        ReadStringList(p);
      else
        ReadList(p, depth);
      return;
    case vaCollection:
      ReadCollection(p, depth);
      return;
    default:
      throw EFormatError(in.Source(), in.BaseOffset() + in.Position(), "form stream value type",
                         Format(SVclUnknownValue, {static_cast<int>(type)}));
  }
}

// Joins the items with line breaks, applies them as one text and splits the result again, so a
// translation may have more or fewer lines than the original. Items "a" and "b" are seen as "a",
// CR, LF, "b", CR, LF and come back as two items. An item that contains a line break itself is
// written as several.
void TVclForm::ReadStringList(TVclProperty& p) {
  TVclReader& r = pass_->Reader;
  ByteReader& in = r.Input();
  in.Skip(1, "form stream list");
  WideString text;
  int lastType = -1;
  while (!r.EndOfList()) {
    const std::uint8_t type = in.ReadU8("form stream list item type");
    if (type <= kVclMaxValueType) typesMet_.set(type);
    switch (type) {
      case vaString:
        text += DecodeAnsi(in.ReadString(in.ReadU8("form stream string length"), "form stream string"));
        break;
      case vaLString:
        text += DecodeAnsi(in.ReadString(in.ReadU32LE("form stream string length"), "form stream string"));
        break;
      case vaWString:
        text += in.ReadWideLE(in.ReadU32LE("form stream wide string length"), "form stream wide string");
        break;
      case vaUTF8String:
        text += Utf8ToWide(in.ReadString(in.ReadU32LE("form stream UTF-8 string length"), "form stream UTF-8 string"));
        break;
      default:
        // Only texts make a text list; anything else is no list we could
        // write back.
        throw EFormatError(in.Source(), in.BaseOffset() + in.Position() - 1, "form stream list item",
                           Format(SVclBadListItem, {static_cast<int>(type)}));
    }
    text += u"\r\n";
    // The type of the last item is used for all lines written, also where the list mixed several
    // types.
    lastType = type;
  }
  p.Kind = vkText;
  p.Text = text;
  Apply(p);
  TVclWriter* w = pass_->W();
  if (!w) return;
  w->WriteByte(vaList);
  // An empty list read gives no item type: its lines, if a translation
  // brings some, go as the ANSI texts a list of the compiler holds.
  const std::uint8_t type = lastType < 0 ? std::uint8_t{vaString} : static_cast<std::uint8_t>(lastType);
  for (const WideString& line : vcl_form::SplitLines(p.Text)) WriteLineOfType(line, type);
  w->WriteByte(0);
}

// The type that was read is a wish, not a promise: wide and UTF-8 lines may still take another
// form if that is shorter. ANSI lines stay ANSI even for a target with a Unicode encoding, for
// which the system's code page is used.
void TVclForm::WriteLineOfType(const WideString& line, std::uint8_t type) {
  TVclWriter* w = pass_->W();
  switch (type) {
    case vaWString: WriteWideText(line); break;
    case vaUTF8String: WriteShortestText(line); break;
    default: {
      const TTarget* target = Target();
      std::uint32_t codePage = target ? target->GetCurrentCodePage() : 0;
      if (codePage == 0 || codePage == 65001 || codePage == 1200 || codePage == 1201)
        codePage = static_cast<std::uint32_t>(SystemAnsiCodePage());
      w->WriteAnsiString(WideToAnsiCP(line, codePage));
      break;
    }
  }
}

void TVclForm::ReadList(TVclProperty& p, int depth) {
  // Lists within lists use the same property and so do not deepen its stack; they need a limit of
  // their own.
  if (p.ListDepth >= limits::kMaxVclListNesting)
    throw EFormatError(pass_->Reader.Input().Source(), pass_->Reader.Input().Position(), "form stream list",
                       Format(SVclTooDeep, {limits::kMaxVclListNesting}));
  TVclReader& r = pass_->Reader;
  r.Input().Skip(1, "form stream list");
  TVclWriter* w = pass_->W();
  if (w) w->WriteByte(vaList);
  p.BeginList();
  while (!r.EndOfList()) {
    ReadValue(p, depth);
    // Called after every item, so that the property can tell the items apart although they share
    // one name.
    p.NextItem();
  }
  p.EndList();
  if (w) w->WriteByte(0);
}

// An item is an optional integer, then vaList, then properties up to a zero byte. The integer is
// applied and written like a value of its own, and may be missing for some items and present for
// others.
void TVclForm::ReadCollection(TVclProperty& p, int depth) {
  TVclReader& r = pass_->Reader;
  ByteReader& in = r.Input();
  in.Skip(1, "form stream collection");
  TVclWriter* w = pass_->W();
  if (w) w->WriteByte(vaCollection);
  p.BeginCollection();
  while (!r.EndOfList()) {
    if (vcl_form::IsInteger(r.PeekByte())) {
      typesMet_.set(r.PeekByte());
      p.Kind = vkInteger;
      p.Integer = r.ReadInteger();
      Apply(p);
      if (w) {
        if (p.ColourSet)
          WriteColor(p.GetColor());
        else
          w->WriteInteger(p.Integer);
      }
    }
    const std::uint8_t begin = in.ReadU8("form stream collection item");
    if (begin != vaList)
      throw EFormatError(in.Source(), in.BaseOffset() + in.Position() - 1, "form stream collection item",
                         Format(SVclBadCollectionItem, {static_cast<int>(begin)}));
    if (w) w->WriteByte(vaList);
    // Tells the component that an item begins before its properties arrive. Kind still holds what
    // was set last, such as vkInteger after a leading integer.
    Apply(p);
    while (!r.EndOfList()) ReadProperty(depth + 1);
    if (w) w->WriteByte(0);
    p.NextItem();
  }
  p.EndCollection();
  if (w) w->WriteByte(0);
}

void TVclForm::WriteColor(TColor color) {
  TVclWriter* w = pass_->W();
  WideString ident;
  // Negative colours go as identifiers whatever the target wants; the others get a name only if
  // the target writes names and one exists, and are plain integers otherwise.
  if (color < 0) {
    w->WriteIdent(WideToUtf8(VclColorToText(color)));
    return;
  }
  const IVclFormTarget* target = VclTarget();
  if (target && target->WritesColorNames() && ColorToIdent(color, ident)) {
    w->WriteIdent(WideToUtf8(ident));
    return;
  }
  w->WriteInteger(color);
}

void TVclForm::WriteIdentValue(const WideString& ident) { pass_->W()->WriteIdent(WideToUtf8(ident)); }

// A target with a Unicode encoding, or without a usable code page, gets wide text, so that no
// character is lost; otherwise the text is converted to the target's current code page. Without a
// target the system's code page is used.
void TVclForm::WriteTextValue(const WideString& text) {
  const TTarget* target = Target();
  if (target) {
    const std::uint32_t codePage = target->GetCurrentCodePage();
    if (vcl_form::IsUnicodeEncoding(target->GetCurrentEncoding()) || codePage == 0 || codePage == 65001 ||
        codePage == 1200 || codePage == 1201) {
      WriteWideText(text);
      return;
    }
    pass_->W()->WriteAnsiString(WideToAnsiCP(text, codePage));
    return;
  }
  pass_->W()->WriteAnsiString(WideToAnsiCP(text, static_cast<std::uint32_t>(SystemAnsiCodePage())));
}

void TVclForm::WriteWideText(const WideString& text) {
  // UTF-8 strings are written only once one has been read, a sign that the program's own form
  // reader knows the type. ProcessStream does not clear typesMet_, so types met in an earlier pass
  // count too.
  if (!typesMet_.test(vaUTF8String)) {
    pass_->W()->WriteWString(text);
    return;
  }
  WriteShortestText(text);
}

// "Open" is 4 bytes in UTF-8 and the same in ANSI, so it goes as vaString. "Grüße" is 7 bytes
// against 10 as UTF-16 and goes as vaUTF8String. Two Chinese characters are 6 bytes against 4 and
// go as vaWString, and so does empty text, since 0 is not less than 0.
void TVclForm::WriteShortestText(const WideString& text) {
  TVclWriter* w = pass_->W();
  const std::string utf8 = WideToUtf8(text);
  if (utf8.size() < 2 * text.size()) {
    // Equal bytes in both encodings mean that the string reads the same either way, so the plain
    // type can hold it.
    if (WideToAnsiCP(text, static_cast<std::uint32_t>(SystemAnsiCodePage())) == utf8)
      w->WriteAnsiString(utf8);
    else
      w->WriteUtf8String(utf8);
    return;
  }
  w->WriteWString(text);
}

void TVclForm::ReadVclProperty(TRadProperty& property) {
  TRadForm::ReadVclProperty(property);
  if (property.GetName() == "TextHeight") textHeight_ = static_cast<int>(property.GetInteger());
}

void TVclForm::WriteAttributes(TGsXmlAttributes& attributes) const {
  TRadForm::WriteAttributes(attributes);
  // ScalesWhenBuilt works from these two values, so they are kept with the project and are known
  // without reading the stream again.
  attributes.WriteBoolean(u"doesscaledexist", doesScaledExist_, false);
  attributes.WriteInteger(u"textheight", textHeight_, 0);
}

void TVclForm::ReadFromTag(TGsXmlTag& tag) {
  TRadForm::ReadFromTag(tag);
  doesScaledExist_ = tag.Attributes.ReadBoolean(u"doesscaledexist", false);
  textHeight_ = tag.Attributes.ReadInteger(u"textheight", 0);
}

// Answers whether the build has to scale the form, and gives the measured and the stored text
// height from which a ratio can be taken. Both results are left untouched when it returns false,
// as it does for a form without a stored TextHeight.
bool TVclForm::ScalesWhenBuilt(int& textHeight, int& storedTextHeight) const {
  if (GetKind() != fkForm || doesScaledExist_ || textHeight_ == 0 || ScalingOption() != vsScaleForm) return false;
  storedTextHeight = textHeight_;
  // The height of "0" in the font the build writes, in the built language's
  // character set.
  TQtImageCanvas canvas(100, 100);
  // One of the two links is enough to take this way; the part that is missing keeps the canvas's
  // default.
  if (!FontNameLink()->IsEmpty() || !FontSizeLink()->IsEmpty()) {
    // A form stream keeps its font in parts: the name and size they write.
    if (!FontNameLink()->IsEmpty()) canvas.Font.Name = AnsiToWideCP(FontNameLink()->GetValue(), 0);
    if (!FontSizeLink()->IsEmpty()) canvas.Font.Size = FontSizeLink()->GetValue();
  } else {
    const IRadFormSettings* settings = RadFormSettingsOf(Target());
    // GetFontForLink is given the target's font replacements, so the height measured is that of
    // the font the build will use. Empty names and zero sizes leave the canvas's default.
    if (const TValueFont* font = FontLink() ? GetFontForLink(*FontLink(), settings ? settings->GetFontReplacement() : nullptr)
                                            : nullptr) {
      if (!font->Name.empty()) canvas.Font.Name = font->Name;
      if (font->Size != 0) canvas.Font.Size = font->GetRoundedSize();
    }
  }
  TDocument* doc = GetGraphDocument();
  // Set after the name and size and before measuring, since the character set can change which
  // font is really used and thus the height.
  if (TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr)
    canvas.Font.Charset = LanguageCharset(*language);
  textHeight = canvas.TextHeight(u"0");
  return true;
}

// Applies to all forms read from then on; null turns the hint off.
void SetOldDictionaryTest(TOldDictionaryTest test) { vcl_form::OldDictionaryTest() = test; }

}  // namespace gs

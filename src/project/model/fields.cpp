/*
 * Gives a value a guarded way to change, to travel through project XML, files and the clipboard,
 * and to be created again from a class name. A setter compares first, then calls BeginChange,
 * stores, marks the field as not empty and calls EndChange; the two calls find the row and
 * document through the packed owner word. XML text passes the encode hook on writing and the
 * decode hook on reading, where the string field also consults its native's line breaks. Field
 * lists and data-type lists read class names back through the one shared registry, so a class must
 * be registered before such data is loaded.
 */
#include "project/model/fields.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/code_pages.h"
#include "foundation/project_languages.h"
#include "foundation/program_folders.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "project/document/document_base.h"
#include "project/model/links.h"
#include "project/model/nodes.h"
#include "project/document/project_strings.h"
#include "project/model/rows.h"
#include "project/document/tree_dialog_strings.h"
#include "project/document/tree_dialogs.h"
#include "platform/atomic_file.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"

namespace gs {

TField::~TField() = default;

// Copies the empty flag alone. The owner stays as it is, and no change notification runs; a
// derived class adds its own value.
void TField::Assign(const TGsObject& source) { SetEmpty(GsCast<TField>(source).IsEmpty()); }

int TField::Compare(const TGsObject& other) const {
  const TField& o = GsCast<TField>(other);
  // The class name decides first, so CompareValue runs just for fields of one class. The result of
  // the name comparison is reduced to -1 or 1.
  int c = std::string_view(ClassName()).compare(o.ClassName());
  if (c != 0) return c < 0 ? -1 : 1;
  return CompareValue(o);
}

// Eight-byte alignment leaves the three low address bits zero: bit 0 holds the empty flag, bits 1
// and 2 the owner's kind. A translation at 0x1000 with an empty value gives 0x1003; clearing the
// low three bits gives 0x1000 back.
static_assert(alignof(TLink) >= 8 && alignof(TRow) >= 8 && alignof(TTranslation) >= 8,
              "a field keeps its owner's kind in the owner's low bits");

TRow* TField::GetRow() const {
  switch (Kind()) {
    case kRowKind:
      return reinterpret_cast<TRow*>(owner_ & kOwnerMask);
    case kTranslationKind:
      // The translation is asked on each call, so the field stores no row pointer of its own that
      // could go stale.
      return reinterpret_cast<const TTranslation*>(owner_ & kOwnerMask)->GetRow();
    default:
      return nullptr;
  }
}

void TField::SetTranslation(TTranslation* translation) {
  if (translation) {
    SetOwner(reinterpret_cast<std::uintptr_t>(translation), kTranslationKind);
  } else if (Kind() == kTranslationKind) {
    // The row must be fetched while the translation is still the owner, because SetOwner
    // overwrites the word it is found through. Without a row the field ends as link kind with a
    // null owner, which reads as no owner.
    TRow* row = GetRow();
    SetOwner(reinterpret_cast<std::uintptr_t>(row), row ? kRowKind : kLinkKind);
  }
}

TField* TField::GetNativeField() const {
  TRow* row = GetRow();
  return row ? row->GetNative() : nullptr;
}

bool TField::IsNative() const {
  TRow* row = GetRow();
  // A field without a row, or in a row that has no native yet, counts as native too.
  return !row || !row->GetNative() || row->GetNative() == this;
}

TDocument* TField::GetDocument() const {
  // At most one owner is packed in the field, so a link and a row never compete here; a
  // translation's value reaches the document through its row.
  if (TLink* link = GetLink()) return link->GetDocument();
  if (TRow* row = GetRow()) return row->GetDocument();
  return nullptr;
}

int TField::GetMaxChars() const {
  TRow* row = GetRow();
  if (!row) return 0;
  if (row->GetMaxChars() > 0) return row->GetMaxChars();
  TNode* node = row->GetNode();
  return node ? node->GetDefaultMaxChars() : 0;
}

void TField::BeginChange() {
  TDocument* doc = GetDocument();
  // During a load or a bulk update the row is neither marked nor told. A row without a document
  // goes on, and its methods then receive null.
  if (doc && (doc->IsLoading() || doc->IsUpdating())) return;
  TRow* row = GetRow();
  if (!row) return;
  // Only the row's own native keeps an old value; the old native itself
  // and translations do not. A field of a row has the row's document.
  if (row->GetNative() == this) row->MarkChanged(doc);
  row->ValueChanging(doc);
}

// Works in three stages: a loading document hears nothing, an updating one is just marked
// modified, and otherwise the translation's test flag is reset and the row is told.
void TField::EndChange() {
  TDocument* doc = GetDocument();
  if (doc && doc->IsLoading()) return;
  if (doc) doc->Modified();
  if (doc && doc->IsUpdating()) return;
  TRow* row = GetRow();
  if (TTranslation* translation = GetTranslation(); translation && row) {
    TField* native = row->GetNative();
    // A translation may hold a value only beside a native that has one. Loads and bulk updates
    // have returned above, so they are not held to this here.
    if (!native || native->IsEmpty()) throw Exception(SNativeFieldNotAssigned, {ClassName(), GetAsText()});
    translation->SetTest(false);
  }
  if (row) row->Changed(doc);
}

void TField::Clear() {
  // Clearing an empty field is no change and notifies nobody. Afterwards IsEmpty holds, unlike
  // after setting an empty text, which leaves a value of length zero.
  if (IsEmpty()) return;
  BeginChange();
  ClearValue();
  SetEmpty(true);
  EndChange();
}

void TField::Changed() {
  if (TTranslation* translation = GetTranslation()) translation->ValueChanged();
}

void TField::CopyToClipboard() const {
  IClipboard& clipboard = Clipboard();
  clipboard.Clear();
  clipboard.SetAsWideText(GetAsText());
}

void TField::PasteFromClipboard() {
  IClipboard& clipboard = Clipboard();
  // An empty clipboard leaves the value alone; the notification still runs.
  if (clipboard.HasWideText())
    SetAsText(clipboard.GetAsWideText());
  else if (clipboard.HasText())
    SetAsText(AnsiToWideCP(clipboard.GetAsText(), 0));
  Changed();
}

// False means the dialog was cancelled. A file that cannot be read leaves through the exception of
// LoadFromFile instead.
bool TField::LoadWithDialog() {
  std::unique_ptr<IFileDialog> dialog = Dialogs().Create<IFileDialog>();
  TFileDialogOptions options;
  if (IsBinary()) {
    options.Title = LoadResString(SLoadBinaryTitle);
    options.Filter = LoadResString(SFieldAllFilesFilter);
  } else {
    options.Title = LoadResString(SLoadTextTitle);
    options.Filter = LoadResString(SFieldTextFilesFilter);
    options.DefaultExtension = "txt";
  }
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return false;
  LoadFromFile(fileName);
  return true;
}

bool TField::SaveWithDialog() const {
  std::unique_ptr<IFileDialog> dialog = Dialogs().Create<IFileDialog>();
  TFileDialogOptions options;
  options.Save = true;
  options.ConfirmOverwrite = true;
  if (IsBinary()) {
    options.Title = LoadResString(SSaveBinaryTitle);
    options.Filter = LoadResString(SFieldAllFilesFilter);
  } else {
    options.Title = LoadResString(SSaveTextTitle);
    options.Filter = LoadResString(SFieldTextFilesFilter);
    options.DefaultExtension = "txt";
  }
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return false;
  SaveToFile(fileName);
  return true;
}

namespace {

bool StartsWithBom(const std::string& bytes) {
  // Plain char may be signed, in which case the byte 0xEF would read as -17 and never equal 0xEF;
  // hence the cast.
  auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return true;
  return bytes.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF));
}

// The whole text with its line breaks as they stand.
WideString DecodeTextFile(const std::string& bytes) {
  TGsTextFile file;
  // With the breaks left on each line, joining the lines rebuilds the text; otherwise they would
  // run together.
  file.SetKeepLineBreaks(true);
  // UTF-8 is set just for bytes without a mark that are valid UTF-8. Pure ASCII passes this test
  // as well and decodes to the same characters.
  if (!StartsWithBom(bytes) && IsValidUtf8(bytes)) file.SetEncoding(tffUtf8);
  file.OpenStream(std::make_unique<std::istringstream>(bytes));
  WideString text;
  while (!file.Eof()) text += file.ReadLine();
  file.Close();
  return text;
}

}  // namespace

void TField::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  // The result is an errno value, zero on success. A read error has its own message; other errors
  // name the file and the system's reason.
  if (const int error = ReadFileContents(fileName, bytes)) {
    if (error == EIO) throw Exception(STextReadError);
    throw Exception(STextOpenError, {fileName, std::string(std::strerror(error))});
  }
  if (bytes.empty()) return;
  if (IsBinary())
    SetAsBinary(bytes);
  else
    SetAsText(DecodeTextFile(bytes));
}

void TField::SaveToFile(const std::string& fileName) const {
  std::string bytes;
  if (IsBinary()) {
    bytes = GetAsBinary();
  } else {
    WideString text = GetAsText();
    // The three bytes are the UTF-8 mark that StartsWithBom recognises, so a saved text loads with
    // the right encoding. An empty text gets no mark.
    if (!text.empty()) bytes = "\xEF\xBB\xBF" + WideToUtf8(text);
  }
  if (int error = WriteFileAtomically(fileName, bytes); error != 0)
    throw Exception(SFieldFileError, {fileName, std::string(std::strerror(error))});
}

void TField::WriteToXml(TGsXmlFile& file, const WideString& elementName, TGsXmlAttributes* attributes) const {
  // The encoding is a virtual hook, so a derived class changes the escapes without repeating the
  // writing. The attributes are used only when an element name is given.
  WideString text = EncodeForXml(GetAsText());
  if (!elementName.empty())
    file.WriteTextElementWithAttributes(elementName, text, attributes);
  else
    file.WriteText(text);
}

unsigned TField::GetTextFlags(int options, const TGsProjectLanguage* language) const {
  // dtNoPrefix draws an ampersand as it stands instead of underlining the next character.
  unsigned flags = dtWordBreak | dtNoPrefix;
  if (options & kPaintWithRenderer) flags |= dtNoFullWidthCharBreak;
  if (language && language->IsRightToLeft()) flags |= dtRight;
  return flags;
}

int TField::MeasureValue(TCanvas& canvas, int width, const TGsProjectLanguage* language, int options) const {
  TRect rect{0, 0, width, 0};
  // The height starts at zero because dtCalcRect computes it without drawing. The other flags
  // match PaintValue, so text wraps the same when measured and when drawn.
  return canvas.DrawText(GetDisplayText(), rect, GetTextFlags(options, language) | dtCalcRect).Height();
}

void TField::PaintValue(TCanvas& canvas, const TRect& rect, const TGsProjectLanguage* language, int options) const {
  canvas.DrawText(GetDisplayText(), rect, GetTextFlags(options, language));
}

// Going through SetAsText applies the class's own setter rules to loaded values too.
void TField::ReadFromXml(TGsXmlTag& tag) { SetAsText(DecodeFromXml(tag.GetText())); }

// ---------------------------------------------------------------------------

void TStringField::Assign(const TGsObject& source) {
  TField::Assign(source);
  // The value is copied directly: neither the character limit nor the change protocol applies.
  value_ = GsCast<TStringField>(source).value_;
}

WideString TStringField::GetTypeName() const { return LoadResString(SStringTypeName); }

void TStringField::SetAsText(const WideString& text) { StoreText(text); }

void TStringField::StoreText(std::u16string_view text) {
  std::u16string_view cut = text;
  int limit = GetMaxChars();
  // The cut comes before the comparison. With a limit of 5, "abcdefg" becomes "abcde", and if that
  // is already stored, nothing changes and nobody is notified.
  if (limit > 0 && static_cast<int>(cut.size()) > limit) cut = cut.substr(0, static_cast<std::size_t>(limit));
  // The empty flag is tested as well: a cleared field given an empty text has an equal value but
  // must still become a field with a value.
  if (!IsEmpty() && value_.Equals(cut)) return;
  BeginChange();
  // The store stands between the two calls, so BeginChange still sees the old value and EndChange
  // the new one.
  value_.Assign(cut);
  SetEmpty(false);
  EndChange();
}

namespace {

// A text the escapes leave as it is: no '#', no control character but the
// kept tab, no surrogate and no non-character. Most texts of a project are
// such, and a save writes hundreds of thousands of them.
bool NeedsNoXmlEscape(std::u16string_view text) {
  // Eight code units at a time, in the compiler's vectors; the rest alone.
  using TUnits = std::uint16_t __attribute__((vector_size(16)));
  // Each comparison fills a matching lane with ones. The subtraction wraps in 16 bits, so one test
  // covers the surrogates: 0xDFFF gives 0x7FF and matches, 0xD7FF gives 0xFFFF and does not. CR
  // and LF fall under the control characters.
  auto escapes = [](TUnits u) {
    return ((u < 0x20) & (u != 0x09)) | (u == 0x23) | ((u - 0xD800) < 0x800) | (u >= 0xFFFE);
  };
  TUnits found{};
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    TUnits u;
    // memcpy is used because the text need not lie on a 16-byte boundary.
    std::memcpy(&u, text.data() + i, sizeof u);
    found |= escapes(u);
  }
  // The tail is padded with spaces, which need no escape.
  TUnits tail = TUnits{} + 0x20;
  // At most seven units remain here. A text of 19 units takes two full blocks, then three units in
  // the tail beside five spaces.
  for (std::size_t k = 0; i < text.size(); ++i, ++k) tail[k] = text[i];
  found |= escapes(tail);
  for (int k = 0; k < 8; ++k)
    if (found[k] != 0) return false;
  return true;
}

// Whether the text holds a '#', the mark of every escape the project file
// writes; eight code units at a time, as above, since a load asks it of
// every native and translation.
bool HoldsEscapeMark(std::u16string_view text) {
  using TUnits = std::uint16_t __attribute__((vector_size(16)));
  TUnits found{};
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    TUnits u;
    std::memcpy(&u, text.data() + i, sizeof u);
    found |= u == 0x23;
  }
  // The full blocks are judged together after the loop, and then the last units, fewer than eight,
  // one by one.
  for (int k = 0; k < 8; ++k)
    if (found[k] != 0) return true;
  for (; i < text.size(); ++i)
    if (text[i] == u'#') return true;
  return false;
}

}  // namespace

WideString TStringField::EncodeForXml(WideString text) const {
  // A literal '#' must take the escaping path as well, since the reader treats it as the start of
  // an escape.
  if (NeedsNoXmlEscape(text)) return text;
  // Translations merge line breaks into one escape and take the native's
  // style back when read; natives keep every CR and LF as written.
  return WideEscapeTextForXml(text, u"\t", GetTranslation() != nullptr);
}

WideString TStringField::DecodeFromXml(WideString text) const {
  // Without an escape the native's line breaks are not asked for.
  if (!HoldsEscapeMark(text)) return text;
  // CR LF stands in when there is no native or it is empty. A translation therefore gets its
  // native's line breaks only if the native was read before it.
  TGsNewLine newLine = nlCrLf;
  TField* native = GetNativeField();
  if (native && !native->IsEmpty()) newLine = GetLineBreakKind(native->GetAsText());
  return WideUnescapeTextFromXml(text, newLine);
}

void TStringField::ReadFromXml(TGsXmlTag& tag) {
  const std::u16string_view text = tag.Value.View();
  if (HoldsEscapeMark(text))
    StoreText(DecodeFromXml(WideString(text)));
  else
    StoreText(text);
}

bool TStringField::Edit() {
  std::unique_ptr<IStringTranslationDialog> dialog = Dialogs().TryCreate<IStringTranslationDialog>();
  if (!dialog) return false;
  // The document keeps its languages by code; the dialog gets the language
  // that code names, with its script, direction and code page.
  std::unique_ptr<TGsProjectLanguage> language;
  if (TDocument* doc = GetDocument()) {
    int index = doc->GetCurrentLanguageIndex();
    // Without a valid current language the dialog is given a null language.
    if (index >= 0 && index < doc->LanguageCount())
      language = TGsProjectLanguage::CreateFromCode(WideToUtf8(doc->GetLanguageCode(index)));
  }
  // The dialog gets a plain pointer; the local owner keeps the language alive until the dialog has
  // finished.
  dialog->SetLanguage(language.get());
  TField* native = GetNativeField();
  dialog->SetNative(native ? native->GetAsText() : WideString());
  dialog->SetTranslation(GetAsText());
  if (!dialog->Execute()) return false;
  // The dialog's text goes through the normal setter, so it is cut to the limit, and an unchanged
  // text causes no notification.
  SetAsText(dialog->GetTranslation());
  return true;
}

int TStringField::CompareValue(const TField& other) const {
  // The unchecked cast relies on Compare having matched the class names first.
  return value_.Compare(static_cast<const TStringField&>(other).value_);
}

// ---------------------------------------------------------------------------

TFieldClass TFieldFactory::Find(std::string_view name) const {
  // Compares the characters of the names, case-sensitively, not the pointers.
  for (TFieldClass c : classes_)
    if (name == c->Name) return c;
  return nullptr;
}

// The type name is a virtual of the field, so a temporary field is created just to ask it; the
// next method does the same. An index out of range throws.
WideString TFieldFactory::GetTypeName(int index) const { return GetClass(index)->Create()->GetTypeName(); }

bool TFieldFactory::IsDefaultDataType(int index) const { return GetClass(index)->Create()->IsDefaultDataType(); }

void TFieldFactory::Register(TFieldClass fieldClass) {
  // The test comes before either registry is touched, so a refused name leaves both as they were.
  if (Find(fieldClass->Name)) throw Exception(SFieldAlreadyRegistered, {fieldClass->Name});
  classes_.push_back(fieldClass);
  // The lambda keeps the bare pointer, so the class info must live as long as the registry; the
  // static one from FieldClassOf does.
  TGsObject::ClassRegistry().Register(fieldClass->Name,
                                      [fieldClass] { return std::unique_ptr<TGsObject>(fieldClass->Create()); });
}

TFieldFactory& FieldFactory() {
  static TFieldFactory factory;
  return factory;
}

void RegisterField(TFieldClass fieldClass) { FieldFactory().Register(fieldClass); }

void RegisterBaseFields() {
  // The static's initializer runs on the first call alone. A second registration of the same name
  // would throw.
  static const bool once = (RegisterField(TStringField::StaticFieldClass()), true);
  (void)once;
}

std::unique_ptr<TField> CreateFieldByName(std::string_view name) {
  TFieldClass c = FieldFactory().Find(name);
  // Throws instead of returning null, so callers use the result without a test.
  if (!c) throw EClassNotFound(SClassNotFound, {std::string(name)});
  return c->Create();
}

// ---------------------------------------------------------------------------

TFieldList::TFieldList() = default;
TFieldList::~TFieldList() = default;

TField* TFieldList::FindByText(const WideString& text) const {
  for (int i = 0; i < Count(); ++i)
    if (GetField(i)->GetAsText() == text) return GetField(i);
  return nullptr;
}

void TFieldList::AddUnique(std::unique_ptr<TField> field) {
  // A null field is dropped without a notification; otherwise ownership passes to the list.
  if (!field) return;
  list_.Add(std::move(field));
  Changed();
}

void TFieldList::AddString(const WideString& text) {
  auto field = std::make_unique<TStringField>();
  // The field has no owner yet, so no limit cuts the text and the change protocol finds no row or
  // document to tell.
  field->SetAsText(text);
  AddUnique(std::move(field));
}

void TFieldList::Delete(int index) {
  list_.Delete(index);
  Changed();
}

void TFieldList::Clear() {
  list_.Clear();
  Changed();
}

void TFieldList::Changed() {
  if (OnChange) OnChange(*this);
}

bool TFieldList::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TFieldList*>(&other);
  // Fields are compared position by position, so the same values in another order are not equal.
  if (!o || o->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!GetField(i)->IsEqual(*o->GetField(i))) return false;
  return true;
}

void TFieldList::Assign(const TGsObject& source) {
  const auto& s = GsCast<TFieldList>(source);
  // Clearing the list first would destroy the source when a list is assigned to itself.
  if (&s == this) return;
  list_.Clear();
  for (int i = 0; i < s.Count(); ++i) list_.Add(CloneAs<TField>(*s.GetField(i)));
  // One notification follows the whole copy, whereas reading from a tag notifies after each item.
  Changed();
}

void TFieldList::SaveToFile(const std::string& fileName) const {
  TGsXmlFile file;
  file.BeginWrite(fileName);
  WriteToXml(file, u"fields");
  file.EndWrite();
}

void TFieldList::LoadFromFile(const std::string& fileName) {
  TGsXmlFile file;
  file.LoadFromFile(fileName);
  // The root is checked before anything is read, so a file of another kind leaves the list
  // unchanged.
  if (!file.Root || file.Root->Name != u"fields") throw Exception(SFileDoesNotContainFields);
  ReadFromTag(*file.Root);
}

void TFieldList::WriteChildren(TGsXmlFile& file) const {
  for (int i = 0; i < Count(); ++i) {
    TField* field = GetField(i);
    TGsXmlAttributes attributes;
    // The class is written only when it is not the string field; ReadFromTag takes a missing
    // attribute as a string field.
    if (std::string_view(field->ClassName()) != TStringField::StaticClassName())
      attributes.WriteString(u"class", Utf8ToWide(field->ClassName()));
    field->WriteToXml(file, u"item", &attributes);
  }
}

void TFieldList::ReadFromTag(TGsXmlTag& tag) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    // Passes over nodes that are not elements, such as text between the items.
    if (child->Kind != xnElement && child->Kind != xnEmptyElement) continue;
    if (child->Name != u"item") continue;
    WideString className = child->Attributes.ReadString(u"class");
    std::unique_ptr<TField> field = className.empty() ? std::make_unique<TStringField>()
                                                      : CreateFieldByName(WideToUtf8(className));
    // The value is read before the field joins the list, so listeners see it complete.
    field->ReadFromXml(*child);
    AddUnique(std::move(field));
  }
}

// ---------------------------------------------------------------------------

bool TDataTypes::Contains(TFieldClass fieldClass) const {
  for (TFieldClass c : types_)
    if (c == fieldClass) return true;
  return false;
}

// Copies pointers to class infos; the list does not own them.
void TDataTypes::Assign(const TGsObject& source) { types_ = GsCast<TDataTypes>(source).types_; }

bool TDataTypes::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TDataTypes*>(&other);
  if (!o || o->Count() != Count()) return false;
  // Order does not matter here: a list of A and B equals one of B and A.
  for (TFieldClass c : types_)
    if (!o->Contains(c)) return false;
  return true;
}

bool TDataTypes::IsDefault() const { return IsEqual(DefaultDataTypes()); }

void TDataTypes::SetDefaults() { Assign(DefaultDataTypes()); }

void TDataTypes::WriteChildren(TGsXmlFile& file) const {
  for (TFieldClass c : types_) file.WriteTextElement(u"class", Utf8ToWide(c->Name));
}

void TDataTypes::ReadFromTag(TGsXmlTag& tag) {
  // The old types go first, so the tag replaces the list. A name that is not registered throws at
  // that point, with the types before it already added.
  Clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (child->Name != u"class") continue;
    std::string name = WideToUtf8(child->GetText());
    TFieldClass c = FieldFactory().Find(name);
    if (!c) throw EClassNotFound(SClassNotFound, {name});
    Add(c);
  }
}

const TDataTypes& DefaultDataTypes() {
  // Rebuilt from the registry on each call, so classes registered later are
  // part of it.
  static TDataTypes defaults;
  // Every call refills the same static object, so a reference kept from an earlier call shows the
  // newer content; copy the list to keep a state.
  defaults.Clear();
  const TFieldFactory& factory = FieldFactory();
  for (int i = 0; i < factory.GetCount(); ++i)
    if (factory.IsDefaultDataType(i)) defaults.Add(factory.GetClass(i));
  return defaults;
}

}  // namespace gs

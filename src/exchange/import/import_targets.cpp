/*
 * Reads translations from project, text, TMX, CSV, Gsd, Borland and XLIFF files and from database
 * fields, and passes them to a translation memory or to a project. Execute prepares one of the two
 * modes and calls the virtual Import, which reports texts through AddPair for a memory, or through
 * NewEntry and EntryFor for a project. Project entries gather in Datas and reach the document only
 * when TImporter::Merge runs after Import has returned, so an exception while reading merges
 * nothing. Execute creates Datas in project mode only, which is why the readers test Memory before
 * touching it.
 */
#include "exchange/import/import_targets.h"

#include <algorithm>
#include <fstream>

#include "exchange/import/import_strings.h"
#include "exchange/import/importer.h"
#include "db/database.h"
#include "db/dataset.h"
#include "foundation/code_pages.h"
#include "foundation/parser.h"
#include "foundation/scope_exit.h"
#include "foundation/text_file.h"
#include "foundation/tmx_file.h"
#include "foundation/xliff_file.h"
#include "foundation/xml_document.h"
#include "foundation/xml_parser.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/options/translation_memory.h"

namespace gs {

namespace {

// Gives 0 for an empty code and for one that CreateFromCode does not know, the same value the text
// import passes for its native, context and comment columns.
std::uint32_t CodePageOfCode(const AnsiString& code) {
  if (code.empty()) return 0;
  auto language = TGsProjectLanguage::CreateFromCode(code);
  return language ? language->GetCodePage() : 0;
}

// The tables store the address of the text and not the text itself, so they do not depend on the
// strings of the other source file being constructed first.
const TFileData kProjectType{&SFileTypeProject, "gpr"};
const TFileData kTextType{&SFileTypeText, "txt"};
const TFileData kTmxType{&SFileTypeTmx, "tmx"};
const TFileData kCsvType{&SFileTypeCsv, "csv"};
const TFileData kGsdType{&SFileTypeGsd, "gsd"};
const TFileData kBorlandType{&SFileTypeBorland, "xml"};
const TFileData kXliffType{&SFileTypeXliff, "xlf"};

// The statuses of a TMX unit are the names of the enumerations ("tsReady").
int EnumIndex(const WideString& name, std::initializer_list<const char16_t*> names) {
  // The position in the list is the result, so callers must list the names in the order of the
  // enumeration they store. A name that is not in the list gives -1, which callers take as "leave
  // the status alone".
  int i = 0;
  for (const char16_t* n : names) {
    if (name == n) return i;
    ++i;
  }
  return -1;
}

// Undoes the escaping of line breaks and other control characters in project rows and text
// columns. In a text column it has to run after the code page conversion and after the line was
// split, or an unescaped separator would break the columns.
WideString Decode(const WideString& text) { return WideUnescapeControlChars(text, nlCrLf); }

}  // namespace

// ---------------------------------------------------------------------------
// TImportTarget

TImportTarget::TImportTarget() = default;
TImportTarget::~TImportTarget() = default;

// Appends to the caller's list without clearing it, and goes through the virtual
// DetectImportLanguages, so each kind supplies only that one.
void TImportTarget::DetectLanguages(std::vector<AnsiString>& codes) {
  TGsProjectLanguages languages;
  DetectImportLanguages(languages);
  for (int i = 0; i < languages.Count(); ++i) codes.push_back(languages.GetLanguage(i)->GetFullLocaleCode());
}

bool TImportTarget::Prepare(bool, int& subSteps) {
  subSteps = 100;
  return true;
}

// Returns true when the import should stop. A handler in OnProgress takes precedence, and the
// global task is then neither stepped nor asked; with neither a handler nor a document the import
// cannot be cancelled from here.
bool TImportTarget::Progress(std::int64_t total, std::int64_t position) {
  if (OnProgress) {
    bool cancel = false;
    OnProgress(*this, cancel, total, position);
    return cancel;
  }
  if (Document) {
    TTask* task = GlobalTask();
    task->Step();
    return task->IsCancelled();
  }
  return false;
}

// Gives the position of a language among the chosen ones, which is also the index of its text in
// an entry. The result is -1 without a language list, so callers check it before GetTranslation.
int TImportTarget::ImportIndex(const AnsiString& code) const {
  return Languages ? Languages->IndexOfLanguage(Utf8ToWide(code)) : -1;
}

int TImportTarget::ImportCount() const { return Languages ? Languages->Count() : 0; }

// Creates one translation slot per chosen language, so a valid index runs from 0 to ImportCount()
// - 1. It does not look for an existing entry: the same native text added twice gives two entries.
TImportData& TImportTarget::NewEntry(const WideString& native) {
  auto entry = std::make_unique<TImportData>(ImportCount());
  entry->Native = native;
  return *Datas->Add(std::move(entry));
}

// Reuses an entry so that several translations of one source end up together. A context, when
// given, is the only key: "Open" under "menu" and "Open" under "status" stay apart, while a known
// context returns its entry with the native text it already has.
TImportData& TImportTarget::EntryFor(const WideString& native, const WideString& context) {
  TImportData* entry = context.empty() ? Datas->FindByNative(native) : Datas->FindByContext(context);
  if (entry) return *entry;
  TImportData& created = NewEntry(native);
  created.Context = context;
  return created;
}

// Does nothing without a memory, so it has no effect in project mode.
void TImportTarget::AddPair(const WideString& source, const AnsiString& sourceCode, const AnsiString& targetCode,
                            const WideString& target) {
  if (Memory) Memory->AddImportedTranslation(source, sourceCode, targetCode, target);
}

AnsiString TImportTarget::MemoryLanguage() const { return Memory ? Memory->Language : AnsiString(); }

void TImportTarget::Execute(const TImportOptions& options) {
  if (Memory) {
    // The memory document needs a source language, so "en" stands in when there is no language
    // list or its native language is empty.
    AnsiString code = Languages ? WideToUtf8(Languages->NativeLanguage) : AnsiString();
    if (code.empty()) code = "en";
    Memory->BeginDocument(WideToUtf8(GetSourceName()), code);
    // The guards run in reverse order of declaration, so the batch ends before the document does,
    // also when Import raises.
    TGsScopeExit end([&] { Memory->EndDocument(); });
    Memory->BeginBatch();
    TGsScopeExit endBatch([&] { Memory->EndBatch(); });
    Import();
    // The memory mode ends here: no Datas was created, the task log is not cleared and nothing is
    // merged into a project.
    return;
  }
  TTask* task = GlobalTask();
  const bool summary = task->GetSummaryMode();
  task->SetSummaryMode(false);
  // Set up before anything can raise, so the entries are freed and the task's earlier summary mode
  // comes back on every way out. Merge still finds the entries, because the guard runs only when
  // the function ends.
  TGsScopeExit restore([&] {
    Datas.reset();
    task->SetSummaryMode(summary);
  });
  task->ClearLog();
  Datas = std::make_unique<TImportDatas>();
  Import();
  task->WriteLine(Format(STranslationsRead, {Datas->Count()}));
  // Without a document or a language list the file is still read and counted, but its entries are
  // dropped.
  if (Document && Languages) TImporter::Merge(*Document, *Datas, *Languages, options);
}

// Setting the same name again returns early, so work done in ImportFileNameChanged is not
// repeated.
void TFileImportTarget::SetImportFileName(const std::string& fileName) {
  if (fileName == fileName_) return;
  fileName_ = fileName;
  ImportFileNameChanged();
}

WideString TFileImportTarget::GetSourceName() const { return Utf8ToWide(fileName_); }

// ---------------------------------------------------------------------------
// Project files

WideString TProjectImportTarget::GetKindName() const { return LoadResString(SKindProject); }
const TFileData& TProjectImportTarget::GetFileType(int) const { return kProjectType; }

// Tells the formats apart by the second line alone: "<PROJECT>" there means the old one. A file
// that cannot be opened or has fewer than two lines counts as not old, and no error is raised
// here.
void TProjectImportTarget::ImportFileNameChanged() {
  IsOldFormat = false;
  std::ifstream in(fileName_, std::ios::binary);
  std::string first, second;
  if (in && std::getline(in, first) && std::getline(in, second))
    IsOldFormat = second.find("<PROJECT>") != std::string::npos;
}

void TProjectImportTarget::DetectImportLanguages(TGsProjectLanguages& languages) {
  TGsXmlFile xml;
  xml.OnTag = [&](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) {
    // Outside the old format each "lang" element carries its code in "id". Reading stops at the
    // first "target" element once a language is known, so the bulk of the file need not be parsed.
    if (!IsOldFormat) {
      if (tag.Name == u"lang") {
        const AnsiString code = WideToUtf8(tag.Attributes.ReadString(u"id"));
        // A code already in the list is skipped, so a language that several elements name is added
        // once.
        if (!code.empty() && languages.IndexOfCode(code, true) < 0) languages.AddCode(code);
      } else if (tag.Name == u"target" && languages.Count() > 0) {
        action = taStop;
      }
    } else if (tag.Name == u"LANGUAGES") {
      // In the old format the languages are the children of one element, so the codes are taken
      // from its child tags.
      TGsXmlTag& list = *sender.CurrentTag();
      for (int i = 0; i < list.ChildCount(); ++i) {
        const AnsiString code = WideToUtf8(list.GetChild(i)->Attributes.ReadString(u"language"));
        if (!code.empty() && languages.IndexOfCode(code, true) < 0) languages.AddCode(code);
      }
    }
  };
  xml.LoadFromFile(fileName_);
}

void TProjectImportTarget::Import() {
  TGsXmlFile xml;
  xml.LoadFromFile(fileName_);
  TGsXmlTag* root = xml.Root;
  TGsXmlTag* data = root ? root->FindTag(u"DATA", -1) : nullptr;
  TGsXmlTag* languageList = data ? data->FindTag(u"LANGUAGES", -1) : nullptr;
  TGsXmlTag* rows = data ? data->FindTag(u"ROWS", -1) : nullptr;
  // A missing DATA element leaves both pointers null as well, so this one test covers all three
  // elements before the loops use them.
  if (!languageList || !rows) throw Exception(SOldProjectInvalid);
  // The order of this list matters: a text's position in it is the translation index used below,
  // without a lookup by code.
  std::vector<AnsiString> fileLanguages;
  for (int i = 0; i < languageList->ChildCount(); ++i)
    fileLanguages.push_back(WideToUtf8(languageList->GetChild(i)->Attributes.ReadString(u"language")));
  for (int r = 0; r < rows->ChildCount(); ++r) {
    TGsXmlTag& row = *rows->GetChild(r);
    if (row.Name != u"ROW") continue;
    TGsXmlTag* nativeTag = row.FindTag(u"NATIVE", -1);
    const WideString native = nativeTag ? Decode(nativeTag->Value) : WideString();
    // One slot per language of the file, filled by code, so the order of the TRANSLATION elements
    // in a row does not matter and an absent one leaves an empty text. With the languages "de",
    // "fr", a row holding only "fr" gives "", then the French text.
    std::vector<WideString> texts(fileLanguages.size());
    for (int i = 0; i < row.ChildCount(); ++i) {
      TGsXmlTag& t = *row.GetChild(i);
      if (t.Name != u"TRANSLATION") continue;
      const AnsiString code = WideToUtf8(t.Attributes.ReadString(u"language"));
      const auto at = std::find(fileLanguages.begin(), fileLanguages.end(), code);
      if (at == fileLanguages.end()) continue;
      TGsXmlTag* value = t.FindTag(u"VALUE", -1);
      texts[static_cast<std::size_t>(at - fileLanguages.begin())] = value ? Decode(value->Value) : WideString();
    }
    if (Memory) {
      // The source code is passed empty, since the rows give no language for the native text.
      for (std::size_t j = 0; j < texts.size(); ++j) AddPair(native, AnsiString(), fileLanguages[j], texts[j]);
      continue;
    }
    TImportData& entry = NewEntry(native);
    // Bounded on both sides: the file may list more languages than were chosen, or fewer. Empty
    // texts are left out, so the slot keeps its initial state.
    for (std::size_t j = 0; j < texts.size() && static_cast<int>(j) < entry.Count(); ++j)
      if (!texts[j].empty()) entry.GetTranslation(static_cast<int>(j)).Text = texts[j];
  }
}

// ---------------------------------------------------------------------------
// Delimited text

WideString TTextImportTarget::GetKindName() const { return LoadResString(SKindText); }
const TFileData& TTextImportTarget::GetFileType(int) const { return kTextType; }

// The features follow from the column setup and not from the file, so this answer needs no
// reading.
int TTextImportTarget::GetFeatures() {
  int features = 0;
  for (const TImportTextColumn& c : Columns) {
    if (c.Kind == TImportTextColumn::ckContext) features |= kImportContext;
    if (c.Kind == TImportTextColumn::ckComment) features |= kImportComments;
  }
  return features;
}

void TTextImportTarget::DetectImportLanguages(TGsProjectLanguages& languages) {
  for (const TImportTextColumn& c : Columns)
    if (c.Kind == TImportTextColumn::ckLanguage) languages.AddCopy(*TGsProjectLanguage::CreateFromCode(c.Code), false);
}

void TTextImportTarget::DetectNativeLanguages(TGsProjectLanguages& languages) { DetectImportLanguages(languages); }

// Splits each line into the configured columns and builds one entry or a set of memory pairs from
// it. The position of a token decides its meaning, so Columns must be in the order of the file.
void TTextImportTarget::Import() {
  TGsTextFile file;
  const bool ansi = Options.Format == tffAnsi;
  // An ANSI file is read byte for byte; each column is converted from its
  // own code page below.
  if (ansi)
    file.SetCodePage(28591);
  else
    file.SetEncoding(Options.Format);
  file.Open(fileName_);
  std::int64_t size = 0;
  {
    // Opened a second time at its end just to learn the size in bytes, the total for the progress.
    // If that fails the total is 0 and the import goes on.
    std::ifstream in(fileName_, std::ios::binary | std::ios::ate);
    size = in ? static_cast<std::int64_t>(in.tellg()) : 0;
  }
  // Code page 28591, ISO 8859-1, maps every byte to the character of the same number, so
  // converting back yields the original bytes, which are then read in the column's own page. In
  // the other formats the token is already proper text and passes unchanged.
  auto convert = [&](const WideString& token, std::uint32_t codePage) {
    return ansi ? AnsiToWideCP(WideToAnsiCP(token, 28591), codePage) : token;
  };
  int counter = 0;
  while (!file.Eof()) {
    const WideString line = file.ReadLine();
    const int lineIndex = counter++;
    if (lineIndex < Options.IgnoreCount) continue;
    if (!Options.CommentPrefix.empty() && line.compare(0, Options.CommentPrefix.size(), Options.CommentPrefix) == 0)
      continue;
    // The step through unsigned char keeps the delimiter in the range 0 to 255, so a character
    // above 127 is not sign-extended into a different UTF-16 unit.
    TGsWideParser parser(line, static_cast<char16_t>(static_cast<unsigned char>(Options.Delimiter)), Options.Quote);
    WideString native, context, comment;
    std::vector<std::pair<AnsiString, WideString>> texts;  // language code, text
    for (const TImportTextColumn& c : Columns) {
      // A token is taken for every column, ignored ones too, because each call moves the parser on
      // and the later columns would otherwise shift.
      const WideString token = parser.NextToken();
      switch (c.Kind) {
        case TImportTextColumn::ckNative:
          native = Decode(convert(token, 0));
          break;
        // The exporter escapes every column alike, so a context or a comment
        // holding the separator or a line break keeps its place in the line.
        case TImportTextColumn::ckContext:
          context = Decode(convert(token, 0));
          break;
        case TImportTextColumn::ckComment:
          comment = Decode(convert(token, 0));
          break;
        case TImportTextColumn::ckIgnore:
          break;
        case TImportTextColumn::ckLanguage:
          texts.emplace_back(c.Code, Decode(convert(token, CodePageOfCode(c.Code))));
          break;
      }
    }
    // Every language column adds a text, even an empty one, so this is false only when no language
    // column is configured.
    if (!texts.empty()) {
      AnsiString sourceCode;
      std::size_t first = 0;
      // Without a native text the first language column serves as the source. For columns "en",
      // "de" holding "Save" and "Speichern", native becomes "Save" with source code "en", and
      // first = 1 makes "Speichern" the only translation, stored at index 1.
      if (native.empty()) {
        native = texts[0].second;
        sourceCode = texts[0].first;
        first = 1;
      }
      if (Memory) {
        for (std::size_t i = first; i < texts.size(); ++i) AddPair(native, sourceCode, texts[i].first, texts[i].second);
      } else {
        TImportData& entry = NewEntry(native);
        entry.Context = context;
        entry.Comment = comment;
        // The language texts sit at their positions among the language
        // columns; a file with more of them than the project has languages
        // keeps the first ones.
        for (std::size_t i = first; i < texts.size(); ++i)
          if (static_cast<int>(i) < entry.Count()) entry.GetTranslation(static_cast<int>(i)).Text = texts[i].second;
      }
    }
    if (Progress(size, file.GetPosition())) break;
  }
}

// ---------------------------------------------------------------------------
// TMX

WideString TTmxImportTarget::GetKindName() const { return LoadResString(SKindTmx); }
const TFileData& TTmxImportTarget::GetFileType(int) const { return kTmxType; }

// Reads the whole file once and keeps the languages and features for later questions. Scanned is
// set last, so a read that raises leaves it false and the next call tries again.
void TTmxImportTarget::Scan() {
  if (Scanned) return;
  TTmxFile tmx;
  tmx.Read(fileName_);
  FoundLanguages.Clear();
  for (int i = 0; i < tmx.Languages.Count(); ++i) FoundLanguages.AddCopy(*tmx.Languages.GetLanguage(i), true);
  Features = (tmx.Found & TTmxFile::kFoundContext ? kImportContext : 0) |
             (tmx.Found & TTmxFile::kFoundNote ? kImportComments : 0) |
             (tmx.Found & TTmxFile::kFoundStatus ? kImportStatuses : 0);
  Scanned = true;
}

int TTmxImportTarget::GetFeatures() {
  Scan();
  return Features;
}

void TTmxImportTarget::DetectImportLanguages(TGsProjectLanguages& languages) {
  Scan();
  for (int i = 0; i < FoundLanguages.Count(); ++i) languages.AddCopy(*FoundLanguages.GetLanguage(i), false);
}

void TTmxImportTarget::DetectNativeLanguages(TGsProjectLanguages& languages) { DetectImportLanguages(languages); }

void TTmxImportTarget::Import() {
  // The XML reader would accept a file that ends early as if it were complete. When no scan has
  // been done yet, the check raises before a single unit is taken over.
  if (!Scanned) CheckXmlComplete(fileName_);
  TTask* task = GlobalTask();
  const bool intoProject = Memory == nullptr;
  // The guard finishes the task on errors too. With a memory the task is neither started nor
  // finished here.
  TGsScopeExit finish([&] {
    if (intoProject) task->Finish();
  });
  if (intoProject) task->Start(LoadResString(SReadingImportData), 100, true);
  TTmxFile tmx;
  tmx.SourceLanguage = Languages ? WideToUtf8(Languages->NativeLanguage) : AnsiString();
  tmx.ReportSourceWithContext = intoProject;
  tmx.OnUnit = [&](const WideString& sourceText, const AnsiString& sourceLanguage, const WideString& targetText,
                   const AnsiString& targetLanguage, const WideString& context, const WideString& note,
                   const WideString& status, const WideString& targetNote, const WideString& targetStatus,
                   int percent, bool& cancel) {
    if (Memory) {
      // A pair whose target is the memory's own language is left out.
      if (targetLanguage != MemoryLanguage()) AddPair(sourceText, sourceLanguage, targetLanguage, targetText);
    } else {
      // Has to be worked out before EntryFor, which creates the entry and would make every unit
      // look known. The note and the row status therefore come from the first unit of an entry,
      // while later units add only their translations.
      const bool isNew = !(context.empty() ? Datas->FindByNative(sourceText) : Datas->FindByContext(context));
      TImportData& entry = EntryFor(sourceText, context);
      if (isNew) {
        entry.Comment = note;
        const int rowStatus = EnumIndex(status, {u"rsNew", u"rsUnused", u"rsInUse", u"rsChanged"});
        if (rowStatus >= 0) entry.RowStatus = rowStatus;
      }
      const int j = ImportIndex(targetLanguage);
      if (j >= 0 && j < entry.Count()) {
        TImportTranslation& t = entry.GetTranslation(j);
        t.Text = targetText;
        t.Comment = targetNote;
        // The place in the list is the stored status: "tsNotReady" is 0, "tsTranslated" 3 and
        // "tsReady" 5. An unknown or empty status keeps the one the translation has.
        const int s = EnumIndex(targetStatus, {u"tsNotReady", u"tsBestGuess", u"tsAutoTranslated", u"tsTranslated",
                                               u"tsQAed", u"tsReady"});
        if (s >= 0) t.Status = s;
      }
    }
    // Only ever sets cancel, so a stop that was already asked for is not taken back.
    if (Progress(100, percent)) cancel = true;
  };
  tmx.Read(fileName_);
}

// ---------------------------------------------------------------------------
// CSV glossaries

WideString TCsvImportTarget::GetKindName() const { return LoadResString(SKindCsv); }
const TFileData& TCsvImportTarget::GetFileType(int) const { return kCsvType; }

// A language code set by the caller wins over the one taken from the file's name.
void TCsvImportTarget::DetectImportLanguages(TGsProjectLanguages& languages) {
  const AnsiString code = LanguageCode.empty() ? TGsCsvFile::LanguageFromFileName(fileName_) : LanguageCode;
  if (!code.empty()) languages.AddCode(code);
}

void TCsvImportTarget::Import() {
  TGsCsvFile csv;
  csv.SeparatorMode = SeparatorMode;
  csv.Open(fileName_);
  // The detected code is stored in the member, so it stays set after the import and takes
  // precedence over the file name from then on.
  if (LanguageCode.empty()) LanguageCode = TGsCsvFile::LanguageFromFileName(fileName_);
  if (LanguageCode.empty()) throw Exception(SCsvLanguageNotDetected, {fileName_});
  // Worked out once, as the whole file has a single target language.
  const std::uint32_t codePage = CodePageOfCode(LanguageCode);
  AnsiString native, translation;
  while (csv.ReadRecord(native, translation, true)) {
    // A line that cannot be split stops the import before anything is
    // merged: a glossary with a broken quote is not half imported.
    if (csv.LastParseFailed())
      throw Exception(SImportReadError, {fileName_, u"line " + Utf8ToWide(std::to_string(csv.LineNumber())) +
                                                        u": the quoted field has no closing quote"});
    // A UTF-8 file is UTF-8 throughout; the others are of code page 1252
    // (the source terms) and of the glossary language's code page.
    const WideString n = csv.IsUtf8() ? Utf8ToWide(native) : AnsiToWideCP(native, 1252);
    const WideString t = csv.IsUtf8() ? Utf8ToWide(translation) : AnsiToWideCP(translation, codePage);
    if (Memory) {
      // The source language of a glossary is always passed as "en"; lines are skipped when the
      // glossary is in the memory's own language.
      if (LanguageCode != MemoryLanguage()) AddPair(n, "en", LanguageCode, t);
    } else {
      // A source term that occurs again returns to its first entry, so the last translation in the
      // file wins.
      TImportData& entry = EntryFor(n);
      const int j = ImportIndex(LanguageCode);
      if (j >= 0 && j < entry.Count()) entry.GetTranslation(j).Text = t;
    }
    // Measured in bytes of the file, since the number of records is not known until the end.
    if (Progress(csv.Size(), csv.Position())) break;
  }
}

// ---------------------------------------------------------------------------
// Gsd dictionaries

WideString TGsdImportTarget::GetKindName() const { return LoadResString(SKindGsd); }
const TFileData& TGsdImportTarget::GetFileType(int) const { return kGsdType; }

void TGsdImportTarget::DetectNativeLanguages(TGsProjectLanguages& languages) {
  TGsGsdFile gsd;
  gsd.Open(fileName_);
  // Without language records there is no first language to ask for, so nothing is detected.
  if (gsd.LanguageCount() == 0) return;
  TGsProjectLanguage& first = gsd.LanguageAt(0);
  if (!first.GetLanguageCode().empty()) languages.AddCopy(first, true);
}

void TGsdImportTarget::DetectImportLanguages(TGsProjectLanguages& languages) {
  TGsGsdFile gsd;
  gsd.Open(fileName_);
  gsd.SeekLanguages();
  for (int i = 0; i < gsd.LanguageCount(); ++i) {
    TGsProjectLanguage& language = gsd.ReadLanguage();
    // Record 0 is the native language. It still has to be read, since the records follow one
    // another and reading is what moves on to the next. The object returned is overwritten by the
    // next read, hence the copy.
    if (i > 0) languages.AddCopy(language, true);
  }
}

// Reads strictly forward: the language records, then for each entry the native text, its extra
// strings and one text per further language. Any read left out would shift everything after it.
void TGsdImportTarget::Import() {
  TGsGsdFile gsd;
  gsd.Open(fileName_);
  TTask* task = GlobalTask();
  const bool intoProject = Memory == nullptr;
  TGsScopeExit finish([&] {
    if (intoProject) task->Finish();
  });
  if (intoProject) task->Start(LoadResString(SReadingImportData), gsd.LanguageCount() + gsd.EntryCount(), true);
  gsd.SeekLanguages();
  // Copied out during the loop because ReadLanguage reuses one object. Full locale codes find the
  // project's languages, base codes go to the memory, and the pages decode the 8-bit texts.
  std::vector<AnsiString> fullCodes, baseCodes;
  std::vector<std::uint32_t> pages;
  for (int i = 0; i < gsd.LanguageCount(); ++i) {
    TGsProjectLanguage& language = gsd.ReadLanguage();
    fullCodes.push_back(language.GetFullLocaleCode());
    baseCodes.push_back(GetCultureBaseCode(language));
    pages.push_back(language.GetCodePage());
    // Languages and entries share one scale. With 3 languages and 100 entries the total is 103:
    // the languages report 1 and 2, the entries 3 to 102.
    if (i > 0 && Progress(gsd.LanguageCount() + gsd.EntryCount(), i)) return;
  }
  // The entry loop needs index 0 for the native text, so a dictionary without languages ends here.
  if (fullCodes.empty()) return;
  for (int e = 0; e < gsd.EntryCount(); ++e) {
    const WideString native = gsd.ReadText(pages[0]);
    gsd.SkipExtras();
    // Null in memory mode, where only the branch that does not use it runs.
    TImportData* entry = Memory ? nullptr : &EntryFor(native);
    for (std::size_t i = 1; i < fullCodes.size(); ++i) {
      // Read before any test, so that a language nobody chose is still passed over in the file.
      const WideString text = gsd.ReadText(pages[i]);
      if (Memory) {
        if (baseCodes[i] != MemoryLanguage()) AddPair(native, baseCodes[0], baseCodes[i], text);
      } else {
        const int j = ImportIndex(fullCodes[i]);
        if (j >= 0 && j < entry->Count()) entry->GetTranslation(j).Text = text;
      }
    }
    if (Progress(gsd.LanguageCount() + gsd.EntryCount(), gsd.LanguageCount() + e)) break;
  }
}

// ---------------------------------------------------------------------------
// Borland translation repositories

WideString TBorlandTrImportTarget::GetKindName() const { return LoadResString(SKindBorland); }
const TFileData& TBorlandTrImportTarget::GetFileType(int) const { return kBorlandType; }

// The header is enough to learn the languages. Index 0 is the base locale, which is offered as
// native; DetectImportLanguages takes the rest from index 1.
void TBorlandTrImportTarget::DetectNativeLanguages(TGsProjectLanguages& languages) {
  TGsBtrFile btr;
  btr.Read(fileName_, true);
  if (btr.Languages.Count() > 0) languages.AddCopy(*btr.GetLanguage(0), true);
}

void TBorlandTrImportTarget::DetectImportLanguages(TGsProjectLanguages& languages) {
  TGsBtrFile btr;
  btr.Read(fileName_, true);
  for (int i = 1; i < btr.Languages.Count(); ++i) languages.AddCopy(*btr.GetLanguage(i), true);
}

void TBorlandTrImportTarget::Import() {
  TGsBtrFile btr;
  btr.OnTranslation = [&](TGsBtrFile& sender, int index, const WideString& source, const AnsiString& baseCode,
                          const WideString& translation, const AnsiString& targetCode, bool& stop) {
    if (Memory) {
      if (!targetCode.empty() && targetCode != MemoryLanguage()) AddPair(source, baseCode, targetCode, translation);
    } else {
      TImportData& entry = EntryFor(source);
      // Index 0 is the base locale, so target 1 of the file goes to translation 0. The match is by
      // position and not by code, which relies on the chosen languages standing in the order of
      // the file.
      const int j = index - 1;
      // ImportCount() is 0 without a language list, so its test has to come before
      // Languages->GetItem. A language whose Column is negative takes no text.
      if (j >= 0 && j < entry.Count() && j < ImportCount() && Languages->GetItem(j).Column >= 0)
        entry.GetTranslation(j).Text = translation;
    }
    if (Progress(100, sender.ReadPercent())) stop = true;
  };
  btr.Read(fileName_, false);
}

// ---------------------------------------------------------------------------
// Database fields

WideString TFieldImportTarget::GetKindName() const { return LoadResString(SKindField); }

// Gives "database.table", or just ".table" while no database is set.
WideString TFieldImportTarget::GetSourceName() const {
  return (Database ? Database->GetDatabaseName() : WideString()) + u"." + TableName;
}

void TFieldImportTarget::DetectImportLanguages(TGsProjectLanguages& languages) {
  if (!ImportField.Language.empty()) languages.AddCode(ImportField.Language);
}

namespace {

// The current record of a dataset as the fields read it; a missing column
// raises the dataset's own error, a null value reads as empty.
class TDataSetRecord : public IGsRecord {
 public:
  // Keeps a reference and copies nothing: each read sees the row the dataset stands on at that
  // moment, and the dataset has to outlive this object.
  explicit TDataSetRecord(const TGsDataSet& dataset) : dataset_(dataset) {}
  AnsiString FieldAsText(const AnsiString& name) const override {
    const TGsDataField& field = dataset_.FieldByName(name);
    return field.IsNull() ? AnsiString() : field.AsString();
  }

 private:
  const TGsDataSet& dataset_;
};

}  // namespace

void TFieldImportTarget::Import() {
  int j = -1;
  // The target slot is the same for all rows, so it is looked up once. If the field's language is
  // not among the chosen ones, the import ends before the database is opened.
  if (!Memory) {
    j = ImportIndex(ImportField.Language);
    if (j < 0) return;
  }
  if (!Database) throw Exception(SFieldImportNoDatabase);
  if (!Database->Open()) return;
  // Registered only after a successful Open. The table is declared later and so is destroyed
  // first, before the database closes.
  TGsScopeExit closeDatabase([&] { Database->Close(); });
  std::unique_ptr<TGsTableDataSet> table = Database->CreateTableDataSet(WideToUtf8(TableName), true);
  if (!table->Active()) table->Open();
  // One record object serves the whole loop, since it follows the table as Next moves on.
  const TDataSetRecord record(*table);
  for (table->First(); !table->Eof(); table->Next()) {
    const WideString native = NativeField.ReadValue(record);
    const WideString translation = ImportField.ReadValue(record);
    if (Memory) {
      AddPair(native, NativeField.Language, ImportField.Language, translation);
    } else {
      // Each row gets its own entry, so equal native texts in several rows are kept apart. A
      // CommentField without a name reads as an empty comment.
      TImportData& entry = NewEntry(native);
      entry.Comment = CommentField.ReadValue(record);
      if (j < entry.Count()) entry.GetTranslation(j).Text = translation;
    }
  }
}

// ---------------------------------------------------------------------------
// XLIFF (console only)

WideString TXliffImportTarget::GetKindName() const { return LoadResString(SKindXliff); }
const TFileData& TXliffImportTarget::GetFileType(int) const { return kXliffType; }

// Source and target languages are kept in separate lists, because the two detection methods each
// answer from one of them. The flag is set last, so a failed read is not remembered as a scan.
void TXliffImportTarget::Scan() {
  if (scanned_) return;
  TXliffFile xliff;
  xliff.Read(fileName_);
  sourceLanguages_.Clear();
  targetLanguages_.Clear();
  for (int i = 0; i < xliff.SourceLanguages.Count(); ++i) sourceLanguages_.AddCopy(*xliff.SourceLanguages.GetLanguage(i), true);
  for (int i = 0; i < xliff.TargetLanguages.Count(); ++i) targetLanguages_.AddCopy(*xliff.TargetLanguages.GetLanguage(i), true);
  features_ = (xliff.FoundNotes ? kImportComments : 0) | (xliff.FoundStates ? kImportStatuses : 0);
  scanned_ = true;
}

int TXliffImportTarget::GetFeatures() {
  Scan();
  return features_;
}

void TXliffImportTarget::DetectImportLanguages(TGsProjectLanguages& languages) {
  Scan();
  for (int i = 0; i < targetLanguages_.Count(); ++i) languages.AddCopy(*targetLanguages_.GetLanguage(i), true);
}

void TXliffImportTarget::DetectNativeLanguages(TGsProjectLanguages& languages) {
  Scan();
  for (int i = 0; i < sourceLanguages_.Count(); ++i) languages.AddCopy(*sourceLanguages_.GetLanguage(i), true);
}

// Maps an XLIFF state to a translation status, with -1 for "no statement". The approved flag
// counts only for a state that no line above names, an empty one included.
int TXliffImportTarget::StatusOfState(const WideString& state, bool approved) {
  if (state == u"final") return tsReady;
  if (state == u"signed-off") return tsQAed;
  if (state == u"translated") return tsTranslated;
  // Must stand before the prefix test: "needs-translation" means there is no usable text, while
  // others such as "needs-review-translation" become tsBestGuess.
  if (state == u"new" || state == u"needs-translation") return tsNotReady;
  if (state.rfind(u"needs-", 0) == 0) return tsBestGuess;
  return approved ? tsTranslated : -1;
}

void TXliffImportTarget::Import() {
  if (!scanned_) CheckXmlComplete(fileName_);
  TTask* task = GlobalTask();
  const bool intoProject = Memory == nullptr;
  TGsScopeExit finish([&] {
    if (intoProject) task->Finish();
  });
  if (intoProject) task->Start(LoadResString(SReadingImportData), 100, true);
  TXliffFile xliff;
  xliff.OnUnit = [&](const TXliffFile::TUnit& unit, int percent, bool& cancel) {
    // The header of a gettext catalogue is no text of the program.
    if (!unit.Source.empty() && unit.ResType != u"x-gettext-domain-header") {
      if (Memory) {
        if (unit.HasTarget && !unit.TargetLanguage.empty() && unit.TargetLanguage != MemoryLanguage())
          AddPair(unit.Source, unit.SourceLanguage, unit.TargetLanguage, unit.Target);
      } else {
        // Asked before EntryFor creates the entry, so that only the first unit with this source
        // sets the comment.
        const bool isNew = !Datas->FindByNative(unit.Source);
        TImportData& entry = EntryFor(unit.Source);
        if (isNew) entry.Comment = unit.Note;
        // A unit without a target language can be placed only if exactly one language was chosen;
        // it then goes to index 0. With several the text is left out, though its entry exists.
        const int j = unit.TargetLanguage.empty() ? (ImportCount() == 1 ? 0 : -1) : ImportIndex(unit.TargetLanguage);
        if (unit.HasTarget && j >= 0 && j < entry.Count()) {
          TImportTranslation& t = entry.GetTranslation(j);
          t.Text = unit.Target;
          t.Comment = unit.TargetNote;
          const int status = StatusOfState(unit.State, unit.Approved);
          if (status >= 0) t.Status = status;
        }
      }
    }
    if (Progress(100, percent)) cancel = true;
  };
  xliff.Read(fileName_);
}

// ---------------------------------------------------------------------------
// The factory

std::unique_ptr<TImportTargetFactory>& ImportTargetFactoryStorage() {
  // Built on the first call, so classes can register during static initialization whatever the
  // order of the source files. The reference lets RegisterImportTargetClass fill the empty
  // pointer.
  static std::unique_ptr<TImportTargetFactory> factory;
  return factory;
}

// Null until the first class has been registered, so callers have to test it.
TImportTargetFactory* TImportTargetFactory::Instance() { return ImportTargetFactoryStorage().get(); }

// Compares the names exactly, upper and lower case included, and returns null for an unknown one.
TImportTargetClass TImportTargetFactory::FindClass(const std::string& name) const {
  for (TImportTargetClass cls : classes_)
    if (name == cls->Name) return cls;
  return nullptr;
}

// Refuses the same class twice as well as another class of the same name, since FindClass could
// reach only the first. The list is unchanged when it raises.
void TImportTargetFactory::Register(TImportTargetClass cls) {
  if (std::find(classes_.begin(), classes_.end(), cls) != classes_.end() || FindClass(cls->Name))
    throw Exception(SImportTargetRegistered, {std::string(cls->Name)});
  classes_.push_back(cls);
}

// A class that is not registered is ignored without an error.
void TImportTargetFactory::Remove(TImportTargetClass cls) {
  classes_.erase(std::remove(classes_.begin(), classes_.end(), cls), classes_.end());
}

void RegisterImportTargetClass(TImportTargetClass cls) {
  auto& storage = ImportTargetFactoryStorage();
  if (!storage) storage = std::make_unique<TImportTargetFactory>();
  storage->Register(cls);
}

// The project class serves as the marker that the set is registered, so a second call does nothing
// instead of raising for a duplicate. TXliffImportTarget is not in the list, so this call alone
// does not make FindClass find it.
void RegisterImportTargets() {
  TImportTargetFactory* factory = TImportTargetFactory::Instance();
  if (factory && factory->FindClass(TProjectImportTarget::StaticClassName())) return;
  RegisterImportTarget<TProjectImportTarget>();
  RegisterImportTarget<TTextImportTarget>();
  RegisterImportTarget<TTmxImportTarget>();
  RegisterImportTarget<TCsvImportTarget>();
  RegisterImportTarget<TGsdImportTarget>();
  RegisterImportTarget<TBorlandTrImportTarget>();
  RegisterImportTarget<TFieldImportTarget>();
}

}  // namespace gs

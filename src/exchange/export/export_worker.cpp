/*
 * Writes project rows to TMX or delimited text, or the units of a translation memory to TMX.
 * ExportTmx takes the memory branch when Memory is set and returns before Document is needed;
 * otherwise RangeNode picks the start, a TDataList gathers and orders the rows, and the filter
 * decides on each one. Stepper carries progress and the cancel flag: a writer reports a row, then
 * reads Cancel, and on cancel or an exception abandons the file it has begun. The list's field
 * classes must be set before loading, and sorting comes after it.
 */
#include "exchange/export/export_worker.h"

#include <array>

#include "exchange/export/export_rows.h"
#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "foundation/program_folders.h"
#include "foundation/text_file.h"
#include "foundation/tmx_file.h"
#include "gs_version.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/resource_string.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/targets/targets.h"
#include "tm/bridge/engine_memory.h"
#include "tm/engine/tm_backup.h"

namespace gs {

namespace {

const ResourceString SExportNoProject{"SExportNoProject", u"There is no project to export"};
const ResourceString SExportingProject{"SExportingProject", u"Exporting the project..."};
const ResourceString SExportingMemory{"SExportingMemory", u"Exporting the translation memory..."};
const ResourceString SExportMemoryKind{"SExportMemoryKind",
                                       u"This kind of translation memory cannot be exported to a TMX file"};

// Indexed by the numeric value of TTranslationStatus, so the order must follow that enum.
// StatusIdentifier answers an empty text for a value past the end.
const std::array<const char16_t*, 6> kStatusIdentifiers = {
    u"tsNotReady", u"tsBestGuess", u"tsAutoTranslated", u"tsTranslated", u"tsQAed", u"tsReady"};

WideString StatusIdentifier(TTranslationStatus status) {
  const auto index = static_cast<std::size_t>(status);
  return index < kStatusIdentifiers.size() ? WideString(kStatusIdentifiers[index]) : WideString();
}

WideString TextOf(const TField* field) { return field ? field->GetAsText() : WideString(); }

bool Accepts(const TGsProjectLanguages& languages, const TLanguage& language) {
  return languages.Count() == 0 || languages.AcceptsLanguage(language);
}

// The locale code of the native language of the row's target, with its
// script when that is not the language's default one. A target that names
// no native language has the project's, as the memory takes it.
AnsiString NativeCodeOf(const TRow& row, TDocument& document) {
  const TTarget* target = row.GetTarget();
  const TLanguage& native =
      target && !target->NativeLanguage().IsNative() ? target->NativeLanguage() : document.DocumentLanguage();
  AnsiString code = native.GetFullLocaleCode();
  const TGsScriptIndex script = native.GetScript();
  // A script code such as Latn is added as .latn; the result is compared with the languages' full
  // locale codes, so its spelling decides whether the native language is found among them.
  if (script != native.GetDefaultScript() && script != 0) code += "." + AsciiLowerCase(GetScriptData(script).Code);
  return code;
}

// The quote character doubles where it occurs inside: it's in single quotes becomes 'it''s'.
template <typename S, typename C>
S Quote(S text, C quote) {
  S out;
  out.reserve(text.size() + 2);
  out.push_back(quote);
  for (C c : text) {
    out.push_back(c);
    if (c == quote) out.push_back(quote);
  }
  out.push_back(quote);
  return out;
}

}  // namespace

// Escaping runs first and quoting last. With quoteMode 0 the separator is escaped; with 1 or 2 a
// zero is passed in its place, because the enclosing quotes already keep a separator inside the
// value apart from the next column.
WideString EscapeExportColumn(std::u16string_view value, char16_t separator, int quoteMode) {
  WideString escaped = WideEscapeWithHex(value, quoteMode == 0 ? separator : char16_t(0));
  if (quoteMode == 1) return Quote(escaped, u'\'');
  if (quoteMode == 2) return Quote(escaped, u'"');
  return escaped;
}

AnsiString EscapeExportColumnAnsi(std::string_view value, char separator, int quoteMode) {
  AnsiString escaped = AnsiEscapeWithHex(value, quoteMode == 0 ? separator : '\0');
  if (quoteMode == 1) return Quote(escaped, '\'');
  if (quoteMode == 2) return Quote(escaped, '"');
  return escaped;
}

// Falls back to the document when range is 1 but no node is selected. Callers detect that by
// comparing the address with the document's, and then load by targets instead of by node.
const TNode& TExporter::RangeNode(int range) const {
  if (!Document) throw Exception(SExportNoProject, {});
  if (range == 1)
    if (TNode* selected = Document->GetSelectedNode()) return *selected;
  return *Document;
}

bool TExporter::ExportTmx(const std::string& fileName, int versionIndex, int dtdMode, int encoding, int langCase,
                          const AnsiString& adminLanguage, const AnsiString& sourceLanguage, std::uint8_t options,
                          const TGsProjectLanguages& languages, int range, TFilter& filter, bool sorted) {
  if (Memory) {
    TTmxFile tmx;
    tmx.SetEncoding(static_cast<TGsTextFileFormat>(std::clamp(encoding, 0, 3)));
    tmx.LanguageCodeCase = langCase;
    tmx.BeginWrite(fileName, u"Glossant", kProgramVersionMajor, kProgramVersionMinor, kProgramVersionBuild,
                   u"PlainText", 2, adminLanguage, sourceLanguage, u"GSProject", versionIndex, dtdMode);
    // False means MemoryProgress has already cancelled the write, so EndWrite must not follow.
    if (!ExportMemoryUnits(tmx, sourceLanguage, options)) return false;
    tmx.EndWrite();
    return true;
  }
  ProgressCaption = LoadResString(SExportingProject);
  // Raises without a document, and does so before BeginWrite, so no output is started for it.
  const TNode& node = RangeNode(range);
  TDocument& doc = *Document;
  TTmxFile tmx;
  tmx.SetEncoding(static_cast<TGsTextFileFormat>(std::clamp(encoding, 0, 3)));
  tmx.LanguageCodeCase = langCase;
  tmx.BeginWrite(fileName, u"Glossant", kProgramVersionMajor, kProgramVersionMinor, kProgramVersionBuild, u"PlainText", 2,
                 adminLanguage, sourceLanguage, u"GSProject", versionIndex, dtdMode);
  try {
    TDataList list;
    list.DataTypes.Add(TStringField::StaticFieldClass());
    if (range == 1 && &node != &doc)
      list.LoadNode(node);
    else
      list.LoadDocument(doc);
    if (sorted) list.Sort();
    filter.ClearSeen();
    Stepper.Start(list.Count());
    const int languageCount = doc.GetLanguageCount();
    for (int r = 0; r < list.Count(); ++r) {
      const TRow& row = *list.Rows(r);
      if (row.IsSelected(languages, filter)) {
        const AnsiString nativeCode = NativeCodeOf(row, doc);
        int nativeIndex = -1;
        for (int i = 0; i < languageCount && nativeIndex < 0; ++i)
          if (doc.GetLanguage(i)->GetFullLocaleCode() == nativeCode) nativeIndex = i;
        tmx.BeginTu((options & kExportTmxComments) ? row.GetComment() : WideString());
        if (options & kExportTmxContext) tmx.WriteProp(u"context", row.GetContext());
        const TTranslation* atNative =
            nativeIndex >= 0 && nativeIndex < row.GetTranslationCount() ? row.GetTranslation(nativeIndex) : nullptr;
        // The native text gets its own tuv unless the project lists the same language and the row
        // has a non-empty translation there. With languages en and de, native code de and a filled
        // de translation, nativeIndex is 1, this is false, and the loop below handles de from the
        // translation.
        const bool nativeWritten = nativeIndex < 0 || !atNative || atNative->IsEmpty();
        if (nativeWritten) tmx.WriteTuv(nativeCode, TextOf(row.GetNative()));
        for (int i = 0; i < languageCount; ++i) {
          const TLanguage& language = *doc.GetLanguage(i);
          if (!Accepts(languages, language)) continue;
          if (i == nativeIndex && nativeWritten) continue;
          // A row may hold fewer translations than the project has languages; a missing one is
          // treated as empty.
          const TTranslation* t = i < row.GetTranslationCount() ? row.GetTranslation(i) : nullptr;
          const bool empty = !t || t->IsEmpty();
          if (empty && !(options & kExportTmxEmpty)) continue;
          tmx.BeginTuv(language.GetFullLocaleCode(),
                       (options & kExportTmxComments) && t ? t->GetComment() : WideString());
          if (options & kExportTmxStatus) tmx.WriteProp(u"status", StatusIdentifier(t ? t->GetStatus() : tsNotReady));
          tmx.WriteSeg(t ? TextOf(t->GetValue()) : WideString());
          tmx.EndTuv();
        }
        tmx.EndTu();
      }
      // Position r is zero-based and counts rows the filter rejected too, since the total was the
      // whole list.
      Stepper.SetSubPosition(r);
      if (Stepper.Cancel) {
        tmx.CancelWrite();
        return false;
      }
    }
  } catch (...) {
    tmx.CancelWrite();
    throw;
  }
  tmx.EndWrite();
  return true;
}

bool TExporter::ExportMemoryUnits(TTmxFile& tmx, const AnsiString& sourceLanguage, std::uint8_t options) {
  // Set by the callback when MemoryProgress has already called CancelWrite; the handler below then
  // does not call it again if the engine raises after the cancel.
  bool cancelled = false;
  try {
    // The cast is inside the try so that an unsupported memory also abandons the file ExportTmx
    // has begun.
    auto* memory = dynamic_cast<TEngineTranslationMemory*>(Memory);
    if (!memory) throw Exception(SExportMemoryKind, {});
    // Opening raises when the memory cannot be reached or the login fails.
    if (!memory->IsOpen()) memory->Open(false, true);
    ExportMemoryToTmx(*memory->Engine(), sourceLanguage, tmx, options, [&](int percent) {
      cancelled = !MemoryProgress(percent, tmx, 100);
      return !cancelled;
    });
  } catch (...) {
    if (!cancelled) tmx.CancelWrite();
    throw;
  }
  return !cancelled;
}

// The cancel flag is read after both branches, so a stop can take effect at the announcement as
// well as at a position.
bool TExporter::MemoryProgress(int position, TTmxFile& tmx, int total) {
  if (position == -1) {
    ProgressCaption = LoadResString(SExportingMemory);
    Stepper.Start(total);
  } else {
    Stepper.SetSubPosition(position);
  }
  if (!Stepper.Cancel) return true;
  tmx.CancelWrite();
  return false;
}

bool TExporter::ExportText(const std::string& fileName, int characterSet, bool writeSignature, char16_t separator,
                           int quoteMode, int contextColumn, bool commentColumn,
                           const TGsProjectLanguages& languages, int range, TFilter& filter, bool sorted) {
  ProgressCaption = LoadResString(SExportingProject);
  const TNode& node = RangeNode(range);
  TDocument& doc = *Document;
  const auto format = static_cast<TGsTextFileFormat>(std::clamp(characterSet, 0, 3));
  const bool ansi = format == tffAnsi;
  TGsTextFile file;
  file.SetEncoding(format);
  file.SetWriteBom(writeSignature);
  file.SetLineBreakStyle(0);  // CR LF
  file.Rewrite(fileName);
  try {
    TDataList list;
    list.DataTypes.Add(TStringField::StaticFieldClass());
    if (range == 1 && &node != &doc)
      list.LoadNode(node);
    else
      list.LoadDocument(doc);
    if (sorted) list.Sort();
    filter.ClearSeen();
    Stepper.Start(list.Count());
    const int languageCount = doc.GetLanguageCount();
    const std::uint32_t fileCodePage = file.CodePage();
    for (int r = 0; r < list.Count(); ++r) {
      const TRow& row = *list.Rows(r);
      if (row.IsSelected(languages, filter)) {
        bool first = true;
        // Every column is escaped alike: a separator or a line break in a
        // context or a comment would otherwise shift the columns after it.
        auto column = [&](const WideString& text, std::uint32_t codePage) {
          // Writing the separator before each column but the first spares the callers from knowing
          // which optional column comes last.
          if (!first) file.Write(std::u16string_view(&separator, 1));
          first = false;
          // In an ANSI file each column is converted to its own code page before escaping, so one
          // line can mix code pages, for example 1252 for the native text and 1251 for a
          // translation.
          if (ansi)
            file.WriteAnsi(EscapeExportColumnAnsi(WideToAnsiCP(text, codePage), static_cast<char>(separator),
                                                  quoteMode));
          else
            file.Write(EscapeExportColumn(text, separator, quoteMode));
        };
        const TTarget* target = row.GetTarget();
        const std::uint32_t nativePage = target ? target->GetNativeCodePage() : fileCodePage;
        if (contextColumn == 1) column(row.GetContext(), fileCodePage);
        column(TextOf(row.GetNative()), nativePage);
        if (contextColumn == 2) column(row.GetContext(), fileCodePage);
        for (int i = 0; i < languageCount; ++i) {
          const TLanguage& language = *doc.GetLanguage(i);
          if (!Accepts(languages, language)) continue;
          const TTranslation* t = i < row.GetTranslationCount() ? row.GetTranslation(i) : nullptr;
          // An absent translation still writes an empty column, which keeps the later columns in
          // place from row to row.
          column(t ? TextOf(t->GetValue()) : WideString(), language.GetCodePage());
        }
        if (contextColumn == 3) column(row.GetContext(), fileCodePage);
        if (commentColumn) column(row.GetComment(), fileCodePage);
        file.WriteLineBreak();
      }
      Stepper.SetSubPosition(r);
      if (Stepper.Cancel) {
        file.Discard();
        return false;
      }
    }
    // Close is inside the try, so a failure while finishing also discards the file.
    file.Close();
  } catch (...) {
    file.Discard();
    throw;
  }
  return true;
}

}  // namespace gs

// The exporter: the rows of a project (the whole project or the node
// selected in the tree) written to a TMX file (versions 1.0 to 1.4) or to a
// delimited text file, filtered by languages, translation and row statuses.
// Both writers go through a temporary file, so a failed or cancelled export
// leaves an existing file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/import/import_workers.h"
#include "foundation/project_languages.h"
#include "foundation/statuses.h"
#include "platform/text_types.h"

namespace gs {

class TDocument;
class TNode;
class TTmxFile;
class TTranslationMemory;

// Bits of the TMX options.
enum : std::uint8_t {
  kExportTmxEmpty = 0x01,     // empty translations get a tuv with an empty seg
  kExportTmxComments = 0x02,  // row comment as the tu's note, translation comment as the tuv's
  kExportTmxContext = 0x04,   // a prop of type "context" per tu
  kExportTmxStatus = 0x08,    // a prop of type "status" per translation tuv
};

// The escaped form of one column of a text export: NUL "#0", Tab "#T", LF
// "#L", CR "#C", '#' "##", and the separator as '#' and two hexadecimal
// digits when QuoteMode is 0; with QuoteMode 1 (') or 2 (") the quote
// character is doubled and the value enclosed in it.
WideString EscapeExportColumn(std::u16string_view value, char16_t separator, int quoteMode);
// The same over the bytes of an ANSI file.
AnsiString EscapeExportColumnAnsi(std::string_view value, char separator, int quoteMode);

class TExporter {
 public:
  explicit TExporter(TDocument* document = nullptr) : Document(document) {}

  // VersionIndex 0..4 (TMX 1.0..1.4); DtdMode 0 none, 1 local DTD, 2 the
  // DTD's address; Encoding 0 Ansi, 1 UTF-8, 2 UTF-16 LE, 3 UTF-16 BE;
  // LangCase 0 language lower and country upper, 1 lower, 2 upper; Range 0
  // the whole project, 1 the node selected in the tree. An empty language
  // list takes every project language. False when the export was cancelled
  // (the file stays as it was).
  bool ExportTmx(const std::string& fileName, int versionIndex, int dtdMode, int encoding, int langCase,
                 const AnsiString& adminLanguage, const AnsiString& sourceLanguage, std::uint8_t options,
                 const TGsProjectLanguages& languages, int range, TFilter& filter, bool sorted);

  // CharacterSet as Encoding above; ContextColumn 0 none, 1 first, 2 after
  // the native, 3 after the translations; QuoteMode 0 none, 1 single, 2
  // double. False when cancelled.
  bool ExportText(const std::string& fileName, int characterSet, bool writeSignature, char16_t separator,
                  int quoteMode, int contextColumn, bool commentColumn, const TGsProjectLanguages& languages,
                  int range, TFilter& filter, bool sorted);

  // The progress callback of a memory's export: position -1 announces the
  // total (the stepper starts with the memory's caption), any other is the
  // position reached; a cancel abandons the file and answers false.
  bool MemoryProgress(int position, TTmxFile& tmx, int total);

  TDocument* Document = nullptr;
  // Set for the export of a translation memory (not owned); the document
  // is then nil and only the TMX export applies.
  TTranslationMemory* Memory = nullptr;
  TStepper Stepper;
  // What the progress shows: the project's caption, or the memory's once
  // its export has announced its size. Read it in Stepper.OnStart.
  WideString ProgressCaption;

 private:
  const TNode& RangeNode(int range) const;
  // The units of the memory's segments in the file begun; false when
  // cancelled (the file is abandoned).
  bool ExportMemoryUnits(TTmxFile& tmx, const AnsiString& sourceLanguage, std::uint8_t options);
};

}  // namespace gs

/*
 * Streams the pairs of a TMX file into a translation memory and counts what became of them. Import
 * brackets the parse with the memory's document and batch; the parser calls back with each pair,
 * and that handler adds it, reports progress and can stop the parse through the parser's Abort
 * flag. An engine error is kept in the parser's ErrorText, by which Summary chooses its wording.
 */
#include "tm/bridge/tmx_memory_import.h"

#include "foundation/scope_exit.h"
#include "foundation/tm_types.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "project/options/translation_memory.h"
#include "tm/engine/tm_file_strings.h"

namespace gs {

// The parser is built from the member because the parameter is already moved from; fileName_ must
// stay declared before parser_.
TTmTMXImporter::TTmTMXImporter(std::string fileName, TTranslationMemory& memory)
    : fileName_(std::move(fileName)), memory_(memory), parser_(fileName_) {
  sourceLanguage_ = memory.IsOpen() ? memory.Language : AnsiString();
  parser_.SourceLanguage = sourceLanguage_;
  parser_.OnPair = [this](const AnsiString& sl, const AnsiString& tl, const WideString& st, const WideString& tt) {
    HandlePair(sl, tl, st, tt);
  };
}

void TTmTMXImporter::HandlePair(const AnsiString& sourceLanguage, const AnsiString& targetLanguage,
                                const WideString& sourceText, const WideString& targetText) {
  ++PairsRead;
  try {
    if (memory_.AddPair(sourceText, sourceLanguage, memory_.GetOwner() ? memory_.GetOwner()->ImportStatus : tsQAed,
                        targetLanguage, targetText) == TTranslationMemory::arAdded)
      ++PairsAdded;
    else
      ++PairsSkipped;
  } catch (const ECancelException&) {
    // A cancelled pair stays in PairsRead but counts as neither added nor skipped.
    throw;
  } catch (const Exception& e) {
    // The engine's error ends the import; the caller shows it with the counts.
    ++PairsSkipped;
    parser_.ErrorText = e.Message();
    parser_.Abort = true;
    return;
  }
  bool abort = false;
  if (OnProgress) OnProgress(parser_.TuvCount, abort);
  if (abort) {
    Status(LoadResString(STmxAborting));
    parser_.Abort = true;
  } else if (parser_.TuvCount - lastShownCount_ > 100) {
    // Counts tuvs, not pairs: starting from 0, the text is shown at 101 at the earliest, then not
    // before 202.
    lastShownCount_ = parser_.TuvCount;
    Status(Format(STmxSegmentsProcessed, {parser_.TuvCount}));
  }
}

bool TTmTMXImporter::Import() {
  PairsRead = PairsAdded = PairsSkipped = 0;
  lastShownCount_ = 0;
  memory_.BeginDocument(fileName_, sourceLanguage_);
  TGsScopeExit endDocument([&] { memory_.EndDocument(); });
  // The pairs share the engine's commits; the batch is kept before the
  // document ends, whatever ends the import.
  memory_.BeginBatch();
  TGsScopeExit endBatch([&] { memory_.EndBatch(); });
  Status(LoadResString(STmxImporting));
  // Declared last, so it runs first, even when Parse throws: status cleared, then EndBatch, then
  // EndDocument.
  TGsScopeExit clearStatus([&] { Status(WideString()); });
  return parser_.Parse();
}

WideString TTmTMXImporter::Summary() const {
  WideString counts = Format(STmxImportSummary, {PairsRead, PairsAdded, PairsSkipped});
  if (parser_.ErrorText.empty()) return counts;
  return Format(STmxImportFailed, {Utf8ToWide(fileName_), parser_.ErrorText}) + u"\r\n" + counts;
}

}  // namespace gs

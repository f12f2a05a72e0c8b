// TMX straight into a configured translation memory: the pairs of the
// streaming parser added under a TM document named after the file, with the
// list's import status, progress and cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tm/engine/tmx_import.h"
#include "platform/text_types.h"

namespace gs {

class TTranslationMemory;

// Feeds a TMX file's pairs to a memory with the list's import status and
// add-pair rules.
class TTmTMXImporter {
 public:
  // Called with the tuvs read so far; setting abort stops the import after
  // the current pair.
  using TProgressEvent = std::function<void(std::int64_t tuvCount, bool& abort)>;
  // The texts of the "Please wait..." window; empty when it closes.
  using TStatusEvent = std::function<void(const WideString& text)>;

  TTmTMXImporter(std::string fileName, TTranslationMemory& memory);

  // Runs the whole import; the parser's result.
  bool Import();
  // The reason a failed import gives, with the counts (for the caller to
  // show).
  WideString Summary() const;

  TProgressEvent OnProgress;
  TStatusEvent OnStatus;
  std::int64_t PairsRead = 0;
  std::int64_t PairsAdded = 0;
  std::int64_t PairsSkipped = 0;
  const WideString& ErrorText() const { return parser_.ErrorText; }
  TTmxParser& Parser() { return parser_; }

 private:
  void HandlePair(const AnsiString& sourceLanguage, const AnsiString& targetLanguage, const WideString& sourceText,
                  const WideString& targetText);
  void Status(const WideString& text) const {
    if (OnStatus) OnStatus(text);
  }

  std::string fileName_;
  TTranslationMemory& memory_;
  AnsiString sourceLanguage_;
  TTmxParser parser_;
  std::int64_t lastShownCount_ = 0;
};

}  // namespace gs

// The line-by-line scanner the INI and key-file targets share. It writes
// every line of the input to the localized copy, empty lines included, with
// the input's line breaks, and ends the copy with a line break only where
// the input ended with one, so an untranslated build is the input again. It
// also keeps the translations the output's encoding cannot hold, so that
// such a copy is dropped rather than written with '?' in their place.
#pragma once

#include <string>
#include <vector>

#include "project/targets/scanners.h"
#include "platform/text_types.h"

namespace gs {

class TLineCopyScanner : public TCommentScanner {
 public:
  // Opens as the base does and notes how the input ends.
  void Open(IScanTarget* target, const std::string& fileName, int bomMode,
            const std::string& outputFileName) override;

  // Writes the pending output of the line just processed with its line
  // break (none after a last line that had none) and forgets the text the
  // line consumed.
  void EndLine();
  // Appends a translation to the pending output, noting it when the
  // output's encoding cannot hold it.
  void EmitText(const WideString& native, const WideString& text);
  // The task lines naming each text that did not fit (the output was then
  // dropped); empty when all went well.
  std::vector<WideString> UnencodableMessages(const std::string& fileName, const WideString& languageName) const;

 private:
  bool endsWithBreak_ = true;
};

// The number of lines the text file reader gives for the file (CR LF and
// LF CR count as one break, a last line without a break counts), found
// without decoding the text of an 8-bit or UTF-8 file.
int CountFileLines(const std::string& fileName);

// Whether the bytes of the file end with CR or LF in its encoding (UTF-16
// in either byte order, or an 8-bit form); false for an empty file.
bool FileEndsWithLineBreak(const std::string& fileName, bool utf16, bool bigEndian);

}  // namespace gs

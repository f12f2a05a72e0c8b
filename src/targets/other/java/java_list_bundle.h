// ListResourceBundle sources: a Java class whose entries stand in a
// two-dimensional array initializer of key/value pairs. The source is read
// as a character stream driven by the nesting of braces (1 the class body,
// 2 the array, 3 one entry); every entry becomes a row, and a build writes
// the localized class (its name given the locale suffix, the array
// rewritten with the translations, everything else copied).
#pragma once

#include <cstdint>
#include <string>

#include "targets/other/java/properties_bundle.h"
#include "platform/resource_string.h"

namespace gs {

class TJavaListScanner : public TBundleScanner {
 public:
  // The source's name, for the messages.
  std::string FileName;
  // Joined, unescaped text of one or more adjacent or "+"-joined string
  // literals at the scanner position; consumed with copying when asked.
  WideString ParseStringLiteral(bool copy);

 protected:
  // Comments are the tokenizer's own business.
  bool SkipComment() override { return true; }
  void DoScan() override;

 private:
  // Consumes the rest of the physical line with its line break.
  void ConsumeLineComment(bool copy);
  void ConsumeBlockComment(bool copy);
  // A word of the class declaration: up to a blank or a brace, copied.
  WideString ReadDeclarationWord();
  void CopyBlanks();
  // The next character that is not a blank or in a comment, reading
  // further lines as needed (nothing consumed); 0 at the end.
  WideChar PeekSignificant();
  void ConsumeCharLiteral(bool copy);
  [[noreturn]] void CannotRewrite(const ResourceString& reason, int line) const;
};

// Scans one ListResourceBundle source into rows of the node (a bundle
// target or a Java node) and, while building, writes its localized source.
void ScanListBundleFile(TNode& node, const std::string& fileName, std::uint8_t copyFlags, bool stepStyle);

}  // namespace gs

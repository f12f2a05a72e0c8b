// Locale tags of files that hold one entry per language ("Name[pt_BR]" in
// desktop entries, xml:lang="pt-BR" in AppStream files): which entry stands
// for a project language, the tag a new entry gets, and the translation a
// file's entry gives a row.
#pragma once

#include <vector>

#include "platform/text_types.h"

namespace gs {

class TDocument;
class TGsCulture;
class TStringLink;

// The tag among the file's tags that a reader in the language looks at
// first: language and country ("pt_BR", "de-DE"; letter case and the
// separator "_" or "-" do not matter), else the language alone ("de").
// Tags with a script or modifier ("sr@latin", "zh-Hant") stand for none of
// the project's languages. Empty when the file has neither.
WideString FindLocaleTag(const TGsCulture& language, const std::vector<WideString>& tags);

// The tag a new entry of the language gets, with the file's separator: the
// language alone, unless another language of the document has the same
// language code; then language, separator and country.
WideString NewLocaleTag(const TDocument& document, int languageIndex, char16_t separator);

// The document's language a file's tag names: the first whose language and
// country it gives, else the first whose language it gives alone; -1 for
// none.
int ProjectLanguageOfTag(const TDocument& document, const WideString& tag);

// Whether the tag has the form of a locale: letters, then parts of letters
// or digits after "_", "-", "@" or ".".
bool IsLocaleTag(std::u16string_view tag);

// Takes the file's text as the row's translation in the language when the
// row has none there yet, with the given status, or (-1) the status of
// imported translations. False when the row kept what it had.
bool ImportFileTranslation(TStringLink& link, int languageIndex, const WideString& text, int status = -1);

}  // namespace gs

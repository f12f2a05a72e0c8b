// The language variants of one resource (the same type and name in several
// languages): a scan takes the variants of the project's languages as those
// languages' translations where a row has none, and a build of a language
// writes that language's own variant for every row it has no translation
// for, so that a file that already holds German never comes back English.
#pragma once

#include "platform/text_types.h"
#include "targets/windows/resources/resource_model.h"

namespace gs {

class TStringLink;
class TIntegerLink;

// The text a build writes for a string row: its translation in the built
// language, else that language's variant in the file, else the row's output
// text (fallback, default language or native).
WideString VariantOutputText(const TWinBinaryStream& stream, const TStringLink& link);
// The same for an integer row.
int VariantOutputInteger(const TWinBinaryStream& stream, const TIntegerLink& link);

// Takes a variant's value as the row's translation in the language when
// the row has none there, with the status of imported translations. An
// integer row takes no value equal to its native. False when the row kept
// what it had.
bool ImportVariantValue(TLink& link, int languageIndex, const WideString& value);

}  // namespace gs

/*
 * Keeps a translation ahead of the text the file already holds in the built language, and that
 * text ahead of the row's general output. Both output functions share one lookup in the stream's
 * BuiltVariant map; the import works the other way, filling a row's empty translation.
 */
#include "targets/windows/resources/resource_variants.h"

#include <string>

#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/model/typed_links.h"
#include "project/options/options.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// The map is keyed by the link's address, so only the very link object that was entered finds its
// value. Null sends the caller on to its own fallback.
const WideString* BuiltVariantValue(const TWinBinaryStream& stream, const TLink& link) {
  if (!stream.BuiltVariant || link.IsTranslated()) return nullptr;
  auto it = stream.BuiltVariant->find(&link);
  return it == stream.BuiltVariant->end() ? nullptr : &it->second;
}

}  // namespace

WideString VariantOutputText(const TWinBinaryStream& stream, const TStringLink& link) {
  if (const WideString* value = BuiltVariantValue(stream, link)) return *value;
  return link.GetOutputText();
}

int VariantOutputInteger(const TWinBinaryStream& stream, const TIntegerLink& link) {
  if (const WideString* value = BuiltVariantValue(stream, link)) {
    // Text that is no number, or is out of range for int, raises in stoi and falls through to the
    // row's output field.
    try {
      return std::stoi(WideToUtf8(*value));
    } catch (const std::exception&) {
    }
  }
  TField* field = link.GetOutputField();
  return field ? static_cast<int>(field->GetAsInteger()) : link.GetNative();
}

bool ImportVariantValue(TLink& link, int languageIndex, const WideString& value) {
  TRow* row = link.GetRow();
  if (!row || value.empty() || languageIndex < 0 || languageIndex >= row->GetTranslationCount()) return false;
  if (auto* integer = dynamic_cast<TIntegerLink*>(&link)) {
    // Compared as text: with a native 7, "7" is refused but "07" is taken.
    if (WideToUtf8(value) == std::to_string(integer->GetNative())) return false;
  }
  TTranslation* translation = row->GetTranslation(languageIndex);
  if (!translation || !translation->IsValueEmpty()) return false;
  translation->CreateValue();
  translation->GetValue()->SetAsText(value);
  const TOptions* options = GlobalOptions();
  translation->SetStatus(static_cast<TTranslationStatus>(options ? options->Settings.ImportStatus : tsAutoTranslated));
  return true;
}

}  // namespace gs

/*
 * Moves language codes and output items between a target and the wizard's frames. Loading and
 * saving mirror each other: both pass through a TGsLanguageCodes object, with languages stored in
 * the target as culture codes and turned into language objects for the frame. The page functions
 * handle output items for whatever target they get, and the codes only when it is a StreamServe
 * target.
 */
#include "editor/wizard/streamserve_page.h"

#include <memory>

#include "editor/wizard/language_codes_frame.h"
#include "editor/wizard/target_option_frames.h"
#include "exchange/import/import_files.h"
#include "foundation/locales.h"
#include "foundation/project_languages.h"
#include "project/document/document.h"
#include "targets/other/text/streamserve_target.h"
#include "platform/unicode.h"

namespace gs {

void LoadStreamServeCodes(TLanguageCodesFrame& frame, const std::vector<AnsiString>& languages,
                          const TStreamServeTarget& target) {
  frame.SetLanguages(languages);
  const TStreamServeLanguageCodes& stored = target.LanguageCodes();
  TGsLanguageCodes codes;
  codes.Kind = stored.Coding;
  for (const TStreamServeLanguageCode& code : stored.Codes) {
    std::unique_ptr<TGsProjectLanguage> language = TGsProjectLanguage::CreateFromCode(code.Language);
    // A stored code whose language cannot be created is dropped here, and so is not among the
    // codes handed to the frame.
    if (language) codes.AddLanguageCode(language.get(), code.Code);
  }
  frame.LoadCodes(codes);
}

void SaveStreamServeCodes(const TLanguageCodesFrame& frame, TStreamServeTarget& target) {
  TGsLanguageCodes codes;
  frame.SaveCodes(codes);
  // Built afresh and set as a whole, so codes stored earlier that the frame no longer gives
  // disappear from the target.
  TStreamServeLanguageCodes stored;
  stored.Coding = codes.Kind;
  for (int i = 0; i < codes.Count(); ++i) {
    const TGsLanguageCode& code = *codes.GetCode(i);
    // Entries without a language are skipped, as there is no culture code to file them under.
    if (code.Language) stored.Codes.push_back({GetCultureCode(*code.Language), code.Code});
  }
  target.SetLanguageCodes(stored);
}

int FirstEmptyCodeRow(const TLanguageCodesFrame& frame) {
  for (int row = 0; row < frame.RowCount(); ++row)
    if (frame.RowCode(row).empty()) return row;
  return -1;
}

bool IsStreamServeTarget(const TTarget* target) { return dynamic_cast<const TStreamServeTarget*>(target) != nullptr; }

void ShowStreamServePage(TLanguageCodesFrame& codes, TLocalizedMultilingualOutputFilesFrame& outputs,
                         const std::vector<AnsiString>& languages, TTarget* first) {
  // Without a target both frames keep what they show.
  if (!first) return;
  outputs.SetItems(first->GetOutputItems());
  if (auto* target = dynamic_cast<TStreamServeTarget*>(first)) LoadStreamServeCodes(codes, languages, *target);
}

void SaveStreamServePage(const TLanguageCodesFrame& codes, const TLocalizedMultilingualOutputFilesFrame& outputs,
                         TTarget* first) {
  if (!first) return;
  first->SetOutputItems(outputs.GetItems());
  if (auto* target = dynamic_cast<TStreamServeTarget*>(first)) SaveStreamServeCodes(codes, *target);
}

std::vector<AnsiString> ProjectLanguageCodes(const TTarget& target) {
  std::vector<AnsiString> codes;
  // A target without a document gives an empty list.
  if (TDocument* doc = target.GetDocument())
    for (int i = 0; i < doc->LanguageCount(); ++i) codes.push_back(WideToUtf8(doc->GetLanguageCode(i)));
  return codes;
}

}  // namespace gs

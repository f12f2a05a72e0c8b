// The StreamServe target's language coding shown in and taken from the
// language-code frame, shared by the target's property dialog and the
// new-project wizard, whose StreamServe page follows the Languages page.
#pragma once

#include <string>
#include <vector>

#include "platform/text_types.h"

namespace gs {

class TLanguageCodesFrame;
class TLocalizedMultilingualOutputFilesFrame;
class TStreamServeTarget;
class TTarget;

// The frame's rows are the languages given; then the target's coding and
// custom codes.
void LoadStreamServeCodes(TLanguageCodesFrame& frame, const std::vector<AnsiString>& languages,
                          const TStreamServeTarget& target);
// The frame's coding and the codes that differ from the standard ones.
void SaveStreamServeCodes(const TLanguageCodesFrame& frame, TStreamServeTarget& target);
// The first row whose code is empty; -1 when every language has one.
int FirstEmptyCodeRow(const TLanguageCodesFrame& frame);
// The wizard's StreamServe page for the first target, when it is a
// StreamServe target: shown with the project languages after Next, and
// taken when Next leaves it.
bool IsStreamServeTarget(const TTarget* target);
void ShowStreamServePage(TLanguageCodesFrame& codes, TLocalizedMultilingualOutputFilesFrame& outputs,
                         const std::vector<AnsiString>& languages, TTarget* first);
void SaveStreamServePage(const TLanguageCodesFrame& codes, const TLocalizedMultilingualOutputFilesFrame& outputs,
                         TTarget* first);
// The codes of the project languages of a target's document, in order.
std::vector<AnsiString> ProjectLanguageCodes(const TTarget& target);

}  // namespace gs

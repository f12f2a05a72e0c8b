/*
 * Defines the English texts of the views as resource strings, each made of a key and a default
 * text. The key repeats the variable's name, and users reach the text through the constant, as the
 * log view does with LoadResString. Including the header matters here: a const object at namespace
 * scope is private to its source file unless an extern declaration comes first, so without it
 * other files would not link.
 */
#include "editor/views/views_strings.h"

namespace gs {

// These captions are kept apart from the sheet titles below even where the words agree, as with
// "Log", so one can be reworded without the other.
const ResourceString SEnvTreeCaption{"SEnvTreeCaption", u"Tree"};
const ResourceString SEnvGridCaption{"SEnvGridCaption", u"Grid"};
const ResourceString SEnvLogCaption{"SEnvLogCaption", u"Log"};
const ResourceString SEnvValidateCaption{"SEnvValidateCaption", u"Validate"};
// The settings say "Status" and "Node" where the info page's sheets say "Statistics" and "Node
// info".
const ResourceString SEnvStatusCaption{"SEnvStatusCaption", u"Status"};
const ResourceString SEnvNodeCaption{"SEnvNodeCaption", u"Node"};

// Plain labels without a colon or placeholder, usable as they stand.
const ResourceString SOptAutoExpand{"SOptAutoExpand", u"Auto expand"};
const ResourceString SOptAutoSize{"SOptAutoSize", u"Auto size"};
const ResourceString SOptHideSelection{"SOptHideSelection", u"Hide selection"};
const ResourceString SOptAutoIme{"SOptAutoIme", u"Auto IME"};
const ResourceString SOptAutoKeyboard{"SOptAutoKeyboard", u"Auto keyborad"};
const ResourceString SOptShowGraphicName{"SOptShowGraphicName", u"Show graphic name"};
const ResourceString SOptShowHidden{"SOptShowHidden", u"Show hidden"};
const ResourceString SOptShowHint{"SOptShowHint", u"Show hint"};
const ResourceString SOptShowRowStatus{"SOptShowRowStatus", u"Show row status"};
const ResourceString SOptMarkLong{"SOptMarkLong", u"Mark long"};
const ResourceString SOptShowProgressBar{"SOptShowProgressBar", u"Show progressbar"};
const ResourceString SOptShowOriginal{"SOptShowOriginal", u"Show original"};
const ResourceString SOptShowCaption{"SOptShowCaption", u"Show caption"};
const ResourceString SOptShowDescription{"SOptShowDescription", u"Show description"};
const ResourceString SOptAutoBounds{"SOptAutoBounds", u"Auto bounds"};
const ResourceString SOptCanReduce{"SOptCanReduce", u"Can reduce"};
const ResourceString SOptClipChildren{"SOptClipChildren", u"Clip children"};
const ResourceString SOptMarkBounds{"SOptMarkBounds", u"Mark bounds"};
const ResourceString SOptMarkInherited{"SOptMarkInherited", u"Mark inherited"};
const ResourceString SOptMarkStatus{"SOptMarkStatus", u"Mark status"};
const ResourceString SOptReadOnly{"SOptReadOnly", u"Read only"};
const ResourceString SOptShowComponents{"SOptShowComponents", u"Show components"};
const ResourceString SOptShowUnnamedComponentHint{"SOptShowUnnamedComponentHint", u"Show unnamed component hint"};

// The placeholder takes the file name, and the escaped quotes are part of the message: for a file
// named demo it reads Saving the file "demo" failed! A changed text must keep exactly one %s.
const ResourceString SDesktopSaveFailed{"SDesktopSaveFailed", u"Saving the file \"%s\" failed!"};

const ResourceString SMenuOptions{"SMenuOptions", u"Options..."};
// In the log view the commands with dots, Save and Print, ask through a dialog first, while Copy
// and Clear act at once.
const ResourceString SMenuLogSave{"SMenuLogSave", u"Save..."};
const ResourceString SMenuLogPrint{"SMenuLogPrint", u"Print..."};
const ResourceString SMenuLogCopy{"SMenuLogCopy", u"Copy to Clipboard"};
const ResourceString SMenuLogClear{"SMenuLogClear", u"Clear"};
const ResourceString SLogSaveTitle{"SLogSaveTitle", u"Save Log"};
// The part before the bar is what the user reads, the part after it the pattern that selects
// files. TTaskView::SaveAs pairs it with the default extension txt, so the two should change
// together.
const ResourceString SLogSaveFilter{"SLogSaveFilter", u"Text files (*.txt)|*.txt"};

const ResourceString SPageLog{"SPageLog", u"Log"};
const ResourceString SPageValidate{"SPageValidate", u"Validate"};
const ResourceString SPageStatus{"SPageStatus", u"Statistics"};
const ResourceString SPageNode{"SPageNode", u"Node info"};
const ResourceString SGridPlaceholder{"SGridPlaceholder", u"Rows of the selected node"};

const ResourceString SStatNative{"SStatNative", u"Native"};
// The colon belongs to the text, so code that shows the label must not add another.
const ResourceString SStatStringCount{"SStatStringCount", u"String count:"};
const ResourceString SStatWordCount{"SStatWordCount", u"Word count:"};
const ResourceString SStatCharCount{"SStatCharCount", u"Char count:"};
const ResourceString SStatKeyCount{"SStatKeyCount", u"Key count:"};
const ResourceString SStatStringLength{"SStatStringLength", u"String length:"};
const ResourceString SStatTranslated{"SStatTranslated", u"Translated rows:"};
const ResourceString SStatUntranslated{"SStatUntranslated", u"Untranslated rows:"};
const ResourceString SStatOthers{"SStatOthers", u"Others"};
// The inner quotes are shown to the user; they mark the phrase as the name of a row state.
const ResourceString SStatDoNotTranslate{"SStatDoNotTranslate", u"\"Do not translate\" rows:"};
const ResourceString SStatNewRows{"SStatNewRows", u"New rows:"};
const ResourceString SStatUnusedRows{"SStatUnusedRows", u"Unused rows:"};
const ResourceString SStatUsedRows{"SStatUsedRows", u"Used rows:"};
const ResourceString SStatChangedRows{"SStatChangedRows", u"Changed rows:"};
const ResourceString SStatSelectedRow{"SStatSelectedRow", u"Selected row"};
const ResourceString SStatDataType{"SStatDataType", u"Data type:"};
const ResourceString SStatNativeLength{"SStatNativeLength", u"Native length:"};
const ResourceString SStatTranslationLength{"SStatTranslationLength", u"Translation length:"};
// The doubled sign prints as one percent sign, so 45 gives "45%".
const ResourceString SStatPercent{"SStatPercent", u"%d%%"};
const ResourceString SNodeOriginal{"SNodeOriginal", u"Original:"};
const ResourceString SNodeCaption{"SNodeCaption", u"Caption:"};
const ResourceString SNodeDescription{"SNodeDescription", u"Description:"};
const ResourceString SNodePriorityLabel{"SNodePriorityLabel", u"Priority:"};
const ResourceString SNodePriorityLow{"SNodePriorityLow", u"Low"};
const ResourceString SNodePriorityHigh{"SNodePriorityHigh", u"High"};
const ResourceString SValidateFix{"SValidateFix", u"Fix"};
const ResourceString SValidateFixed{"SValidateFixed", u"Fixed"};
const ResourceString SValidateMenuValidate{"SValidateMenuValidate", u"Validate"};
const ResourceString SValidateMenuOptions{"SValidateMenuOptions", u"Validate Options..."};
const ResourceString SValidateMenuReport{"SValidateMenuReport", u"Report..."};
// Has the same wording as SMenuLogClear but its own key, so the two menus can be translated
// separately.
const ResourceString SValidateMenuClear{"SValidateMenuClear", u"Clear"};

}  // namespace gs

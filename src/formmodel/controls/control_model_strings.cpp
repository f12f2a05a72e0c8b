/*
 * Defines the control models' texts as pairs of a lookup key, spelled like the constant itself,
 * and an English text.
 */
#include "formmodel/controls/control_model_strings.h"

namespace gs {

// A const at namespace scope is private to its source file by default. The extern declaration in
// the included header makes it shared, so a new text has to be declared there too.
const ResourceString SRadPanelDescription{
    "SRadPanelDescription", u"This is a basic container control. Use this if you have a 3rd party container control to map."};
const ResourceString SNextPageMenu{"SNextPageMenu", u"Next Page"};
const ResourceString SPreviousPageMenu{"SPreviousPageMenu", u"Previous Page"};
// The %d takes an index when the sample caption is formatted.
const ResourceString STabSampleText{"STabSampleText", u"Tab%d"};
const ResourceString SSheetSampleText{"SSheetSampleText", u"Sheet%d"};
const ResourceString SItemSampleText{"SItemSampleText", u"Item%d"};
const ResourceString SChartSampleText{"SChartSampleText", u"TChart"};
const ResourceString SBitBtnOkCaption{"SBitBtnOkCaption", u"OK"};
const ResourceString SBitBtnCancelCaption{"SBitBtnCancelCaption", u"Cancel"};
// The & marks the next letter as the access key.
const ResourceString SBitBtnHelpCaption{"SBitBtnHelpCaption", u"&Help"};
const ResourceString SBitBtnYesCaption{"SBitBtnYesCaption", u"&Yes"};
const ResourceString SBitBtnNoCaption{"SBitBtnNoCaption", u"&No"};
const ResourceString SBitBtnCloseCaption{"SBitBtnCloseCaption", u"&Close"};
const ResourceString SBitBtnAbortCaption{"SBitBtnAbortCaption", u"Abort"};
const ResourceString SBitBtnRetryCaption{"SBitBtnRetryCaption", u"&Retry"};
const ResourceString SBitBtnIgnoreCaption{"SBitBtnIgnoreCaption", u"&Ignore"};
const ResourceString SBitBtnAllCaption{"SBitBtnAllCaption", u"&All"};

}  // namespace gs

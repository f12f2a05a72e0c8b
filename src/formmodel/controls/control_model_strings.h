// The texts of the control models: page commands, sample captions, the
// standard captions of picture-button kinds and the chart's stand-in.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SRadPanelDescription;
extern const ResourceString SNextPageMenu;
extern const ResourceString SPreviousPageMenu;
extern const ResourceString STabSampleText;
extern const ResourceString SSheetSampleText;
extern const ResourceString SItemSampleText;
extern const ResourceString SChartSampleText;
extern const ResourceString SBitBtnOkCaption;
extern const ResourceString SBitBtnCancelCaption;
extern const ResourceString SBitBtnHelpCaption;
extern const ResourceString SBitBtnYesCaption;
extern const ResourceString SBitBtnNoCaption;
extern const ResourceString SBitBtnCloseCaption;
extern const ResourceString SBitBtnAbortCaption;
extern const ResourceString SBitBtnRetryCaption;
extern const ResourceString SBitBtnIgnoreCaption;
extern const ResourceString SBitBtnAllCaption;

}  // namespace gs

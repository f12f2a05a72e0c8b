/*
 * Defines the texts of the print preview, the tip dialog and the system information dialog, each
 * under a key equal to its variable's name. Two placeholder styles occur: plain ones such as %d
 * take the arguments in order, while indexed ones such as %1:s name the argument by its position,
 * counted from 0. Callers must pass arguments in the order and of the types the pattern expects.
 */
#include "editor/main/preview_strings.h"

namespace gs {

const ResourceString SPreviewZoomToFit{"SPreviewZoomToFit", u"Zoom to fit"};
const ResourceString SPreviewZoomNormal{"SPreviewZoomNormal", u"Zoom normal"};
const ResourceString SPreviewFirstPage{"SPreviewFirstPage", u"First page"};
const ResourceString SPreviewPriorPage{"SPreviewPriorPage", u"Previous page"};
const ResourceString SPreviewNextPage{"SPreviewNextPage", u"Next page"};
const ResourceString SPreviewLastPage{"SPreviewLastPage", u"Last page"};
const ResourceString SPreviewPortrait{"SPreviewPortrait", u"Portrait"};
const ResourceString SPreviewLandscape{"SPreviewLandscape", u"Landscape"};
const ResourceString SPreviewPrinterSetup{"SPreviewPrinterSetup", u"Printer setup"};
const ResourceString SPreviewPrint{"SPreviewPrint", u"Print report"};
const ResourceString SPreviewOpen{"SPreviewOpen", u"Open report"};
const ResourceString SPreviewSave{"SPreviewSave", u"Save report"};
// The ampersand marks the button's mnemonic. The texts above have none because the preview form
// also uses them as tooltips, where it would show.
const ResourceString SPreviewClose{"SPreviewClose", u"&Close"};
// Page number first, then the count: 2 and 7 give "Page 2 of 7".
const ResourceString SPreviewPagePosition{"SPreviewPagePosition", u"Page %d of %d"};
const ResourceString SPreviewPercent{"SPreviewPercent", u"%d %%"};

const ResourceString STipCaption{"STipCaption", u"Tip of the Day"};
const ResourceString STipNext{"STipNext", u"&Next Tip"};
const ResourceString STipPrevious{"STipPrevious", u"&Previous Tip"};
const ResourceString STipShowAtStartup{"STipShowAtStartup", u"&Show Tips at Startup"};
// Arguments 3 and 20 give "Tip 3/20". With indexes a translation can swap the two without a change
// in the caller.
const ResourceString STipCounter{"STipCounter", u"Tip %0:d/%1:d"};
const ResourceString STipDidYouKnow{"STipDidYouKnow", u"Did You Know..."};

const ResourceString SSysInfoCaption{"SSysInfoCaption", u"System Information"};
// The spaces at both ends are part of the text, as in the other two group captions.
const ResourceString SSysInfoOsGroup{"SSysInfoOsGroup", u" Operating System "};
const ResourceString SSysInfoLocalesGroup{"SSysInfoLocalesGroup", u" Locales "};
const ResourceString SSysInfoComponentsGroup{"SSysInfoComponentsGroup", u" Components "};
const ResourceString SSysInfoCopy{"SSysInfoCopy", u"Copy to Clipboard"};
const ResourceString SSysInfoOs{"SSysInfoOs", u"%0:s (Build %1:s)"};
const ResourceString SSysInfoOsLine{"SSysInfoOsLine", u"OS: %0:s (Build %1:s)"};
// Takes a string, a whole number and a string, in exactly that order.
const ResourceString SSysInfoLocaleLine{"SSysInfoLocaleLine", u"%s: %d, %s"};
const ResourceString SSysInfoUiLocale{"SSysInfoUiLocale", u"User interface locale"};
const ResourceString SSysInfoSystemLocale{"SSysInfoSystemLocale", u"System locale"};
const ResourceString SSysInfoUserLocale{"SSysInfoUserLocale", u"User locale"};
const ResourceString SSysInfoCodePage{"SSysInfoCodePage", u"Code page: %0:d, %1:s"};
// Only the colon inside each placeholder belongs to the syntax; the one after %0:d is printed.
const ResourceString SSysInfoComponentLine{"SSysInfoComponentLine", u"Component #%0:d: %1:s %2:s"};
// Indexes start again at 0 here, so the argument list of SSysInfoComponentLine, which begins with
// a number, does not fit.
const ResourceString SSysInfoComponentShort{"SSysInfoComponentShort", u"%0:s %1:s"};
const ResourceString SSysInfoUnknown{"SSysInfoUnknown", u"unknown"};
const ResourceString SSysInfoVersion{"SSysInfoVersion", u"Glossant version: %s"};

}  // namespace gs

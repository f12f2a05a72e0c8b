// User-visible texts of the print preview window and the tip and system
// information dialogs.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The print preview window.
extern const ResourceString SPreviewZoomToFit;
extern const ResourceString SPreviewZoomNormal;
extern const ResourceString SPreviewFirstPage;
extern const ResourceString SPreviewPriorPage;
extern const ResourceString SPreviewNextPage;
extern const ResourceString SPreviewLastPage;
extern const ResourceString SPreviewPortrait;
extern const ResourceString SPreviewLandscape;
extern const ResourceString SPreviewPrinterSetup;
extern const ResourceString SPreviewPrint;
extern const ResourceString SPreviewOpen;
extern const ResourceString SPreviewSave;
extern const ResourceString SPreviewClose;
extern const ResourceString SPreviewPagePosition;  // %d of %d
extern const ResourceString SPreviewPercent;       // %d

// The tip of the day.
extern const ResourceString STipCaption;
extern const ResourceString STipNext;
extern const ResourceString STipPrevious;
extern const ResourceString STipShowAtStartup;
extern const ResourceString STipCounter;  // %0:d/%1:d
extern const ResourceString STipDidYouKnow;

// System information.
extern const ResourceString SSysInfoCaption;
extern const ResourceString SSysInfoOsGroup;
extern const ResourceString SSysInfoLocalesGroup;
extern const ResourceString SSysInfoComponentsGroup;
extern const ResourceString SSysInfoCopy;
extern const ResourceString SSysInfoOs;              // %0:s (Build %1:s)
extern const ResourceString SSysInfoOsLine;          // OS: %0:s (Build %1:s)
extern const ResourceString SSysInfoLocaleLine;      // %s: %d, %s
extern const ResourceString SSysInfoUiLocale;
extern const ResourceString SSysInfoSystemLocale;
extern const ResourceString SSysInfoUserLocale;
extern const ResourceString SSysInfoCodePage;        // Code page: %0:d, %1:s
extern const ResourceString SSysInfoComponentLine;   // Component #%0:d: %1:s %2:s
extern const ResourceString SSysInfoComponentShort;  // %0:s %1:s
extern const ResourceString SSysInfoUnknown;
extern const ResourceString SSysInfoVersion;         // Glossant version: %s

}  // namespace gs

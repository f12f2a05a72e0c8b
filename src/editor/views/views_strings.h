// User-visible texts of the document view, the view settings, the desktop,
// the project tree and the log view.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Captions of the font-bearing view settings.
extern const ResourceString SEnvTreeCaption;
// A new text needs two edits: the extern line here and the definition in views_strings.cpp. If the
// definition is left out, the code compiles and fails at link time once the text is used.
extern const ResourceString SEnvGridCaption;
extern const ResourceString SEnvLogCaption;
extern const ResourceString SEnvValidateCaption;
extern const ResourceString SEnvStatusCaption;
extern const ResourceString SEnvNodeCaption;

// Labels of the view option bits.
extern const ResourceString SOptAutoExpand;
// The declarations keep the order of the definitions, which makes a missing one easy to spot.
extern const ResourceString SOptAutoSize;
extern const ResourceString SOptHideSelection;
extern const ResourceString SOptAutoIme;
extern const ResourceString SOptAutoKeyboard;
extern const ResourceString SOptShowGraphicName;
extern const ResourceString SOptShowHidden;
extern const ResourceString SOptShowHint;
extern const ResourceString SOptShowRowStatus;
extern const ResourceString SOptMarkLong;
extern const ResourceString SOptShowProgressBar;
extern const ResourceString SOptShowOriginal;
extern const ResourceString SOptShowCaption;
extern const ResourceString SOptShowDescription;
extern const ResourceString SOptAutoBounds;
extern const ResourceString SOptCanReduce;
extern const ResourceString SOptClipChildren;
extern const ResourceString SOptMarkBounds;
extern const ResourceString SOptMarkInherited;
extern const ResourceString SOptMarkStatus;
extern const ResourceString SOptReadOnly;
extern const ResourceString SOptShowComponents;
extern const ResourceString SOptShowUnnamedComponentHint;

// The desktop file.
extern const ResourceString SDesktopSaveFailed;

// Popup menus of the tree and the log view.
extern const ResourceString SMenuOptions;
// TTaskView::FillMenu adds these four commands only when the log holds text; the Options entry is
// added in either case.
extern const ResourceString SMenuLogSave;
extern const ResourceString SMenuLogPrint;
extern const ResourceString SMenuLogCopy;
extern const ResourceString SMenuLogClear;
// Title and filter go into the file dialog that TTaskView::SaveAs opens.
extern const ResourceString SLogSaveTitle;
extern const ResourceString SLogSaveFilter;

// The info page's sheets and the grid's placeholder.
extern const ResourceString SPageLog;
// Reads the same as SEnvValidateCaption and SValidateMenuValidate; pick the constant by the place
// where it is shown, since each can be changed alone.
extern const ResourceString SPageValidate;
extern const ResourceString SPageStatus;
extern const ResourceString SPageNode;
// Complete sentence fragment without placeholders, to be shown as it is.
extern const ResourceString SGridPlaceholder;

// The statistics, node information and validation views.
extern const ResourceString SStatNative;
// Most of the labels in this group already end with a colon.
extern const ResourceString SStatStringCount;
extern const ResourceString SStatWordCount;
extern const ResourceString SStatCharCount;
extern const ResourceString SStatKeyCount;
extern const ResourceString SStatStringLength;
extern const ResourceString SStatTranslated;
extern const ResourceString SStatUntranslated;
extern const ResourceString SStatOthers;
extern const ResourceString SStatDoNotTranslate;
extern const ResourceString SStatNewRows;
extern const ResourceString SStatUnusedRows;
extern const ResourceString SStatUsedRows;
extern const ResourceString SStatChangedRows;
// One of the few texts of the group without a colon, like SStatNative and SStatOthers.
extern const ResourceString SStatSelectedRow;
extern const ResourceString SStatDataType;
extern const ResourceString SStatNativeLength;
extern const ResourceString SStatTranslationLength;
// A format, not a finished text: it takes one integer and adds the percent sign.
extern const ResourceString SStatPercent;
extern const ResourceString SNodeOriginal;
extern const ResourceString SNodeCaption;
extern const ResourceString SNodeDescription;
extern const ResourceString SNodePriorityLabel;
// Value texts that go with SNodePriorityLabel, hence no colon.
extern const ResourceString SNodePriorityLow;
extern const ResourceString SNodePriorityHigh;
extern const ResourceString SValidateFix;
// Differs from SValidateFix by the finished form, "Fixed" against "Fix".
extern const ResourceString SValidateFixed;
extern const ResourceString SValidateMenuValidate;
extern const ResourceString SValidateMenuOptions;
extern const ResourceString SValidateMenuReport;
extern const ResourceString SValidateMenuClear;

}  // namespace gs

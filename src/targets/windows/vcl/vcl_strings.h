// The user-visible texts of the VCL form streams, form nodes, binary
// targets and report files.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// With extern these const objects have external linkage, so the files that include this header
// share the one definition in vcl_strings.cpp. A new text needs a line here and a definition
// there; a declaration alone compiles but fails to link once it is used.
extern const ResourceString SVclUnknownValue;
extern const ResourceString SVclOldDictionaryHint;
extern const ResourceString SVclUnnamedComponentHint;
extern const ResourceString SVclResourceDllPathHint;
extern const ResourceString SVclBadListItem;
extern const ResourceString SVclBadCollectionItem;
extern const ResourceString SVclTooDeep;
extern const ResourceString SVclFormsCaption;
extern const ResourceString SVclLinking;
extern const ResourceString SVclSelectParent;
extern const ResourceString SVclSelectPrevious;
extern const ResourceString SVclSelectChild;
extern const ResourceString SVclSelectNode;
extern const ResourceString SVclComponents;
extern const ResourceString SVclDelphiKind;
extern const ResourceString SVclCBuilderKind;
extern const ResourceString SVclResourceDllFilter;
extern const ResourceString SVclReportKind;
extern const ResourceString SVclReportFiles;
extern const ResourceString SVclNotReportFile;
// Takes three arguments by index, unlike SVclReportScanning, which takes one.
extern const ResourceString SVclReportCreating;
extern const ResourceString SVclReportScanning;
extern const ResourceString SVclFileTooLarge;
extern const ResourceString SVclCannotWrite;
extern const ResourceString SVclStringTooLong;

}  // namespace gs

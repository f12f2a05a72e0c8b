// User-visible texts of the .NET targets: the scanner library's failures,
// the resource files' log lines and the node and folder captions.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Binary formats (serialized objects, .resources, assemblies).
extern const ResourceString SNetNoHeader;
// These lines only declare the texts; the definitions with key and wording are in
// dotnet_strings.cpp. A new text needs both, since one that is declared and used but not defined
// fails at link time.
extern const ResourceString SNetBadVersion;
extern const ResourceString SNetNoRootObject;
extern const ResourceString SNetTooManyRecords;
extern const ResourceString SNetTooManyMembers;
extern const ResourceString SNetTooDeep;
extern const ResourceString SNetBadLength;
extern const ResourceString SNetBadPrimitive;
extern const ResourceString SNetBadBinaryType;
extern const ResourceString SNetBadNullCount;
extern const ResourceString SNetBadRecord;
extern const ResourceString SNetBadArray;
extern const ResourceString SNetUnknownMetadata;
extern const ResourceString SNetDuplicateId;
extern const ResourceString SNetNotAString;
extern const ResourceString SNetNotResources;
extern const ResourceString SNetBadTypeCode;
extern const ResourceString SNetBadOffset;
extern const ResourceString SNetNotAssembly;

// The scanner library.
extern const ResourceString SNetNeedsRuntime;
// Takes one string, the resource file.
extern const ResourceString SNetCannotReadResx;
extern const ResourceString SNetNoListViewItem;
extern const ResourceString SNetNoTreeNode;
extern const ResourceString SNetNotListViewItem;
extern const ResourceString SNetNotTreeNode;
// This text and SNetBadNodeIndex each take one integer, the index that was not found.
extern const ResourceString SNetBadSubItemIndex;
extern const ResourceString SNetBadNodeIndex;
// The definitions have this one after SNetNodeEnteredTwice. The difference has no effect, as
// declaration and definition are matched by name.
extern const ResourceString SNetAtRootNode;
extern const ResourceString SNetNodeEnteredTwice;
extern const ResourceString SNetCannotReadAssembly;
extern const ResourceString SNetCannotWriteFile;

// Forms and resource files.
extern const ResourceString SNetScannerNotImplemented;
// The captions from here to SNetTextsCaption take no arguments and can be shown as they are.
extern const ResourceString SNetUnknownMenu;
extern const ResourceString SNetListViewColumn;
extern const ResourceString SNetFormsCaption;
extern const ResourceString SNetStringsCaption;
extern const ResourceString SNetTextsCaption;
extern const ResourceString SNetCannotReadResource;
// This text, SNetNotLocalizable and SNetCompiling use indexed placeholders with two strings each:
// the inner item and its container for the first two, source and destination for the last.
extern const ResourceString SNetSkippingNonString;
extern const ResourceString SNetNotLocalizable;
extern const ResourceString SNetCompiling;
extern const ResourceString SNetCompileFailed;
extern const ResourceString SNetNoCfResGen;

// Project files, project targets and satellite assemblies.
extern const ResourceString SNetNoProductVersion;
extern const ResourceString SNetAssemblyFileMissing;
// Takes the rejected value as a string, not as an integer.
extern const ResourceString SNetBadVersionNumber;
extern const ResourceString SNetNoAssemblyLinker;
extern const ResourceString SNetSatelliteResourceMissing;
extern const ResourceString SNetWritingSatellite;
// Takes the integer error code first and the message string second; swapping them would not match
// the placeholders.
extern const ResourceString SNetLinkFailed;
extern const ResourceString SNetFileDoesNotExist;
// The kind texts down to SNetAssemblyFileKind are plain descriptions of file types without
// placeholders.
extern const ResourceString SNetVsProjectKind;
extern const ResourceString SNetBorlandProjectKind;
extern const ResourceString SNetSolutionKind;
extern const ResourceString SNetProjectGroupKind;
extern const ResourceString SNetResourceFileKind;
extern const ResourceString SNetAssemblyFileKind;
extern const ResourceString SNetCouldNotExtract;
extern const ResourceString SNetScannerNotAvailable;
// Takes two strings, the version to create and then the file it is made from.
extern const ResourceString SNetCreatingVersionOf;
extern const ResourceString SNetResourceStrings;
extern const ResourceString SNetBadLinkerParameters;
extern const ResourceString SNetResourceFilesFilter;

}  // namespace gs

/*
 * Defines the failure messages, log lines and captions of the .NET code, each as a ResourceString
 * built from a key and a UTF-16 text. The key repeats the variable's name in every definition, so
 * a rename has to change both. Including the header also matters for linking: a const object at
 * namespace scope has internal linkage unless an extern declaration comes first. Some texts carry
 * placeholders, and the code that formats them must supply arguments of matching number, order and
 * type.
 */
#include "targets/windows/dotnet/dotnet_strings.h"

namespace gs {

// The texts from here to SNetNotAssembly are lower-case fragments without placeholders. They name
// neither the file nor the object concerned, so code that shows one has to add that context
// itself.
const ResourceString SNetNoHeader{"SNetNoHeader", u"no serialization header"};
const ResourceString SNetBadVersion{"SNetBadVersion", u"unsupported format version"};
const ResourceString SNetNoRootObject{"SNetNoRootObject", u"the root object is missing"};
const ResourceString SNetTooManyRecords{"SNetTooManyRecords", u"too many records"};
const ResourceString SNetTooManyMembers{"SNetTooManyMembers", u"too many members"};
const ResourceString SNetTooDeep{"SNetTooDeep", u"objects nested too deeply"};
const ResourceString SNetBadLength{"SNetBadLength", u"invalid length"};
const ResourceString SNetBadPrimitive{"SNetBadPrimitive", u"unknown primitive type"};
const ResourceString SNetBadBinaryType{"SNetBadBinaryType", u"unknown member type"};
// One record can stand for several nulls in a row; a run of 5 with only 3 values left to fill is
// the case this text describes.
const ResourceString SNetBadNullCount{"SNetBadNullCount", u"null run longer than the values left"};
const ResourceString SNetBadRecord{"SNetBadRecord", u"unexpected record type"};
const ResourceString SNetBadArray{"SNetBadArray", u"invalid array shape"};
const ResourceString SNetUnknownMetadata{"SNetUnknownMetadata", u"refers to a class not defined before"};
// Covers two conditions with one text, a repeated id and an id of zero, so the message alone does
// not tell which was met.
const ResourceString SNetDuplicateId{"SNetDuplicateId", u"object id defined twice or zero"};
const ResourceString SNetNotAString{"SNetNotAString", u"this value cannot hold a text"};
const ResourceString SNetNotResources{"SNetNotResources", u"not a .resources file"};
const ResourceString SNetBadTypeCode{"SNetBadTypeCode", u"unknown resource type"};
const ResourceString SNetBadOffset{"SNetBadOffset", u"offset outside the file"};
const ResourceString SNetNotAssembly{"SNetNotAssembly", u"not a .NET assembly"};

// Takes two strings, the resource's name and then its type. Plain %s placeholders carry no index,
// so a reworded text has to keep them in this order.
const ResourceString SNetNeedsRuntime{"SNetNeedsRuntime",
                                      u"The resource \"%s\" of type %s can only be compiled by a resource generator"};
const ResourceString SNetCannotReadResx{"SNetCannotReadResx", u"Could not read the resource file %s"};
const ResourceString SNetNoListViewItem{"SNetNoListViewItem", u"No list-view item has been set"};
const ResourceString SNetNoTreeNode{"SNetNoTreeNode", u"No tree node has been set"};
const ResourceString SNetNotListViewItem{"SNetNotListViewItem", u"The data is no list-view item but %s"};
const ResourceString SNetNotTreeNode{"SNetNotTreeNode", u"The data is no tree node but %s"};
// Takes an integer, the index that was asked for, unlike the %s texts just above.
const ResourceString SNetBadSubItemIndex{"SNetBadSubItemIndex", u"The list-view item has no text %d"};
const ResourceString SNetBadNodeIndex{"SNetBadNodeIndex", u"The tree node has no child %d"};
const ResourceString SNetNodeEnteredTwice{"SNetNodeEnteredTwice", u"The child %d of the tree node was read before"};
const ResourceString SNetAtRootNode{"SNetAtRootNode", u"The root tree node has no parent"};
const ResourceString SNetCannotReadAssembly{"SNetCannotReadAssembly", u"Could not read the assembly %s"};
const ResourceString SNetCannotWriteFile{"SNetCannotWriteFile", u"Could not write the file %s"};

const ResourceString SNetScannerNotImplemented{"SNetScannerNotImplemented", u".NET source code scanner not implemented"};
const ResourceString SNetUnknownMenu{"SNetUnknownMenu", u"Unknown"};
const ResourceString SNetListViewColumn{"SNetListViewColumn", u".NET list view column"};
const ResourceString SNetFormsCaption{"SNetFormsCaption", u"Forms"};
const ResourceString SNetStringsCaption{"SNetStringsCaption", u"Strings"};
const ResourceString SNetTextsCaption{"SNetTextsCaption", u"Texts"};
const ResourceString SNetCannotReadResource{"SNetCannotReadResource", u"Cannot open file \"%s\": %s"};
// The number before the colon is the zero-based index of the argument: 0 is the skipped data
// resource, 1 the resource that contains it. A translation may therefore swap the two without a
// change to the arguments.
const ResourceString SNetSkippingNonString{"SNetSkippingNonString",
                                           u"Skipping non-string data resource \"%0:s\" in resource \"%1:s\"."};
const ResourceString SNetNotLocalizable{
    "SNetNotLocalizable", u"The Localizable property of the \"%0:s\" form in the \"%1:s\" file is not set to true."};
// Ends in an ellipsis and a space, which leaves the line open for text that follows it.
const ResourceString SNetCompiling{"SNetCompiling", u"Compiling '%0:s' to '%1:s' ... "};
const ResourceString SNetCompileFailed{"SNetCompileFailed", u"Could not compile the resource file: %s"};
// The two literals are joined into one string, so the space after the bar at the end of the first
// is what separates it from "Options".
const ResourceString SNetNoCfResGen{
    "SNetNoCfResGen",
    u".NET Compact Framework resource generator is not defined. Can't compile the resource file! Choose Tools | "
    u"Options -> .NET to set the resource generator."};

const ResourceString SNetNoProductVersion{"SNetNoProductVersion", u"Visual Studiop version information not found in project '%s' "};
const ResourceString SNetAssemblyFileMissing{"SNetAssemblyFileMissing", u"Assembly file \"%s\" does not exist."};
// Uses %s although it is about a number, because the rejected value is text: "1.x" gives "'1.x' is
// not a valid integer value".
const ResourceString SNetBadVersionNumber{"SNetBadVersionNumber", u"'%s' is not a valid integer value"};
const ResourceString SNetNoAssemblyLinker{"SNetNoAssemblyLinker", u".NET assembly generation tool is not defined. Can't create the satellite assembly dll!"};
const ResourceString SNetSatelliteResourceMissing{"SNetSatelliteResourceMissing", u"-> \"%s\" resource file does not exist. Can't create the satellite assembly file."};
const ResourceString SNetWritingSatellite{"SNetWritingSatellite", u"-> Writing the %0:s satellite assembly file '%1:s' ... "};
// Argument 0 is an integer and argument 1 a string. The colon after %0:d is literal text, so 5 and
// "denied" end the line as "Error code 5: denied".
const ResourceString SNetLinkFailed{"SNetLinkFailed", u"Could not create the assembly file. Error code %0:d: %1:s"};
// Has no placeholder and so cannot name the file, unlike SNetAssemblyFileMissing.
const ResourceString SNetFileDoesNotExist{"SNetFileDoesNotExist", u"The file does not exist"};
const ResourceString SNetVsProjectKind{"SNetVsProjectKind", u"Visual Studio .NET project file"};
const ResourceString SNetBorlandProjectKind{"SNetBorlandProjectKind", u"Delphi .NET and C#Builder project file"};
const ResourceString SNetSolutionKind{"SNetSolutionKind", u"Visual Studio .NET solution file"};
const ResourceString SNetProjectGroupKind{"SNetProjectGroupKind", u"Delphi .NET and C#Builder project group file"};
const ResourceString SNetResourceFileKind{"SNetResourceFileKind", u".NET resource file"};
const ResourceString SNetAssemblyFileKind{"SNetAssemblyFileKind", u".NET assembly file"};
const ResourceString SNetCouldNotExtract{"SNetCouldNotExtract", u"Could not extract resources from the assembly file: %s"};
const ResourceString SNetScannerNotAvailable{"SNetScannerNotAvailable", u"GsNetScanner is not available. Can't scan .NET asseblies."};
const ResourceString SNetCreatingVersionOf{"SNetCreatingVersionOf", u"-> Creating the %0:s version of \"%1:s\" ... "};
const ResourceString SNetResourceStrings{"SNetResourceStrings", u"Resource strings"};
const ResourceString SNetBadLinkerParameters{"SNetBadLinkerParameters", u"The assembly linker parameters are not valid: %s"};
// Holds only the description, with no file mask in it; "XML" as the argument gives "XML resource
// files".
const ResourceString SNetResourceFilesFilter{"SNetResourceFilesFilter", u"%s resource files"};

}  // namespace gs

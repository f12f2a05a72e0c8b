/*
 * Defines the message texts declared in vcl_strings.h, each with its own name as a string and its
 * English wording. Plain "%d" and "%s" take the arguments in order, while "%0:s" picks one by its
 * position. The header must stay included here: a const object at namespace scope is local to its
 * file unless an extern declaration comes first, and users of the texts would then fail to link.
 */
#include "targets/windows/vcl/vcl_strings.h"

namespace gs {

const ResourceString SVclUnknownValue{"SVclUnknownValue", u"Unknown value %d"};
// Argument 0 is the form, 1 the word before "dictionary" and 2 the component. The indexes let a
// reworded text change their order without a change in the caller.
const ResourceString SVclOldDictionaryHint{
    "SVclOldDictionaryHint",
    u"Form %0:s contains an old Glossant %1:s dictionary component \"%2:s\". You should use ZtResDllDictionary "
    u"instead. The Glossant Localization Components are available on https://www.glossant.example/components."};
const ResourceString SVclUnnamedComponentHint{
    "SVclUnnamedComponentHint", u"Form %0:s contains an unnamed %1:s component. Temporary name \"%2:s\" generated."};
const ResourceString SVclResourceDllPathHint{
    "SVclResourceDllPathHint", u"Ensure that resourcedll's are built in \"%s\" as defined in TZtResDllDictionary."};
const ResourceString SVclBadListItem{"SVclBadListItem", u"Unexpected value type %d in a string list"};
const ResourceString SVclBadCollectionItem{"SVclBadCollectionItem", u"Collection item expected, found %d"};
const ResourceString SVclTooDeep{"SVclTooDeep", u"The form stream nests deeper than %d levels"};
const ResourceString SVclFormsCaption{"SVclFormsCaption", u"Forms"};
const ResourceString SVclLinking{"SVclLinking", u"Linking %s..."};
const ResourceString SVclSelectParent{"SVclSelectParent", u"Select Parent"};
const ResourceString SVclSelectPrevious{"SVclSelectPrevious", u"Select Previous"};
const ResourceString SVclSelectChild{"SVclSelectChild", u"Select Child..."};
const ResourceString SVclSelectNode{"SVclSelectNode", u"Select Node..."};
const ResourceString SVclComponents{"SVclComponents", u"Components..."};
const ResourceString SVclDelphiKind{"SVclDelphiKind", u"Delphi binary file"};
const ResourceString SVclCBuilderKind{"SVclCBuilderKind", u"C++Builder binary file"};
const ResourceString SVclResourceDllFilter{"SVclResourceDllFilter", u"%s resource DLL files"};
const ResourceString SVclReportKind{"SVclReportKind", u"ReportBuilder file"};
const ResourceString SVclReportFiles{"SVclReportFiles", u"ReportBuilder files"};
const ResourceString SVclNotReportFile{"SVclNotReportFile", u"\"%s\" is not a ReportBuilder file"};
// Argument 0 is the file being created and 2 the one it is made from; swapped, they would still
// format but mislead the user.
const ResourceString SVclReportCreating{"SVclReportCreating", u"Creating \"%0:s\", the %1:s version of \"%2:s\" ... "};
const ResourceString SVclReportScanning{"SVclReportScanning", u"Scanning \"%s\" ... "};
const ResourceString SVclFileTooLarge{"SVclFileTooLarge", u"The file is too large (%d bytes)"};
// Without indexes the order counts: the file name, then the reason.
const ResourceString SVclCannotWrite{"SVclCannotWrite", u"Cannot write file \"%s\". %s"};
const ResourceString SVclStringTooLong{"SVclStringTooLong", u"A name of %d bytes is too long for a form stream"};

}  // namespace gs

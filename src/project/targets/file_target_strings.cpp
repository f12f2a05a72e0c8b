/*
 * Defines the texts of the file targets: names for lists, errors, notes on file dates and task
 * captions. The placeholders are filled by Format where a text is used, so their number and order
 * must fit the arguments passed there. Those with an index, such as %1:s, can change places within
 * a text without a change to the caller.
 */
#include "project/targets/file_target_strings.h"

namespace gs {

const ResourceString SLocalizedFileKindDirectory{"SLocalizedFileKindDirectory", u"Sub directory"};
const ResourceString SLocalizedFileKindBundle{"SLocalizedFileKindBundle", u"Bundle name"};
const ResourceString SLocalizedFileKindExtension{"SLocalizedFileKindExtension", u"File extension"};
const ResourceString SLocalizedFileCodingGlossant{"SLocalizedFileCodingGlossant", u"Glossant"};
const ResourceString SLocalizedFileCodingIso{"SLocalizedFileCodingIso", u"ISO"};
const ResourceString SLocalizedFileCodingNet{"SLocalizedFileCodingNet", u".NET"};
const ResourceString SLocalizedFileCodingWindows{"SLocalizedFileCodingWindows", u"Windows"};

const ResourceString SLocaleCodeNotFileName{
    "SLocaleCodeNotFileName", u"The language code \"%s\" cannot be used in a file or folder name."};
const ResourceString SOutputOutsideProject{
    "SOutputOutsideProject",
    u"\"%s\" lies outside the project folder \"%s\"; a translate-only project writes its files only inside "
    u"its own folder."};
const ResourceString SLocalizedFilePresetRange{"SLocalizedFilePresetRange",
                                               u"Localized file preset %d does not exist."};

// A note for a file newer than its stored date; the next text is a warning for an older one.
const ResourceString SFileChangedSinceScan{"SFileChangedSinceScan",
                                           u"\"%s\" file has been changed since the last scan."};
const ResourceString SFileOlderThanScan{"SFileOlderThanScan", u"\"%s\" file is older than in the previous scan."};

const ResourceString SScanningFile{"SScanningFile", u"Scanning file \"%s\""};
// Takes the output file, the language and the source file, in that order.
const ResourceString SBuildingResourceFile{"SBuildingResourceFile",
                                           u"Building \"%0:s\", the %1:s resource file of \"%2:s\""};
// Names no language, since one pass builds the whole file.
const ResourceString SBuildingMultilingualFile{"SBuildingMultilingualFile",
                                               u"Building \"%0:s\", the multilingual file of \"%1:s\""};
// Here the language is argument 0, unlike in the other captions.
const ResourceString SBuildingMultilingualPart{
    "SBuildingMultilingualPart", u"Building the %0:s part of \"%1:s\", the multilingual file of \"%2:s\""};
const ResourceString SBuildingLocalizedVersion{"SBuildingLocalizedVersion",
                                               u"Building \"%0:s\", the %1:s version of \"%2:s\""};

// Ends open because the outcome of the copy is reported right after it.
const ResourceString SCopyingFile{"SCopyingFile", u"Copying \"%0:s\" to \"%1:s\"... "};
const ResourceString SNoFileViewer{"SNoFileViewer", u"No file viewer installed!"};

}  // namespace gs

/*
 * Defines the user-visible texts of the Symbian target, each a constant that pairs an identifier
 * with its English text. The identifier repeats the name of the constant in every entry, and the
 * placeholders in a text are filled in by the code that formats it, such as the target's
 * GetInstallationName. The header has to be included here: a const object at namespace scope has
 * internal linkage unless it was declared extern before, so without it the other sources would not
 * link.
 */
#include "targets/other/symbian/symbian_strings.h"

namespace gs {

const ResourceString SSymbianMenus{"SSymbianMenus", u"Menus"};
const ResourceString SSymbianArrays{"SSymbianArrays", u"Arrays"};
const ResourceString SSymbianHotkeys{"SSymbianHotkeys", u"Hotkeys"};
const ResourceString SSymbianUnknownType{"SSymbianUnknownType", u"Unknown"};

const ResourceString SInvalidRssFileAt{
    "SInvalidRssFileAt", u"Invalid RSS file! \"%0:s\" line %1:d, column %2:d: expected %3:s, found %4:s"};
// This text and the next are fragments that stand inside a longer message, hence the small first
// letter and no full stop.
const ResourceString SRssEndOfText{"SRssEndOfText", u"the end of the text"};
const ResourceString SRssNestingLimit{"SRssNestingLimit", u"at most %d nested structures"};

const ResourceString SSymbianProjectKind{"SSymbianProjectKind", u"Symbian project file"};
const ResourceString SSymbianPlatformName{"SSymbianPlatformName", u"Symbian"};
// The application name goes in whole: "Demo" gives "Demo application", which Process stores under
// GsInstallationName.
const ResourceString SSymbianApplicationName{"SSymbianApplicationName", u"%s application"};

// Thrown by Process when the SDK named in the project is not among the options.
const ResourceString SNoSymbianSdkToScan{"SNoSymbianSdkToScan",
                                         u"No Symbian SDK defined. Can not scan resource files."};
const ResourceString SCouldNotSetWorkingDirectory{"SCouldNotSetWorkingDirectory",
                                                  u"Could not set the working directory %s"};
// Argument 1 is a string here and an integer in the next text, so the two cannot stand in for each
// other although their wording is the same.
const ResourceString SCouldNotPreprocessOutput{"SCouldNotPreprocessOutput",
                                               u"Could not preprocess %0:s resource file: %1:s."};
const ResourceString SCouldNotPreprocessCode{"SCouldNotPreprocessCode",
                                             u"Could not preprocess %0:s resource file: %1:d."};

const ResourceString SNoSymbianSdkToCompile{"SNoSymbianSdkToCompile",
                                            u"Can not compile the localized resource file: No Symbian SDK specified."};
const ResourceString SCouldNotSetDirectory{"SCouldNotSetDirectory", u"Could not set the directory"};
const ResourceString SCompilePreprocessFailed{"SCompilePreprocessFailed",
                                              u"Could not preprocess the resource file. Error code %0:d: %1:s"};
const ResourceString SCompilingResource{"SCompilingResource", u"Compiling '%0:s' to '%1:s' ... "};
// Takes a string, while the text after it takes an integer; the caller has to pick the one that
// fits what it has.
const ResourceString SCouldNotCompileOutput{"SCouldNotCompileOutput", u"Could not compile the resource file: %s"};
const ResourceString SCouldNotCompileCode{"SCouldNotCompileCode",
                                          u"Could not compile the resource file. Error code %d"};
const ResourceString SCopyingLanguageExtension{
    "SCopyingLanguageExtension", u"Copying the resource file to \"%0:s\" that uses the %1:s language extension ... "};

const ResourceString SCreatingSkeletonPkg{"SCreatingSkeletonPkg",
                                          u"Creating \"%s\", a skeleton installation package file ... "};
const ResourceString SPkgCreatedBy{"SPkgCreatedBy", u"A skeleton installation package file created by Glossant"};
const ResourceString SPkgLanguages{"SPkgLanguages", u"Languages"};
const ResourceString SPkgNoInstallationCode{
    "SPkgNoInstallationCode", u"Warning: Language %s does not have a Symbian installation code. Using ??."};
const ResourceString SPkgNoUid{"SPkgNoUid", u"Warning: No component UID specified in the project file. Using %s."};
const ResourceString SPkgFilesToInstall{"SPkgFilesToInstall", u"Files to be installed"};
const ResourceString SPkgOneOfFiles{"SPkgOneOfFiles", u"List of files of which only one will be installed"};
const ResourceString SCreatingSkeletonAif{"SCreatingSkeletonAif",
                                          u"Creating \"%s\", a skeleton AIF resource file ... "};

const ResourceString SNoEmulatorSpecified{"SNoEmulatorSpecified", u"No %s emulator specified"};
// Argument 0 is the compiled file and argument 1 the folder it was to go to; both are strings, so
// swapped arguments would go unnoticed.
const ResourceString SCouldNotCopyToEmulator{
    "SCouldNotCopyToEmulator",
    u"Could not copy the compiled Symbian resource file %0:s to the emulator directory %1:s"};

}  // namespace gs

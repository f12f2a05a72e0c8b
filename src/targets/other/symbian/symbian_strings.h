// User-visible texts of the Symbian resource files and the Symbian project
// target: tree captions, the kind's name, the task lines of the SDK tools
// and the lines of the skeleton installation package.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Folder captions of a resource file node, and the type of a resource
// folder read without one.
extern const ResourceString SSymbianMenus;
extern const ResourceString SSymbianArrays;
extern const ResourceString SSymbianHotkeys;
extern const ResourceString SSymbianUnknownType;

// A resource script the parser cannot follow: file, line, column, what was
// expected, what was found.
extern const ResourceString SInvalidRssFileAt;
extern const ResourceString SRssEndOfText;
// What is expected where structures nest deeper than the parser follows.
extern const ResourceString SRssNestingLimit;

extern const ResourceString SSymbianProjectKind;
extern const ResourceString SSymbianPlatformName;
extern const ResourceString SSymbianApplicationName;

// The preprocessor.
extern const ResourceString SNoSymbianSdkToScan;
extern const ResourceString SCouldNotSetWorkingDirectory;
extern const ResourceString SCouldNotPreprocessOutput;
extern const ResourceString SCouldNotPreprocessCode;

// The resource compiler.
extern const ResourceString SNoSymbianSdkToCompile;
extern const ResourceString SCouldNotSetDirectory;
extern const ResourceString SCompilePreprocessFailed;
extern const ResourceString SCompilingResource;
extern const ResourceString SCouldNotCompileOutput;
extern const ResourceString SCouldNotCompileCode;
extern const ResourceString SCopyingLanguageExtension;

// The skeleton installation package and AIF source.
extern const ResourceString SCreatingSkeletonPkg;
extern const ResourceString SPkgCreatedBy;
extern const ResourceString SPkgLanguages;
extern const ResourceString SPkgNoInstallationCode;
extern const ResourceString SPkgNoUid;
extern const ResourceString SPkgFilesToInstall;
extern const ResourceString SPkgOneOfFiles;
extern const ResourceString SCreatingSkeletonAif;

// The emulator.
extern const ResourceString SNoEmulatorSpecified;
extern const ResourceString SCouldNotCopyToEmulator;

}  // namespace gs

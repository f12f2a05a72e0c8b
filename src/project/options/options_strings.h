// User-visible texts of the program options and their sections.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Declares, without defining, the texts that the options code loads as resource strings. The
// version table in options_symbian.cpp holds the addresses of the SSymbianDisplay and
// SSymbianProduct strings, one pair for each SDK version, while SSymbianVersionName serves as a
// format string that takes the version number, such as 6.1, as its argument.
extern const ResourceString SOptionsSaveFailed;
extern const ResourceString SOptionsSectionAlreadyRegistered;
extern const ResourceString SPalmDefaultLanguage;
extern const ResourceString SImportByContext;
extern const ResourceString SImportByValue;
extern const ResourceString SImportByContextThenValue;
extern const ResourceString SImportOverwriteNever;
extern const ResourceString SImportOverwriteEqualOrGreater;
extern const ResourceString SImportOverwriteGreater;
extern const ResourceString SImportOverwriteAlways;
extern const ResourceString SSymbianDisplay60;
extern const ResourceString SSymbianDisplay61;
extern const ResourceString SSymbianDisplay70;
extern const ResourceString SSymbianProduct60;
extern const ResourceString SSymbianProduct61;
extern const ResourceString SSymbianProduct70;
extern const ResourceString SSymbianVersionName;

extern const ResourceString SMachineTranslatorRegistered;
extern const ResourceString SUnknownMachineTranslator;

}  // namespace gs

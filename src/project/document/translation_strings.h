// User-visible texts of the project-wide translation commands, the
// translation-memory front end and the machine translators.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// A const object at namespace scope has internal linkage by default. These extern declarations,
// seen by the defining file through its include, give the constants external linkage; a definition
// without its declaration here stays private to that file.
extern const ResourceString STranslateWithMemoryTask;
extern const ResourceString STranslateLanguage;
extern const ResourceString STranslationCount;
extern const ResourceString SAskOverwriteTranslation;
extern const ResourceString STranslationOverwritten;
extern const ResourceString SSaveToMemoryTask;
extern const ResourceString SSameLanguageAsNative;
extern const ResourceString STranslationsSavedToMemory;
extern const ResourceString STranslationsNotSavedToMemory;
extern const ResourceString SSaveToMemoryHadErrors;
extern const ResourceString SMachineTranslateTask;
extern const ResourceString SFillPseudoTask;
extern const ResourceString SRemovePseudoTask;
extern const ResourceString SImportingData;
// Needs five arguments, numbered 0 to 4, in the order the sentence uses them. A changed order
// compiles without complaint and shows the wrong texts.
extern const ResourceString SAskOverwriteImported;
extern const ResourceString STmConnectError;
extern const ResourceString STmConnectErrorDefaulting;
extern const ResourceString SEmbeddedMemory;
extern const ResourceString STmEngineMissing;
extern const ResourceString SUndoTranslateDuplicates;
extern const ResourceString SUndoAutoTranslate;
extern const ResourceString SUndoSelectLanguage;

}  // namespace gs

/*
 * Defines the texts of the translation commands as constants, each created by one macro that also
 * uses the constant's identifier as its resource name.
 */
#include "project/document/translation_strings.h"

namespace gs {

// The # operator turns the identifier into a string, so GS_RS(SImportingData, u"Importing data")
// defines SImportingData with the name "SImportingData". Renaming a constant therefore renames its
// resource too.
#define GS_RS(name, text) const ResourceString name{#name, text}

GS_RS(STranslateWithMemoryTask, u"Translate using translation memory: %s");
GS_RS(STranslateLanguage, u"Translate %s:");
GS_RS(STranslationCount, u"%d translations");
// The number before the colon selects the argument, so a translated text may use the arguments in
// another order. Callers must keep their order: existing text, native or other key text, new text
// as the sentence reads them.
GS_RS(SAskOverwriteTranslation, u"Do you want to overwrite \"%0:s\" (\"%1:s\") with \"%2:s\"");
GS_RS(STranslationOverwritten, u"\"%0:s\" overwritten by \"%1:s\"");
GS_RS(SSaveToMemoryTask, u"Save to translation memory");
GS_RS(SSameLanguageAsNative, u"The translation language is the same as the native, ignored");
GS_RS(STranslationsSavedToMemory, u"%d translations saved to translation memory");
GS_RS(STranslationsNotSavedToMemory,
      u"%d translations were not saved: too long, or equal to the native text");
GS_RS(SSaveToMemoryHadErrors,
      u"There were errors while saving to the translation memory, please try to save the project again. If the "
      u"errors persist you should attempt to repair it.");
GS_RS(SMachineTranslateTask, u"Translate using machine translation");
GS_RS(SFillPseudoTask, u"Fill Pseudo Translation");
GS_RS(SRemovePseudoTask, u"Remove Pseudo Translation");
GS_RS(SImportingData, u"Importing data");
GS_RS(SAskOverwriteImported,
      u"The current %0:s translation of\r\n\"%1:s\" (%2:s) is\r\n\"%3:s\"\r\nDo you want to overwrite it with\r\n\"%4:s\"");
GS_RS(STmConnectError, u"The following error has occurred while attepting to connect to %0:s:\r%1:s");
// Takes the two arguments of STmConnectError in the same order and a third one for the fallback.
GS_RS(STmConnectErrorDefaulting,
      u"The following error has occurred while attepting to connect to %0:s:\r%1:s\rDefaulting to %2:s");
GS_RS(SEmbeddedMemory, u"Embedded");
GS_RS(STmEngineMissing, u"The database engine of the translation memory \"%s\" is not available on this system");
GS_RS(SUndoTranslateDuplicates, u"Translate Duplicates");
GS_RS(SUndoAutoTranslate, u"Auto Translate \"%0:s\" to \"%1:s\"");
GS_RS(SUndoSelectLanguage, u"Select \"%s\"");

#undef GS_RS

}  // namespace gs

/*
 * Defines the texts of the options code as named constants, each pairing an identifier with its
 * English wording. Code passes a constant to LoadResString to get the text, as
 * TPalmItem::GetLanguageName does with SPalmDefaultLanguage.
 */
#include "project/options/options_strings.h"

namespace gs {

// The %s stands for a value put in when the message is built, so a new wording has to keep it.
const ResourceString SOptionsSaveFailed{"SOptionsSaveFailed", u"Saving the file \"%s\" failed!"};
const ResourceString SOptionsSectionAlreadyRegistered{"SOptionsSectionAlreadyRegistered",
                                                      u"Options section %s has already been registered"};
const ResourceString SPalmDefaultLanguage{"SPalmDefaultLanguage", u"Default language"};
const ResourceString SImportByContext{"SImportByContext", u"By context"};
const ResourceString SImportByValue{"SImportByValue", u"By value"};
const ResourceString SImportByContextThenValue{"SImportByContextThenValue", u"By context first then by value"};
const ResourceString SImportOverwriteNever{"SImportOverwriteNever", u"Never"};
// As worded, this choice and the next differ only when both statuses are equal: this one then
// overwrites, the other does not.
const ResourceString SImportOverwriteEqualOrGreater{
    "SImportOverwriteEqualOrGreater", u"If the import status is equal or greater than the current status"};
const ResourceString SImportOverwriteGreater{"SImportOverwriteGreater",
                                             u"If the import status is greater than the current status"};
const ResourceString SImportOverwriteAlways{"SImportOverwriteAlways", u"Always"};
const ResourceString SSymbianDisplay60{"SSymbianDisplay60", u"Symbian OS 6.0 (Communicator)"};
const ResourceString SSymbianDisplay61{"SSymbianDisplay61", u"Symbian OS 6.1 (Series 60)"};
const ResourceString SSymbianDisplay70{"SSymbianDisplay70",
                                       u"Symbian OS 7.0 (Series 60, Series 80, Series 90, UIQ)"};
// The numbers in the names pair these with the display texts above: 60 goes with Symbian OS 6.0,
// 61 with 6.1 and 70 with 7.0.
const ResourceString SSymbianProduct60{"SSymbianProduct60", u"Series 80"};
const ResourceString SSymbianProduct61{"SSymbianProduct61", u"Series 60"};
const ResourceString SSymbianProduct70{"SSymbianProduct70", u"UIQ"};
const ResourceString SSymbianVersionName{"SSymbianVersionName", u"Version %s"};

const ResourceString SMachineTranslatorRegistered{"SMachineTranslatorRegistered", u"Machine translator %s has allready been registered"};
const ResourceString SUnknownMachineTranslator{"SUnknownMachineTranslator", u"Unknown machine translator \"%s\""};

}  // namespace gs

/*
 * Pairs each text shown to the user with a key, as UTF-16 ResourceString constants that other code
 * includes by name. The header declares them extern, and including it here is what gives these
 * const definitions external linkage. The import code passes a constant to LoadResString, Format
 * or the Exception constructor, and only there do the placeholders meet their arguments.
 * Placeholders and arguments are matched by position and kind, so a changed placeholder has to be
 * changed together with the callers that fill it.
 */
#include "exchange/import/import_strings.h"

namespace gs {

const ResourceString SDocumentBusy{"SDocumentBusy", u"The project is busy with another operation"};
const ResourceString SNotValidGsdStream{"SNotValidGsdStream", u"The stream is not a valid GSD stream"};
const ResourceString SInvalidLanguageOffset{"SInvalidLanguageOffset", u"Invalid language offset"};
// Takes the file name. The CSV import raises it when LanguageCode is empty and the name of the
// file gives no language either.
const ResourceString SCsvLanguageNotDetected{"SCsvLanguageNotDetected",
                                             u"Could not detect the language of the CSV file: %s"};
// Takes the class name, and is raised both for a class registered twice and for a second class
// under a name already in use.
const ResourceString SImportTargetRegistered{"SImportTargetRegistered",
                                             u"Import target %s has allready been registered"};
const ResourceString SReadingImportData{"SReadingImportData", u"Reading import data"};
const ResourceString STranslationsImported{"STranslationsImported", u"%d translations imported"};
// The number is the count of collected entries, not of single texts: one source string with
// translations into three languages counts as 1.
const ResourceString STranslationsRead{"STranslationsRead", u"%d translations read"};
// Arguments by number: 0 the kind of value, 1 the row, 2 the current value, 3 the import value.
// The compiler joins the two literals as they stand, so the space that ends the first one has to
// stay.
const ResourceString SImportNotOverwritten{
    "SImportNotOverwritten",
    u"The current %0:s value of \"%1:s\" row is \"%2:s\" but the import value is \"%3:s\". Turn overwrite on to "
    u"import this value."};
// The numbers do not mean the same as in SImportNotOverwritten: here 1 is the old value and 2 the
// row. An argument list copied from one message to the other would swap the row and its value.
const ResourceString SImportOverwritten{"SImportOverwritten",
                                        u"The current %0:s value \"%1:s\" of \"%2:s\" row was overwritten with \"%3:s\"."};
// Takes a count, while SImportMemoryError, one letter shorter, takes a message text. Mixing them
// up passes an argument of the wrong kind.
const ResourceString SImportMemoryErrors{"SImportMemoryErrors",
                                         u"%d translations could not be added to the translation memory"};
const ResourceString SImportReadError{"SImportReadError", u"Could not read %s: %s"};
const ResourceString SOldProjectInvalid{"SOldProjectInvalid", u""};
// From here on the key can differ from the constant's name: the kinds and file types add "Import"
// to it, and several upgrade texts add "51". Search for both when tracing a text.
const ResourceString SKindProject{"SKindProjectImport", u"Glossant project"};
const ResourceString SKindText{"SKindTextImport", u"Text file"};
const ResourceString SKindTmx{"SKindTmxImport", u"Translation Memory Exchange file"};
const ResourceString SKindCsv{"SKindCsvImport", u"Comma Separated Values file"};
const ResourceString SKindGsd{"SKindGsdImport", u"Glossant dictionary file"};
const ResourceString SKindBorland{"SKindBorlandImport", u"Borland translation repository file"};
const ResourceString SKindField{"SKindFieldImport", u"Database field"};
const ResourceString SKindXliff{"SKindXliffImport", u"XML Localization Interchange File Format file"};
// The plural forms name a file type, where the SKind texts name a single source. The import kinds
// keep the address of these constants next to a file extension.
const ResourceString SFileTypeProject{"SFileTypeProjectImport", u"Glossant projects"};
const ResourceString SFileTypeText{"SFileTypeTextImport", u"Text files"};
const ResourceString SFileTypeTmx{"SFileTypeTmxImport", u"TMX files"};
const ResourceString SFileTypeCsv{"SFileTypeCsvImport", u"CSV files"};
const ResourceString SFileTypeGsd{"SFileTypeGsdImport", u"Glossant dictionary files"};
const ResourceString SFileTypeBorland{"SFileTypeBorlandImport", u"Borland translation repository files"};
const ResourceString SFileTypeXliff{"SFileTypeXliffImport", u"XLIFF files"};
const ResourceString SFieldImportNoDatabase{"SFieldImportNoDatabase",
                                            u"No database was chosen for the import of a database field"};

const ResourceString SReading51Data{"SReading51Data", u"Reading Glossant 5.1 data"};
const ResourceString S51DataRead{"S51DataRead", u"Glossant 5.1 data succesfully read"};
const ResourceString SUpgradeCompleted{"SUpgradeCompleted", u"Upgrade completed"};
const ResourceString SInvalidProjectFile{"SInvalidProjectFile51", u"Invalid project file"};
// The argument is the kind of localization. The CR LF pairs are part of the message and divide it
// into paragraphs.
const ResourceString SUpgradeNotYet{
    "SUpgradeNotYet",
    u"Could not upgrade Glossant 5.x project:\r\n%s localization is not yet supported in Glossant 6.\r\n\r\nUse "
    u"Glossant 5.1 until the support is added to Glossant 6."};
// Opens with the same sentence as SUpgradeNoLonger but gives other advice: this one leads to a new
// binary project, that one to staying with 5.1.
const ResourceString SUpgradeComponents{
    "SUpgradeComponents",
    u"Could not upgrade Glossant 5.x project:\r\n%s localization is not supported any more.\r\n\r\nCreate a new "
    u"binary localization project by selecting the project EXE or DLL file(s)\r\nand import translations from this "
    u"old project to the new project.\r\n\r\nPress Help to read the Migration Tutorial."};
const ResourceString SUpgradeFailed{"SUpgradeFailed", u"Could not upgrade Glossant 5.x project"};
const ResourceString SUpgradeNoLonger{
    "SUpgradeNoLonger",
    u"Could not upgrade Glossant 5.x project:\r\n%s localization is not supported any more.\r\n\r\nKeep using "
    u"Glossant 5.1."};
const ResourceString SUnknownTarget51{"SUnknownTarget51", u"Unknown target %s"};
const ResourceString SUnknownLocation51{"SUnknownLocation51", u"Unknown location %s"};
const ResourceString SNoExecutableFor{"SNoExecutableFor", u"Could not find executable file for %s"};
// Argument 0 is the old component target and 1 the new binary target. SConvertedToSource names one
// target only and so uses a plain %s.
const ResourceString SConvertedToBinary{
    "SConvertedToBinary",
    u"Converted a component localization target, \"%0:s\",\r\nto a binary localization target, \"%1:s\""};
const ResourceString SConvertedToSource{
    "SConvertedToSource", u"Converted a component localization target, \"%s\", to a source localization target"};
const ResourceString SUpgradeInformationCaption{"SUpgradeInformationCaption", u"Upgrade Information"};
// The argument stands between two line breaks, so it can hold several lines of its own without
// touching the sentences around it.
const ResourceString SUpgradeInformation{
    "SUpgradeInformation",
    u"Following changes were made during project upgrade process:\r\n%s\r\nYou need to modify the form and source "
    u"code files.\r\n\r\nPress Help to read the Migration Tutorial. Press OK to complete the upgrade and review the "
    u"log."};
const ResourceString SNoComponentForms{"SNoComponentForms",
                                       u"Glossant 6.0 does not support component form localization any more"};
const ResourceString SNoComponentSource{"SNoComponentSource",
                                        u"Glossant 6.0 does not support component source localization any more"};
const ResourceString SNoOracleForms{"SNoOracleForms", u"Glossant 6 does not support Oracle Forms localization"};
const ResourceString SNoXhtml{"SNoXhtml", u"Glossant 6 does not support XHTML localization"};
const ResourceString SNoSymbianResource{
    "SNoSymbianResource",
    u"Glossant 6 does not support Symbian resource file (.rss) localization any more. Use Symbian project file "
    u"(.mmp) localization"};
const ResourceString SNoJavaSource{"SNoJavaSource",
                                   u"Glossant 6.0 does not support component Java source localization any more"};
const ResourceString SNoVisualJ{"SNoVisualJ", u"Glossant 6.0 does not support Visual J++ localization any more"};
const ResourceString SNoWap{"SNoWap", u"Glossant 6.0 does not support Wap localization any more"};
const ResourceString SNoStreamServe{"SNoStreamServe",
                                    u"Glossant 6.0 does not support StreamServer localization any more"};
const ResourceString SKindOracleForms{"SKindOracleForms51", u"Oracle Forms"};
const ResourceString SKindXhtml{"SKindXhtml51", u"XHTML"};
const ResourceString SKindSymbian{"SKindSymbian51", u"Symbian"};
const ResourceString SKindComponentForms{"SKindComponentForms51", u"Form with components"};
const ResourceString SKindComponentSource{"SKindComponentSource51", u"Source code with components"};
const ResourceString SKindJavaSource{"SKindJavaSource51", u"Java source code with components"};
const ResourceString SKindVisualJ{"SKindVisualJ51", u"Visual J++"};
const ResourceString SKindWap{"SKindWap51", u"Wap"};
const ResourceString SKindStreamServe{"SKindStreamServe51", u"StreamServe"};
const ResourceString SUpgradeTargetMissing{"SUpgradeTargetMissing51",
                                           u"The target kind %s is not available in this program"};

const ResourceString SLanguagesCaption{"SLanguagesCaption", u"Languages"};

}  // namespace gs
namespace gs {
const ResourceString SNoProjectTargetFor{"SNoProjectTargetFor",
                                         u"The project has no target of the kind of %s to import it into"};
const ResourceString SImportMemoryError{"SImportMemoryError", u"Translation memory: %s"};
}  // namespace gs

// User-visible texts of the document workers, the import readers, the
// import kinds, the importer and the upgrade of version-5.1 projects.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// A const object at namespace scope has internal linkage unless it was declared extern first. A
// text defined in the source file but not declared here would therefore be invisible to the linker
// elsewhere.
extern const ResourceString SDocumentBusy;
extern const ResourceString SNotValidGsdStream;
extern const ResourceString SInvalidLanguageOffset;
extern const ResourceString SCsvLanguageNotDetected;
extern const ResourceString SImportTargetRegistered;

// Title of the running task in the TMX, Gsd and XLIFF imports, used only when they import into a
// project.
extern const ResourceString SReadingImportData;
extern const ResourceString STranslationsImported;
extern const ResourceString STranslationsRead;
extern const ResourceString SImportNotOverwritten;
extern const ResourceString SImportOverwritten;
extern const ResourceString SImportMemoryErrors;
// Needs two arguments in this order: the file name, then the reason.
extern const ResourceString SImportReadError;
// Raised by the project import when the file lacks its LANGUAGES or its ROWS element.
extern const ResourceString SOldProjectInvalid;
// The SKind texts are what GetKindName of the matching import kind returns, loaded anew on each
// call.
extern const ResourceString SKindProject;
extern const ResourceString SKindText;
extern const ResourceString SKindTmx;
extern const ResourceString SKindCsv;
extern const ResourceString SKindGsd;
extern const ResourceString SKindBorland;
extern const ResourceString SKindField;
extern const ResourceString SKindXliff;
// The SFileType constants are referred to by pointer from file-scope tables, so they have to
// remain objects of static lifetime and cannot become macros or functions.
extern const ResourceString SFileTypeProject;
extern const ResourceString SFileTypeText;
extern const ResourceString SFileTypeTmx;
extern const ResourceString SFileTypeCsv;
extern const ResourceString SFileTypeGsd;
extern const ResourceString SFileTypeBorland;
extern const ResourceString SFileTypeXliff;
// Raised only after the import language has been found among the chosen languages; without that
// language the field import ends quietly first.
extern const ResourceString SFieldImportNoDatabase;

// The upgrade of version-5.1 projects.
extern const ResourceString SReading51Data;
extern const ResourceString S51DataRead;
extern const ResourceString SUpgradeCompleted;
extern const ResourceString SInvalidProjectFile;
extern const ResourceString SUpgradeNotYet;
extern const ResourceString SUpgradeComponents;
extern const ResourceString SUpgradeFailed;
extern const ResourceString SUpgradeNoLonger;
extern const ResourceString SUnknownTarget51;
extern const ResourceString SUnknownLocation51;
extern const ResourceString SNoExecutableFor;
extern const ResourceString SConvertedToBinary;
extern const ResourceString SConvertedToSource;
extern const ResourceString SUpgradeInformationCaption;
extern const ResourceString SUpgradeInformation;
extern const ResourceString SNoComponentForms;
extern const ResourceString SNoComponentSource;
extern const ResourceString SNoOracleForms;
extern const ResourceString SNoXhtml;
extern const ResourceString SNoSymbianResource;
extern const ResourceString SNoJavaSource;
extern const ResourceString SNoVisualJ;
extern const ResourceString SNoWap;
extern const ResourceString SNoStreamServe;
extern const ResourceString SKindOracleForms;
extern const ResourceString SKindXhtml;
extern const ResourceString SKindSymbian;
extern const ResourceString SKindComponentForms;
extern const ResourceString SKindComponentSource;
extern const ResourceString SKindJavaSource;
extern const ResourceString SKindVisualJ;
extern const ResourceString SKindWap;
extern const ResourceString SKindStreamServe;
extern const ResourceString SUpgradeTargetMissing;

// The information box and the language selection dialog.
extern const ResourceString SLanguagesCaption;

}  // namespace gs
namespace gs {
extern const ResourceString SNoProjectTargetFor;
// Takes a message text; the count of failed additions belongs to SImportMemoryErrors.
extern const ResourceString SImportMemoryError;
}  // namespace gs

/*
 * Holds the English texts of the wizards that create a project or add a target: welcome and finish
 * pages, prompts and labels of the steps between, and warnings. Each entry pairs a key, the same
 * as the constant's name, with its text. There is no logic here, but the texts carry rules for the
 * code that shows them: %s stands for one string to be filled in, & marks the access key, and
 * spaces or line breaks inside the quotes are part of the text. The include must stay, because a
 * const object is local to its source file unless an earlier declaration makes it extern.
 */
#include "editor/wizard/wizard_strings.h"

namespace gs {

// The two captions differ only in the first word. Each has a single %s, so a translation must keep
// exactly one.
const ResourceString SWizardProjectCaption{"SWizardProjectCaption", u"Project Wizard - %s"};
const ResourceString SWizardTargetCaption{"SWizardTargetCaption", u"Target Wizard - %s"};
// The compiler joins the pieces with nothing between them, so each piece but the last ends in a
// space. Without it "Press F1 " and "or the Help button" would run together as "F1or".
const ResourceString SWizardWelcomeProject1{
    "SWizardWelcomeProject1",
    u"This wizard will guide you to create a new Glossant project. Follow the instructions it gives you. Press F1 "
    u"or the Help button at any time to get more information. You can cancel the wizard at any time by pressing "
    u"the Cancel button."};
// Apart from the aim in the first sentence this is the same text as for a new project, so a change
// to the instructions belongs in both.
const ResourceString SWizardWelcomeTarget1{
    "SWizardWelcomeTarget1",
    u"This wizard will guide you to add a new target to the project. Follow the instructions it gives you. Press "
    u"F1 or the Help button at any time to get more information. You can cancel the wizard at any time by pressing "
    u"the Cancel button."};
// The file and the database named here are the choices on the two button texts below; a further
// kind of source would need both welcome texts changed.
const ResourceString SWizardWelcomeProject2{
    "SWizardWelcomeProject2",
    u"The first step is to select the first target to be localized. You can select either a file or a database. "
    u"Press the appropriate button."};
const ResourceString SWizardWelcomeTarget2{
    "SWizardWelcomeTarget2",
    u"The first step is to select the new target to be localized. You can select either a file or a database. "
    u"Press the appropriate button."};
// Both finish texts name the Finish button, so they must follow if that button's caption changes.
const ResourceString SWizardFinishProject{"SWizardFinishProject",
                                          u"Wizard will now create the project. Press the Finish button."};
const ResourceString SWizardFinishTarget{"SWizardFinishTarget",
                                         u"Wizard will now add the target. Press the Finish button."};
// The access keys F and D differ, so each of the two choices can be reached from the keyboard.
const ResourceString SWizardFileButton{"SWizardFileButton", u"Localize a &File"};
const ResourceString SWizardDatabaseButton{"SWizardDatabaseButton", u"Localize a &Database"};
const ResourceString SWizardFileTargetText{"SWizardFileTargetText",
                                           u"Select the file to be localized and the type of the file."};
const ResourceString SWizardFileTypeLabel{"SWizardFileTypeLabel", u"Select the &file type"};
// The variant for a known file name: it takes one string, shown in quotes, and keeps F as the
// access key like the text without a name.
const ResourceString SWizardFileTypeOfLabel{"SWizardFileTypeOfLabel", u"Select the &file type of \"%s\":"};
const ResourceString SWizardDatabaseText{"SWizardDatabaseText", u"Select the database that you want to localize."};
const ResourceString SWizardIniText{"SWizardIniText",
                                    u"Select the Ini keys that you want to localize. You can later add more keys."};
const ResourceString SWizardInformationText{
    "SWizardInformationText",
    u"Enter the project information such as author, organization and the project description."};
// The four labels use the access keys A, O, D and S. A translation should keep them distinct
// wherever the labels share a page.
const ResourceString SWizardAuthorLabel{"SWizardAuthorLabel", u"&Author:"};
const ResourceString SWizardOrganizationLabel{"SWizardOrganizationLabel", u"&Organization:"};
const ResourceString SWizardDescriptionLabel{"SWizardDescriptionLabel", u"&Description:"};
const ResourceString SWizardServiceLabel{"SWizardServiceLabel", u"&Service:"};
const ResourceString SWizardLanguagesText{
    "SWizardLanguagesText", u"Add the languages that you want to support. You can later add new languages."};
const ResourceString SWizardNativeLanguageLabel{"SWizardNativeLanguageLabel",
                                                u"Select the native &language of the target:"};
// The wording depends on the list: this text asks for files while there are none, the next one
// describes a list that has some.
const ResourceString SWizardImportEmpty{"SWizardImportEmpty",
                                        u"Add the files where you want to import the translations from."};
const ResourceString SWizardImportFilled{
    "SWizardImportFilled",
    u"The list below contains the files where the existing translations will be imported from."};
const ResourceString SWizardTargetExists{"SWizardTargetExists", u"The project already contains \"%s\" target!"};
// Tells the user that at least one choice is required; SWizardNoXmlTags says the same for XML
// tags.
const ResourceString SWizardNoIniKeys{
    "SWizardNoIniKeys",
    u"You have not selected any fields from the Ini file to be localized. You must select at least one field."};
const ResourceString SWizardXmlText{
    "SWizardXmlText", u"Select the XML tags that you want to localize. You can later add more tags."};
const ResourceString SWizardNoXmlTags{
    "SWizardNoXmlTags",
    u"You have not selected any tags from the XML file to be localized. You must select at least one tag."};
const ResourceString SWizardNoNativeLanguage{"SWizardNoNativeLanguage", u"You must select the native language!"};
const ResourceString SIniFrameLabel{"SIniFrameLabel", u"&Select the keys that you want to localize:"};
// The spaces at both ends belong to the caption and set it off from the group's frame line. The
// other group captions here have them too, so they should not be trimmed.
const ResourceString SWizardDatabaseGroup{"SWizardDatabaseGroup", u" Database "};
const ResourceString SWizardTablesText{"SWizardTablesText", u"Select the database table and fields that you want to localize. You can later add more tables and fields."};
const ResourceString SWizardTablesGroup{"SWizardTablesGroup", u" Tables and fields "};
const ResourceString SWizardArchitectureGroup{"SWizardArchitectureGroup", u" Localization Architecture "};
// This and the cloning text name alternative architectures, with F and C as access keys.
const ResourceString SWizardArchitectureField{"SWizardArchitectureField", u"&Field, table or single table"};
const ResourceString SWizardArchitectureCloning{"SWizardArchitectureCloning", u"&Cloning"};
const ResourceString SWizardVclText{"SWizardVclText", u"Set the VCL binary file options."};
const ResourceString SWizardWindowsResourcesText{"SWizardWindowsResourcesText", u"Select the Windows resource types that you want to localize"};
const ResourceString SWizardNetText{"SWizardNetText", u"Set the .NET binary file options."};
const ResourceString SWizardSourceText{"SWizardSourceText", u"Select the programming language."};
const ResourceString SWizardSymbianText{"SWizardSymbianText", u"Set the Symbian options."};
const ResourceString SWizardSymbianSdkLabel{"SWizardSymbianSdkLabel", u"Symbian &SDK:"};
const ResourceString SWizardSymbianDefineLabel{"SWizardSymbianDefineLabel", u"Native language &define:"};
// Has neither a colon nor an access key, unlike the two labels above, as it reads as a value and
// not as a label.
const ResourceString SWizardSymbianNoDefine{"SWizardSymbianNoDefine", u"No define"};
const ResourceString SWizardNoSymbianSdk{"SWizardNoSymbianSdk", u"No Symbian SDK defined. Enter the Symbian SDK parameter using the following dialog box."};
const ResourceString SWizardXmlTagsGroup{"SWizardXmlTagsGroup", u" Tags "};
const ResourceString SWizardSegmentationGroup{"SWizardSegmentationGroup", u" Segmentation "};
const ResourceString SWizardSegmentationCheck{"SWizardSegmentationCheck", u"&Enabled"};
const ResourceString SWizardKeyText{"SWizardKeyText", u"Select the key file format."};
const ResourceString SWizardStreamServeText{"SWizardStreamServeText", u"Select the language coding that the StreamServe files use."};
const ResourceString SWizardImportAdd{"SWizardImportAdd", u"&Add..."};
const ResourceString SWizardImportRemove{"SWizardImportRemove", u"&Remove"};
const ResourceString SWizardImportRemoveAll{"SWizardImportRemoveAll", u"Remove &All"};
const ResourceString SWizardImportBrowseTitle{"SWizardImportBrowseTitle", u"Browse for the localized file"};
const ResourceString SWizardImportDuplicate{"SWizardImportDuplicate", u"File \"%s\" has already been added as an import file."};
// The \r\n pairs split the message into four lines, and the single %s in the second line takes the
// file name. The wording is advice: it says that localizing can go on without the .drc file.
const ResourceString SWizardNoDrcFile{"SWizardNoDrcFile", u"No Delphi resource string file (.drc) is specified. It is recommended to specify the resource string file.\r\nYou can localize \"%s\" file but Glossant can't get the complete resource string context without the resource string file.\r\nTo create a .drc file choose Project | Options | Linker from Delphi and check Detailed in the Map file radio group.\r\nPress Help to get more information."};
// The second break falls inside a sentence and stands in for the space between "without" and
// "the", so a space is needed if the break is removed.
const ResourceString SWizardNoNetProject{"SWizardNoNetProject", u"No .NET project file is specified. It is recommended to specify the project file.\r\nYou can localize \"%s\" file but Glossant can't resolve the visual menu tree or visual inheritance path without\r\nthe project file and the source code.\r\nPress Help to get more information."};
// Nothing separates %s from the question, so the inserted list has to end with its own line break.
// "German\r\n" puts the question on a new line; plain "German" would give "GermanDo you want".
const ResourceString SWizardPreviousTranslations{"SWizardPreviousTranslations", u"The application has found previous translations:\r\n%sDo you want to add these languages?"};

}  // namespace gs

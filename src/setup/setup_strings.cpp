/*
 * Holds the English wording of the setup and uninstall programs as constants, each pairing a name
 * string, spelled like its identifier, with its UTF-16 text. Other code reaches them through the
 * extern declarations in the header. Including that header here matters: a const object at
 * namespace scope has internal linkage unless an earlier declaration says extern, so without it
 * the other files would find nothing to link to. Texts with placeholders are templates the caller
 * fills; the rest are shown as they stand. Several sentences quote the captions of buttons or
 * fields defined elsewhere in the table, so those have to be changed together.
 */
#include "setup/setup_strings.h"

namespace gs {

// The quotation marks belong to the text, so the caller passes the bare path; a path that is
// already quoted would show two pairs. The name string has to be kept equal to the identifier by
// hand, since the compiler does not compare them.
const ResourceString SUninstallDeleteDir{"SUninstallDeleteDir", u"Could not delete \"%s\" directory"};
const ResourceString SUninstallFileChanged{"SUninstallFileChanged", u"\"%s\" has been changed since installation."};
const ResourceString SUninstallDeleteFile{"SUninstallDeleteFile", u"Could not delete \"%s\" file."};
const ResourceString SUninstallFileMissing{"SUninstallFileMissing", u"File \"%s\" does not exist."};
// The indexes tie each placeholder to an argument by number, so a translation may reorder them
// without a change in the caller. The escaped pair in the source is a single backslash in the
// text: arguments HKCU and Software\X give "Can not remove HKCU\Software\X key."
const ResourceString SUninstallRemoveKey{"SUninstallRemoveKey", u"Can not remove %0:s\\%1:s key."};
// Extends the key message by a third argument, the value's name. Arguments 0 and 1 keep the
// meaning they have in SUninstallRemoveKey, so the same root and key can be passed to both.
const ResourceString SUninstallRemoveValue{"SUninstallRemoveValue", u"Can not remove %0:s\\%1:s -> %2:s value."};
// Reports an item that was deliberately kept, unlike the "Could not delete" messages, which report
// an attempt that failed.
const ResourceString SUninstallOutside{"SUninstallOutside",
                                       u"\"%s\" lies outside the installation and was left alone."};
const ResourceString SUninstallOpenLog{"SUninstallOpenLog", u"Could not open the file \"%s\""};

// The two placeholders carry no index and are filled from left to right: first the file, then the
// reason. A translation that needs the reason first has to switch to the indexed form, %1:s and
// %0:s, or the two values change places.
const ResourceString SSetupUnsafeEntry{"SSetupUnsafeEntry",
                                       u"The setup holds the file \"%s\", which may not be installed: %s"};
// Here the first argument names a part of the payload, not a file on disk: with PACKAGE and "bad
// header" it reads: The setup's "PACKAGE" part is damaged: bad header.
const ResourceString SSetupDamagedPayload{"SSetupDamagedPayload", u"The setup's \"%s\" part is damaged: %s"};
const ResourceString SSetupNoPayload{"SSetupNoPayload", u"The setup program \"%s\" carries nothing to install"};
const ResourceString SSetupWriteFile{"SSetupWriteFile", u"Could not write the file \"%s\": %s"};
// The product name is written into this text and the next, while the window captions take it as an
// argument. Renaming the product therefore means editing these texts as well as the constant
// kProductName.
const ResourceString SSetupHelpLink{"SSetupHelpLink", u"Glossant Help"};
const ResourceString SSetupManualLink{"SSetupManualLink", u"Glossant Manual"};
const ResourceString SSetupReadMeLink{"SSetupReadMeLink", u"ReadMe"};
const ResourceString SSetupUninstallLink{"SSetupUninstallLink", u"Uninstall"};
// From here to SComponentDbDescription the texts come in pairs, a short caption followed by a
// sentence describing the same component. They match the caption and description that the
// constructor of TGsVisibleComponent takes.
const ResourceString SComponentVcl{"SComponentVcl", u"Delphi and C++Builder"};
const ResourceString SComponentVclDescription{"SComponentVclDescription",
                                              u"Installs units and samples for Delphi and C++Builder."};
const ResourceString SComponentVclDb{"SComponentVclDb", u"Delphi and C++Builder database"};
const ResourceString SComponentVclDbDescription{"SComponentVclDbDescription",
                                                u"Installs the database samples for Delphi and C++Builder."};
const ResourceString SComponentNet{"SComponentNet", u".NET"};
const ResourceString SComponentNetDescription{"SComponentNetDescription",
                                              u"Installs samples for Visual Studio .NET, C#Builder and .NET SDK."};
const ResourceString SComponentNetDelphi{"SComponentNetDelphi", u"Delphi .NET"};
const ResourceString SComponentNetDelphiDescription{"SComponentNetDelphiDescription",
                                                    u"Installs samples for Delphi .NET."};
const ResourceString SComponentVcpp{"SComponentVcpp", u"Visual C++"};
// Adjacent literals are joined with nothing between them, so the blank at the end of the first one
// is what separates the words. Without it the text would read "Windowsresources". The same holds
// for the other texts split over several lines.
const ResourceString SComponentVcppDescription{
    "SComponentVcppDescription",
    u"Installs samples for Visual C++ and for any other compiler creating applications using the standard Windows "
    u"resources."};
const ResourceString SComponentVb{"SComponentVb", u"Visual Basic"};
const ResourceString SComponentVbDescription{"SComponentVbDescription", u"Installs samples for Visual Basic."};
const ResourceString SComponentEvb{"SComponentEvb", u"Embedded Visual Basic"};
const ResourceString SComponentEvbDescription{"SComponentEvbDescription",
                                              u"Installs samples for Embedded Visual Basic (Windows CE)."};
const ResourceString SComponentEvc{"SComponentEvc", u"Embedded Visual C++"};
const ResourceString SComponentEvcDescription{"SComponentEvcDescription",
                                              u"Installs samples for Embedded Visual C++ (Windows CE)."};
const ResourceString SComponentPalm{"SComponentPalm", u"Palm"};
const ResourceString SComponentPalmDescription{"SComponentPalmDescription", u"Installs samples for Palm OS."};
const ResourceString SComponentSymbian{"SComponentSymbian", u"Symbian"};
const ResourceString SComponentSymbianDescription{
    "SComponentSymbianDescription",
    u"Installs samples for Symbian devices such as Series 60, Series 80, Series 90 and UIQ."};
const ResourceString SComponentMobileVb{"SComponentMobileVb", u"MobileVB"};
const ResourceString SComponentMobileVbDescription{"SComponentMobileVbDescription",
                                                   u"Installs samples for AppForge MobileVB."};
const ResourceString SComponentJava{"SComponentJava", u"Java"};
const ResourceString SComponentJavaDescription{
    "SComponentJavaDescription", u"Installs samples for Java (J2SE and J2EE) including samples for JBuilder."};
const ResourceString SComponentJ2me{"SComponentJ2me", u"J2ME"};
const ResourceString SComponentJ2meDescription{"SComponentJ2meDescription",
                                               u"Installs classes and samples for J2ME including samples for JBuilder."};
const ResourceString SComponentXml{"SComponentXml", u"XML"};
const ResourceString SComponentXmlDescription{"SComponentXmlDescription", u"Installs XML samples."};
const ResourceString SComponentXliff{"SComponentXliff", u"XLIFF"};
const ResourceString SComponentXliffDescription{"SComponentXliffDescription", u"Installs XLIFF samples."};
const ResourceString SComponentData{"SComponentData", u"Data file"};
const ResourceString SComponentDataDescription{"SComponentDataDescription",
                                               u"Installs data file (e.g. ini and key) samples."};
const ResourceString SComponentDb{"SComponentDb", u"Database"};
const ResourceString SComponentDbDescription{"SComponentDbDescription", u"Installs database samples."};
const ResourceString SPasswordCaption{"SPasswordCaption", u"Password"};
const ResourceString SPasswordText{"SPasswordText", u"The project has been encrypted."};
// The ampersand marks the following letter as the access key, here E, and is not meant to be seen.
// A translation should keep exactly one, before a letter that is free in the same window.
const ResourceString SPasswordLabel{"SPasswordLabel", u"&Enter the password:"};

// Filled in two passes. The first replaces %s and reduces %%s to %s; the second fills the
// placeholder that is left. Writing a single percent sign in the second place would make the first
// pass ask for two arguments.
const ResourceString SSetupPackageCaption{"SSetupPackageCaption", u"%s Translator Package Setup - %%s"};
// With "Glossant 6.2" the first pass gives "Glossant 6.2 Setup - %s", and a second pass with
// "Welcome" gives "Glossant 6.2 Setup - Welcome". A percent sign inside the first argument would
// be read as a placeholder by the second pass.
const ResourceString SSetupCaption{"SSetupCaption", u"%s Setup - %%s"};
// Back, Next and Finish use the access keys B, N and F; Cancel has none. Page controls shown
// together with these buttons should avoid those letters.
const ResourceString SSetupBackButton{"SSetupBackButton", u"&Back"};
const ResourceString SSetupNextButton{"SSetupNextButton", u"&Next"};
const ResourceString SSetupFinishButton{"SSetupFinishButton", u"&Finish"};
const ResourceString SSetupCancelButton{"SSetupCancelButton", u"Cancel"};
const ResourceString SExitCaption{"SExitCaption", u"Exit Setup"};
const ResourceString SExitText1{"SExitText1",
                                u"Setup is not complete. If you quit the Setup program now, Glossant will not be "
                                u"installed."};
const ResourceString SExitText2{"SExitText2", u"You may run the Setup program at a later time to complete the installation."};
// Quotes the captions of SExitResume and SExitSetup word for word. If either button is reworded or
// translated differently, this sentence has to follow, or it tells the user to click something
// that is not there.
const ResourceString SExitText3{"SExitText3",
                                u"To continue installing the program, click Resume. To quit the Setup program, click "
                                u"Exit Setup."};
const ResourceString SExitResume{"SExitResume", u"Resume"};
// Same English words as SExitCaption, but kept apart because one is a window title and the other a
// button, which a translation may need to word differently.
const ResourceString SExitSetup{"SExitSetup", u"Exit Setup"};
const ResourceString SSetupBrowseDirectoryCaption{"SSetupBrowseDirectoryCaption", u"Browse Directory"};
const ResourceString SWelcomePage{"SWelcomePage", u"Welcome"};
const ResourceString SWelcomeLabel1{"SWelcomeLabel1",
                                    u"Welcome to the Glossant Setup program. This program will install Glossant on "
                                    u"your computer."};
// The words "the author below" rely on SWelcomePackageInfo being shown beneath this label, since
// that is the text with the author in it.
const ResourceString SWelcomePackageLabel1{
    "SWelcomePackageLabel1",
    u"This setup application installs Glossant localization tool on your computer, and opens the project file sent "
    u"by the author below."};
const ResourceString SWelcomeLabel2{"SWelcomeLabel2",
                                    u"It is strongly recommended that you exit all Windows programs before running "
                                    u"this Setup program."};
// Names the Cancel and Next buttons without their ampersands, so it depends on the wording of
// SSetupCancelButton and SSetupNextButton.
const ResourceString SWelcomeLabel3{"SWelcomeLabel3",
                                    u"Click Cancel to quit Setup and then close any program you have running. Click "
                                    u"Next to continue with the Setup program."};
// Three lines split by \r\n, filled with description, author and creation time in that order. The
// time is a %s like the others, so it must arrive as finished text; the template does no date
// formatting.
const ResourceString SWelcomePackageInfo{"SWelcomePackageInfo", u"Description: %0:s\r\nAuthor: %1:s\r\nCreated: %2:s"};
// True only while the component page directly follows the page that shows this text; reordering
// the wizard's pages means rewording it.
const ResourceString SWelcomeNotice{"SWelcomeNotice",
                                    u"Choose the components to install on the next page."};
// The blanks at both ends are part of the caption, as in SComponentDescriptionGroup and
// SDestinationGroup; trimming them changes what is drawn. The uninstaller's group captions have no
// such blanks.
const ResourceString SLanguageGroup{"SLanguageGroup", u" Select the installation language "};
const ResourceString SComponentPage{"SComponentPage", u"Select Components"};
const ResourceString SComponentLabel1{"SComponentLabel1",
                                      u"Select the components you want to install, clear the components you do not "
                                      u"want to install."};
const ResourceString SComponentDescriptionGroup{"SComponentDescriptionGroup", u" Description "};
// Has no placeholder, so the amount has to be shown by something beside this label, as with
// SSpaceAvailable.
const ResourceString SSpaceRequired{"SSpaceRequired", u"Space Required:"};
const ResourceString SSpaceAvailable{"SSpaceAvailable", u"Space Available:"};
const ResourceString SLanguagesPage{"SLanguagesPage", u"Languages"};
const ResourceString SLanguagesLabel{"SLanguagesLabel",
                                     u"Select the user interface languages of Glossant application that you want to "
                                     u"install. If you select more than one language you can change the language on "
                                     u"run time."};
const ResourceString SDefaultLanguageLabel{"SDefaultLanguageLabel", u"Select the &default language."};
const ResourceString SDefaultLanguageItem{"SDefaultLanguageItem", u"Default language"};
const ResourceString SEnglishAlways{"SEnglishAlways",
                                    u"English support is always with Glossant. It can not be unselected!"};
const ResourceString SDestinationPage{"SDestinationPage", u"Choose Destination Location"};
const ResourceString SDestinationLabel1{"SDestinationLabel1", u"Setup will install Glossant in the following folder."};
const ResourceString SDestinationLabel2{"SDestinationLabel2", u"To install to this folder, click Next."};
// The three dots in the middle stand for the caption of the browse button, not for an omission,
// and should survive translation unchanged.
const ResourceString SDestinationLabel3{"SDestinationLabel3",
                                        u"To install to a different folder, type the folder name or click ... and "
                                        u"select another folder."};
const ResourceString SDestinationLabel4{"SDestinationLabel4",
                                        u"You can choose not to install Glossant by clicking Cancel to exit Setup."};
const ResourceString SDestinationGroup{"SDestinationGroup", u" Destination Folder "};
const ResourceString SFolderPage{"SFolderPage", u"Select Program Folder"};
const ResourceString SFolderLabel{"SFolderLabel",
                                  u"Setup will add program icons to the Program Folder listed below. You may type a "
                                  u"new folder name, or select one from the existing Folders list. Click Next to "
                                  u"continue."};
const ResourceString SProgramFolderLabel{"SProgramFolderLabel", u"&Program Folder:"};
const ResourceString SExistingFoldersLabel{"SExistingFoldersLabel", u"&Existing Folders:"};
const ResourceString SCreateIconCheck{"SCreateIconCheck", u"Create a desktop &icon for Glossant"};
const ResourceString SInstallPage{"SInstallPage", u"Install"};
const ResourceString SInstallLabel1{"SInstallLabel1", u"Setup is installing Glossant files. Please wait..."};
const ResourceString SCompletePage{"SCompletePage", u"Complete"};
const ResourceString SCompleteLabel{"SCompleteLabel", u"Setup has finished installing Glossant on your computer."};
const ResourceString SCompleteLabel2{"SCompleteLabel2", u"Setup can lauch Glossant. Choose the options you want below."};
const ResourceString SCompletePackageLabel2{"SCompletePackageLabel2",
                                            u"Setup will lauch Glossant and open the package file."};
const ResourceString SCompleteLabel3{"SCompleteLabel3", u"Click Finish to complete Setup."};
const ResourceString SReadmeCheck{"SReadmeCheck", u"I would like to view the &README file"};
const ResourceString SApplicationCheck{"SApplicationCheck", u"I would like to &start Glossant"};
// Meant for a component's caption: "Java" gives "Installing Java files...". The argument lands in
// mid-sentence, so a caption has to read well there too.
const ResourceString SInstallingFiles{"SInstallingFiles", u"Installing %s files..."};
const ResourceString SNoWriteAccess{"SNoWriteAccess", u"You do not have write access for \"%s\" directory"};
// The argument can itself be a finished message, for instance one made from SSetupWriteFile; it
// then follows the colon as it is.
const ResourceString SSetupFailed{"SSetupFailed", u"Glossant setup failed: %s"};
const ResourceString SEditorRunning{"SEditorRunning",
                                    u"Glossant application is running! Can not run this setup application.\r\nPlease "
                                    u"close Glossant application and try again."};
const ResourceString SSetupRunning{"SSetupRunning",
                                   u"Another Glossant setup application is already running!\r\nCan not run this setup "
                                   u"application."};
const ResourceString SEnglishName{"SEnglishName", u"English"};

// Filled in one pass, so the percent sign is single, unlike in SSetupCaption. Sending this text
// through the two-pass route would use up the placeholder with the first value.
const ResourceString SUninstallCaption{"SUninstallCaption", u"Remove Glossant - %s"};
const ResourceString SOptionsPage{"SOptionsPage", u"Options"};
// Explains the choice offered by SAllRadio and SInstalledRadio; a change to what either option
// removes has to be reflected here.
const ResourceString SOptionsLabel1{"SOptionsLabel1",
                                    u"This uninstall application removes either all files from the Glossant directory "
                                    u"and its sub directories or just those files that were created during the "
                                    u"installation process."};
const ResourceString SOptionsLabel2{"SOptionsLabel2", u"Press Next to start uninstalling Glossant"};
const ResourceString SMethodGroup{"SMethodGroup", u"Select the uninstall method"};
const ResourceString SAllRadio{"SAllRadio", u"&Remove all files in the Glossant directory"};
const ResourceString SInstalledRadio{"SInstalledRadio", u"Remove only those files that were &installed"};
const ResourceString SRemoveTmCheck{"SRemoveTmCheck", u"Remove the default &Translation Memory files"};
const ResourceString SUninstallLanguageGroup{"SUninstallLanguageGroup", u"Select the uninstallation &language"};
const ResourceString SUninstallPage{"SUninstallPage", u"Uninstall"};
const ResourceString SUninstallProgress{"SUninstallProgress",
                                        u"Glossant is being removed from your computer. Please wait while each of the "
                                        u"components are removed..."};
const ResourceString SUninstallCompletePage{"SUninstallCompletePage", u"Complete"};
const ResourceString SUninstallComplete1{"SUninstallComplete1", u"Uninstall is complete."};
const ResourceString SUninstallComplete3{"SUninstallComplete3", u"Press Finish to complete Uninstall."};
const ResourceString SUninstallErrors{"SUninstallErrors", u"The following items could not be uninstalled:"};
// Explains why only the choice worded in SAllRadio is left: without the data file there is no
// record of which files were installed. The argument is the data file's path.
const ResourceString SNoUninstallData{"SNoUninstallData",
                                      u"The uninstall data file \"%s\" does not exist.\r\nCan only uninstall the whole "
                                      u"directory."};
// The stricter counterpart of SNoUninstallData: it promises that nothing is removed, so it fits
// only where the program stops before deleting. The argument is the folder, not the data file.
const ResourceString SNotAnInstallation{"SNotAnInstallation",
                                        u"\"%s\" is not a Glossant installation: it holds no uninstall data file and "
                                        u"no installation names it. Nothing will be removed."};

}  // namespace gs

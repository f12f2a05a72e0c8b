#include "targets/other/palm/palm_strings.h"

namespace gs {

const ResourceString SPalmDataInDirectory{"SPalmDataInDirectory",
                                          u"resource data at %u lies in the header or directory, which end at %u"};
const ResourceString SPalmOverlappingResources{
    "SPalmOverlappingResources", u"resource data at %u lies before the data of the resource before it at %u"};
const ResourceString SPalmDuplicateResource{"SPalmDuplicateResource", u"the resource %s %u is listed twice"};
const ResourceString SPalmBitmapDepth{"SPalmBitmapDepth", u"a bitmap of %u bits per pixel"};
const ResourceString SPalmBitmapCompression{"SPalmBitmapCompression", u"an unknown compression type %u"};
const ResourceString SPalmBitmapEmpty{"SPalmBitmapEmpty", u"a bitmap without pixels"};
const ResourceString SPalmBitmapRowBytes{"SPalmBitmapRowBytes", u"rows of %u bytes cannot hold %u pixels"};
const ResourceString SPalmBitmapOverlap{"SPalmBitmapOverlap",
                                        u"the next bitmap at %u lies inside this one, which takes %u bytes"};
const ResourceString SPalmCannotReadFile{"SPalmCannotReadFile", u"Cannot read the Palm database \"%s\": %s"};
const ResourceString SPalmDatabaseTooLarge{"SPalmDatabaseTooLarge",
                                           u"The Palm database \"%s\" would grow beyond 4 GB"};
const ResourceString SPalmTooManyResources{"SPalmTooManyResources",
                                           u"The Palm database \"%s\" would hold more than 65535 resources"};
const ResourceString SPalmBitmapTooLarge{"SPalmBitmapTooLarge",
                                         u"A bitmap of resource %1:u in \"%0:s\" no longer fits its family"};

const ResourceString SPalmFileKind{"SPalmFileKind", u"Palm file"};
const ResourceString SPalmTableName{"SPalmTableName", u"Table"};
const ResourceString SPalmFormsFolder{"SPalmFormsFolder", u"Forms"};
const ResourceString SPalmAlertsFolder{"SPalmAlertsFolder", u"Alerts"};
const ResourceString SPalmMenusFolder{"SPalmMenusFolder", u"Menus"};
const ResourceString SPalmBitmapsFolder{"SPalmBitmapsFolder", u"Bitmaps"};
const ResourceString SPalmAppIconBitmapsFolder{"SPalmAppIconBitmapsFolder", u"App Icon Bitmaps"};
const ResourceString SPalmIconNamesFolder{"SPalmIconNamesFolder", u"Icon names"};
const ResourceString SPalmAppDefaultCategoryFolder{"SPalmAppDefaultCategoryFolder", u"App Default Category String"};
const ResourceString SPalmAppInfoStringsFolder{"SPalmAppInfoStringsFolder", u"App Info Strings"};
const ResourceString SPalmStringsFolder{"SPalmStringsFolder", u"Strings"};
const ResourceString SPalmStringListsFolder{"SPalmStringListsFolder", u"String lists"};
const ResourceString SPalmVersionsFolder{"SPalmVersionsFolder", u"Versions"};

const ResourceString SPalmResourceStep{"SPalmResourceStep", u"%s %s..."};
const ResourceString SPalmGeneratingOverlay{"SPalmGeneratingOverlay",
                                            u"Generating \"%0:s\", the %1:s overlay of \"%2:s\"..."};
const ResourceString SPalmCreatingStrippedBase{"SPalmCreatingStrippedBase",
                                               u"Creating \"%0:s\", the stripped base version of \"%1:s\"..."};
const ResourceString SPalmBuildingOverlay{"SPalmBuildingOverlay",
                                          u"Building \"%0:s\", the %1:s overlay file of \"%2:s\""};
const ResourceString SPalmBuildingAllOverlays{"SPalmBuildingAllOverlays",
                                              u"Building all \"%0:s\" country specific overlays of \"%1:s\""};

const ResourceString SPalmRunOptionsCaption{"SPalmRunOptionsCaption", u"Palm Run Options"};
const ResourceString SPalmEmulatorSheet{"SPalmEmulatorSheet", u"Emulator"};
const ResourceString SPalmSimulatorSheet{"SPalmSimulatorSheet", u"Simulator"};
const ResourceString SPalmUseEmulatorFirst{"SPalmUseEmulatorFirst",
                                           u"&Use emulator when both emulator and simulator exist"};
const ResourceString SPalmEmulatorGroup{"SPalmEmulatorGroup", u" E&mulator application "};
const ResourceString SPalmQuitEmulator{"SPalmQuitEmulator", u"&Quit emulator after the application terminates"};
const ResourceString SPalmSessionsGroup{"SPalmSessionsGroup", u" &Sessions "};
const ResourceString SPalmSimulatorGroup{"SPalmSimulatorGroup", u" &Simulator application "};
const ResourceString SPalmQuitSimulator{"SPalmQuitSimulator", u"&Quit simulator after the application terminates"};
const ResourceString SPalmRomImagesGroup{"SPalmRomImagesGroup", u" &ROM Images "};
const ResourceString SPalmSetEmulator{"SPalmSetEmulator", u"You must set the emulator application."};
const ResourceString SPalmNoEmulator{"SPalmNoEmulator", u"The emulator does not exists."};
const ResourceString SPalmSetSimulator{"SPalmSetSimulator", u"You must set the simulator application."};
const ResourceString SPalmNoSimulator{"SPalmNoSimulator", u"The simulator does not exists."};
const ResourceString SPalmKeepDefaultSession{
    "SPalmKeepDefaultSession", u"You can not remove the default session if there exist a language specific session."};
const ResourceString SPalmKeepDefaultRomImage{
    "SPalmKeepDefaultRomImage",
    u"You can not remove the default ROM image if there exist a language specific ROM image."};
const ResourceString SPalmItemFilter{"SPalmItemFilter", u"Palm %0:s files (*.%1:s)|*.%1:s|All files (*.*)|*.*"};
const ResourceString SPalmSessionFileKind{"SPalmSessionFileKind", u"Emulator Session"};
const ResourceString SPalmRomImageFileKind{"SPalmRomImageFileKind", u"ROM Image"};
const ResourceString SPalmSessionBrowseTitle{"SPalmSessionBrowseTitle", u"Emulator Session"};
const ResourceString SPalmRomImageBrowseTitle{"SPalmRomImageBrowseTitle", u"Simulator ROM Image"};
const ResourceString SPalmNoSessionFile{"SPalmNoSessionFile", u"You have to give the sessions file!"};
const ResourceString SPalmNoRomImageFile{"SPalmNoRomImageFile", u"You have to give the ROM image file!"};
const ResourceString SPalmMissingSessionFile{"SPalmMissingSessionFile", u"The session file \"%s\" does not exist!"};
const ResourceString SPalmMissingRomImageFile{"SPalmMissingRomImageFile",
                                              u"The ROM image file \"%s\" does not exist!"};
const ResourceString SPalmSelectLanguage{"SPalmSelectLanguage", u"You have to select the language!"};
const ResourceString SPalmSessionTaken{"SPalmSessionTaken", u"A session for \"%s\" already exist!"};
const ResourceString SPalmRomImageTaken{"SPalmRomImageTaken", u"A ROM image for \"%s\" already exist!"};

}  // namespace gs

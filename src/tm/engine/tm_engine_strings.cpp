/*
 * Defines the user-facing texts of the translation memory engine as constants, covering errors,
 * option labels and progress messages. Each entry pairs a narrow key, spelled exactly like its
 * variable, with default UTF-16 text, so a rename has to change both. Texts holding %s are
 * templates whose arguments must match the placeholders in number and order. A namespace-scope
 * const is internal to its source file unless declared extern, so a new string needs such a
 * declaration to be usable elsewhere.
 */
#include "tm/engine/tm_engine_strings.h"

namespace gs {

const ResourceString STmNoPermission{"STmNoPermission", u"You don't have permission for this operation"};
const ResourceString STmUserNotFound{"STmUserNotFound", u"Specified user doesn't exist on this database"};
const ResourceString STmDoesNotExist{"STmDoesNotExist", u"Specified translation memory doesn't exists"};
// The adjacent literals join into one string, so the space after "your" at the break keeps two
// words apart. Lines are split by a bare \r, with no \n.
const ResourceString STmCouldNotLogIn{
    "STmCouldNotLogIn",
    u"Translation memory could not log you in. Make sure your User name and\rpassword are correct, then type your "
    u"password again. Letters in passwords\rmust be typed using the correct case."};
const ResourceString STmRemapping{"STmRemapping", u"Translation memory is currently busy with remapping, please retry"};
const ResourceString STmCannotRepair{"STmCannotRepair", u"This translation memory currently cannot be repaired"};
const ResourceString STmNotAccessDatabase{
    "STmNotAccessDatabase", u"Selected database is not an Access database, cannot create the translation memory"};
const ResourceString STmNotSqlServerDatabase{
    "STmNotSqlServerDatabase",
    u"Selected database is not a SQL Server database, cannot create the translation memory"};
const ResourceString STmOptionsNotAvailable{"STmOptionsNotAvailable", u"N/A"};
// The leading space is part of the text, so comparing it with "None" fails.
const ResourceString STmOptionsNone{"STmOptionsNone", u" None"};
const ResourceString STmOptionMultiUser{"STmOptionMultiUser", u"Multi user"};
const ResourceString STmOptionFuzzy{"STmOptionFuzzy", u"Fuzzy matching"};
// Joins two labels: "Multi user" and "Fuzzy matching" give "Multi user, Fuzzy matching".
const ResourceString STmOptionsJoin{"STmOptionsJoin", u"%s, %s"};
const ResourceString STmInvalidPassword{"STmInvalidPassword", u"Invalid password"};
const ResourceString STmSameLanguage{"STmSameLanguage",
                                     u"The translation language is the same as the native, cannot add it"};
const ResourceString STmClearingMaps{"STmClearingMaps", u"Now clearing logical maps"};
const ResourceString STmNotCreated{"STmNotCreated", u"Translation memory could not be created."};
const ResourceString STmNotInitialized{"STmNotInitialized", u"Translation memory could not be initialized correctly."};
const ResourceString STmServerReported{"STmServerReported", u"The server reported: '%s'"};
const ResourceString STmInvalid{
    "STmInvalid", u"This translation memory appears to be invalid, its version is not supported or it doesn't exist"};
// Takes the old version first, then the reason. The second line promises an unchanged, unopened
// memory, so use it only where both hold.
const ResourceString STmUpgradeFailed{
    "STmUpgradeFailed",
    u"The translation memory could not be upgraded from version %s: %s\rIt has been left as it was and is not opened."};
const ResourceString STmEngineNotAvailable{"STmEngineNotAvailable",
                                           u"The %s engine is not available on this system"};
// The component comes first and its server second; swapped arguments would still format but
// mislead the reader.
const ResourceString STmCorrelatorNotCreated{
    "STmCorrelatorNotCreated", u"The similarity component %s is registered, but its server '%s' cannot be loaded"};
const ResourceString STmRepairingTable{"STmRepairingTable", u"Now repairing %s, %s"};
const ResourceString STmDefaultUserFullName{"STmDefaultUserFullName", u"Default User"};

const ResourceString STm51Preparing{"STm51Preparing", u"Please wait, preparing to import.."};
// Takes one argument, the item being imported, unlike the preparing text above, which is shown as
// it stands.
const ResourceString STm51Importing{"STm51Importing", u"Now importing %s"};
const ResourceString STm51NotOpened{"STm51NotOpened", u"The translation memory %s could not be opened"};

}  // namespace gs

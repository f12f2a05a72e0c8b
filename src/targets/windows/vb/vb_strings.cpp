/*
 * Pairs each text's key with its built-in UTF-16 wording, for the targets to load as task output
 * or to throw with an exception. Each key repeats the name of its constant. Numbered placeholders
 * such as %0:s let a translation change the order of the values, while plain ones such as %d take
 * the arguments as they come. Including the header is what gives these const objects external
 * linkage, so other source files can use them.
 */
#include "targets/windows/vb/vb_strings.h"

namespace gs {

const ResourceString SVbNoBeginProperty{"SVbNoBeginProperty", u"No BeginProperty found"};
const ResourceString SVbNoEndProperty{"SVbNoEndProperty", u"No EndProperty found"};
const ResourceString SVbMalformedLine{"SVbMalformedLine", u"%0:s expected in line %1:d of \"%2:s\", found \"%3:s\""};
// The placeholders carry no numbers, so the level limit has to be passed before the line number.
const ResourceString SVbFormTooDeep{"SVbFormTooDeep", u"Controls nested deeper than %d levels in line %d"};

const ResourceString SVbProjectKind{"SVbProjectKind", u"Visual Basic project file"};
const ResourceString SEmbeddedVbProjectKind{"SEmbeddedVbProjectKind", u"Embedded Visual Basic project file"};
const ResourceString SVbFormFileKind{"SVbFormFileKind", u"Visual Basic form file"};
// TVisualBasicFormTarget::GetFileType throws this with the rejected index, so 3 gives "No file
// type of index 3".
const ResourceString SVbNoFileType{"SVbNoFileType", u"No file type of index %d"};
// The wording is left open at the end because RunIde follows it with the task's Ok or Error.
const ResourceString SVbCompilingProject{"SVbCompilingProject", u"Compiling the project ... "};
// RunIde gives this as a hint and starts no process.
const ResourceString SVbNoIdePath{
    "SVbNoIdePath",
    u"Can not compile the project: No Visual Basic executable pathname given. Choose Tools | Options -> Visual "
    u"Basic -> Tools to specify the pathname."};
const ResourceString SEmbeddedVbNoIdePath{
    "SEmbeddedVbNoIdePath",
    u"Can not compile the project: No eMbedded Visual Basic executable pathname given. Choose Tools | Options -> "
    u"Visual Basic -> Tools to specify the pathname."};

const ResourceString SMobileVbProjectKind{"SMobileVbProjectKind", u"MobileVB project file"};
const ResourceString SMobileVbInvalidRpp{"SMobileVbInvalidRpp", u"Invalid .RPP file"};
const ResourceString SMobileVbUnknownControl{"SMobileVbUnknownControl", u"Unknown ignot: CLSID=%s"};
const ResourceString SMobileVbNotImplemented{"SMobileVbNotImplemented", u"Ignot scanning not implemented for %s!"};
const ResourceString SMobileVbInvalidRsp{"SMobileVbInvalidRsp", u"Invalid .RSP file"};
const ResourceString SMobileVbNoCompiler{
    "SMobileVbNoCompiler", u"No MobileVB compiler set. Choose Tools | Options -> MobileVB to set the compiler."};
const ResourceString SMobileVbCompilerNotFound{
    "SMobileVbCompilerNotFound",
    u"MobileVB compiler '%s' not found. Choose Tools | Options -> MobileVB to set the compiler."};
const ResourceString SMobileVbCompiling{"SMobileVbCompiling", u"Compiling %s files ... "};
// Argument 0 has to be the number and argument 1 the text, whatever order a translation shows them
// in.
const ResourceString SMobileVbCompileFailed{"SMobileVbCompileFailed",
                                            u"Could not compile the files. Error code %0:d: %1:s"};
const ResourceString SMobileVbLinking{"SMobileVbLinking", u"Linking %s application file(s) ... "};
const ResourceString SMobileVbLinkFailed{"SMobileVbLinkFailed", u"Could not link the files. Error code %0:d: %1:s"};
const ResourceString SMobileVbCreatingForm{"SMobileVbCreatingForm",
                                           u"Creating \"%0:s\", the %1:s version of \"%2:s\" ... "};
const ResourceString SMobileVbScanning{"SMobileVbScanning", u"Scanning \"%s\" ... "};
// Separate from the fixed u"Forms" among the folder names in vb_targets.cpp; changing this text
// does not change that one.
const ResourceString SMobileVbFormsFolder{"SMobileVbFormsFolder", u"Forms"};
const ResourceString SMobileVbDeviceUnknown{"SMobileVbDeviceUnknown", u"Unknown"};
const ResourceString SMobileVbDevicePalm{"SMobileVbDevicePalm", u"Palm OS"};
const ResourceString SMobileVbDevicePocketPc{"SMobileVbDevicePocketPc", u"Pocket PC"};
const ResourceString SMobileVbDeviceSeries60{"SMobileVbDeviceSeries60", u"Symbian, Series 60"};
const ResourceString SMobileVbDeviceSeries80{"SMobileVbDeviceSeries80", u"Symbian, Series 80"};
const ResourceString SMobileVbDeviceUiq{"SMobileVbDeviceUiq", u"Symbian, UIQ"};

}  // namespace gs

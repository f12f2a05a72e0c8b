/*
 * Defines the scanner error messages and the source-language display names, each pairing a key
 * spelled like its variable with an English UTF-16 text. The header's extern declarations give
 * these const objects external linkage; without that include they would be local to this file and
 * their users would not link.
 */
#include "project/targets/scanner_strings.h"

namespace gs {

// Raised by the base DoScan; Scan then discards any output and rethrows.
const ResourceString SScannerDoScanNotImplemented{"SScannerDoScanNotImplemented",
                                                  u"TScanner.DoScan not implemented"};
const ResourceString SSourceScannerOnCodeNotAssigned{"SSourceScannerOnCodeNotAssigned",
                                                     u"TSourceScanner.OnCode has not been assigned"};
const ResourceString SSourceScannerOnStringNotAssigned{"SSourceScannerOnStringNotAssigned",
                                                       u"TSourceScanner.OnString has not been assigned"};
// Raised by Scan before DoScan runs, when neither Open nor OpenStreams has created Input.
const ResourceString SScannerNoInput{"SScannerNoInput", u"The scanner has no input file"};

const ResourceString SSourceCustom{"SSourceCustom", u"Custom source"};
const ResourceString SSourceBasic{"SSourceBasic", u"Visual Basic and VBScript"};
const ResourceString SSourceCpp{"SSourceCpp", u"C++ and C"};
const ResourceString SSourceCSharp{"SSourceCSharp", u"C#"};
const ResourceString SSourceJava{"SSourceJava", u"Java"};
const ResourceString SSourceJavaScript{"SSourceJavaScript", u"JavaScript"};
const ResourceString SSourcePascal{"SSourcePascal", u"Delphi and Pascal"};
const ResourceString SSourcePerl{"SSourcePerl", u"Perl"};

}  // namespace gs

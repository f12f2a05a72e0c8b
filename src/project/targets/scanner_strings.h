// User-visible texts of the scanners and the source-language definitions.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Errors of a scanner that is used without what it needs.
extern const ResourceString SScannerDoScanNotImplemented;
extern const ResourceString SSourceScannerOnCodeNotAssigned;
extern const ResourceString SSourceScannerOnStringNotAssigned;
extern const ResourceString SScannerNoInput;

// Display names of the source languages, in the order of TSourceCodeLanguage.
extern const ResourceString SSourceCustom;
extern const ResourceString SSourceBasic;
extern const ResourceString SSourceCpp;
extern const ResourceString SSourceCSharp;
extern const ResourceString SSourceJava;
extern const ResourceString SSourceJavaScript;
extern const ResourceString SSourcePascal;
extern const ResourceString SSourcePerl;

}  // namespace gs

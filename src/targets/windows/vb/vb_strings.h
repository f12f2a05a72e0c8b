// User-visible texts of the Visual Basic and MobileVB targets.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Form files.
extern const ResourceString SVbNoBeginProperty;
// A const object at namespace scope is private to its source file unless it is declared extern, so
// each new text needs a line here as well as its definition.
extern const ResourceString SVbNoEndProperty;
// Takes four arguments in this order: expected text, line number, name, found text.
extern const ResourceString SVbMalformedLine;
// Takes two integers, the level limit first.
extern const ResourceString SVbFormTooDeep;

// Project and form-file targets.
extern const ResourceString SVbProjectKind;
extern const ResourceString SEmbeddedVbProjectKind;
extern const ResourceString SVbFormFileKind;
extern const ResourceString SVbNoFileType;
extern const ResourceString SVbCompilingProject;
// Handed to RunIde as its missingHint, so it must make sense without arguments.
extern const ResourceString SVbNoIdePath;
extern const ResourceString SEmbeddedVbNoIdePath;

// MobileVB.
extern const ResourceString SMobileVbProjectKind;
extern const ResourceString SMobileVbInvalidRpp;
extern const ResourceString SMobileVbUnknownControl;
extern const ResourceString SMobileVbNotImplemented;
extern const ResourceString SMobileVbInvalidRsp;
extern const ResourceString SMobileVbNoCompiler;
extern const ResourceString SMobileVbCompilerNotFound;
extern const ResourceString SMobileVbCompiling;
// Takes an integer code and then a string; SMobileVbLinkFailed takes the same pair.
extern const ResourceString SMobileVbCompileFailed;
extern const ResourceString SMobileVbLinking;
extern const ResourceString SMobileVbLinkFailed;
// Takes three strings: the name being created, the version, and the name it is a version of.
extern const ResourceString SMobileVbCreatingForm;
extern const ResourceString SMobileVbScanning;
extern const ResourceString SMobileVbFormsFolder;
extern const ResourceString SMobileVbDeviceUnknown;
extern const ResourceString SMobileVbDevicePalm;
extern const ResourceString SMobileVbDevicePocketPc;
extern const ResourceString SMobileVbDeviceSeries60;
extern const ResourceString SMobileVbDeviceSeries80;
extern const ResourceString SMobileVbDeviceUiq;

}  // namespace gs

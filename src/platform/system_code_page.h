// The process-wide "system" code pages: what an AnsiString is encoded in when
// nothing else says so. Linux has no such setting; the default is the
// western Windows pages, overridable by the GLOSSANT_ACP / GLOSSANT_OEMCP
// environment variables; the setters below replace them for the process.
#pragma once

namespace gs {

int SystemAnsiCodePage();
void SetSystemAnsiCodePage(int codePage);
int SystemOemCodePage();
void SetSystemOemCodePage(int codePage);

}  // namespace gs

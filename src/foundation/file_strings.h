// User-visible texts of the file, folder, resource, system and debug-log helpers.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The filter entry of every file dialog that lists any file.
extern const ResourceString SAllFilesFilter;

extern const ResourceString SAssertionFailure;
extern const ResourceString SLogEventWriterNotFreed;
extern const ResourceString SLogEventDispatcherNotFreed;
extern const ResourceString SResourceNotFound;
extern const ResourceString SNotValidDriveLetter;
extern const ResourceString SInvalidFloat;
extern const ResourceString SEmptyExtension;
extern const ResourceString SIntOverflow;
extern const ResourceString SCannotCreateFolder;
extern const ResourceString SCannotOpenFile;
extern const ResourceString SCannotWriteFile;
extern const ResourceString SCannotReadFolder;

// Descriptions of the rows of the file-type table, in its order.
extern const ResourceString SFileType00;  // gpr
extern const ResourceString SFileType01;  // gpk
extern const ResourceString SFileType02;  // gsd
extern const ResourceString SFileType03;  // gtm
extern const ResourceString SFileType04;  // exe
extern const ResourceString SFileType05;  // dll
extern const ResourceString SFileType06;  // ocx
extern const ResourceString SFileType07;  // dpr
extern const ResourceString SFileType08;  // dpk
extern const ResourceString SFileType09;  // dfm
extern const ResourceString SFileType10;  // xfm
extern const ResourceString SFileType11;  // pas
extern const ResourceString SFileType12;  // inc
extern const ResourceString SFileType13;  // rtm
extern const ResourceString SFileType14;  // bpl
extern const ResourceString SFileType15;  // bpr
extern const ResourceString SFileType16;  // cpp
extern const ResourceString SFileType17;  // c
extern const ResourceString SFileType18;  // hpp
extern const ResourceString SFileType19;  // h
extern const ResourceString SFileType20;  // vbp
extern const ResourceString SFileType21;  // bas
extern const ResourceString SFileType22;  // frm
extern const ResourceString SFileType23;  // cls
extern const ResourceString SFileType24;  // ctl
extern const ResourceString SFileType25;  // pag
extern const ResourceString SFileType26;  // dsr
extern const ResourceString SFileType27;  // dob
extern const ResourceString SFileType28;  // vbs
extern const ResourceString SFileType29;  // ebp
extern const ResourceString SFileType30;  // ebf
extern const ResourceString SFileType31;  // rc;rc2
extern const ResourceString SFileType32;  // dsp
extern const ResourceString SFileType33;  // vcp
extern const ResourceString SFileType34;  // xrd
extern const ResourceString SFileType35;  // prc
extern const ResourceString SFileType36;  // oprc
extern const ResourceString SFileType37;  // rss
extern const ResourceString SFileType38;  // rpp
extern const ResourceString SFileType39;  // mmp
extern const ResourceString SFileType40;  // wml
extern const ResourceString SFileType41;  // asp
extern const ResourceString SFileType42;  // jsp
extern const ResourceString SFileType43;  // jpx;jpr
extern const ResourceString SFileType44;  // vjp
extern const ResourceString SFileType45;  // java
extern const ResourceString SFileType46;  // properties
extern const ResourceString SFileType47;  // jar
extern const ResourceString SFileType48;  // js
extern const ResourceString SFileType49;  // pl
extern const ResourceString SFileType50;  // gdb
extern const ResourceString SFileType51;  // mdb
extern const ResourceString SFileType52;  // db
extern const ResourceString SFileType53;  // dbf
extern const ResourceString SFileType54;  // dat
extern const ResourceString SFileType55;  // ini
extern const ResourceString SFileType56;  // shl
extern const ResourceString SFileType57;  // xml
extern const ResourceString SFileType58;  // tmx
extern const ResourceString SFileType59;  // xlf
extern const ResourceString SFileType60;  // tbx
extern const ResourceString SFileType61;  // txt
extern const ResourceString SFileType62;  // xhtml
extern const ResourceString SFileType63;  // xsl
extern const ResourceString SFileType64;  // csv
extern const ResourceString SFileType65;  // cs
extern const ResourceString SFileType66;  // vb
extern const ResourceString SFileType67;  // resx
extern const ResourceString SFileType68;  // resources
extern const ResourceString SFileType69;  // sln
extern const ResourceString SFileType70;  // csproj;csdproj
extern const ResourceString SFileType71;  // vjsproj
extern const ResourceString SFileType72;  // vbproj;vbdproj
extern const ResourceString SFileType73;  // bdsproj
extern const ResourceString SFileType74;  // bdsgroup
extern const ResourceString SFileType75;  // fmb
extern const ResourceString SFileType76;  // mmb
extern const ResourceString SFileType77;  // sls

}  // namespace gs

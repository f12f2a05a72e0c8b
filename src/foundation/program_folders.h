// Where the program lives and where its files are: the program folder and
// the installation root, the configuration folder, help files; plus the fixed
// forms of the '#' encoders, picture signatures, small comparison and
// geometry helpers, and the folder-listing classes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file_utils.h"
#include "platform/geometry.h"
#include "foundation/objects.h"
#include "foundation/string_utils.h"
#include "platform/format.h"
#include "platform/text_types.h"

namespace gs {

// ---- program folders ----------------------------------------------------------

// Sets ProgramDir from the executable's path (its folder, without a final
// '/') and RootDir to that folder's parent. Each program calls it at start-up;
// without the call the running executable is used.
void InitProgramFolders(const std::string& exePath);
void DoneProgramFolders();
std::string ProgramDir();
std::string RootDir();

std::string FileIfExists(const std::string& name);
std::string DirectoryIfExists(const std::string& name);
std::string ProgramFilePath(const std::string& name);
std::string RootFilePath(const std::string& name);

// The configuration folder, $XDG_CONFIG_HOME/glossant (default
// ~/.config/glossant). Options (.gso) and languages (.gsl) files are written
// there only; for reading, a file there wins, else one in the program folder.
std::string ConfigDir();
std::string ConfigFileForReading(const std::string& name);
std::string ConfigFileForWriting(const std::string& name);  // creates the folder

// A, then B and C each preceded by '.' when something precedes it; empty
// parts are left out.
WideString JoinWithDots(const WideString& a, const WideString& b, const WideString& c);

// The first existing of RootDir/SubDir/Name (SubDir not empty),
// ProgramDir/Name, RootDir/docs/Name and RootDir/Name; else Name itself.
std::string FindHelpFile(const std::string& name, const std::string& subDir);
// Shows a help file. A topic inside a compiled help file is handed to the
// user interface; where that cannot show topics (as on this system) the file
// is opened at its start with the desktop's viewer. False when no viewer
// could be started.
bool ShowHelpFile(const std::string& name, const std::string& subDir, const std::string& topic);

// The kind of the first line break of a text; nlLf when there is none.
TGsNewLine GetLineBreakKind(std::u16string_view text);

// Yes/No question boxes; true for Yes.
bool AskYesNo(const WideString& message, const std::string& helpTopic);
bool ConfirmYesNo(const WideString& message);
bool ConfirmYesNoFmt(const ResourceString& format, std::initializer_list<FormatArg> args);

// ---- fixed forms of the '#' encoders ------------------------------------------------

WideString EscapeControlChars(std::u16string_view s, std::u16string_view keep);
WideString EscapeControlCharsMerged(std::u16string_view s, std::u16string_view keep);
AnsiString AnsiEscapeWithHex(std::string_view s, char hexChar);
WideString WideEscapeWithHex(std::u16string_view s, char16_t hexChar);
AnsiString AnsiEscapeWithHexMerged(std::string_view s, char hexChar);
WideString WideEscapeWithHexMerged(std::u16string_view s, char16_t hexChar);

// ---- picture signatures ----------------------------------------------------------
// Each leaves the stream at position 0.

bool MatchStreamSignature(std::istream& stream, std::string_view signature, std::size_t skip);
bool IsIconStream(std::istream& stream);
bool IsBmpStream(std::istream& stream);
bool IsGifStream(std::istream& stream);
bool IsPngStream(std::istream& stream);
bool IsJpegStream(std::istream& stream);
bool IsImageStream(std::istream& stream);  // BMP, GIF, PNG or JPEG (not icons)
bool IsImageFile(const std::string& fileName);  // raises EInOutError when it cannot be read

// ---- small helpers --------------------------------------------------------------------

inline TRect MakeRect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
TRect& NormalizeRect(TRect& r);
// Of a non-empty list; an empty one is an assertion failure.
int MinIntOf(std::span<const int> values);
int MaxIntOf(std::span<const int> values);
WideString SplitOffLeft(WideString& s, std::size_t count);
AnsiString SplitOffLeft(AnsiString& s, std::size_t count);

int CompareInt(long long a, long long b);
inline int CompareBool(bool a, bool b) { return CompareInt(a, b); }
inline int CompareColor(std::int32_t a, std::int32_t b) { return CompareInt(a, b); }
inline int CompareWord(std::uint16_t a, std::uint16_t b) { return CompareInt(a, b); }
// Currency: a fixed-point amount in ten-thousandths.
inline int CompareCurrency(std::int64_t a, std::int64_t b) { return CompareInt(a, b); }
int CompareFloat(double a, double b);
inline int ComparePointX(const TPoint& a, const TPoint& b) { return CompareInt(a.X, b.X); }
inline int CompareSizeWidth(const TSize& a, const TSize& b) { return CompareInt(a.cx, b.cx); }
int CompareAnsiStr(std::string_view a, std::string_view b);  // ordinal: negative, 0, positive
int CompareWideStr(const WideString& a, const WideString& b);  // the user's locale, case-sensitive
// Order 1: CompareWideStr; 2: its negation; anything else 0.
int CompareWideStrOrdered(const WideString& a, const WideString& b, int order);

// ---- folder listing ----------------------------------------------------------------------

// A path cut into its root (up to and including the first separator), the
// folders between, and the file name. Both '/' and '\' separate.
class TMyFileName : public TGsObject {
  GS_OBJECT(TMyFileName)
 public:
  std::string Root;
  std::vector<std::string> Folders;
  std::string FileName;

  void Assign(const TGsObject& source) override;
  void SetPath(const std::string& path);
  int FolderCount() const { return static_cast<int>(Folders.size()); }
  const std::string& GetFolder(int index) const;
  // Creates every folder below Root that is missing (Root is taken relative
  // to the current folder when it is relative; the current folder itself
  // never changes). Raises EInOutError.
  void ForceFolders() const;
};

class TMyDirItem : public TGsObject {
  GS_OBJECT(TMyDirItem)
 public:
  double Date = 0;         // last write, as a date-time in local time
  std::uint32_t Size = 0;  // low 32 bits of the size
  std::string Name;
  void Assign(const TGsObject& source) override;
};

class TMyDir : public TGsObject {
  GS_OBJECT(TMyDir)
 public:
  std::string Mask = "*.*";  // "*.*" matches every name, as it always did
  std::uint8_t Kind = 0;     // 0 files, 1 folders (not links to them), other: every entry
  std::string Folder;
  TMyList Items{true};

  int Count() const { return Items.Count(); }
  TMyDirItem* Get(int index) const { return Items.ItemAs<TMyDirItem>(index); }
  // Appends the matching entries of Folder; raises EInOutError when it
  // cannot be listed.
  void Read();
  void Clear() { Items.Clear(); }
};

}  // namespace gs

/*
 * Makes a program the desktop's opener for Glossant's file types on Linux, and tells whether it
 * is. Register writes a MIME package, then the desktop entry, then has xdg-mime make that entry
 * the default; Unregister takes the same pieces away. The state lives in the user's XDG folders,
 * while the object holds just the program's path, so each query reads it afresh. The kinds share
 * one desktop entry, whose MimeType line is read back before a rewrite so that handling one type
 * doesn't drop the others.
 */
#include "editor/options/file_associations.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "foundation/string_utils.h"
#include "platform/atomic_file.h"
#include "editor/options/options_dialog_strings.h"
#include "platform/exception.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/unicode.h"

namespace gs {

namespace file_associations {

namespace fs = std::filesystem;

std::string Trimmed(std::string s) {
  TrimInPlace(s);
  return s;
}


const TGsFileAssociation kAssociations[TGsFileAssociations::kKindCount] = {
    {".gpr", "application/x-glossant-project", "Glossant project file"},
    {".gpk", "application/x-glossant-package", "Glossant package file"},
    {".tmx", "application/x-tmx+xml", "Translation Memory eXchange"},
    {".xlf", "application/xliff+xml", "XML Localization Interchange File Format"},
};

std::string RunningExecutable() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

// An error from create_directories is not looked at; the write that follows decides, and a nonzero
// code from it becomes the exception.
void WriteOrThrow(const std::string& file, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(fs::path(file).parent_path(), error);
  if (const int code = WriteFileAtomically(file, bytes))
    throw Exception(SAssociationWriteFailed, {Utf8ToWide(file), code});
}

// Works character by character, so the ampersand of an entity just added is not escaped a second
// time, as successive replacements over the whole text could do.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A desktop entry's Exec value quotes its program when it needs it.
std::string ExecQuoted(const std::string& program) {
  // The quotes are added with or without spaces in the name, and the characters that stay special
  // inside them get a backslash: /opt/a$b becomes "/opt/a\$b".
  std::string out = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The program an Exec line names: the quoted text, else the first word.
std::string ExecProgram(std::string exec) {
  TrimLeftInPlace(exec);
  if (exec.empty()) return {};
  // Undoes ExecQuoted: a backslash is skipped and the next character taken as it is, so an escaped
  // quote doesn't end the name. Arguments after the closing quote, such as %f, are dropped.
  if (exec[0] == '"') {
    std::string out;
    for (size_t i = 1; i < exec.size() && exec[i] != '"'; ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
      out += exec[i];
    }
    return out;
  }
  return exec.substr(0, exec.find_first_of(" \t"));
}

std::string ReadText(const std::string& file) {
  std::string bytes;
  ReadFileContents(file, bytes);
  return bytes;
}

// The value of a key of the "[Desktop Entry]" group.
std::string DesktopValue(const std::string& file, const std::string& key) {
  std::istringstream in(ReadText(file));
  std::string line;
  bool inEntry = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // A header line switches the search on or off, so an Exec of another group, such as a
      // desktop action, is not taken for the program's.
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    // The match starts at the line's first character and includes the equals sign, so TryExec=
    // doesn't pass for Exec. The first match wins.
    if (inEntry && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

// Parts are trimmed and blank ones dropped, so the closing separator of a desktop list adds
// nothing: "a; ;b;" gives a and b.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!Trimmed(part).empty()) parts.push_back(Trimmed(part));
  return parts;
}

// The data folders a desktop entry is looked up in, the user's first.
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders{UserDataHome()};
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // An unset and an empty XDG_DATA_DIRS both fall back to the two standard folders. The order
  // matters: FindDesktopEntry takes the first match, so the user's entry hides a system one.
  for (const std::string& dir : Split(dirs && *dirs ? dirs : "/usr/local/share:/usr/share", ':')) folders.push_back(dir);
  return folders;
}

std::string FindDesktopEntry(const std::string& name) {
  // A desktop file id with '-' may stand for a sub-folder.
  for (const std::string& folder : DataFolders()) {
    const fs::path file = fs::path(folder) / "applications" / name;
    std::error_code error;
    if (fs::is_regular_file(file, error)) return file.string();
  }
  return {};
}

void UpdateMimeDatabase() {
  const std::string mime = (fs::path(UserDataHome()) / "mime").string();
  std::string output;
  RunProgramCaptured(output, "update-mime-database", {mime}, std::string(), rpWait);
}

std::string QueryDefault(const char* mimeType) {
  std::string output;
  if (RunProgramCaptured(output, "xdg-mime", {"query", "default", mimeType}, std::string(), rpWait) != 0) return {};
  return Trimmed(output);
}

// Removes the desktop file from the type's line in the user's mimeapps.list
// groups; entries of other programs stay.
void RemoveDefault(const char* mimeType, const std::string& desktopFile) {
  const std::string file = (fs::path(UserConfigHome()) / "mimeapps.list").string();
  std::istringstream in(ReadText(file));
  std::ostringstream out;
  std::string line;
  bool changed = false;
  const std::string prefix = std::string(mimeType) + "=";
  // The type's line is rebuilt in whatever group it stands. "a.desktop;glossant.desktop;" keeps
  // "a.desktop;", while a line left with no entry is dropped whole. Without a match the file isn't
  // written at all.
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) {
      std::string kept;
      for (const std::string& entry : Split(line.substr(prefix.size()), ';')) {
        if (entry == desktopFile) {
          changed = true;
          continue;
        }
        kept += entry + ";";
      }
      if (kept.empty()) continue;
      line = prefix + kept;
    }
    out << line << '\n';
  }
  if (changed) WriteOrThrow(file, out.str());
}

}  // namespace file_associations


TGsFileAssociations::TGsFileAssociations(std::string program)
    : program_(program.empty() ? file_associations::RunningExecutable() : std::move(program)) {}

const TGsFileAssociation& TGsFileAssociations::Kind(int kind) {
  // The other methods that take a kind reach the table through here, so this one check covers
  // them; valid kinds are 0 to 3.
  if (kind < 0 || kind >= kKindCount) throw Exception(SAssociationUnknownKind, {kind});
  return file_associations::kAssociations[kind];
}

std::string TGsFileAssociations::PackageFile(int kind) const {
  // Plus one skips the dot: ".gpr" gives glossant-gpr.xml.
  std::string ext = Kind(kind).Extension + 1;
  return (std::filesystem::path(UserDataHome()) / "mime" / "packages" / ("glossant-" + ext + ".xml")).string();
}

std::string TGsFileAssociations::DesktopFile() const {
  return (std::filesystem::path(UserDataHome()) / "applications" / kDesktopFile).string();
}

void TGsFileAssociations::Register(int kind) {
  const TGsFileAssociation& a = Kind(kind);
  std::string package =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + std::string(a.MimeType) + "\">\n"
      "    <comment>" + file_associations::XmlEscaped(a.Description) + "</comment>\n"
      "    <glob pattern=\"*" + a.Extension + "\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  file_associations::WriteOrThrow(PackageFile(kind), package);
  file_associations::UpdateMimeDatabase();

  // The desktop entry lists every type this program is registered for.
  std::set<std::string> types;
  // The set drops duplicates and sorts, so registering a kind twice leaves the same list as doing
  // it once.
  for (const std::string& type : file_associations::Split(file_associations::DesktopValue(DesktopFile(), "MimeType"), ';')) types.insert(type);
  types.insert(a.MimeType);
  std::string list;
  for (const std::string& type : types) list += type + ";";
  // The entry is written anew as a whole, so Exec names the current program_ even if another path
  // stood there. %f is where the desktop puts the file to open.
  file_associations::WriteOrThrow(DesktopFile(), "[Desktop Entry]\nType=Application\nName=Glossant\nExec=" + file_associations::ExecQuoted(program_) +
                                  " %f\nMimeType=" + list + "\nTerminal=false\nCategories=Development;Translation;\n");
  std::string output;
  const int code =
      RunProgramCaptured(output, "xdg-mime", {"default", kDesktopFile, a.MimeType}, std::string(), rpWait);
  // By now both files are written; a failure here leaves them in place and reports what xdg-mime
  // printed.
  if (code != 0) throw Exception(SAssociationDefaultFailed, {Utf8ToWide(a.MimeType), Utf8ToWide(output)});
}

std::string TGsFileAssociations::DefaultDesktopEntry(int kind) const { return file_associations::QueryDefault(Kind(kind).MimeType); }

std::string TGsFileAssociations::GetRegisteredProgram(int kind) const {
  const std::string entry = DefaultDesktopEntry(kind);
  if (entry.empty()) return {};
  const std::string file = file_associations::FindDesktopEntry(entry);
  return file.empty() ? std::string() : file_associations::ExecProgram(file_associations::DesktopValue(file, "Exec"));
}

int TGsFileAssociations::GetState(int kind) const {
  if (DefaultDesktopEntry(kind).empty()) return 0;
  const std::string program = GetRegisteredProgram(kind);
  std::error_code error;
  // Two paths to one file, such as a symbolic link and its target, count as the same program. On
  // an error equivalent gives false, so a differing path to a file that no longer exists counts as
  // another program.
  const bool same = program == program_ || (!program.empty() && std::filesystem::equivalent(program, program_, error));
  return same ? 1 : 2;
}

void TGsFileAssociations::Unregister(int kind) {
  const TGsFileAssociation& a = Kind(kind);
  // Only our own desktop file leaves the defaults.
  file_associations::RemoveDefault(a.MimeType, kDesktopFile);
  std::error_code error;
  // remove gives true just when something was deleted, so a kind without a package doesn't cost a
  // database run.
  if (std::filesystem::remove(PackageFile(kind), error)) file_associations::UpdateMimeDatabase();
  std::string list;
  bool any = false;
  for (const std::string& type : file_associations::Split(file_associations::DesktopValue(DesktopFile(), "MimeType"), ';')) {
    if (type == a.MimeType) continue;
    list += type + ";";
    any = true;
  }
  if (!std::filesystem::exists(DesktopFile(), error)) return;
  // With the last type gone the entry has nothing left to open and is deleted; otherwise it is
  // rewritten, as the remaining types still need it.
  if (!any) {
    std::filesystem::remove(DesktopFile(), error);
    return;
  }
  file_associations::WriteOrThrow(DesktopFile(), "[Desktop Entry]\nType=Application\nName=Glossant\nExec=" + file_associations::ExecQuoted(program_) +
                                  " %f\nMimeType=" + list + "\nTerminal=false\nCategories=Development;Translation;\n");
}

}  // namespace gs

/*
 * Passes an open memory to another program through a one-use file in the runtime folder. The
 * writer puts the memory's connection into an XML tag, adds the user and display name, and stores
 * the bytes in a newly made file whose path it returns. The reader accepts a path by its folder
 * and its "tms" prefix, returns the text and removes the file. Both sides must agree on
 * ProgramRuntimeFolder and the prefix.
 */
#include "tm/engine/tm_handoff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/xml_document.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "foundation/tm_types.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_file_strings.h"

namespace gs {

namespace fs = std::filesystem;

std::string WriteManagerHandOff(IGsTranslationMemory* tm, const WideString& userName, const WideString& displayName) {
  if (!tm || !tm->IsConnected()) throw TmException(STmNotAvailable);
  TGsXmlFile xml;
  auto root = std::make_unique<TGsXmlTag>();
  root->Name = u"tm";
  root->Kind = xnElement;
  // The connection and the user; the manager asks for the password itself.
  tm->SaveToXml(*root, false);
  root->Attributes.WriteString(u"user", userName, u"");
  root->Attributes.WriteString(u"name", displayName, u"");
  xml.AddNode(std::move(root));
  const std::string bytes = xml.SaveToString();

  const std::string folder = ProgramRuntimeFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  ::chmod(folder.c_str(), 0700);
  std::string pattern = (fs::path(folder) / "tmsXXXXXX").string();
  // mkstemp replaces the six X's in place, so it needs a writable buffer with its own terminating
  // zero.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());  // mode 0600
  if (fd < 0) throw TmException(Format(STmHandOffFailed, {Utf8ToWide(folder), Utf8ToWide(std::strerror(errno))}));
  const std::string path(name.data());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the call before anything was written; the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before close and unlink, which may overwrite errno.
      const int error = errno;
      ::close(fd);
      ::unlink(path.c_str());
      throw TmException(Format(STmHandOffFailed, {Utf8ToWide(path), Utf8ToWide(std::strerror(error))}));
    }
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so the path is returned only once close
  // succeeds.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    throw TmException(Format(STmHandOffFailed, {Utf8ToWide(path), Utf8ToWide(std::strerror(error))}));
  }
  return path;
}

std::string TakeManagerHandOff(const std::string& fileName) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(fileName, ec);
  const fs::path folder = fs::weakly_canonical(ProgramRuntimeFolder(), ec);
  // Both paths have their links resolved, so a name that leads out of the folder fails the parent
  // test. The link test uses the name as passed, since the resolved one already stands for the
  // link's target.
  if (file.parent_path() != folder || file.filename().string().rfind("tms", 0) != 0 || fs::is_symlink(fileName, ec))
    throw TmException(Format(STmHandOffFailed, {Utf8ToWide(fileName), u"not a hand-off file"}));
  std::string text;
  if (const int error = ReadFileContents(file.string(), text))
    throw TmException(Format(STmHandOffFailed, {Utf8ToWide(fileName), Utf8ToWide(std::strerror(error))}));
  // Reached only after a successful read; a failed one throws above and leaves the file in place.
  fs::remove(file, ec);
  return text;
}

}  // namespace gs

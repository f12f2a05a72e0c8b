// Reading every resource of a Windows binary (TWinResourceReader) and
// updating them in one all-or-nothing transaction (TWinResourceWriter), with
// copying a file's resources into another and embedding a whole file as a
// resource. Both stand on our own PE layer: the new image is built in memory
// and replaces the file by rename only when complete.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/resource_model.h"

namespace gs {

class TWinResourceNameItem : public TWinResourceItem {
 public:
  using TWinResourceItem::TWinResourceItem;
  // The variant read as the native one.
  std::uint16_t LanguageId = 0;
  // Every language the name exists in, in ascending order.
  std::vector<std::uint16_t> Languages;
  // The name exactly as the file holds it (UTF-16), for finding it again.
  TWinResourcePointer Pointer;
  // The variant of a language: the exact one, else the first of the same
  // primary language; 0 with found false when there is none.
  std::uint16_t VariantOf(std::uint16_t languageId, bool& found) const;
};

class TWinResourceTypeItem : public TWinResourceItem {
 public:
  using TWinResourceItem::TWinResourceItem;
  TWinResourcePointer Pointer;
  std::vector<std::unique_ptr<TWinResourceNameItem>> Names;
};

class TWinResourceReader {
 public:
  explicit TWinResourceReader(std::string fileName, bool rcDataIsForm = false,
                              const TWinResourceItems* excludedTypes = nullptr);
  ~TWinResourceReader() { Unload(); }

  std::string FileName;
  bool RcDataIsForm = false;
  const TWinResourceItems* ExcludedTypes = nullptr;

  // Receives the warning box text; without it the text goes to the global
  // task as a warning. Log lines always go to the global task when one is set.
  std::function<void(const WideString&)> OnWarning;

  // The language whose variant a name item names when the name exists in
  // several languages (the native language); 0: none. An exact match comes
  // first, then one of the same primary language; without either the
  // lowest language identifier stands, and NoNativeVariant tells so.
  std::uint16_t PreferredLanguage = 0;
  // Set by Read when some name with several variants has none in the
  // preferred language (or no language was preferred): the first such
  // name's language read in its place.
  bool NoNativeVariant = false;
  std::uint16_t FirstFallbackLanguage = 0;

  bool Read();
  // Reads from a module already loaded from FileName (the caller's one load
  // of the file); the reader keeps it until Unload.
  bool Read(std::unique_ptr<PeModule> module);
  void Unload();
  // Drops the type and name items and keeps the module: for a build that has
  // processed every item and still writes from the module.
  void ReleaseItems() { std::vector<std::unique_ptr<TWinResourceTypeItem>>().swap(types_); }
  const PeModule* Module() const { return module_.get(); }
  std::size_t TypeCount() const { return types_.size(); }
  const TWinResourceTypeItem& Types(std::size_t i) const { return *types_.at(i); }

 private:
  void Log(const WideString& line) const;
  void Warn(const WideString& text) const;

  bool ReadTypes();

  std::unique_ptr<PeModule> module_;
  std::vector<std::unique_ptr<TWinResourceTypeItem>> types_;
};

// One queued change: type, name and language (-1 in a match: any language).
struct TWinResourceAction {
  TWinResourcePointer Type;
  TWinResourcePointer Name;
  std::uint16_t LanguageId = 0;
  bool Matches(const TWinResourcePointer& type, const TWinResourcePointer& name, int language) const {
    return Type == type && Name == name && (language == -1 || language == LanguageId);
  }
};

struct TWinResourceAddItem : TWinResourceAction {
  std::vector<std::uint8_t> Data;
  // Bytes someone else keeps alive until the commit, in place of Data.
  ByteSpan Shared;
  // Or where the bytes lie in the file of the module the update starts
  // from (Base), which reads them while writing.
  std::uint64_t FileAt = PeResource::kNotInFile;
  std::uint32_t FileSize = 0;
  ByteSpan Bytes() const { return Data.empty() ? Shared : ByteSpan(Data); }
};

struct TWinResourceRemoveItem : TWinResourceAction {};

enum TWinUpdateMode : int {
  umOnlyQueued = 0,  // the file's existing resources are deleted
  umReplace = 1,     // other languages of the queued resources are removed
  umAdd = 2,         // everything existing is kept
};

class TWinResourceWriter {
 public:
  explicit TWinResourceWriter(std::string fileName) : FileName(std::move(fileName)) {}

  std::string FileName;
  std::vector<TWinResourceAddItem> AddItems;
  std::vector<TWinResourceRemoveItem> RemoveItems;

  // Set when an update could not begin (the file cannot be read, is not a
  // PE image or cannot be written): the platform's "access denied".
  bool AccessDenied = false;

  void AddItem(const TWinResourcePointer& type, const TWinResourcePointer& name, ByteSpan data,
               std::uint16_t language);
  // The same, taking the data over.
  void AddItem(const TWinResourcePointer& type, const TWinResourcePointer& name, std::vector<std::uint8_t>&& data,
               std::uint16_t language);
  // The same, without a copy: the data must stay alive until the commit
  // (a view of the module read, for a resource that a build leaves as it was).
  void AddItemView(const TWinResourcePointer& type, const TWinResourcePointer& name, ByteSpan data,
                   std::uint16_t language);
  // The same for data the update's base module reads on demand: written
  // from where it lies in that module's file.
  void AddItemFromBase(const TWinResourcePointer& type, const TWinResourcePointer& name, std::uint64_t fileAt,
                       std::uint32_t fileSize, std::uint16_t language);
  void RemoveOtherLanguage(const TWinResourcePointer& type, const TWinResourcePointer& name,
                           std::uint16_t existingLanguage);
  // What FileName holds now, when the caller has it loaded already (a build
  // whose output is a fresh copy of the original it read): the update then
  // reads the file no more. Not owned; nil: the update loads FileName.
  const PeModule* Base = nullptr;

  // False when the update cannot begin; raises, leaving the file as it was,
  // when the new image cannot be built or written.
  bool Commit(int mode);
  bool Update(int mode);

  static void WriteResourceDataToFile(const PeModule& module, const TWinResourcePointer& name,
                                      const std::string& fileName, const TWinResourcePointer& type);
  // Every resource of the source, of every type, into the destination in
  // the given language; the destination's own resources are deleted.
  static bool CopyResources(const std::string& source, const std::string& destination, std::uint16_t language,
                            bool vcl, const TWinResourceItems* excludedTypes);
  // The same from a source already loaded.
  static bool CopyResources(const PeModule& source, const std::string& destination, std::uint16_t language,
                            bool vcl, const TWinResourceItems* excludedTypes);

  // The stand-in for a test that must see a failure in the middle of an
  // update: called after the additions and removals are applied, before
  // anything is written.
  std::function<void()> BeforeWrite;

 private:
  // The image the update starts from: Base, or FileName loaded into loaded.
  const PeModule* Begin(std::unique_ptr<PeModule>& loaded);
  bool Apply(int mode, const PeModule& module);
};

// Stores the whole source file as one resource (type, name, language 0) of
// the destination, keeping its other resources. Raises on any failure and
// leaves the destination as it was.
void EmbedFileAsResource(const std::string& destination, const std::string& source, const TWinResourcePointer& type,
                         const TWinResourcePointer& name);

}  // namespace gs

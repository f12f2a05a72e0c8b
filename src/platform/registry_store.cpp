/*
 * Keeps a tree of named keys and typed values in memory, with an XML file behind it, and gives
 * access to it through a cursor-like registry object. A TRegistry resolves key paths from its root
 * and open key, works on the nodes under the store's mutex, and calls Changed after each
 * modification. The file store answers that by writing the whole tree out again; its constructor
 * reads the tree back through Reader. Callers without a store of their own share a default one,
 * whose users are counted so that it is swapped only when nobody uses it.
 */
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/registry_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/registry_strings.h"

namespace gs {
namespace fs = std::filesystem;
namespace {

// Indexed by TRootKey and also written to the file, where Reader matches the names exactly. Order
// and spelling are therefore part of the stored format.
const char* const kRootNames[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};


std::vector<std::string> SplitKey(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// ---- the store's XML form --------------------------------------------------

void Escape(std::string& out, const std::string& text) {
  // Unsigned, so bytes from 0x80 up are not mistaken for control characters and UTF-8 text passes
  // through unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          // Control characters become references, a line feed for example &#xA;. The longest
          // result has six characters, which fits the buffer with its final zero.
          std::snprintf(buf, sizeof buf, "&#x%X;", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

// These words are the type attribute in the file. Reader::Children compares against the same
// words, so both places must change together.
const char* TypeName(TRegDataType t) {
  switch (t) {
    case TRegDataType::rdString: return "string";
    case TRegDataType::rdExpandString: return "expand";
    case TRegDataType::rdInteger: return "integer";
    case TRegDataType::rdBinary: return "binary";
  }
  return "string";
}

// Writes the values of a key before its subkeys and calls itself for each of them. The lower-case
// map key is not stored, since the reader derives it again from the name.
void WriteKey(std::string& out, const TRegistryKeyNode& key, int depth) {
  const std::string indent(2 * depth, ' ');
  for (const auto& [lower, v] : key.values) {
    out += indent + "<value name=\"";
    Escape(out, v.name);
    out += "\" type=\"";
    out += TypeName(v.type);
    out += "\">";
    if (v.type == TRegDataType::rdInteger) {
      out += std::to_string(v.number);
    } else if (v.type == TRegDataType::rdBinary) {
      static const char* hex = "0123456789ABCDEF";
      // Two digits per byte, high half first: byte 0x1F is written as 1F. The unsigned type keeps
      // both indexes within 0 to 15.
      for (unsigned char c : v.text) {
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    } else {
      Escape(out, v.text);
    }
    out += "</value>\n";
  }
  for (const auto& [lower, k] : key.keys) {
    out += indent + "<key name=\"";
    Escape(out, k.name);
    out += "\">\n";
    WriteKey(out, k, depth + 1);
    out += indent + "</key>\n";
  }
}

// Reads exactly what WriteKey writes (and tolerates other white space and
// empty elements); anything else is damage.
class Reader {
 public:
  // Keeps a reference, not a copy, so the text must outlive the reader.
  explicit Reader(const std::string& text) : s_(text) {}

  void Document(TRegistryStore& store) {
    Skip();
    if (s_.compare(p_, 5, "<?xml") == 0) {
      p_ = s_.find("?>", p_);
      if (p_ == std::string::npos) Fail("unterminated declaration");
      p_ += 2;
    }
    Tag tag = Open();
    if (tag.name != "registry") Fail("expected <registry>");
    if (!tag.empty) {
      while (!AtClose()) {
        Tag root = Open();
        if (root.name != "root") Fail("expected <root>");
        int index = -1;
        for (int i = 0; i < 4; ++i)
          if (root.attrs["name"] == kRootNames[i]) index = i;
        if (index < 0) Fail("unknown root key");
        // Children also consumes the closing tag, which leaves the loop at the next root or at the
        // end of the registry element. A second element for the same root adds to the first.
        if (!root.empty) Children(store.Root(static_cast<TRootKey>(index)), "root");
      }
      Close("registry");
    }
    Skip();
    if (p_ != s_.size()) Fail("text after the document");
  }

 private:
  struct Tag {
    std::string name;
    std::map<std::string, std::string> attrs;
    bool empty = false;
  };

  // The offset is the current reading position. Load turns this exception into an
  // ERegistryException that names the file.
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + " at offset " + std::to_string(p_));
  }
  void Skip() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) ++p_;
  }
  bool AtClose() {
    Skip();
    return s_.compare(p_, 2, "</") == 0;
  }
  std::string Name() {
    std::size_t start = p_;
    while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) ++p_;
    if (p_ == start) Fail("expected a name");
    return s_.substr(start, p_ - start);
  }
  std::string Unescape(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      std::size_t end = raw.find(';', i);
      // A bare ampersand with no semicolon after it counts as damage, because Escape never writes
      // one.
      if (end == std::string::npos) Fail("bad entity");
      std::string e = raw.substr(i + 1, end - i - 1);
      if (e == "amp") out += '&';
      else if (e == "lt") out += '<';
      else if (e == "gt") out += '>';
      else if (e == "quot") out += '"';
      else if (e == "apos") out += '\'';
      else if (e.size() > 2 && e[0] == '#' && e[1] == 'x') {
        char* endp = nullptr;
        long v = std::strtol(e.c_str() + 2, &endp, 16);
        // A reference stands for one byte, hence the limit of 0x7F: &#x41; gives the letter A,
        // &#xE9; is refused.
        if (*endp != 0 || v < 0 || v > 0x7F) Fail("bad character reference");
        out += static_cast<char>(v);
      } else {
        Fail("unknown entity");
      }
      // Continues at the semicolon; the loop's own increment then steps past it.
      i = end;
    }
    return out;
  }
  // Reads one start tag with its attributes and stops right behind it, so the content that follows
  // can be taken unchanged. An element ending in /> sets empty, and the caller must then not look
  // for a closing tag.
  Tag Open() {
    Skip();
    if (p_ >= s_.size() || s_[p_] != '<') Fail("expected an element");
    ++p_;
    Tag tag;
    tag.name = Name();
    for (;;) {
      Skip();
      if (p_ >= s_.size()) Fail("unterminated element");
      if (s_[p_] == '>') {
        ++p_;
        return tag;
      }
      if (s_.compare(p_, 2, "/>") == 0) {
        p_ += 2;
        tag.empty = true;
        return tag;
      }
      std::string attr = Name();
      Skip();
      if (p_ >= s_.size() || s_[p_] != '=') Fail("expected '='");
      ++p_;
      Skip();
      if (p_ >= s_.size() || s_[p_] != '"') Fail("expected '\"'");
      // The next quote must be the closing one, since Escape writes quotes inside a text as
      // entities.
      std::size_t end = s_.find('"', p_ + 1);
      if (end == std::string::npos) Fail("unterminated attribute");
      tag.attrs[attr] = Unescape(s_.substr(p_ + 1, end - p_ - 1));
      p_ = end + 1;
    }
  }
  void Close(const char* name) {
    Skip();
    if (s_.compare(p_, 2, "</") != 0) Fail("expected a closing tag");
    p_ += 2;
    if (Name() != name) Fail("mismatched closing tag");
    Skip();
    if (p_ >= s_.size() || s_[p_] != '>') Fail("expected '>'");
    ++p_;
  }
  void Children(TRegistryKeyNode& node, const char* closing) {
    // Bounds the recursion. The root's own call counts as 1, so up to 511 keys with content can be
    // nested below it. Failing throws, so the counter is lowered only on the normal way out.
    if (++depth_ > 512) Fail("keys nested too deeply");
    while (!AtClose()) {
      Tag tag = Open();
      const std::string name = tag.attrs["name"];
      if (tag.name == "key") {
        // Names that differ only in ASCII case share one node: the later element adds its content
        // to it, and its spelling wins.
        TRegistryKeyNode& child = node.keys[AsciiLowerCase(name)];
        child.name = name;
        if (!tag.empty) Children(child, "key");
      } else if (tag.name == "value") {
        TRegistryValue v;
        v.name = name;
        const std::string type = tag.attrs["type"];
        std::string raw;
        if (!tag.empty) {
          // The content runs to the next angle bracket, which Escape never leaves in a text. No
          // white space is skipped before it, so leading blanks in a string survive.
          std::size_t end = s_.find('<', p_);
          if (end == std::string::npos) Fail("unterminated value");
          raw = Unescape(s_.substr(p_, end - p_));
          p_ = end;
          Close("value");
        }
        if (type == "string" || type == "expand") {
          v.type = type == "string" ? TRegDataType::rdString : TRegDataType::rdExpandString;
          v.text = raw;
        } else if (type == "integer") {
          v.type = TRegDataType::rdInteger;
          char* endp = nullptr;
          unsigned long n = std::strtoul(raw.c_str(), &endp, 10);
          // The empty text needs its own test because strtoul would read it as 0 without
          // complaint. The largest number accepted is 4294967295.
          if (raw.empty() || *endp != 0 || n > 0xFFFFFFFFul) Fail("bad integer value");
          v.number = static_cast<std::uint32_t>(n);
        } else if (type == "binary") {
          v.type = TRegDataType::rdBinary;
          // Each byte takes two digits, so an odd length cannot be right. The text 0AFF gives the
          // two bytes 0x0A and 0xFF.
          if (raw.size() % 2) Fail("bad binary value");
          for (std::size_t i = 0; i < raw.size(); i += 2) {
            char* endp = nullptr;
            std::string pair = raw.substr(i, 2);
            long b = std::strtol(pair.c_str(), &endp, 16);
            if (*endp != 0) Fail("bad binary value");
            v.text += static_cast<char>(b);
          }
        } else {
          Fail("unknown value type");
        }
        // Stored only after type and content were checked. A repeated name replaces the earlier
        // value completely.
        node.values[AsciiLowerCase(name)] = std::move(v);
      } else {
        Fail("expected <key> or <value>");
      }
    }
    Close(closing);
    --depth_;
  }

  const std::string& s_;
  // Must not pass the end of the text: compare would then throw std::out_of_range, which Load does
  // not catch as damage.
  std::size_t p_ = 0;
  int depth_ = 0;
};

// The installed store and the number of accesses to whichever store is in
// use; a replacement waits for that number to fall to zero.
struct TDefaultStoreState {
  // Guards testStore and users together. The content of a store has a mutex of its own.
  std::mutex mutex;
  std::condition_variable released;
  // While this is null, DefaultRegistryStore hands out the file store.
  TRegistryStore* testStore = nullptr;
  long users = 0;
};
TDefaultStoreState& DefaultState() {
  static TDefaultStoreState state;
  return state;
}

}  // namespace

// ---- stores -----------------------------------------------------------------

TRegistryStore::~TRegistryStore() = default;

// A number outside the four roots falls back to HKEY_CURRENT_USER. The name is set on every call,
// so a root needs no separate setup.
TRegistryKeyNode& TRegistryStore::Root(TRootKey root) {
  int i = static_cast<int>(root);
  if (i < 0 || i > 3) i = HKEY_CURRENT_USER;
  roots_[i].name = kRootNames[i];
  return roots_[i];
}

std::string RegistryToXml(const TRegistryStore& store) {
  // The cast is needed to lock the mutex and to call Root, which sets the node's name; keys and
  // values are not changed.
  auto& s = const_cast<TRegistryStore&>(store);
  std::lock_guard<std::recursive_mutex> lock(s.Mutex());
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry>\n";
  for (int i = 0; i < 4; ++i) {
    TRegistryKeyNode& root = s.Root(static_cast<TRootKey>(i));
    // Empty roots are left out without loss, because reading replaces all four roots and a missing
    // one comes back empty.
    if (root.keys.empty() && root.values.empty()) continue;
    out += std::string("  <root name=\"") + kRootNames[i] + "\">\n";
    // Depth 2 puts the content one step inside the root element, which is itself indented by two
    // blanks.
    WriteKey(out, root, 2);
    out += "  </root>\n";
  }
  out += "</registry>\n";
  return out;
}

void RegistryFromXml(const std::string& xml, TRegistryStore& store) {
  std::lock_guard<std::recursive_mutex> lock(store.Mutex());
  TMemoryRegistryStore fresh;
  Reader(xml).Document(fresh);  // a damaged text leaves the store untouched
  // Replaces the content instead of merging it, and does not call Changed, so loading a file never
  // writes it back.
  for (int i = 0; i < 4; ++i) store.Root(static_cast<TRootKey>(i)) = fresh.Root(static_cast<TRootKey>(i));
}

TFileRegistryStore::TFileRegistryStore(std::string fileName) : fileName_(std::move(fileName)) { Load(); }

void TFileRegistryStore::Load() {
  std::string text;
  if (ReadFileContents(fileName_, text) != 0) return;  // no file yet: an empty store
  try {
    RegistryFromXml(text, *this);
  } catch (const std::runtime_error& e) {
    throw ERegistryException(SRegFileDamaged, {fileName_, e.what()});
  }
}

// Reached from TRegistry with the store's mutex already held, and RegistryToXml locks it again.
// This is why the mutex must be recursive.
void TFileRegistryStore::Changed() { Save(); }

void TFileRegistryStore::Save() {
  const std::string text = RegistryToXml(*this);
  fs::path target(fileName_);
  std::error_code ec;
  // An error in creating the folder is not reported here; the write that follows then fails and
  // supplies the message.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (int err = WriteFileAtomically(fileName_, text, 0600))
    throw ERegistryException(SRegFileNotWritten, {fileName_, std::strerror(err)});
}

std::string DefaultRegistryFileName() { return JoinPath(ProgramConfigFolder(), "registry.xml"); }

// A copy is one more user, since its destructor will count down as well.
TRegistryStoreAccess::TRegistryStoreAccess(const TRegistryStoreAccess& other) : store_(other.store_) {
  TDefaultStoreState& state = DefaultState();
  std::lock_guard<std::mutex> lock(state.mutex);
  ++state.users;
}

TRegistryStoreAccess::~TRegistryStoreAccess() {
  TDefaultStoreState& state = DefaultState();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Only the step to zero can end the wait in SetDefaultRegistryStore, so no other step notifies.
  if (--state.users == 0) state.released.notify_all();
}

TRegistryStoreAccess DefaultRegistryStore() {
  TDefaultStoreState& state = DefaultState();
  std::lock_guard<std::mutex> lock(state.mutex);
  TRegistryStore* store = state.testStore;
  if (!store) {
    // Created at the first call that finds no test store, and never deleted, so accesses during
    // program exit still have it. If loading throws, nothing has been counted yet and the next
    // call tries again.
    static TFileRegistryStore* fileStore = new TFileRegistryStore(DefaultRegistryFileName());
    store = fileStore;
  }
  // Counted here, under the same lock that chose the store, so a replacement
  // cannot slip in between.
  ++state.users;
  // Returned without a copy, so the increment above is the only one and the destructor of the
  // result balances it.
  return TRegistryStoreAccess(*store);
}

// Waits until all accesses are gone. The caller must not hold one itself, for instance in a
// default-constructed TRegistry, or the wait never ends. Passing nullptr brings back the file
// store.
void SetDefaultRegistryStore(TRegistryStore* store) {
  TDefaultStoreState& state = DefaultState();
  std::unique_lock<std::mutex> lock(state.mutex);
  state.released.wait(lock, [&state] { return state.users == 0; });
  state.testStore = store;
}

// ---- TRegistry --------------------------------------------------------------

TRegistry::TRegistry() : access_(DefaultRegistryStore()), store_(**access_) {}

TRegistry::TRegistry(TRegistryStore& store) : store_(store) {}

void TRegistry::SetRootKey(TRootKey root) {
  // The open path belongs to the old root, so it must be dropped before the root changes.
  CloseKey();
  root_ = root;
}

std::vector<std::string> TRegistry::ResolvePath(const std::string& key) const {
  std::vector<std::string> parts;
  // A leading backslash starts at the root, anything else at the open key. With Software\App open,
  // View gives Software, App, View, while \View gives only View.
  if (key.empty() || key[0] != '\\') parts = current_;
  for (auto& p : SplitKey(key)) parts.push_back(p);
  return parts;
}

// Looks up without creating anything. The pointer leads into the store's tree, so callers keep the
// store's mutex locked for as long as they use it.
TRegistryKeyNode* TRegistry::Find(const std::vector<std::string>& parts) const {
  TRegistryKeyNode* node = &store_.Root(root_);
  for (const auto& p : parts) {
    auto it = node->keys.find(AsciiLowerCase(p));
    if (it == node->keys.end()) return nullptr;
    node = &it->second;
  }
  return node;
}

// The path is looked up anew each time instead of keeping a pointer, so a key deleted through
// another TRegistry gives nullptr. The open_ test matters because an empty path is also the valid
// path of the root.
TRegistryKeyNode* TRegistry::Current() const { return open_ ? Find(current_) : nullptr; }

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  auto parts = ResolvePath(key);
  if (!Find(parts)) {
    if (!canCreate) return false;
    TRegistryKeyNode* node = &store_.Root(root_);
    for (const auto& p : parts) {
      TRegistryKeyNode& child = node->keys[AsciiLowerCase(p)];
      // Only a node just created has no name yet; existing keys keep the spelling they were given
      // first.
      if (child.name.empty()) child.name = p;
      node = &child;
    }
    // Runs before the position moves, so when saving throws, this object still has its former key
    // open.
    store_.Changed();
  }
  current_ = parts;
  open_ = true;
  readOnly_ = false;
  currentPath_.clear();
  for (std::size_t i = 0; i < parts.size(); ++i) currentPath_ += (i ? "\\" : "") + parts[i];
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  bool ok = OpenKey(key, false);
  // Set afterwards because OpenKey clears the flag. On failure the key opened before keeps its own
  // mode.
  if (ok) readOnly_ = true;
  return ok;
}

void TRegistry::CloseKey() {
  open_ = false;
  readOnly_ = false;
  current_.clear();
  currentPath_.clear();
}

bool TRegistry::CreateKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  // OpenKey moves to the key it creates, so the position is saved and put back; creating a key
  // leaves the open one as it was.
  auto savedParts = current_;
  bool savedOpen = open_, savedReadOnly = readOnly_;
  std::string savedPath = currentPath_;
  bool ok = OpenKey(key, true);
  current_ = savedParts;
  open_ = savedOpen;
  readOnly_ = savedReadOnly;
  currentPath_ = savedPath;
  return ok;
}

bool TRegistry::DeleteKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  auto parts = ResolvePath(key);
  // The root itself cannot be deleted, and it has no parent to erase it from.
  if (parts.empty()) return false;
  auto parentParts = parts;
  parentParts.pop_back();
  TRegistryKeyNode* parent = Find(parentParts);
  if (!parent || parent->keys.erase(AsciiLowerCase(parts.back())) == 0) return false;
  // An open key at or below the deleted one is gone with it.
  if (open_ && current_.size() >= parts.size()) {
    bool below = true;
    // With A\B\C open, deleting A\B matches both parts and closes the key; with A\X open the
    // second part differs and it stays open.
    for (std::size_t i = 0; i < parts.size(); ++i) below = below && SameAsciiText(current_[i], parts[i]);
    if (below) CloseKey();
  }
  store_.Changed();
  return true;
}

bool TRegistry::KeyExists(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  return Find(ResolvePath(key)) != nullptr;
}

bool TRegistry::HasSubKeys() const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  TRegistryKeyNode* node = Current();
  return node && !node->keys.empty();
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  std::vector<std::string> names;
  if (TRegistryKeyNode* node = Current())
    for (const auto& [lower, k] : node->keys) names.push_back(k.name);
  return names;
}

std::vector<std::string> TRegistry::GetValueNames() const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  std::vector<std::string> names;
  if (TRegistryKeyNode* node = Current())
    for (const auto& [lower, v] : node->values) names.push_back(v.name);
  return names;
}

// Expects the store's mutex to be held, and the pointer to be used only while it is. Without an
// open key the result is the same as for a missing value.
const TRegistryValue* TRegistry::FindValue(const std::string& name) const {
  TRegistryKeyNode* node = Current();
  if (!node) return nullptr;
  auto it = node->values.find(AsciiLowerCase(name));
  return it == node->values.end() ? nullptr : &it->second;
}

bool TRegistry::ValueExists(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  return FindValue(name) != nullptr;
}

bool TRegistry::DeleteValue(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  TRegistryKeyNode* node = Current();
  // The tests come before the erase, so a key opened read-only is never touched, and a call that
  // removes nothing causes no save.
  if (!node || readOnly_ || node->values.erase(AsciiLowerCase(name)) == 0) return false;
  store_.Changed();
  return true;
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  const TRegistryValue* v = FindValue(name);
  if (!v) throw ERegistryException(SRegInvalidDataType, {name});
  return v->type;
}

void TRegistry::Write(const std::string& name, TRegistryValue value) {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  TRegistryKeyNode* node = Current();
  if (!node) throw ERegistryException(SRegNoKeyOpen, {name});
  if (readOnly_) throw ERegistryException(SRegReadOnlyKey, {name});
  // Indexing creates the slot, so it has to come after the two checks; a refused write would
  // otherwise leave an empty value behind.
  auto& slot = node->values[AsciiLowerCase(name)];
  // The first spelling stays: writing WIDTH over an existing Width changes type and content but
  // not the name.
  value.name = slot.name.empty() ? name : slot.name;
  slot = std::move(value);
  store_.Changed();
}

std::string TRegistry::ReadString(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  const TRegistryValue* v = FindValue(name);
  // A missing value reads as an empty string, while one of another type throws. The integer and
  // binary readers throw in both cases.
  if (!v) return "";
  if (v->type != TRegDataType::rdString && v->type != TRegDataType::rdExpandString)
    throw ERegistryException(SRegInvalidDataType, {name});
  // Expandable strings are returned as stored, with nothing expanded.
  return v->text;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  TRegistryValue v;
  v.type = TRegDataType::rdString;
  v.text = value;
  Write(name, std::move(v));
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  TRegistryValue v;
  v.type = TRegDataType::rdExpandString;
  v.text = value;
  Write(name, std::move(v));
}

int TRegistry::ReadInteger(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  const TRegistryValue* v = FindValue(name);
  if (!v || v->type != TRegDataType::rdInteger) throw ERegistryException(SRegInvalidDataType, {name});
  return static_cast<int>(v->number);
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  TRegistryValue v;
  v.type = TRegDataType::rdInteger;
  // Stored unsigned: -1 becomes 4294967295 in the file, and the cast in ReadInteger turns it back
  // into -1.
  v.number = static_cast<std::uint32_t>(value);
  Write(name, std::move(v));
}

// Any number but 0 is true. A missing value throws, so callers that want a default must check
// first.
bool TRegistry::ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }
void TRegistry::WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

std::string TRegistry::ReadBinaryData(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(store_.Mutex());
  const TRegistryValue* v = FindValue(name);
  if (!v || v->type != TRegDataType::rdBinary) throw ERegistryException(SRegInvalidDataType, {name});
  return v->text;
}

void TRegistry::WriteBinaryData(const std::string& name, const std::string& bytes) {
  TRegistryValue v;
  v.type = TRegDataType::rdBinary;
  // The string serves as a byte container and may hold zero bytes, since the file form writes
  // every byte as digits.
  v.text = bytes;
  Write(name, std::move(v));
}

}  // namespace gs

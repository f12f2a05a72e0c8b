// The writer of TGsXmlFile: where the bytes go (a stream, a string, or a
// temporary file renamed over the target), the encoding and its declaration,
// line breaks and indentation, and the writing of nodes and whole trees.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "foundation/code_pages.h"
#include "foundation/string_utils.h"
#include "foundation/xml_document.h"
#include "foundation/xml_helpers.h"
#include "foundation/xml_strings.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/system_code_page.h"
#include "platform/unicode.h"

namespace gs {

using namespace xml_detail;

namespace {

// The code page an encoding declaration names, 0 for none we know. Charset
// names compare without regard to case: the table's own names first, then
// the converters' names, then the registered aliases real files use.
std::uint32_t CodePageOfEncodingName(const std::string& lower) {
  // Only the table's side is folded here, and the aliases further down are compared exactly, so
  // lower must arrive in lower case. SetEncodingName folds the name before it calls.
  auto same = [&](const std::string& name) { return AsciiLowerCase(name) == lower; };
  std::vector<const TGsCodePageData*> rows;
  ListCodePages(rows, 0, 0, false);
  for (const TGsCodePageData* row : rows)
    if (same(row->Name)) return row->CodePage;
  // Entries must be in lower case, because the loop below compares them without folding. Several
  // spellings may share a code page: "sjis" and "ms_kanji" both give 932.
  static const struct {
    const char* alias;
    std::uint32_t codePage;
  } kAliases[] = {
      {"latin1", 28591},        {"l1", 28591},          {"iso_8859-1", 28591},     {"iso_8859-1:1987", 28591},
      {"iso-ir-100", 28591},    {"ibm819", 28591},      {"cp819", 28591},          {"csisolatin1", 28591},
      {"iso8859-1", 28591},     {"latin2", 28592},      {"l2", 28592},             {"iso_8859-2", 28592},
      {"csisolatin2", 28592},   {"iso8859-2", 28592},   {"iso_8859-5", 28595},     {"iso_8859-7", 28597},
      {"iso_8859-9", 28599},    {"latin5", 28599},      {"iso_8859-15", 28605},    {"latin-9", 28605},
      {"iso8859-15", 28605},    {"sjis", 932},          {"x-sjis", 932},           {"ms_kanji", 932},
      {"csshiftjis", 932},      {"windows-31j", 932},   {"cp932", 932},            {"gbk", 936},
      {"cp936", 936},           {"ms936", 936},         {"csgb2312", 936},                            
      {"csbig5", 950},          {"cp949", 949},         {"ascii", 20127},          {"ansi_x3.4-1968", 20127},
      {"iso646-us", 20127},     {"us", 20127},          {"cp367", 20127},          {"ibm367", 20127},
      {"csascii", 20127},       {"cseucpkdfmtjapanese", 51932}, {"x-euc-jp", 51932}, {"cseuckr", 51949},
      {"cskoi8r", 20866},       {"utf8", 65001},        {"cp1252", 1252},          {"cp1250", 1250},
      {"cp1251", 1251},         {"tis-620", 874},       {"windows-874", 874},      {"macroman", 10000},
  };
  for (const auto& a : kAliases)
    if (lower == a.alias) return a.codePage;
  // Tried last, so a table name or an alias wins over a converter name spelled the same way.
  for (const TGsCodePageData* row : rows)
    if (same(PrimaryConverterName(row->CodePage)) || same(SecondConverterName(row->CodePage))) return row->CodePage;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Output

namespace {

// The stream is only borrowed. It has to outlive the write, since Flush may still hand over bytes
// as late as EndWrite.
class StreamOutput : public TGsXmlOutput {
 public:
  explicit StreamOutput(std::ostream& s) : stream_(s) {}
  void WriteBytes(const char* data, std::size_t size) override {
    stream_.write(data, static_cast<std::streamsize>(size));
  }

 private:
  std::ostream& stream_;
};

// Gathers the bytes in blocks that the encoder fills in place, and hands
// them over in one string of the exact size: a string grown piece by piece
// would copy what it holds at every growth.
class StringOutput : public TGsXmlOutput {
 public:
  void WriteBytes(const char* data, std::size_t size) override {
    // An empty piece returns before Room, so it neither allocates a block nor passes a possibly
    // null data pointer to memcpy.
    if (!size) return;
    std::memcpy(Room(size), data, size);
    Wrote(size);
  }
  // Returns a place for size bytes without counting them. The caller fills it and reports the real
  // number through Wrote, which may be less than asked, before it calls Room again. When the last
  // block is too short its tail simply stays unused, since MoveTo copies just the Used bytes of
  // each block.
  char* Room(std::size_t size) override {
    if (blocks_.empty() || blocks_.back().Size - blocks_.back().Used < size) {
      // Blocks start at 256 KiB and double up to 16 MiB, and a larger request gets a block of its
      // own size. Flush asks for at most 3 * 32768 = 98304 bytes at a time, so the first block of
      // 262144 serves at least two such requests.
      const std::size_t room = std::max(size, next_);
      next_ = std::min(next_ * 2, kLargestBlock);
      // Plain new char[] leaves the bytes unset; make_unique<char[]> would zero a block that is
      // about to be overwritten.
      blocks_.push_back({std::unique_ptr<char[]>(new char[room]), room, 0});
    }
    return blocks_.back().Data.get() + blocks_.back().Used;
  }
  // Counts against the last block, so it is valid only after a Room call, and size may not exceed
  // what that call was asked for.
  void Wrote(std::size_t size) override {
    blocks_.back().Used += size;
    total_ += size;
  }
  // Everything written so far, after what out holds.
  void MoveTo(std::string& out) {
    out.reserve(out.size() + total_);
    for (const Block& b : blocks_) out.append(b.Data.get(), b.Used);
    blocks_.clear();
    total_ = 0;
  }

 private:
  static constexpr std::size_t kLargestBlock = 16u << 20;
  struct Block {
    std::unique_ptr<char[]> Data;
    std::size_t Size;
    std::size_t Used;
  };
  std::vector<Block> blocks_;
  std::size_t next_ = 256u << 10;
  std::size_t total_ = 0;
};

// Writes to a temporary file beside the target and renames it over the
// target on commit, so a failed write leaves the old file as it was.
class TempFileOutput : public TGsXmlOutput {
 public:
  explicit TempFileOutput(std::string target) : target_(std::move(target)) {
    std::error_code ec;
    // The error code is not examined: if the folder is still missing, creating the temporary file
    // in it fails on the next line, and that error is the one reported.
    std::filesystem::create_directories(PathFolderOrCurrent(target_), ec);
    if (const int error = SafeWriteCreate(target_, fd_, temp_))
      throw Exception(SXmlCannotCreateFile, {target_, std::string(std::strerror(error))});
  }
  // An output destroyed without Commit counts as cancelled. That covers an exception that unwinds
  // past the owner of the unique_ptr.
  ~TempFileOutput() override { Discard(); }

  // The system's reason (a full disk, a quota) is part of the message.
  void WriteBytes(const char* data, std::size_t size) override {
    if (const int error = SafeWriteAll(fd_, std::string_view(data, size), target_))
      throw Exception(SXmlCannotCreateFile, {target_, std::string(std::strerror(error))});
  }

  void Commit() override {
    if (fd_ < 0) return;
    // Copied before the commit is handed temp_ itself, so the message below can name the temporary
    // file whatever the call does to the member.
    const std::string temp = temp_;
    TSafeWriteStep step = swsNone;
    // step tells which stage failed and so picks the message, while error supplies the system's
    // text. EIO stands in where a stage failed without an error number.
    const int error = SafeWriteCommit(fd_, temp_, target_, TAtomicFile::kKeepMode, false, &step);
    if (step == swsReadOnly) throw Exception(SXmlReadOnlyFile, {target_});
    // A failed close comes after the rename: the target has the new content.
    if (step != swsNone && step != swsClose)
      throw Exception(SXmlCannotReplaceFile, {temp, target_, std::string(std::strerror(error ? error : EIO))});
  }

  bool Discard() override { return SafeWriteDiscard(fd_, temp_); }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace

// ---------------------------------------------------------------------------
// TGsXmlFile: settings and writer

TGsXmlTag* TGsXmlFile::GetNode(int index) const {
  // The pointer returned stays owned by nodes_. A bad index throws instead of giving null.
  if (index < 0 || index >= NodeCount()) throw EListError(Format(u"List index out of bounds (%d)", {index}));
  return nodes_[static_cast<std::size_t>(index)].get();
}

// Takes ownership and makes the node a top-level one. Root is set just while it is still null: the
// first element added wins, or, when RootName is filled, the first element with that name. Later
// matches leave it alone, and comments, declarations and text never become Root.
TGsXmlTag* TGsXmlFile::AddNode(std::unique_ptr<TGsXmlTag> node) {
  node->Parent = nullptr;
  TGsXmlTag* raw = node.get();
  nodes_.push_back(std::move(node));
  if (!Root && (raw->Kind == xnElement || raw->Kind == xnEmptyElement) && (RootName.empty() || raw->Name == RootName)) Root = raw;
  return raw;
}

// Both byte orders are named "UTF-16", so the name alone does not carry the order. For tffAnsi a
// code page of 0 means the system's, looked up at each call, so the same settings can give another
// name on another machine.
WideString TGsXmlFile::GetEncodingName() const {
  switch (format_) {
    case tffUtf8:
      return u"utf-8";
    case tffUtf16Le:
    case tffUtf16Be:
      return u"UTF-16";
    case tffAnsi:
      break;
  }
  const std::uint32_t cp = codePage_ == 0 ? static_cast<std::uint32_t>(SystemAnsiCodePage()) : codePage_;
  return AsciiToWide(CodePageName(cp));
}

// A name that is not recognised, or that holds a character outside ASCII, leaves format_ and
// codePage_ as they were and reports nothing. WriteDeclarationNode also uses this method as a test
// and restores both fields afterwards.
void TGsXmlFile::SetEncodingName(std::u16string_view name) {
  WideString lower = AsciiLowerCase(name);
  if (lower == u"utf-8") {
    format_ = tffUtf8;
    codePage_ = 0;
  } else if (lower == u"utf-16" || lower == u"iso-10646-ucs-2" || lower == u"ucs-2") {
    // These names say nothing about byte order, so a big-endian document stays big-endian, and a
    // format that is not yet UTF-16 becomes little-endian.
    if (format_ != tffUtf16Le && format_ != tffUtf16Be) format_ = tffUtf16Le;
  } else if (lower == u"unicode") {
    format_ = tffUtf16Le;
  } else if (lower == u"unicodefffe") {
    format_ = tffUtf16Be;
  } else if (lower == u"utf-16le") {
    format_ = tffUtf16Le;
  } else if (lower == u"utf-16be") {
    format_ = tffUtf16Be;
  } else {
    std::string ascii;
    for (char16_t c : lower) {
      if (c >= 128) return;
      ascii.push_back(static_cast<char>(c));
    }
    const std::uint32_t cp = CodePageOfEncodingName(ascii);
    if (cp == 0) return;
    // An alias such as "utf8" arrives here as 65001. It is turned into tffUtf8 so that Flush uses
    // the UTF-8 encoder and not the code page conversion.
    if (cp == 65001) {
      format_ = tffUtf8;
      codePage_ = 0;
      return;
    }
    format_ = tffAnsi;
    codePage_ = static_cast<int>(cp);
  }
}

// The code page counts for tffAnsi alone; with any other format it is cleared, so no stale page is
// left behind.
void TGsXmlFile::SetEncoding(TGsTextFileFormat format, int codePage) {
  format_ = format;
  codePage_ = format == tffAnsi ? codePage : 0;
}

void TGsXmlFile::StartOutput(std::unique_ptr<TGsXmlOutput> output) {
  // An unfinished earlier write is abandoned, not committed, before the new output takes its
  // place.
  if (output_) output_->Discard();
  output_ = std::move(output);
  openNames_.clear();
  lineLen_ = 0;
  linePrefix_.clear();
  lineHasLt_ = false;
  // Text made while no output was open may still sit in the block; it must not end up at the start
  // of this document.
  pendingUsed_ = 0;
  // The mark goes straight to the output, past the block. That keeps the order right because the
  // block was just emptied: the declaration written next only enters the block and reaches the
  // output at a later Flush.
  if (writeBom_) {
    switch (format_) {
      case tffUtf8:
        output_->WriteBytes("\xEF\xBB\xBF", 3);
        break;
      case tffUtf16Le:
        output_->WriteBytes("\xFF\xFE", 2);
        break;
      case tffUtf16Be:
        output_->WriteBytes("\xFE\xFF", 2);
        break;
      case tffAnsi:
        break;
    }
  }
  WriteDeclaration();
}

void TGsXmlFile::BeginWrite(const std::string& fileName) {
  if (fileName.empty()) throw Exception(SXmlNoFileName);
  fileName_ = fileName;
  // The temporary file is created before StartOutput runs. If that throws, a write already in
  // progress has not been discarded.
  StartOutput(std::make_unique<TempFileOutput>(fileName));
}

void TGsXmlFile::BeginWriteStream(std::ostream& stream) { StartOutput(std::make_unique<StreamOutput>(stream)); }

namespace {
// Also bounds one conversion in Flush: 32768 units need at most 98304 bytes as UTF-8 and 65536 as
// UTF-16.
constexpr std::size_t kPendingRoom = 32768;  // units
}  // namespace

namespace {

// Most pieces are a few units: those are copied without a call. Inlined
// into a call with a short literal, the compiler warns about the branches
// the literal's length never takes; they are not reached.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
inline void CopyUnits(char16_t* to, const char16_t* from, std::size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n * sizeof(char16_t));
    return;
  }
  // The loop takes whole groups of four, so the low two bits of n are the rest. For n = 7 it
  // copies units 0 to 3, then n & 2 copies 4 and 5, and n & 1 copies 6. The two ranges may not
  // overlap.
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(to + i, from + i, 4 * sizeof(char16_t));
  if (n & 2) {
    std::memcpy(to + i, from + i, 2 * sizeof(char16_t));
    i += 2;
  }
  if (n & 1) to[i] = from[i];
}
#pragma GCC diagnostic pop

}  // namespace

// A piece is copied into the block in place; the block is written out only
// when a piece does not fit.
inline void TGsXmlFile::PutUnits(const char16_t* text, std::size_t size) {
  // pendingUsed_ never exceeds kPendingRoom, so the subtraction cannot wrap. The null test is
  // needed as well: before the first piece the block does not exist, yet the size test would pass.
  if (size > kPendingRoom - pendingUsed_ || !pending_) {
    PutLong(std::u16string_view(text, size));
    return;
  }
  CopyUnits(pending_.get() + pendingUsed_, text, size);
  pendingUsed_ += size;
}

inline void TGsXmlFile::Put(std::u16string_view text) { PutUnits(text.data(), text.size()); }

// Creates the block on first use, then fills it to the last unit before flushing. With an empty
// block, 40000 units go in as 32768, a Flush, and the remaining 7232.
void TGsXmlFile::PutLong(std::u16string_view text) {
  if (!pending_) pending_.reset(new char16_t[kPendingRoom]);
  while (!text.empty()) {
    // The loop relies on this making room: Flush(false) holds back at most one unit, and with no
    // output open it drops a full block.
    if (pendingUsed_ == kPendingRoom) Flush(false);
    const std::size_t take = std::min(text.size(), kPendingRoom - pendingUsed_);
    std::memcpy(pending_.get() + pendingUsed_, text.data(), take * sizeof(char16_t));
    pendingUsed_ += take;
    text.remove_prefix(take);
  }
}

// Converts the block to the target encoding and passes it on. With all false, a high surrogate at
// the very end waits for its partner in the next block; the last flush of a document passes true,
// so nothing stays behind.
void TGsXmlFile::Flush(bool all) {
  if (!pendingUsed_) return;
  // Text made while no output is open is never written.
  if (!output_) {
    // Dropping a full block lets PutLong go on. A partly filled one is left alone, and StartOutput
    // clears it.
    if (pendingUsed_ == kPendingRoom) pendingUsed_ = 0;
    return;
  }
  std::size_t n = pendingUsed_;
  // A surrogate pair is never split between two conversions.
  if (!all && pending_[n - 1] >= 0xD800 && pending_[n - 1] <= 0xDBFF) --n;
  std::u16string_view chunk(pending_.get(), n);
  // The bytes of a block are made in one buffer kept for the next block.
  auto room = [this](std::size_t size) {
    // Growing does not keep the old bytes, which is fine because each block is encoded from
    // scratch.
    if (size > bytesRoom_) {
      bytes_.reset(new char[size]);
      bytesRoom_ = size;
    }
    return bytes_.get();
  };
  switch (format_) {
    case tffUtf8: {
      // An output that can be filled in place returns memory here and is told the real length
      // through Wrote; null means the bytes are made in bytes_ and passed to WriteBytes. Three
      // bytes per unit is enough: a single unit takes at most 3, and a surrogate pair takes 4 for
      // its two units.
      if (char* direct = output_->Room(3 * n)) {
        output_->Wrote(static_cast<std::size_t>(xml_scan::EncodeUtf8(chunk, direct) - direct));
        break;
      }
      char* start = room(3 * n);
      const char* end = xml_scan::EncodeUtf8(chunk, start);
      output_->WriteBytes(start, static_cast<std::size_t>(end - start));
      break;
    }
    case tffUtf16Le:
    case tffUtf16Be: {
      char* bytes = output_->Room(2 * n);
      const bool direct = bytes != nullptr;
      if (!direct) bytes = room(2 * n);
      const bool le = format_ == tffUtf16Le;
      // Low byte first for little-endian, high byte first for big-endian: U+20AC becomes AC 20 or
      // 20 AC.
      for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = chunk[i];
        bytes[2 * i + (le ? 0 : 1)] = static_cast<char>(c & 0xFF);
        bytes[2 * i + (le ? 1 : 0)] = static_cast<char>(c >> 8);
      }
      if (direct)
        output_->Wrote(2 * n);
      else
        output_->WriteBytes(bytes, 2 * n);
      break;
    }
    case tffAnsi: {
      AnsiString bytes = WideToAnsiCP(WideString(chunk), static_cast<std::uint32_t>(codePage_));
      output_->WriteBytes(bytes.data(), bytes.size());
      break;
    }
  }
  // What was held back moves to the front.
  if (n < pendingUsed_) pending_[0] = pending_[n];
  pendingUsed_ -= n;
}

// Puts text and keeps the line bookkeeping that WriteHexData reads: lineLen_ counts the units on
// the line, linePrefix_ holds what came before its first '<'. Two blanks followed by "<a>" give a
// length of 5 and a prefix of two blanks. Line breaks inside text are not noticed; only LineBreak
// starts a new line here.
void TGsXmlFile::Emit(std::u16string_view text) {
  if (text.empty()) return;
  if (!lineHasLt_) {
    std::size_t lt = text.find(u'<');
    if (lt == std::u16string_view::npos) {
      linePrefix_.append(text);
    } else {
      linePrefix_.append(text.substr(0, lt));
      lineHasLt_ = true;
    }
  }
  lineLen_ += text.size();
  Put(text);
}

// Uses Put and not Emit, since the counters are reset right after. Any style other than 1 and 2
// gives a carriage return and a line feed.
void TGsXmlFile::LineBreak() {
  switch (lineBreakStyle_) {
    case 1:
      Put(u"\n");
      break;
    case 2:
      Put(u"\r");
      break;
    default:
      Put(u"\r\n");
  }
  lineLen_ = 0;
  linePrefix_.clear();
  lineHasLt_ = false;
}

// Two blanks a level, and none when white space is kept, because layout blanks would then add to
// the document's own. Depth 200 needs 400 blanks, written as 256 and 144.
void TGsXmlFile::Indent(int depth) {
  if (KeepWhiteSpace() || depth <= 0) return;
  static const WideString blanks(256, u' ');
  for (std::size_t n = static_cast<std::size_t>(depth) * 2; n > 0;) {
    const std::size_t step = std::min(n, blanks.size());
    Emit(std::u16string_view(blanks).substr(0, step));
    n -= step;
  }
}

void TGsXmlFile::EmitEscaped(std::u16string_view text, const TGsXmlOutputForms& forms, TGsXmlCharForm returnForm) {
  // Most text needs nothing escaped and goes out as it is.
  if (EscapeMode != 2 && !xml_scan::NeedsEscape(text, EscapeMode == 1, false, returnForm != cfPlain)) {
    Emit(text);
    return;
  }
  // escaped_ is scratch space shared with the attribute writers and PutEscapedText. The text
  // passed in must not be a view into it, or this line would take it away.
  escaped_.clear();
  TGsXmlEntities::EscapeTo(escaped_, text, EscapeMode, forms, cfPlain, &Entities, returnForm);
  Emit(escaped_);
}

void TGsXmlFile::Indent() { Indent(Depth()); }

void TGsXmlFile::EmitAttributes(const TGsXmlAttributes& attributes, std::u16string_view prefix) {
  // prefix is the white space inside the tag. It is written even without attributes, so a tag kept
  // as "<a >" does not lose its blank.
  if (attributes.Count() == 0) {
    Emit(prefix);
    return;
  }
  escaped_.clear();
  attributes.AppendFormatText(escaped_, prefix, KeepWhiteSpace(), Entities);
  Emit(escaped_);
}

void TGsXmlFile::EndWrite() {
  Root = nullptr;
  if (!output_) return;
  Flush(true);
  // The block has to be flushed while output_ is still set. Moving the output into a local then
  // closes the writer first, so even if Commit throws, no write remains open and the output is
  // destroyed.
  std::unique_ptr<TGsXmlOutput> out = std::move(output_);
  openNames_.clear();
  out->Commit();
}

bool TGsXmlFile::CancelWrite() {
  if (!output_) return false;
  // Units still in the block are dropped, not flushed, as the output is about to be discarded.
  pendingUsed_ = 0;
  std::unique_ptr<TGsXmlOutput> out = std::move(output_);
  openNames_.clear();
  return out->Discard();
}

void TGsXmlFile::SaveToFile(const std::string& fileName) {
  BeginWrite(fileName);
  try {
    for (auto& n : nodes_) WriteNode(*n, false);
  } catch (...) {
    // The output is let go before the exception travels on. The target keeps its old content,
    // since only EndWrite commits.
    CancelWrite();
    throw;
  }
  EndWrite();
}

std::string TGsXmlFile::SaveToString() {
  auto output = std::make_unique<StringOutput>();
  StringOutput& gathered = *output;
  StartOutput(std::move(output));
  for (auto& n : nodes_) WriteNode(*n, false);
  // The order matters here: the flush brings the last units into the gathered blocks, MoveTo reads
  // them, and only then may output_ be reset, because gathered refers to the object it owns.
  Flush(true);
  std::string bytes;
  gathered.MoveTo(bytes);
  output_.reset();
  openNames_.clear();
  return bytes;
}

void TGsXmlFile::WriteDeclaration() {
  // A tree that begins with its own declaration writes it through WriteDeclarationNode. A second
  // one would make the document ill-formed, as XML allows a declaration only at the very start.
  if (!nodes_.empty() && nodes_.front()->Kind == xnDeclaration) return;
  Emit(u"<?xml version=\"1.0\"");
  if (WriteEncoding) {
    Emit(u" encoding=\"");
    Emit(GetEncodingName());
    Emit(u"\"");
  }
  Emit(u"?>");
  LineBreak();
}

void TGsXmlFile::WriteStartTag(const WideString& name, TGsXmlAttributes* attributes, bool lineBreak,
                               std::u16string_view prefix) {
  Indent();
  Emit(u"<");
  Emit(name);
  if (attributes)
    EmitAttributes(*attributes, prefix);
  else
    Emit(prefix);
  Emit(u">");
  if (lineBreak) LineBreak();
  // Pushed last, so the indentation above was made at the depth of the tag itself. WriteEndTag or
  // PutEndTag must later take the name off again.
  openNames_.push_back(name);
}

void TGsXmlFile::WriteEndTag(bool indent, std::u16string_view suffix) {
  if (openNames_.empty()) throw EListError(SXmlOutOfStringListRange);
  // Moved out because pop_back destroys the entry. The pop comes before Indent so that the end tag
  // lines up with its start tag.
  WideString name = std::move(openNames_.back());
  openNames_.pop_back();
  if (indent) Indent();
  Emit(u"</");
  Emit(name);
  if (KeepWhiteSpace()) Emit(suffix);
  Emit(u">");
  if (!KeepWhiteSpace()) LineBreak();
}

// Leaves openNames_ alone, so no end tag may follow. prefix stands before the attributes and
// suffix directly before "/>".
void TGsXmlFile::WriteEmptyTag(const WideString& name, TGsXmlAttributes* attributes, std::u16string_view prefix,
                               std::u16string_view suffix) {
  Indent();
  Emit(u"<");
  Emit(name);
  if (attributes)
    EmitAttributes(*attributes, prefix);
  else
    Emit(prefix);
  Emit(suffix);
  Emit(u"/>");
  if (!KeepWhiteSpace()) LineBreak();
}

// Without ekPredefined the text goes out unescaped, so it must already be valid markup. Otherwise
// a carriage return is written as a decimal reference, since an XML parser would turn a plain one
// into a line feed.
void TGsXmlFile::WriteEscapedText(std::u16string_view text) {
  if (!EntityKinds.Has(ekPredefined))
    Emit(text);
  else  // a value written from memory keeps its carriage returns
    EmitEscaped(text, Entities.OutputForms, cfDecimal);
}

void TGsXmlFile::WriteEscapedText(std::u16string_view text, const TGsXmlSeenForms& seen, TGsXmlCharForms breaks) {
  if (!EntityKinds.Has(ekPredefined)) {
    Emit(text);
    return;
  }
  TGsXmlOutputForms forms;
  Entities.FormsFor(seen, forms);
  // A carriage return read plain goes back plain, one read as a reference
  // as one.
  EmitEscaped(text, forms, breaks.Empty() ? cfPlain : HighestForm(breaks));
}

void TGsXmlFile::WriteTextElement(const WideString& name, const WideString& value, bool skipDefault,
                                  const WideString& def, bool indentAndBreak) {
  WriteTextElementWithAttributes(name, value, nullptr, skipDefault, def, indentAndBreak);
}

void TGsXmlFile::WriteTextElementWithAttributes(const WideString& name, const WideString& value,
                                                TGsXmlAttributes* attributes, bool skipDefault,
                                                const WideString& def, bool indentAndBreak) {
  // A value equal to the default writes nothing at all, attributes included.
  if (skipDefault && value == def) return;
  // One flag governs both ends: without it the element stays within the running line, with neither
  // indentation before it nor a break after it.
  const bool layout = indentAndBreak && !KeepWhiteSpace();
  if (layout) Indent();
  Emit(u"<");
  Emit(name);
  if (attributes) {
    attributes->SetEscapeMode(EscapeMode);
    EmitAttributes(*attributes, u"");
  }
  Emit(u">");
  WriteEscapedText(value);
  Emit(u"</");
  Emit(name);
  Emit(u">");
  if (layout) LineBreak();
}

void TGsXmlFile::WriteIntegerElement(const WideString& name, std::int64_t value, bool skipDefault,
                                     std::int64_t def, bool indentAndBreak, TGsXmlAttributes* attributes) {
  if (skipDefault && value == def) return;
  // The default was already compared as a number, so the text writer is told not to compare again.
  WriteTextElementWithAttributes(name, IntToWide(value), attributes, false, WideString(), indentAndBreak);
}

void TGsXmlFile::WriteHexData(const void* buffer, std::size_t size) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  const bool keep = KeepWhiteSpace();
  // Counted in bytes, two digits each. Depth 3 gives 36 bytes, so 6 blanks and 72 digits make 78
  // units, and the width stays 78 up to depth 19. Deeper down the minimum of 20 bytes applies and
  // lines grow: depth 25 gives 50 + 40 = 90.
  const std::size_t perLine = static_cast<std::size_t>(std::max(20, 39 - Depth()));
  WideString remembered;
  bool rememberedSet = false;
  WideString digits;
  auto flush = [&]() {
    if (digits.empty()) return;
    // The line already holds something, such as a start tag, so the data moves to a line of its
    // own. The prefix is saved first because LineBreak clears it. Each later call finds lineLen_
    // at 0, so no blank lines appear between the rows.
    if (lineLen_ > 0) {
      if (!rememberedSet) {
        remembered = linePrefix_;
        rememberedSet = true;
      }
      LineBreak();
    }
    Indent();
    Emit(digits);
    LineBreak();
    digits.clear();
  };
  for (std::size_t i = 0; i < size; ++i) {
    digits.push_back(kDigits[p[i] >> 4]);
    digits.push_back(kDigits[p[i] & 15]);
    if (!keep && (i + 1) % perLine == 0) flush();
  }
  // Writes the last, shorter row. It does nothing when size is 0 or the loop has just flushed the
  // final byte.
  flush();
  // Repeats the indentation of the interrupted line, so an end tag written next lines up below its
  // start tag.
  if (rememberedSet) Emit(remembered);
}

void TGsXmlFile::WriteHexElement(const WideString& name, TGsXmlAttributes* attributes, const void* buffer,
                                 std::size_t size) {
  // The line break leaves lineLen_ at 0, so WriteHexData has no prefix to remember, and the end
  // tag makes its own indentation.
  WriteStartTag(name, attributes, true);
  WriteHexData(buffer, size);
  WriteEndTag(true);
}

void TGsXmlFile::WriteComment(const WideString& text) {
  Indent();
  Emit(u"<!--");
  Emit(text);
  Emit(u"-->");
  // Kept white space already holds the document's own line breaks.
  if (!KeepWhiteSpace()) LineBreak();
}

// text follows "<?xml" directly, so it has to bring its own leading blank, as in " version=...".
void TGsXmlFile::WriteXmlHeader(const WideString& text, TGsXmlAttributes* attributes) {
  Indent();
  Emit(u"<?xml");
  Emit(text);
  if (attributes) EmitAttributes(*attributes, u"");
  Emit(u"?>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteDeclarationNode(TGsXmlTag& node) {
  if (TGsXmlAttribute* enc = nullptr; true) {
    for (int i = 0; i < node.Attributes.Count(); ++i) {
      TGsXmlAttribute* a = node.Attributes.GetItem(i);
      if (AsciiLowerCase(a->Name) == u"encoding") {
        enc = a;
        break;
      }
    }
    if (enc) {
      // A name that already denotes the encoding in use is kept as it was
      // written ("UTF-8" stays "UTF-8").
      const TGsTextFileFormat savedFormat = format_;
      const int savedCodePage = codePage_;
      // The name is tried out by setting it and comparing the result; both fields are then put
      // back. "UTF-16" in a big-endian document leaves the format as it is and is kept, while
      // "UTF-8" in that document differs and is replaced by "UTF-16".
      SetEncodingName(enc->Value);
      const bool same = format_ == savedFormat && (format_ != tffAnsi || codePage_ == savedCodePage);
      format_ = savedFormat;
      codePage_ = savedCodePage;
      if (!same || enc->Value.empty()) enc->SetValue(GetEncodingName());
    }
  }
  Indent();
  Emit(u"<?xml");
  node.Attributes.SetEscapeMode(EscapeMode);
  Emit(node.Attributes.FormatText(KeepWhiteSpace() ? std::u16string_view(node.InnerSpace()) : std::u16string_view(),
                                  KeepWhiteSpace(), Entities));
  Emit(u"?>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteDeclaration(std::u16string_view keyword, const WideString& text) {
  Indent();
  Emit(keyword);
  // The blank after the keyword is added only where text lacks one: "html" and " html" both give
  // "<!DOCTYPE html>".
  if (text.empty() || text[0] != u' ') Emit(u" ");
  Emit(text);
  Emit(u">");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteDocType(const WideString& text) { WriteDeclaration(u"<!DOCTYPE", text); }

void TGsXmlFile::WriteElementDecl(const WideString& text) { WriteDeclaration(u"<!ELEMENT", text); }

void TGsXmlFile::WriteCData(const WideString& text) {
  Indent();
  Emit(u"<![CDATA[");
  Emit(text);
  Emit(u"]]>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteScript(const WideString& text) {
  // No indentation here, nor in WriteInstruction: the markup starts wherever the line stands.
  Emit(u"<%");
  Emit(text);
  Emit(u"%>");
  if (!KeepWhiteSpace()) LineBreak();
}

void TGsXmlFile::WriteInstruction(const WideString& text) {
  Emit(u"<?");
  Emit(text);
  Emit(u"?>");
  if (!KeepWhiteSpace()) LineBreak();
}

// A node's value, with the white space kept around it when spaced.
void TGsXmlFile::WriteNodeText(const TGsXmlTag& node, bool spaced) {
  if (!spaced || (node.LeadingSpace().empty() && node.TrailingSpace().empty()))
    WriteEscapedText(node.Value, node.SeenForms, node.BreakForms);
  else
    WriteEscapedText(node.SpacedValue(), node.SeenForms, node.BreakForms);
}

// The element forms nearly every document consists of, without kept white
// space: each ends with a line break, which starts the line bookkeeping
// afresh, so the pieces go straight into the block. They write exactly what
// WriteStartTag, WriteEmptyTag, WriteEndTag and the text writers write.

void TGsXmlFile::PutIndent(int depth) {
  static const char16_t kBlanks[64] = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ',
                                       u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ',
                                       u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ',
                                       u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ',
                                       u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};
  // A negative depth gives 0 and not a huge unsigned count. Depth 40 needs 80 blanks, written as
  // 64 and 16.
  for (std::size_t n = depth > 0 ? static_cast<std::size_t>(depth) * 2 : 0; n > 0;) {
    const std::size_t step = std::min<std::size_t>(n, 64);
    PutUnits(kBlanks, step);
    n -= step;
  }
}

void TGsXmlFile::PutAttributes(const TGsXmlAttributes& attributes, std::u16string_view prefix) {
  PutUnits(prefix.data(), prefix.size());
  // The lines below read items_ directly and not through the accessors, so Make() comes first.
  attributes.Make();
  const std::size_t count = attributes.items_.size();
  if (count == 0) return;
  // Something must separate the tag name from the first attribute. A prefix that is not empty
  // already does so.
  if (prefix.empty()) PutUnits(u" ", 1);
  const int mode = attributes.EscapeMode();
  for (std::size_t i = 0; i < count; ++i) {
    const TGsXmlAttribute& a = *attributes.items_[i];
    const std::u16string_view name = a.Name.View();
    const std::u16string_view value = a.Value.View();
    // One array serves both marks: quote + 1 is the equals sign, quote the delimiter. For a value
    // of 1 the pieces are the name, =, ", 1 and " again.
    const char16_t quote[2] = {a.Quote == 0 ? u'"' : u'\'', u'='};
    PutUnits(name.data(), name.size());
    PutUnits(quote + 1, 1);
    PutUnits(quote, 1);
    const TGsXmlCharForm breakForm = a.BreakForm();
    if (mode != 2 && !xml_scan::NeedsEscape(value, mode == 1, breakForm != cfPlain, false)) {
      PutUnits(value.data(), value.size());
    } else {
      // Each predefined character in the form this value showed it in; the
      // delimiting quote is never plain.
      TGsXmlOutputForms forms;
      // A character this value never showed as written gets the named form, such as &amp;.
      for (int e = 0; e < kPredefinedCount; ++e) forms[e] = a.SeenForms[e].Empty() ? cfNamed : HighestForm(a.SeenForms[e]);
      const int quoteEntity = a.Quote == 0 ? peQuot : peApos;
      if (forms[quoteEntity] == cfPlain) forms[quoteEntity] = cfNamed;
      escaped_.clear();
      TGsXmlEntities::EscapeTo(escaped_, value, mode, forms, breakForm, &Entities);
      PutUnits(escaped_.data(), escaped_.size());
    }
    PutUnits(quote, 1);
    if (i + 1 < count) PutUnits(u" ", 1);
  }
}

// Gives the same text as WriteEscapedText with these arguments, but leaves the line bookkeeping
// alone. The output forms are worked out only once something really needs escaping.
void TGsXmlFile::PutEscapedText(std::u16string_view text, const TGsXmlSeenForms& seen, TGsXmlCharForms breaks) {
  if (!EntityKinds.Has(ekPredefined)) {
    PutUnits(text.data(), text.size());
    return;
  }
  const TGsXmlCharForm returnForm = breaks.Empty() ? cfPlain : HighestForm(breaks);
  if (EscapeMode != 2 && !xml_scan::NeedsEscape(text, EscapeMode == 1, false, returnForm != cfPlain)) {
    PutUnits(text.data(), text.size());
    return;
  }
  TGsXmlOutputForms forms;
  Entities.FormsFor(seen, forms);
  escaped_.clear();
  TGsXmlEntities::EscapeTo(escaped_, text, EscapeMode, forms, cfPlain, &Entities, returnForm);
  PutUnits(escaped_.data(), escaped_.size());
}

// The result tells WriteNode what is left to do. 0: nothing was written, the general code must
// write the element. 1: the element is complete. 2: the start tag is out and its name is on
// openNames_, so the caller has to push a frame for the children. Valid only while white space is
// not kept.
int TGsXmlFile::PutElement(TGsXmlTag& node, bool indent) {
  const std::u16string_view name = node.Name.View();
  auto open = [&](std::u16string_view prefix) {
    PutIndent(Depth());
    PutUnits(u"<", 1);
    PutUnits(name.data(), name.size());
    PutAttributes(node.Attributes, prefix);
  };
  auto close = [&](std::u16string_view suffix) {
    PutUnits(u"</", 2);
    PutUnits(name.data(), name.size());
    PutUnits(suffix.data(), suffix.size());
    PutUnits(u">", 1);
    LineBreak();
  };
  if (node.Kind == xnElement && node.ChildCount() > 0) {
    open({});
    PutUnits(u">", 1);
    // A single text child stays on the line of its tags, as breaks around it would become part of
    // the value. The kind is tested before the pointer is used, because ItemAt gives null for a
    // compact white-space run. A text that is not Stored leaves "<a></a>".
    if (node.ChildCount() == 1 && node.ChildKind(0) == xnText) {
      const TGsXmlTag& t = *node.children_.ItemAt(0);
      if (t.Stored) PutEscapedText(t.Value, t.SeenForms, t.BreakForms);
      close({});
      return 1;
    }
    LineBreak();
    openNames_.push_back(node.Name);
    return 2;
  }
  // An element without children or value becomes "<a/>" under xfEmptyTags; otherwise it goes on to
  // the "<a></a>" form.
  if (node.Kind == xnEmptyElement || (node.Value.empty() && FormatOptions.Has(xfEmptyTags))) {
    node.Attributes.SetEscapeMode(EscapeMode);
    open(node.InnerSpace());
    const WideString& end = node.EndSpace();
    PutUnits(end.data(), end.size());
    PutUnits(u"/>", 2);
    LineBreak();
    return 1;
  }
  // Without indentation the line does not end here.
  if (!indent) return 0;
  node.Attributes.SetEscapeMode(EscapeMode);
  open({});
  PutUnits(u">", 1);
  if (node.LeadingSpace().empty() && node.TrailingSpace().empty())
    PutEscapedText(node.Value, node.SeenForms, node.BreakForms);
  else
    PutEscapedText(node.SpacedValue(), node.SeenForms, node.BreakForms);
  close(node.EndSpace());
  return 1;
}

// The name is written through a reference into openNames_, so the pop has to wait. The depth still
// counts this element, hence the minus one.
void TGsXmlFile::PutEndTag() {
  if (openNames_.empty()) throw EListError(SXmlOutOfStringListRange);
  PutIndent(Depth() - 1);
  const WideString& name = openNames_.back();
  PutUnits(u"</", 2);
  PutUnits(name.data(), name.size());
  PutUnits(u">", 1);
  openNames_.pop_back();
  LineBreak();
}

// pendingNode is the node to write next; while it is null, the top frame supplies its next child
// or, when it has none left, its end tag. The loop ends once both are exhausted. open and
// openNames_ grow and shrink together, so every pushed frame needs a start tag that pushed its
// name.
void TGsXmlFile::WriteNode(TGsXmlTag& top, bool topIndent) {
  // A stack of open elements instead of recursion: each frame is an
  // element whose start tag was written and the next of its children.
  struct Frame {
    TGsXmlTag* node;
    std::size_t next;
  };
  std::vector<Frame> open;
  const bool keep = KeepWhiteSpace();
  TGsXmlTag* pendingNode = &top;
  bool pendingIndent = topIndent;
  while (true) {
    if (!pendingNode) {
      if (open.empty()) break;
      Frame& f = open.back();
      if (f.next < f.node->children_.size()) {
        // Advanced before the child is written, so the frame resumes behind it. f must not be used
        // after a push onto open, which may move the frames.
        const std::size_t at = f.next++;
        pendingNode = f.node->children_.ItemAt(at);
        if (!pendingNode) {
          // A compact white-space run, written as its node would be.
          if (keep) Emit(f.node->SpaceRunText(at).View());
          continue;
        }
        // Children ask for layout in any case; topIndent concerns the top node alone.
        pendingIndent = true;
      } else {
        // The node is copied out first, since f dangles once its frame is popped.
        TGsXmlTag* done = f.node;
        open.pop_back();
        if (keep)
          WriteEndTag(true, done->EndSpace());
        else
          PutEndTag();
        continue;
      }
    }
    TGsXmlTag& node = *pendingNode;
    const bool indent = pendingIndent;
    pendingNode = nullptr;
    // A node that is not Stored is skipped with its whole subtree, because no frame is pushed for
    // it.
    if (!node.Stored) continue;
    switch (node.Kind) {
      case xnDeclaration:
        WriteDeclarationNode(node);
        break;
      case xnDocType:
        WriteDocType(node.Value);
        break;
      case xnElementDecl:
        WriteElementDecl(node.Value);
        break;
      case xnCData:
        WriteCData(node.Value);
        break;
      case xnElement:
      case xnEmptyElement: {
        if (!keep) {
          const int put = PutElement(node, indent);
          if (put == 2) open.push_back({&node, 0});
          // This leaves the switch. With 0 nothing has been put yet, so the code below can write
          // the element from its beginning.
          if (put) break;
        }
        const std::u16string_view prefix = keep ? std::u16string_view(node.InnerSpace()) : std::u16string_view();
        if (node.Kind == xnElement && node.ChildCount() > 0) {
          if (node.ChildCount() == 1 && node.ChildKind(0) == xnText) {
            WriteStartTag(node.Name, &node.Attributes, false, prefix);
            if (node.children_.ItemAt(0)->Stored) {
              const TGsXmlTag& t = *node.children_.ItemAt(0);
              WriteNodeText(t, keep);
            }
            WriteEndTag(false, node.EndSpace());
          } else {
            // The name pushed by this call belongs to the frame pushed next; the end tag follows
            // when that frame runs out of children.
            WriteStartTag(node.Name, &node.Attributes, !keep, prefix);
            open.push_back({&node, 0});
          }
        } else if (node.Kind == xnEmptyElement || (node.Value.empty() && FormatOptions.Has(xfEmptyTags))) {
          node.Attributes.SetEscapeMode(EscapeMode);
          WriteEmptyTag(node.Name, &node.Attributes, node.InnerSpace(), node.EndSpace());
        } else {
          const bool layout = indent && !keep;
          if (layout) Indent();
          node.Attributes.SetEscapeMode(EscapeMode);
          Emit(u"<");
          Emit(node.Name);
          EmitAttributes(node.Attributes, prefix);
          Emit(u">");
          WriteNodeText(node, true);
          Emit(u"</");
          Emit(node.Name);
          Emit(node.EndSpace());
          Emit(u">");
          if (layout) LineBreak();
        }
        break;
      }
      case xnText: {
        // A text that stands alone gets no indentation or break, which would change its value.
        // Among siblings, and without kept white space, it has a line of its own.
        if (!node.Parent || node.Parent->ChildCount() == 1) {
          WriteNodeText(node, keep);
        } else if (!keep) {
          Indent();
          WriteNodeText(node, keep);
          LineBreak();
        } else {
          WriteNodeText(node, keep);
        }
        break;
      }
      case xnWhiteSpace:
        // Without kept white space the writer makes its own layout, and the document's blanks
        // would double it.
        if (keep) Emit(node.Value);
        break;
      case xnComment:
        WriteComment(node.Value);
        break;
      case xnScript:
        WriteScript(node.Value);
        break;
      case xnInstruction:
        WriteInstruction(node.Value);
        break;
    }
  }
}

// The object starts with an empty file of its own, which Xml owns and the destructor frees.
TGsXmlFileObject::TGsXmlFileObject() : Xml(std::make_unique<TGsXmlFile>()) {}
TGsXmlFileObject::~TGsXmlFileObject() = default;

}  // namespace gs

/*
 * Reads strings and pictures out of Java archives, resource bundles and JBuilder projects into the
 * project tree, and builds or runs the localized results. An archive is unpacked into a work
 * folder, scanned there, and on a build packed again from the changed folder; bundle and project
 * targets hand their files to shared scanners chosen by the .java extension. The helpers at the
 * top parse and merge .properties text, so that a language's own bundle inside an archive can be
 * imported and updated with its layout kept. Runs go through the process-wide Java options and ask
 * by dialog for what is missing.
 */
#include "targets/other/java/java_targets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/file_utils.h"
#include "foundation/format_items.h"
#include "foundation/image_decoders.h"
#include "foundation/language_tables.h"
#include "foundation/picture.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "project/document/document.h"
#include "project/options/options_platform.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "project/model/typed_links.h"
#include "targets/other/java/java_archive.h"
#include "targets/other/java/java_list_bundle.h"
#include "targets/other/java/java_run_options.h"
#include "targets/other/java/java_strings.h"
#include "targets/other/java/properties_bundle.h"
#include "targets/other/text/locale_tags.h"
#include "project/targets/localized_file.h"
#include "platform/atomic_file.h"
#include "platform/dialog_registry.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"

namespace gs {

namespace fs = std::filesystem;

const TGsTypeInfo JavaKindType{u"TJavaKind", TGsTypeInfo::kEnumeration, {u"jkSe", u"jkMe"}};

namespace {

// Rows of the file-type table.
constexpr int kJBuilderFileType = 43;
constexpr int kJavaFileType = 45;
constexpr int kPropertiesFileType = 46;
constexpr int kJarFileType = 47;

bool HasExtension(const std::string& fileName, const char* extension) {
  return SameAsciiText(fs::path(fileName).extension().string(), extension);
}

// A text counts as a message pattern as soon as both braces occur somewhere in it; their order and
// pairing are not looked at. "{0} files" passes, "a { b" does not.
bool IsJavaMessage(const WideString& text) {
  return text.find(u'{') != WideString::npos && text.find(u'}') != WideString::npos;
}

// Works on the text of the paths alone, without touching the disk: "/tmp/w/a/b.png" below "/tmp/w"
// gives "a/b.png". The result has forward slashes on every platform, which keeps node names built
// from it the same everywhere.
std::string RelativeTo(const std::string& path, const std::string& folder) {
  return fs::path(path).lexically_relative(fs::path(folder)).generic_string();
}

// The files of a folder that match a wildcard mask, sorted by name.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& mask) {
  std::vector<std::string> files;
  std::error_code ec;
  // An empty folder means the current one. Errors go to ec instead of being thrown, so a folder
  // that is missing or cannot be read gives an empty or shortened list.
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // symlink_status does not follow links, so a symbolic link is left out even when it points to
    // a regular file.
    if (!fs::is_regular_file(it->symlink_status(sec))) continue;
    const std::string name = it->path().filename().string();
    if (WideWildcardMatch(Utf8ToWide(mask), Utf8ToWide(name), true)) files.push_back(it->path().string());
  }
  // Directory iteration has no defined order. Callers that take the first match, such as
  // IsMeFormat, depend on this sort for a repeatable answer.
  std::sort(files.begin(), files.end());
  return files;
}

bool FileExistsPath(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(name, ec);
}

// Compares the spelling after "." and ".." are resolved: "a/./b" equals "a/b". Links are not
// resolved, and a relative path never equals an absolute one.
bool SamePath(const std::string& a, const std::string& b) {
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// One entry of a properties file as java.util.Properties reads it, and
// where it stands in the file's text.
struct TPropertiesLine {
  WideString Key;
  WideString Value;
  std::size_t Begin = 0;       // the entry's first character
  std::size_t ValueBegin = 0;  // its value's, when on the first line; npos else
  std::size_t End = 0;         // past its last line, before the line break
};

bool IsPropertiesBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\f'; }

// Text that cannot be unescaped is kept as it stands, so one bad escape in a key or value does not
// stop the reading of the whole file.
WideString UnescapeOrKeep(std::u16string_view text) {
  try {
    return UnescapePropertiesValue(text);
  } catch (const std::exception&) {
    return WideString(text);
  }
}

// The entries of a properties file's text: comments ('#', '!') and blank
// lines are none; a line ending in an odd number of backslashes goes on in
// the next; the key ends at the first unescaped '=', ':' or blank.
std::vector<TPropertiesLine> ReadPropertiesLines(const WideString& text) {
  // For "key = one\" followed by "  two" the joined line is "key = onetwo". The key scan stops at
  // 3, the blanks and the '=' lead to 6, and the entry becomes "key" with the value "onetwo" and
  // ValueBegin at Begin + 6.
  std::vector<TPropertiesLine> entries;
  std::size_t pos = 0;
  while (pos < text.size()) {
    TPropertiesLine entry;
    entry.Begin = pos;
    WideString logical;
    std::size_t firstLength = 0;
    bool first = true;
    bool isEntry = false;
    for (;;) {
      std::size_t eol = text.find_first_of(u"\r\n", pos);
      if (eol == WideString::npos) eol = text.size();
      std::u16string_view physical(text.data() + pos, eol - pos);
      std::size_t skip = 0;
      while (skip < physical.size() && IsPropertiesBlank(physical[skip])) ++skip;
      // The first line keeps its leading blanks so that offsets in the joined line are also
      // offsets in the text; a continuation line loses them, as they are not part of the value.
      if (first) {
        isEntry = skip < physical.size() && physical[skip] != u'#' && physical[skip] != u'!';
        entry.Begin = pos;
        firstLength = physical.size();
      } else {
        physical.remove_prefix(skip);
      }
      // An even number of trailing backslashes is a row of escaped backslashes and ends the entry;
      // with an odd number the last one is the continuation mark and is cut off below. Comment and
      // blank lines do not go on, whatever they end in.
      std::size_t slashes = 0;
      while (slashes < physical.size() && physical[physical.size() - 1 - slashes] == u'\\') ++slashes;
      const bool goesOn = isEntry && slashes % 2 == 1;
      logical.append(goesOn ? physical.substr(0, physical.size() - 1) : physical);
      // The line break stays outside the entry, so a merge that replaces the text up to End leaves
      // the file's own break in place.
      entry.End = eol;
      pos = eol;
      // A CR LF pair is stepped over as one break. Taken as two, it would put an empty line after
      // the CR, and a continued entry would end there.
      if (pos < text.size()) pos += text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n' ? 2 : 1;
      first = false;
      if (!goesOn || eol >= text.size()) break;
    }
    if (!isEntry) continue;
    std::size_t i = 0;
    while (i < logical.size() && IsPropertiesBlank(logical[i])) ++i;
    const std::size_t keyStart = i;
    // A backslash is skipped together with the character after it, so an escaped separator stays
    // in the key: "a\=b=c" gives the key "a=b" and the value "c".
    while (i < logical.size() && logical[i] != u'=' && logical[i] != u':' && !IsPropertiesBlank(logical[i]))
      i += logical[i] == u'\\' && i + 1 < logical.size() ? 2 : 1;
    entry.Key = UnescapeOrKeep(std::u16string_view(logical).substr(keyStart, i - keyStart));
    while (i < logical.size() && IsPropertiesBlank(logical[i])) ++i;
    // At most one separator is consumed. In "key : = v" the colon separates and the value is "=
    // v".
    if (i < logical.size() && (logical[i] == u'=' || logical[i] == u':')) ++i;
    while (i < logical.size() && IsPropertiesBlank(logical[i])) ++i;
    entry.Value = UnescapeOrKeep(std::u16string_view(logical).substr(i));
    // Offsets carry over to the text only on the first physical line, since later lines have lost
    // their leading blanks and the joining backslash is gone. npos tells the merge to write the
    // entry anew from its key.
    entry.ValueBegin = i <= firstLength ? entry.Begin + i : WideString::npos;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// A file that cannot be read gives the same empty result as an empty file; the callers then find
// no entries in it.
std::string ReadBytes(const std::string& fileName) {
  std::string bytes;
  if (ReadFileContents(fileName, bytes) != 0) bytes.clear();
  return bytes;
}

// A properties file's text: UTF-8 when its bytes are, else ISO-8859-1 (as
// the Java runtime reads bundles).
WideString DecodeProperties(const std::string& bytes, bool& utf8) {
  // The flag goes back to the caller, who has to pass it to EncodeProperties so that the file is
  // written in the encoding it was read in. Plain ASCII counts as UTF-8.
  utf8 = IsValidUtf8(bytes);
  if (utf8) return Utf8ToWide(bytes);
  WideString text;
  text.reserve(bytes.size());
  // Each ISO-8859-1 byte is its own code point. The step through unsigned char is needed where
  // char is signed: byte E9 has to become U+00E9, not U+FFE9.
  for (char c : bytes) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return text;
}

std::string EncodeProperties(const WideString& text, bool utf8) {
  if (utf8) return WideToUtf8(text);
  std::string bytes;
  bytes.reserve(text.size());
  // A code unit above 255 has no ISO-8859-1 byte and becomes '?'. Text copied from the file cannot
  // hold one, because it was decoded from single bytes.
  for (char16_t c : text) bytes.push_back(static_cast<char>(c < 256 ? c : '?'));
  return bytes;
}

// A key as it must stand before the separator.
WideString EscapePropertiesKey(const WideString& key) {
  WideString out;
  // Without the backslash a reader would end the key at the first '=', ':' or blank, or take the
  // whole line for a comment when the key begins with '#' or '!'. Those two need it only in first
  // place, hence the test for an empty output.
  for (char16_t c : EscapePropertiesValue(key, true)) {
    if (c == u'=' || c == u':' || c == u' ' || ((c == u'#' || c == u'!') && out.empty())) out.push_back(u'\\');
    out.push_back(c);
  }
  return out;
}

TStringLink* TranslatedEntry(const TNode& node, const WideString& key) {
  // Null covers four cases: no link of that key, no translation, no row, or a disabled row. The
  // merge treats them alike and leaves the file's own text alone.
  auto* link = node.FindLinkOf<TStringLink>(key);
  return link && link->IsTranslated() && link->GetRow() && link->GetRow()->IsEnabled() ? link : nullptr;
}

// The archive's own bundle of a language beside a base bundle: the file of
// its language and country, else of its language alone; empty for none.
std::string LocalizedBundleIn(const std::vector<std::string>& paths, const std::string& base,
                              const TGsProjectLanguage& language) {
  // For "res/Msg.properties" and Portuguese of Brazil the candidates are
  // "res/Msg_pt_BR.properties" and then "res/Msg_pt.properties".
  const std::string stem = base.substr(0, base.size() - fs::path(base).extension().string().size());
  const std::string code = language.GetLanguageCode();
  if (code.empty()) return {};
  std::vector<std::string> candidates;
  if (!language.GetCountryCode().empty()) candidates.push_back(stem + "_" + code + "_" + language.GetCountryCode());
  candidates.push_back(stem + "_" + code);
  // The candidates form the outer loop, so the name with the country wins wherever it stands in
  // the list. The 11 is the length of ".properties"; the stem has to match exactly.
  for (const std::string& candidate : candidates)
    for (const std::string& path : paths)
      if (path.size() == candidate.size() + 11 && path.compare(0, candidate.size(), candidate) == 0 &&
          SameAsciiText(path.substr(candidate.size()), ".properties"))
        return path;
  return {};
}

// The localized bundle's text with the entries of the translated rows set
// to their translations (entries that read the same stay as they stand)
// and the translated rows it lacks appended; everything else as it was.
std::string MergeLocalizedBundle(const std::string& bytes, const TNode& node) {
  bool utf8 = true;
  const WideString text = DecodeProperties(bytes, utf8);
  const std::vector<TPropertiesLine> entries = ReadPropertiesLines(text);
  WideString out;
  // Marks how far the original text has been dealt with. Each replacement first copies the stretch
  // from here to its own start and then moves the mark to the entry's end, which carries comments,
  // order and untouched entries over unchanged.
  std::size_t copied = 0;
  std::set<WideString> present;
  for (const TPropertiesLine& entry : entries) {
    // Entries that are not translated are noted as well; otherwise the loop that appends missing
    // rows could add a key the file already holds.
    present.insert(entry.Key);
    TStringLink* link = TranslatedEntry(node, entry.Key);
    if (!link) continue;
    const WideString translation = link->GetDisplayText();
    if (translation == entry.Value) continue;
    const std::size_t from = entry.ValueBegin != WideString::npos ? entry.ValueBegin : entry.Begin;
    out.append(text, copied, from - copied);
    // Here the replaced stretch begins at the entry itself and not at its value, so the key and
    // separator have to be written again.
    if (entry.ValueBegin == WideString::npos) out += EscapePropertiesKey(entry.Key) + u"=";
    out += EscapePropertiesValue(translation, true);
    copied = entry.End;
  }
  out.append(text, copied, WideString::npos);
  // One CR LF anywhere in the file is enough for the appended lines to use it too.
  const WideString lineBreak = text.find(u"\r\n") != WideString::npos ? WideString(u"\r\n") : WideString(u"\n");
  for (int i = 0; i < node.LinkCount(); ++i) {
    auto* link = dynamic_cast<TStringLink*>(node.GetLink(i));
    if (!link || present.count(link->GetName()) || !TranslatedEntry(node, link->GetName())) continue;
    // A file may end without a line break; the first appended entry would then become part of the
    // last line's value.
    if (!out.empty() && out.back() != u'\n' && out.back() != u'\r') out += lineBreak;
    out += EscapePropertiesKey(link->GetName()) + u"=" + EscapePropertiesValue(link->GetDisplayText(), true) + lineBreak;
  }
  return EncodeProperties(out, utf8);
}

// Null when the node has no document or no current language is given. The run methods pass it on
// as "no language", and a build then skips the archive's own localized bundles.
const TGsProjectLanguage* CurrentLanguageOf(const TNode& node) {
  TDocument* doc = node.GetDocument();
  return doc ? doc->GetCurrentLanguage() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Nodes

AnsiString TJavaNode::GetXliffDataType() const {
  // The type follows the file name of the target, not of the node. Without a target, or with one
  // that is no TStorageTarget, the properties type is the answer.
  const auto* target = dynamic_cast<const TStorageTarget*>(GetTarget());
  if (target && HasExtension(target->GetFileName(), ".java")) return "javalistresourcebundle";
  return "javapropertyresourcebundle";
}

TJavaImageNode::TJavaImageNode() { SetName(u"Images"); }

const TGsFieldTable* TJarFolder::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsUtf8Field(u"filename", &TJarFolder::FileName)};
  static const TGsFieldTable table{TFolder::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// ---------------------------------------------------------------------------
// TJavaBinaryTarget

TJavaBinaryTarget::TJavaBinaryTarget() { SetDefaults(); }
TJavaBinaryTarget::~TJavaBinaryTarget() = default;

const TGsFieldTable* TJavaBinaryTarget::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsEnumField<&TJavaBinaryTarget::kind_>(u"kind", &JavaKindType, jkSe),
      GsBitField<&TJavaBinaryTarget::copyFlags_, kBundleCopyComments>(u"comment", false),
      GsBitField<&TJavaBinaryTarget::copyFlags_, kBundleCopyEmpty>(u"empty", false),
      GsUtf8Field(u"mainclass", &TJavaBinaryTarget::mainClass_),
      GsUtf8Field(u"parameters", &TJavaBinaryTarget::parameters_),
  };
  static const TGsFieldTable table{TFileTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// jkSe and the cleared flags repeat the defaults named in the field table above; a change to one
// place needs the same change in the other.
void TJavaBinaryTarget::SetDefaults() {
  TFileTarget::SetDefaults();
  kind_ = jkSe;
  copyFlags_ = 0;
  mainClass_.clear();
  parameters_.clear();
}

const TFileData& TJavaBinaryTarget::GetFileType(int) const { return FileTypeTable[kJarFileType]; }

WideString TJavaBinaryTarget::GetKindName() const { return LoadResString(SJavaArchiveFileKind); }

TGsEncodingFamilies TJavaBinaryTarget::GetEncodingFamilies() const {
  return kind_ == jkMe ? FamilySet({efUtf8, efUnicodeEscape}) : FamilySet({efUnicodeEscape});
}

bool TJavaBinaryTarget::IsMessageString(const WideString& text) const { return IsJavaMessage(text); }

void TJavaBinaryTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  FormatSyntax(fnJava).ParseFormat(text, items);
}

// Modified is called only for a real change, here and in the setters below. Process calls SetKind
// during every scan of a J2ME archive, which must not mark an unchanged project as modified.
void TJavaBinaryTarget::SetKind(TJavaKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  Modified();
}

void TJavaBinaryTarget::SetCopyFlags(std::uint8_t flags) {
  // Bits other than the two known ones are dropped before the comparison, so they are neither
  // stored nor counted as a change.
  flags &= kBundleCopyComments | kBundleCopyEmpty;
  if (flags == copyFlags_) return;
  copyFlags_ = flags;
  Modified();
}

void TJavaBinaryTarget::SetMainClass(const std::string& name) {
  if (name == mainClass_) return;
  mainClass_ = name;
  Modified();
}

void TJavaBinaryTarget::SetParameters(const std::string& parameters) {
  if (parameters == parameters_) return;
  parameters_ = parameters;
  Modified();
}

// An archive counts as one step however many entries it holds, since they become known only when
// Process unpacks it.
bool TJavaBinaryTarget::Prepare(bool, int& subSteps) {
  subSteps = 1;
  return true;
}

void TJavaBinaryTarget::Process(bool build) {
  const std::string output = build ? GetOutputFileName() : std::string();
  TJavaWorkFolder work("GsJava");
  paths_.clear();
  // paths_ is a member only so that ImportLocalizedBundles can see it. The paths belong to this
  // call's work folder, so they are cleared on every way out, exceptions included.
  TGsScopeExit clearPaths([this] { paths_.clear(); });

  ExtractArchive(GetFileName(), work.Path(), [this](const std::string& path) {
    paths_.push_back(path);
    if (path.find("glossant/microedition") == std::string::npos) return;
    // A path holding this folder marks a J2ME archive. The kind is switched before the encoding is
    // asked for, as the encoding families depend on it; the encoding is set only when the kind or
    // the default differs. Nothing here switches back to jkSe.
    const bool wasMe = kind_ == jkMe;
    SetKind(jkMe);
    const AnsiString encoding = GetDefaultEncoding(NativeLanguage().GetFullLocaleCode());
    if (!wasMe || GetNativeEncoding() != encoding) SetEncoding(encoding);
  });

  // Runs after the whole archive is unpacked. By then kind and encoding are settled, and a
  // localized bundle is found even when the archive stores it after its base bundle.
  for (const std::string& path : paths_) {
    // The path inside the archive names the node, so the name does not depend on where the work
    // folder lies.
    const std::string relative = RelativeTo(path, work.Path());
    if (HasExtension(path, ".properties")) {
      // A bundle that the archive holds already localized is no native.
      std::string base;
      AnsiString language, country, variant;
      if (TBundleTarget::SplitBundleName(path, "_", "_", base, language, country, variant)) continue;
      auto* node = FindOrCreateNodeOf<TJavaNode>(Utf8ToWide(relative));
      // The archive's own bundle of the language built, read before the
      // scan writes beside it.
      const TGsProjectLanguage* current = build ? CurrentLanguageOf(*this) : nullptr;
      const std::string existing = current ? LocalizedBundleIn(paths_, path, *current) : std::string();
      const std::string existingBytes = existing.empty() ? std::string() : ReadBytes(existing);
      ScanPropertiesFile(*node, path, copyFlags_, true, lfcIso, true);
      if (!build) {
        ImportLocalizedBundles(*node, path);
      } else if (!existing.empty()) {
        // The language's own bundle takes the translations; no second one
        // of English texts is put in front of it.
        const std::string stem = path.substr(0, path.size() - fs::path(path).extension().string().size());
        // The name the scan gives its own output. If it differs from the archive's bundle, say
        // Msg_de_DE beside Msg_de, that file is removed, because Java looks up the more specific
        // name first; if it is the same, the merged text replaces it. current is not null here,
        // since existing is filled only with a language.
        const std::string written =
            stem + "_" + TLocalizedFile::LocaleCode(*current, lfcIso, "_") + fs::path(path).extension().string();
        std::error_code ec;
        if (written != existing) fs::remove(written, ec);
        std::ofstream(existing, std::ios::binary | std::ios::trunc) << MergeLocalizedBundle(existingBytes, *node);
      }
      continue;
    }
    // Pictures are recognized by their first bytes, not by their extension. The buffer is cut to
    // what was really read, so a file shorter than 16 bytes does not show padding zeros to the
    // detector.
    std::string head(16, '\0');
    {
      std::ifstream in(path, std::ios::binary);
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      head.resize(static_cast<std::size_t>(in.gcount()));
    }
    const TImageFormat format =
        DetectImageFormat(ByteSpan(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()));
    if (format == TImageFormat::Bmp || format == TImageFormat::Gif || format == TImageFormat::Png ||
        format == TImageFormat::Jpeg)
      ProcessPicture(path, Utf8ToWide(relative), build);
  }

  // Packing has to come last, because bundles and pictures are replaced in the work folder itself.
  // An output name without a folder needs no folder created.
  if (build) {
    const std::string folder = fs::path(output).parent_path().string();
    if (!folder.empty()) ForceDirectoryPath(folder);
    PackFolder(work.Path(), output, paths_);
  }
}

// Needs paths_ filled and the base bundle already scanned into the node: an entry whose key has no
// link there is ignored. The document's language index i tells which translation receives the
// value.
void TJavaBinaryTarget::ImportLocalizedBundles(TNode& node, const std::string& base) {
  TDocument* doc = GetDocument();
  if (!doc) return;
  for (int i = 0; i < doc->LanguageCount(); ++i) {
    const TLanguage* language = doc->GetLanguage(i);
    const std::string file = language ? LocalizedBundleIn(paths_, base, *language) : std::string();
    if (file.empty()) continue;
    bool utf8 = true;
    for (const TPropertiesLine& entry : ReadPropertiesLines(DecodeProperties(ReadBytes(file), utf8)))
      if (auto* link = node.FindLinkOf<TStringLink>(entry.Key)) ImportFileTranslation(*link, i, entry.Value);
  }
}

void TJavaBinaryTarget::ProcessPicture(const std::string& path, const WideString& name, bool build) {
  TTask* task = GlobalTask();
  const TGsProjectLanguage* language = CurrentLanguageOf(*this);
  // A picture that fails is logged and the remaining files go on. Cancelling is caught separately
  // and thrown on, so that it ends the whole task.
  try {
    if (build)
      task->WriteCreatingLanguageVersion(path, language ? language->GetDisplayName(false) : WideString());
    else
      task->WriteFileStep(path);
    auto* images = FindOrCreateNodeOf<TJavaImageNode>(u"Images");
    auto* link = images->FindLinkOf<TPictureLink>(name);
    if (!link) {
      auto created = std::make_unique<TPictureLink>();
      created->SetName(name);
      created->SetDynamic(true);
      // The plain pointer is taken before the move, since SetItem receives the unique_ptr and
      // created is empty afterwards.
      link = created.get();
      link->SetItem(images, std::move(created));
    }
    link->MarkUsed();
    link->SetName(name);
    TGsPicture picture;
    picture.LoadFromFile(path);
    link->SetNative(picture);
    // The translated picture overwrites the unpacked one at the same path and so reaches the
    // packed archive. Without a translation the original file stays as it was.
    if (build && link->IsTranslated())
      if (TGsPicture* translated = link->GetPicture()) translated->SaveToFile(path);
    task->Ok();
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception& e) {
    task->LogException(e);
  }
}

void TJavaBinaryTarget::Run(const std::string& applicationName, const std::string& archive,
                            const TGsProjectLanguage* language) {
  TJavaOptions& options = JavaRunOptions();
  if (kind_ == jkMe) {
    const bool askClass = mainClass_.empty();
    const bool askEmulator = !options.J2Me.ApplicationExists();
    if (askClass || askEmulator) {
      // Without a dialog in this program (or after Cancel) nothing runs.
      std::unique_ptr<IJ2MeRunDialog> dialog = Dialogs().TryCreate<IJ2MeRunDialog>();
      if (!dialog) return;
      // The dialog works on copies. Cancel returns before anything is written back, so the target
      // and the shared options change only on OK.
      std::string mainClass = mainClass_;
      std::string parameters = parameters_;
      TJ2MeEmulator emulator;
      emulator.Assign(options.J2Me);
      if (!dialog->Execute(GetFileName(), askClass, askEmulator, mainClass, parameters, emulator)) return;
      SetMainClass(mainClass);
      SetParameters(parameters);
      options.J2Me.Assign(emulator);
    }
    UserInterface().SetBusyCursor(true);
    // Resets the cursor also when the emulator's start throws.
    TGsScopeExit idle([] { UserInterface().SetBusyCursor(false); });
    options.J2Me.Run(applicationName, archive, mainClass_, parameters_, language);
  } else {
    options.J2Se.Run(applicationName, archive, mainClass_, parameters_, language);
  }
}

void TJavaBinaryTarget::RunOriginal() {
  Run(fs::path(GetFileName()).stem().string(), GetFileName(), nullptr);
}

void TJavaBinaryTarget::RunLocalized() {
  // Starts the archive that stands at the output name; nothing is built here.
  Run(fs::path(GetFileName()).stem().string(), GetOutputFileName(), CurrentLanguageOf(*this));
}

// ---------------------------------------------------------------------------
// TJavaResourceTarget

AnsiString TJavaResourceTarget::GetXliffDataType() const {
  return HasExtension(GetFileName(), ".java") ? "javalistresourcebundle" : "javapropertyresourcebundle";
}

// Index 1 is the Java source type; any other index gives the properties type.
const TFileData& TJavaResourceTarget::GetFileType(int index) const {
  return FileTypeTable[index == 1 ? kJavaFileType : kPropertiesFileType];
}

WideString TJavaResourceTarget::GetKindName() const { return LoadResString(SJavaResourceFileKind); }

TGsEncodingFamilies TJavaResourceTarget::GetEncodingFamilies() const {
  return IsMeFormat() ? FamilySet({efUtf8, efUnicodeEscape}) : FamilySet({efUnicodeEscape});
}

bool TJavaResourceTarget::IsMessageString(const WideString& text) const { return IsJavaMessage(text); }

void TJavaResourceTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  FormatSyntax(fnJava).ParseFormat(text, items);
}

void TJavaResourceTarget::BeginTask() { GlobalTask()->WriteLine({}); }

std::string TJavaResourceTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  // Kind 1 is the only one answered; for others the empty result means that nothing was found.
  if (kind != 1) return {};
  // Only a bundle: a Java source that is no ListResourceBundle (or a
  // localized bundle) is another kind's file.
  const std::string found = FindInputFile(folder, GetFileMasks(), {}, fileName);
  return !found.empty() && IsResourceFile(found) ? found : std::string();
}

// With a wildcard name the first match in sorted order speaks for all files. An empty name or a
// pattern without matches counts as not J2ME, which leaves only the escape encoding.
bool TJavaResourceTarget::IsMeFormat() const {
  const std::string fileName = GetFileName();
  if (fileName.empty()) return false;
  if (!FileNameHasWildcards(fileName)) return TJavaMePropertiesScanner::IsMeFile(fileName);
  const fs::path pattern(fileName);
  const std::vector<std::string> files =
      MatchingFiles(pattern.parent_path().string(), pattern.filename().string());
  return !files.empty() && TJavaMePropertiesScanner::IsMeFile(files.front());
}

// "Msg_pt_BR.properties" gives "pt_BR". A name without a locale part gives an empty string, which
// other methods here use as the test for a base bundle.
AnsiString TJavaResourceTarget::GetFileLocale(const std::string& fileName) {
  std::string base;
  AnsiString language, country, variant;
  if (!TBundleTarget::SplitBundleName(fileName, "_", "_", base, language, country, variant)) return {};
  return JoinLocaleCode(language, country, variant, "_");
}

bool TJavaResourceTarget::IsResourceFile(const std::string& fileName) {
  if (!HasExtension(fileName, ".translations") && !HasExtension(fileName, ".properties") &&
      !HasExtension(fileName, ".java"))
    return false;
  if (!GetFileLocale(fileName).empty()) return false;
  if (!HasExtension(fileName, ".java")) return true;
  // The class name may stand anywhere in the source, as the lines are searched as plain text. A
  // file that cannot be opened yields no line and is refused.
  std::ifstream in(NormalizePathSeparators(fileName), std::ios::binary);
  std::string line;
  while (std::getline(in, line))
    if (line.find("ListResourceBundle") != std::string::npos) return true;
  return false;
}

bool TJavaResourceTarget::IsLocalizedFileName(const std::string& fileName) const {
  return !GetFileLocale(fileName).empty();
}

void TJavaResourceTarget::DetectLanguages(std::vector<AnsiString>& languages) {
  const fs::path file(GetFileName());
  // For "Msg.properties" the mask is "Msg_*.properties". It also fits names whose ending is no
  // locale, which SplitBundleName sorts out below. Codes already in the caller's list are not
  // added twice.
  const std::string mask = file.stem().string() + "_*" + file.extension().string();
  for (const std::string& candidate : MatchingFiles(file.parent_path().string(), mask)) {
    std::string base;
    AnsiString language, country, variant;
    if (!TBundleTarget::SplitBundleName(candidate, "_", "_", base, language, country, variant)) continue;
    const AnsiString code = JoinLocaleCode(language, country, variant, "_");
    if (std::find(languages.begin(), languages.end(), code) == languages.end()) languages.push_back(code);
  }
}

void TJavaResourceTarget::FindLocalizedFiles(std::vector<std::pair<AnsiString, std::string>>& list) {
  TDocument* doc = GetDocument();
  if (!doc) return;
  const fs::path pattern(GetFileName());
  std::vector<std::string> files;
  if (FileNameHasWildcards(GetFileName()))
    files = MatchingFiles(pattern.parent_path().string(), pattern.filename().string());
  else
    files.push_back(GetFileName());
  auto bundleName = [](const std::string& file, const TGsProjectLanguage& language) {
    return TLocalizedFile::MakeFileName(file, &language, "all", false, {}, {}, "_", "_", lfcIso, lfkBundle);
  };
  for (const std::string& file : files) {
    // A wildcard pattern can match the localized files too; they are results to be found, not base
    // bundles to start from.
    if (IsLocalizedFileName(file)) continue;
    const fs::path path(file);
    for (int i = 0; i < doc->GetLanguageCount(); ++i) {
      const TLanguage& language = *doc->GetLanguage(i);
      std::string candidate = bundleName(file, language);
      // Three tries, from exact to loose: the full locale, then the language without its country,
      // then the first sorted match of a mask such as "Msg_pt*.properties", which can find
      // "Msg_pt_PT.properties" for Brazilian Portuguese.
      if (!FileExistsPath(candidate)) {
        // The country is cleared on a copy, since the document's own language must keep it.
        TLanguage neutral;
        neutral.Assign(language);
        neutral.Country.clear();
        if (!language.GetCountryCode().empty()) candidate = bundleName(file, neutral);
        const std::string mask = path.stem().string() + "_" +
                                 TLocalizedFile::LocaleCode(neutral, lfcNet, "-") + "*" + path.extension().string();
        if (!FileExistsPath(candidate)) {
          candidate.clear();
          for (const std::string& match : MatchingFiles(path.parent_path().string(), mask))
            if (!GetFileLocale(match).empty()) {
              candidate = match;
              break;
            }
        }
      }
      // The file is listed under the document's language code, even when a looser try found it
      // under another country's name.
      if (!candidate.empty() && FileExistsPath(candidate))
        list.emplace_back(WideToUtf8(doc->GetLanguageCode(i)), candidate);
    }
  }
}

void TJavaResourceTarget::FileNameAssigned() {
  TBundleTarget::FileNameAssigned();
  // The encoding families depend on IsMeFormat, which goes by the file name, so the default is
  // chosen anew once the base class has taken the name.
  SetEncoding(GetDefaultEncoding(NativeLanguage().GetFullLocaleCode()));
}

void TJavaResourceTarget::ProcessFile(const std::string& fileName, bool build) {
  TBundleTarget::ProcessFile(fileName, build);
  // The strings of the target's own file hang directly on the target. Files matched by a wildcard
  // name each get a child node, named by relative path.
  const bool own = SamePath(fileName, GetFileName());
  TNode* node = this;
  if (!own) node = FindOrCreateNodeOf<TJavaNode>(Utf8ToWide(MakeRelativePath(fileName)));
  if (HasExtension(fileName, ".java"))
    ScanListBundleFile(*node, fileName, GetCopyFlags(), !own);
  else
    ScanPropertiesFile(*node, fileName, GetCopyFlags(), !own, lfcIso, false);
}

// ---------------------------------------------------------------------------
// Java projects

bool TJavaProjectTarget::IsMessageString(const WideString& text) const { return IsJavaMessage(text); }

void TJavaProjectTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  FormatSyntax(fnJava).ParseFormat(text, items);
}

WideString TJavaProjectTarget::GetTaskCaption() const {
  return Format(SJavaScanningFile, {Utf8ToWide(GetFileName())});
}

void TJavaProjectTarget::RunWith(const TGsProjectLanguage* language) {
  // A reference into the process-wide options: a machine chosen in the dialog is stored there and
  // serves later runs without asking again. The dialog itself edits a copy, so Cancel leaves the
  // setting alone.
  TJ2SeEmulator& vm = JavaRunOptions().J2Se;
  if (!vm.ApplicationExists()) {
    // Without a dialog in this program (or after Cancel) nothing runs.
    std::unique_ptr<IJ2SeRunDialog> dialog = Dialogs().TryCreate<IJ2SeRunDialog>();
    if (!dialog) return;
    TJ2SeEmulator chosen;
    chosen.Assign(vm);
    if (!dialog->Execute(chosen)) return;
    vm.Assign(chosen);
  }
  UserInterface().SetBusyCursor(true);
  TGsScopeExit idle([] { UserInterface().SetBusyCursor(false); });
  vm.RunClass(GetDirectory(), GetMainClass(), language);
}

void TJavaProjectTarget::RunOriginal() { RunWith(nullptr); }

void TJavaProjectTarget::RunLocalized() { RunWith(CurrentLanguageOf(*this)); }

const TFileData& TJBuilderTarget::GetFileType(int) const { return FileTypeTable[kJBuilderFileType]; }

WideString TJBuilderTarget::GetKindName() const { return LoadResString(SJBuilderProjectFileKind); }

std::vector<std::string> TJBuilderTarget::FindResourceFiles() const {
  std::vector<std::string> files;
  const std::string projectFolder = GetDirectory();
  // Every candidate passes through here, whether the project lists it or a folder search finds it.
  // A file reached both ways is therefore entered once, in the place where it was first met.
  auto accept = [&](const std::string& candidate) {
    const std::string path = NormalizePathSeparators(candidate);
    if (!TJavaResourceTarget::IsResourceFile(path) || IsExcluded(path)) return;
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
  };
  // Properties files of a folder, then of its sub-folders; links to
  // folders are not followed.
  std::function<void(const std::string&)> search = [&](const std::string& folder) {
    std::vector<std::string> subfolders;
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code sec;
      const fs::file_status st = it->symlink_status(sec);
      if (fs::is_directory(st))
        subfolders.push_back(it->path().string());
      else if (fs::is_regular_file(st) && HasExtension(it->path().string(), ".properties"))
        found.push_back(it->path().string());
    }
    // Sorting fixes the order of the result, which directory iteration leaves open. A folder's own
    // files come before those of its sub-folders.
    std::sort(found.begin(), found.end());
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& file : found) accept(file);
    for (const std::string& sub : subfolders) search(sub);
  };
  if (HasExtension(GetFileName(), ".jpx")) {
    TGsXmlFile xml;
    xml.LoadFromFile(GetFileName());
    std::string sourcePath;
    bool sourcePathFound = false;
    if (xml.Root) {
      // Only direct children of the root are looked at. Files named by the project are accepted
      // during this loop and so precede those of the folder search, which has to wait until the
      // source path is known.
      for (int i = 0; i < xml.Root->ChildCount(); ++i) {
        TGsXmlTag* child = xml.Root->GetChild(i);
        if (child->Name == u"property" && child->Attributes.ReadString(u"category") == u"sys" &&
            child->Attributes.ReadString(u"name") == u"SourcePath") {
          sourcePath = WideToUtf8(child->Attributes.ReadString(u"value", u"."));
          sourcePathFound = true;
        } else if (child->Name == u"file") {
          accept(::gs::MakeAbsolutePath(NormalizePathSeparators(WideToUtf8(child->Attributes.ReadString(u"path"))),
                                        projectFolder, false));
        }
      }
    }
    if (!sourcePathFound || sourcePath == ".") {
      search(projectFolder);
    } else {
      std::size_t start = 0;
      // With "src;../lib" the first pass takes "src" and moves start to 4, the second takes
      // "../lib" and ends, both relative to the project folder. At the last part the count passed
      // to substr is huge and is clipped to the end; a closing semicolon leaves an empty part,
      // which is skipped.
      while (start <= sourcePath.size()) {
        const std::size_t semicolon = sourcePath.find(';', start);
        const std::string part = NormalizePathSeparators(sourcePath.substr(start, semicolon - start));
        if (part == ".")
          search(projectFolder);
        else if (!part.empty())
          search(IsRelativePath(part) ? projectFolder + "/" + part : part);
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
      }
    }
  } else {
    std::ifstream in(GetFileName(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      // In this format the entries are the lines that begin with '#', and the path follows the
      // first '='. The file is read in binary mode, so a CR at the line's end has to be stripped:
      // "#x=a/Msg.properties" plus CR gives "a/Msg.properties".
      if (line.empty() || line[0] != '#') continue;
      const std::size_t equal = line.find('=');
      if (equal == std::string::npos) continue;
      std::string value = line.substr(equal + 1);
      while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
      if (!value.empty()) accept(::gs::MakeAbsolutePath(NormalizePathSeparators(value), projectFolder, false));
    }
  }
  return files;
}

bool TJBuilderTarget::Prepare(bool, int& subSteps) {
  // Runs the same search that Process repeats, so the number of steps matches the number of files
  // as long as the folders do not change in between.
  subSteps = static_cast<int>(FindResourceFiles().size());
  return true;
}

void TJBuilderTarget::Process(bool build) {
  (void)build;
  // Both scan calls are the same with and without a build. The copy flags are 0, so neither
  // comments nor empty entries are asked for.
  for (const std::string& file : FindResourceFiles()) {
    auto* node = FindOrCreateNodeOf<TJavaNode>(Utf8ToWide(MakeRelativePath(file)));
    if (HasExtension(file, ".java"))
      ScanListBundleFile(*node, file, 0, true);
    else
      ScanPropertiesFile(*node, file, 0, true, lfcIso, false);
  }
}

std::string TJBuilderTarget::GetMainClass() const {
  if (!HasExtension(GetFileName(), ".jpx")) return {};
  TGsXmlFile xml;
  if (!xml.LoadFromFile(GetFileName()) || !xml.Root) return {};
  // The first matching property of the "runtime.0" category wins. A project in another format, an
  // unreadable file or a missing property gives an empty name.
  for (int i = 0; i < xml.Root->ChildCount(); ++i) {
    TGsXmlTag* child = xml.Root->GetChild(i);
    if (child->Name == u"property" && child->Attributes.ReadString(u"category") == u"runtime.0" &&
        child->Attributes.ReadString(u"name") == u"application.class")
      return WideToUtf8(child->Attributes.ReadString(u"value"));
  }
  return {};
}

// ---------------------------------------------------------------------------

void RegisterJavaTargets() {
  // The static's initializer runs once per process, so further calls do nothing. The first call
  // has to come before the program's options are created, because RegisterJavaOptions requires
  // that.
  static const bool once = [] {
    RegisterJavaOptions();
    RegisterNode<TJarFolder>();
    RegisterNode<TJavaNode>();
    RegisterNode<TJavaImageNode>();
    RegisterTarget<TJavaBinaryTarget>();
    RegisterTarget<TJavaResourceTarget>();
    RegisterTarget<TJBuilderTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs

/*
 * Reads Java properties bundles into a project's rows and, during a build, writes the language's
 * copy of them. ScanPropertiesFile picks a scanner by the file's content and opens it, and the
 * scanner's loop joins continued lines, splits each entry at the separator and decodes the value.
 * UpdateBundleEntry then stores the entry as a string link and hands back the text to write. An
 * empty result means that the entry stays out of the output, so scanning and building share one
 * path. Values are unescaped on the way in and escaped on the way out, so rows hold plain text.
 */
#include "targets/other/java/properties_bundle.h"

#include <filesystem>
#include <fstream>

#include "foundation/file_utils.h"
#include "foundation/language_tables.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "platform/ascii_text.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/options/options_platform.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "targets/other/java/java_strings.h"
#include "platform/format.h"
#include "platform/unicode.h"

namespace gs {

namespace {

bool IsHex(WideChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
// Needs a character that IsHex accepts; anything else falls through to the upper-case branch and
// gives a meaningless number.
int Hex(WideChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return c - u'A' + 10;
}

// Java's blanks at the start of a continuation line.
bool IsJavaBlank(WideChar c) { return c == u' ' || c == u'\t' || c == u'\f'; }

bool SameExtension(const std::string& fileName, std::string_view extension) {
  const std::string ext = std::filesystem::path(fileName).extension().string();
  return SameAsciiText(ext, std::string(extension));
}

}  // namespace

// ---------------------------------------------------------------------------
// TBundleTarget

TBundleTarget::TBundleTarget() { LocalizedFile().Kind = lfkBundle; }
TBundleTarget::~TBundleTarget() = default;

const TGsFieldTable* TBundleTarget::GetFieldTable() const {
  // Both fields are single bits of copyFlags_. The tables are static because callers keep a
  // pointer to them, and they chain to the table of TFilesTarget so that its fields stay in the
  // list.
  static const TGsPersistentField fields[] = {
      GsBitField<&TBundleTarget::copyFlags_, kBundleCopyComments>(u"comment", false),
      GsBitField<&TBundleTarget::copyFlags_, kBundleCopyEmpty>(u"empty", false),
  };
  static const TGsFieldTable table{TFilesTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TBundleTarget::SetCopyFlags(std::uint8_t flags) {
  // Bits other than the two copy options are dropped first, so a call that differs only in those
  // does not mark the target as modified.
  flags &= kBundleCopyComments | kBundleCopyEmpty;
  if (flags == copyFlags_) return;
  copyFlags_ = flags;
  Modified();
}

// Finds the entry by key, so a key that occurs twice in the files shares one link and the later
// native text wins. The native text is set again on each scan, which carries changes in the source
// file over to an existing link.
TStringLink* TBundleTarget::FindOrAddEntry(const WideString& key, const WideString& native) {
  TStringLink* link = FindLinkOf<TStringLink>(key);
  if (link) {
    link->MarkUsed();
  } else {
    auto created = std::make_unique<TStringLink>();
    created->SetName(key);
    // The raw pointer is taken before the move, since ownership leaves this function with SetItem
    // while the link is still needed below.
    link = created.get();
    link->SetItem(this, std::move(created));
  }
  link->SetNative(native);
  return link;
}

// Splits a name such as Messages_de_DE.properties into the base Messages.properties, "de" and
// "DE". On false the base name is the whole file name and the locale parts are empty, so callers
// can use the outputs either way.
bool TBundleTarget::SplitBundleName(const std::string& fileName, const AnsiString& localeSeparator,
                                    const AnsiString& countrySeparator, std::string& baseName, AnsiString& language,
                                    AnsiString& country, AnsiString& variant) {
  language.clear();
  country.clear();
  variant.clear();
  baseName = fileName;
  if (localeSeparator.empty()) return false;
  // The extension belongs to the name part only (a dot in a folder does not
  // start one).
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = fileName.size();
  const std::string extension = fileName.substr(dot);
  const std::string name = fileName.substr(0, dot);
  std::size_t from = nameStart;
  // Tries the separators from left to right, because the base name may contain them too. In
  // app_main_de_DE.properties the text after the first "_" does not start with a two-letter
  // language, so the search moves on and "de_DE" matches, leaving app_main.properties.
  for (;;) {
    const std::size_t at = name.find(localeSeparator, from);
    if (at == std::string::npos) return false;
    AnsiString lang, ctry, var;
    SplitLocaleCode(name.substr(at + localeSeparator.size()), countrySeparator, lang, ctry, var);
    if (lang.size() == 2 && (ctry.empty() || ctry.size() == 2)) {
      baseName = name.substr(0, at) + extension;
      language = lang;
      country = ctry;
      variant = var;
      return true;
    }
    from = at + localeSeparator.size();
  }
}

// ---------------------------------------------------------------------------
// Scanners

bool TPropertiesScanner::SkipComment() {
  if (!IsCommentLine(WideTrimCopy(LineView()))) return false;
  WideString text;
  ConsumeLine(true, text);
  return true;
}

// Turns an entry spread over several lines into one logical line: "a=x\" followed by "   y"
// becomes "a=xy". It must run before the line is split or unescaped, as the final backslash would
// otherwise be taken for part of the value.
void TPropertiesScanner::JoinContinuedLines() {
  // A line continues when it ends in an odd number of backslashes; an even
  // run is escaped backslashes and ends the entry.
  auto continues = [](std::u16string_view line) {
    std::size_t run = 0;
    while (run < line.size() && line[line.size() - 1 - run] == u'\\') ++run;
    return run % 2 == 1;
  };
  if (!continues(LineView())) return;
  WideString joined(LineView());
  // Removing one backslash from an odd run leaves an even one, so testing the joined text again
  // gives the right answer even when the next line is empty or starts with backslashes. At the end
  // of the file the last backslash is simply dropped.
  while (continues(joined)) {
    joined.pop_back();
    if (Eof()) break;
    WideString next = ReadInputLine();
    std::size_t blanks = 0;
    while (blanks < next.size() && IsJavaBlank(next[blanks])) ++blanks;
    joined.append(next, blanks, WideString::npos);
  }
  ClearLine();
  PushText(joined);
}

void TPropertiesScanner::DoScan() {
  TTask* task = GlobalTask();
  const WideChar separator = Separator();
  // Output is null when nothing is being written, so it is tested before its encoding is read.
  const bool ansiOutput = Output && Output->Encoding() == tffAnsi;
  while (!Eof() && !task->IsCancelled()) {
    ReadLine();
    if (HasContinuation()) JoinContinuedLines();
    const WideString trimmed = WideTrimCopy(LineView());
    WideString text;
    if (trimmed.empty()) {
      if (CopyFlags & kBundleCopyEmpty) {
        SkipWhite(true, text);
      } else {
        ClearLine();
        ClearPending();
      }
    } else if (IsCommentLine(trimmed)) {
      if (CopyFlags & kBundleCopyComments) {
        SkipWhite(true, text);
        SkipComment();
      } else {
        ClearLine();
        ClearPending();
      }
    } else if (trimmed.find(separator) == WideString::npos) {
      // A line without the separator is no entry and does not reach the output.
      ClearLine();
      ClearPending();
    } else {
      const WideString line(LineView());
      const std::size_t at = line.find(separator);
      // The key is taken as it stands in the file, with its escapes and blanks, and is emitted the
      // same way, so it needs no escaping of its own.
      const WideString key = line.substr(0, at);
      // Java skips the blanks after the separator; an escaped blank stays.
      std::size_t start = at + 1;
      while (start < line.size() && IsJavaBlank(line[start])) ++start;
      const WideString value = UnescapePropertiesValue(std::u16string_view(line).substr(start));
      ClearLine();
      const WideString output =
          UpdateBundleEntry(*Node, key, value, WriteAll == 0, MaxPixels, MaxChars, Comment);
      if (IsBuilding()) {
        // Leaving the entry out is enough here: Java looks up a key missing from a localized
        // bundle in its parent bundle.
        if (output.empty()) {
          ClearPending();
        } else {
          Emit(key);
          Emit(std::u16string_view(&separator, 1));
          Emit(EscapePropertiesValue(output, ansiOutput));
        }
      }
    }
    ConsumeLine(true, text);
  }
  FlushOutput(false);
}

// The first line that is neither blank nor a comment decides. "Title", a tab and "Hello=1" has its
// tab at 5 before the "=" at 11, so it is the tab-separated format; "title=a", a tab and "b" is
// not. A line without "=" also counts as that format, while a file with no entries does not.
bool TJavaMePropertiesScanner::IsMeFile(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec) || !SameExtension(fileName, ".properties")) return false;
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // A UTF-8 byte order mark settles the question before any entry is looked at.
    if (first && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
    first = false;
    // A line of blanks only counts as empty.
    const std::size_t text = line.find_first_not_of(" \t\f\r");
    if (text == std::string::npos || line[0] == '#') continue;
    const std::size_t equal = line.find('=');
    if (equal == std::string::npos) return true;
    const std::size_t tab = line.find('\t');
    return tab != std::string::npos && tab < equal;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Escapes

WideString UnescapePropertiesValue(std::u16string_view value) {
  // Throws on a malformed unicode escape; other unknown escapes give the character after the
  // backslash, so "\:" becomes ":".
  WideString out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const WideChar c = value[i];
    if (c != u'\\' || i + 1 >= value.size()) {
      // A lone backslash at the very end stands for nothing.
      if (c != u'\\') out.push_back(c);
      continue;
    }
    const WideChar e = value[++i];
    switch (e) {
      case u'u': {
        const std::u16string_view digits = value.substr(i + 1, 4);
        bool valid = !digits.empty();
        unsigned code = 0;
        for (WideChar d : digits) {
          if (!IsHex(d)) valid = false;
          code = code * 16 + (IsHex(d) ? static_cast<unsigned>(Hex(d)) : 0);
        }
        if (!valid) throw Exception(SJavaBadUnicodeEscape, {u"$" + WideString(digits)});
        out.push_back(static_cast<WideChar>(code));
        i += digits.size();
        break;
      }
      case u'b': out.push_back(8); break;
      case u'f': out.push_back(12); break;
      case u'n': out.push_back(10); break;
      case u'r': out.push_back(13); break;
      case u't': out.push_back(9); break;
      default:
        if (e >= u'0' && e <= u'7') {
          // Three octal digits; those missing at the end of the value count
          // as absent.
          unsigned code = 0;
          std::size_t taken = 0;
          while (taken < 3 && i + taken < value.size() && value[i + taken] >= u'0' && value[i + taken] <= u'9') {
            code = code * 8 + static_cast<unsigned>(value[i + taken] - u'0');
            ++taken;
          }
          out.push_back(static_cast<WideChar>(code));
          i += taken - 1;
        } else {
          out.push_back(e);
        }
        break;
    }
  }
  return out;
}

WideString EscapePropertiesValue(std::u16string_view text, bool ansiOutput) {
  WideString out;
  std::size_t start = 0;
  // Leading blanks would be taken for the blanks after the separator.
  for (; start < text.size() && IsJavaBlank(text[start]); ++start) {
    switch (text[start]) {
      case u'\t': out += u"\\t"; break;
      case u'\f': out += u"\\f"; break;
      default: out += u"\\ "; break;
    }
  }
  const std::u16string_view rest = text.substr(start);
  if (ansiOutput) {
    // Java reads "\b" as a plain "b", so a backspace stays a character.
    out += Utf8ToWide(TGsTextFile::UnicodeEscape(rest, u"\\\"'\t\n\f\r"));
    return out;
  }
  for (WideChar c : rest) {
    switch (c) {
      case u'\\': out += u"\\\\"; break;
      case u'\t': out += u"\\t"; break;
      case u'\n': out += u"\\n"; break;
      case u'\f': out += u"\\f"; break;
      case u'\r': out += u"\\r"; break;
      default: out.push_back(c); break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Scanning

WideString UpdateBundleEntry(TNode& node, const WideString& key, const WideString& native, bool differingOnly,
                             int maxPixels, int maxChars, const WideString& comment) {
  // An entry without native text gets no row and is not written.
  if (native.empty()) return {};
  TStringLink* link = nullptr;
  if (auto* bundle = dynamic_cast<TBundleTarget*>(&node)) {
    link = bundle->FindOrAddEntry(key, native);
  } else if (auto* data = dynamic_cast<TDataNode*>(&node)) {
    link = data->AddString(key, native);
    link->MarkUsed();
  } else {
    return {};
  }
  // The link may have no row, so each later use of it is guarded. An empty comment or a limit of
  // zero leaves what the row already has.
  TRow* row = link->GetRow();
  if (row) {
    if (!comment.empty()) row->SetComment(comment);
    if (maxChars > 0) row->SetMaxChars(maxChars);
    if (maxPixels > 0) row->SetMaxPixels(maxPixels);
  }
  TDocument* doc = node.GetDocument();
  // Outside a build the work ends here, with the entry stored and nothing to write.
  if (!doc || !doc->IsBuilding()) return {};
  if (!differingOnly) return link->GetOutputText();

  // From here on the result is a text only if it adds something. With native "Open", a current
  // value "Öffnen" is returned, but it is cleared if the fallback language is translated as
  // "Öffnen" too, and a current value "Open" is cleared for equalling the native text.
  WideString text;
  if (row)
    if (TField* value = row->GetCurrentValue()) text = value->GetAsText();
  // Without both a current and a fallback language there is nothing to compare with, so the row's
  // default value stands in for an empty current one.
  if (doc->GetCurrentLanguageIndex() < 0 || doc->GetFallbackLanguageIndex() < 0) {
    if (text.empty() && row)
      if (TField* value = row->GetDefaultValue()) text = value->GetAsText();
  } else if (row && row->IsTranslatedInFallback()) {
    const WideString fallback = row->GetFallbackValue()->GetAsText();
    if (!fallback.empty() && text == fallback) text.clear();
  }
  if (text == link->GetNative()) text.clear();
  return text;
}

// Scans or builds one file, depending on the document's state. The node receives the rows, while
// its target supplies the encoding; if that target is not a file target, nothing happens.
void ScanPropertiesFile(TNode& node, const std::string& fileName, std::uint8_t copyFlags, bool stepStyle,
                        TLocalizedFileCoding coding, bool writeAll) {
  auto* target = dynamic_cast<TFileTarget*>(node.GetTarget());
  if (!target) return;
  TDocument* doc = node.GetDocument();
  const bool building = doc && doc->IsBuilding();
  TTask* task = GlobalTask();
  std::string output;
  if (building) {
    const TLanguage* language = doc->GetCurrentLanguage();
    // Java looks for Messages_de_DE.properties: "_" before the locale and
    // before the country, whatever the coding's own defaults.
    output = TLocalizedFile::MakeFileName(fileName, language, "all", false, {}, {}, "_", "_", coding, lfkBundle);
    const WideString languageName = language ? language->GetDisplayName(false) : WideString();
    if (stepStyle)
      task->WriteCreatingVersionStep(fileName, output, languageName);
    else
      task->WriteCreatingVersion(fileName, output, false, languageName);
  } else if (stepStyle) {
    task->WriteFileStep(fileName);
  } else {
    task->WriteScanning(fileName, false);
  }

  // The format is judged from the source file's content in both modes, so a build reads the file
  // with the same separator as the scan did.
  std::unique_ptr<TPropertiesScanner> scanner;
  if (TJavaMePropertiesScanner::IsMeFile(fileName))
    scanner = std::make_unique<TJavaMePropertiesScanner>();
  else
    scanner = std::make_unique<TJavaPropertiesScanner>();
  scanner->CopyFlags = copyFlags;
  scanner->WriteAll = writeAll ? 1 : 0;
  scanner->Node = &node;
  // Without an encoding chosen for the language, a bundle of the
  // unicode-escape family is written in that form, which every Java
  // reader takes.
  AnsiString encoding = target->GetCurrentEncodingName();
  // This has to be settled before the scan target is made, which takes the encoding name.
  if (!target->CurrentEncodingNamed() && target->GetEncodingFamily() == efUnicodeEscape) encoding = "unicode-escape";
  TBundleScanTarget scanTarget(*target, encoding);
  scanner->Open(&scanTarget, fileName, 2, output);
  scanner->Scan();
  task->Ok();
}

}  // namespace gs

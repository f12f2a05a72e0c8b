/*
 * Turns .NET resource files into translatable nodes and, while the document builds, into localized
 * copies for the current language. ProcessResourceFile is the entry: it tells XML from plain text,
 * has ClassifyResx separate forms from string tables, works out the node name and hands the parsed
 * file to the form, string or text routine. Scanning and building share these routines; the
 * document's building state decides whether output is written. A building pass edits the loaded
 * XML tree in memory, saves it under the localized name and may then compile it. The file name
 * helpers split off locales and find designer sources, and the directory searches at the end use
 * them to find languages and existing localized files.
 */
#include "targets/windows/dotnet/net_resource_files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "foundation/debug_log.h"
#include "foundation/file_utils.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/document/task_strings.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "project/options/rad_options.h"
#include "project/targets/localized_file.h"
#include "project/targets/targets.h"
#include "targets/windows/dotnet/dotnet_strings.h"
#include "targets/windows/dotnet/net_designer_scanners.h"
#include "targets/windows/dotnet/net_forms.h"
#include "targets/windows/dotnet/net_scanner_library.h"

namespace gs {

namespace fs = std::filesystem;

namespace net_resource_files {

// The position in this table is the source kind that forms and options carry, and other functions
// test the numbers 1, 2 and 4 directly, so the order must stay. Index 0 stands for no designer
// source.
constexpr const char* kSourceExtensions[] = {"", ".cs", ".vb", ".jsl", ".pas"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Splits "Form1.de-DE.resx" into "Form1.resx" and "de", "DE": the first
// dotted part of the base name that is a two-letter language with an empty
// or two-letter country (and maybe a variant) starts the locale.
bool SplitLocale(const std::string& file, std::string& neutral, std::string& language, std::string& country) {
  const fs::path path(file);
  const std::string base = path.stem().string();
  const std::string extension = path.extension().string();
  // Tries each dot from the left until one is followed by a locale. "My.Form.de" first yields
  // "Form.de", whose language part is too long, and then "de", which fits, so the neutral base
  // becomes "My.Form".
  for (std::size_t dot = base.find('.'); dot != std::string::npos; dot = base.find('.', dot + 1)) {
    const std::string locale = base.substr(dot + 1);
    std::string rest = locale;
    const std::string lang = CutUntilStr(rest, "-", false);
    if (!rest.empty() && rest[0] == '-') rest.erase(0, 1);
    const std::string ctry = CutUntilStr(rest, "-", false);
    // The length is tested before the letters are indexed, so an empty part, as in "Form1..resx",
    // is rejected without reading past its end.
    if (lang.size() != 2 || !IsLetter(lang[0]) || !IsLetter(lang[1])) continue;
    if (!ctry.empty() && (ctry.size() != 2 || !IsLetter(ctry[0]) || !IsLetter(ctry[1]))) continue;
    // Everything from the dot to the extension is dropped, a variant included:
    // "Form1.de-DE-x.resx" gives "Form1.resx" with "de" and "DE", and the variant is not reported.
    neutral = (path.parent_path() / (base.substr(0, dot) + extension)).string();
    language = lang;
    country = ctry;
    return true;
  }
  // Without a locale the file counts as its own neutral file, so neutral is filled in either case;
  // language and country keep what the caller put there.
  neutral = file;
  return false;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
// Directories answer false too.
bool FileExists(const std::string& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

std::string ReplaceExtension(const std::string& file, const char* extension) {
  return fs::path(file).replace_extension(extension).string();
}

// True when the file's first text line begins with '<'.
bool IsXmlResource(const std::string& file) {
  std::string bytes;
  if (const int error = ReadFileContents(file, bytes))
    throw EInOutError(Format(SNetCannotReadResource, {file, std::string(std::strerror(error))}));
  // A UTF-8 byte order mark takes three bytes and is skipped, so the test sees the first real
  // character.
  std::size_t at = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
  // In UTF-16 the first character fills bytes 2 and 3 after the mark: '<' sits in byte 2 for
  // little endian and in byte 3 for big endian.
  if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0))
    return bytes.size() >= 4 && (bytes[2] == '<' || bytes[3] == '<');
  // An empty file, or one holding only a mark, is not XML and therefore takes the text route.
  return at < bytes.size() && bytes[at] == '<';
}

// Throws on a failed load or a missing root, so callers can dereference Root without testing it.
std::unique_ptr<TGsXmlFile> LoadResx(const std::string& file) {
  auto xml = std::make_unique<TGsXmlFile>();
  xml->FormatOptions = {};
  if (!xml->LoadFromFile(file) || !xml->Root) throw Exception(Format(SNetCannotReadResx, {file}));
  return xml;
}

TDocument* DocumentOf(const TNode& node) { return node.GetDocument(); }

// A node outside a document counts as not building, so it is only scanned and no file is written
// for it.
bool Building(const TNode& node) {
  const TDocument* doc = DocumentOf(node);
  return doc && doc->IsBuilding();
}

const TGsProjectLanguage* CurrentLanguage(const TNode& node) {
  const TDocument* doc = DocumentOf(node);
  return doc ? doc->GetCurrentLanguage() : nullptr;
}

WideString LanguageName(const TGsProjectLanguage* language) {
  return language ? language->GetDisplayName(false) : WideString();
}

std::string LocalizedName(const std::string& file, const TNode& node) {
  return TLocalizedFile::MakeFileName(file, CurrentLanguage(node), "all", true, "", "", "-", ".", lfcNet, lfkBundle);
}

// Deletes the element and the white space before it.
void DeleteElement(TGsXmlTag& root, int index) {
  // The element goes first, because removing the white space before it would shift the element's
  // own index. Positions below index - 1 stay valid, so a caller with several indices must delete
  // from the highest down.
  root.DeleteChild(index);
  if (index > 0 && root.ChildKind(index - 1) == xnWhiteSpace) root.DeleteChild(index - 1);
}

// Reads the parsed document into the node and, while building, writes the result. The readers
// change the document in place, so saving must follow them. localizable is set only for forms; for
// string tables the caller's value stays.
void ProcessResx(bool& localizable, const WideString& name, const std::string& file, bool deleteResx, bool compileResx,
                 int sourceKind, TNetResourceKind kind, TNetForm* form, TNode& node, TGsXmlFile& document,
                 TGsXmlFile* neutralDocument) {
  TTask* task = GlobalTask();
  const bool building = Building(node);
  const std::string output = building ? LocalizedName(file, node) : std::string();
  const std::string neutral = GetNeutralFileName(file);
  // A kind given by the caller wins; only 0 starts the search beside the neutral file, since the
  // sources do not carry the locale in their names.
  if (sourceKind == 0) sourceKind = FindDesignerSourceKind(neutral);
  bool compactFramework = false;
  if (kind == nrkForm && form) {
    std::string source = ReplaceExtension(neutral, kSourceExtensions[sourceKind]);
    // For "Form1.resx" and kind 1 this is "Form1.Designer.cs". When it exists it is preferred to
    // "Form1.cs" as the designer source.
    const std::string designer = ReplaceExtension(neutral, "") + ".Designer" + kSourceExtensions[sourceKind];
    if (sourceKind != 0 && FileExists(designer)) source = designer;
    form->DesignerSource = sourceKind == 0 ? std::string() : source;
    form->DesignerSourceKind = static_cast<std::uint8_t>(sourceKind);
    ReadNetForm(*form, *document.Root, neutralDocument ? neutralDocument->Root : nullptr, node.GetName());
    localizable = form->Localizable;
    compactFramework = form->CompactFramework;
  } else {
    ProcessStringResx(*document.Root, name, node);
  }
  // A scan ends here; the rest concerns the localized file.
  if (!building) return;
  task->WriteCreatingVersionStep(file, output, LanguageName(CurrentLanguage(node)));
  document.SaveToFile(output);
  task->StepBy(10);
  task->Ok();
  if (compileResx) {
    CompileResources(output, compactFramework);
    // Deletion is tied to compilation: without it the localized .resx is itself the result and
    // stays. A failing removal is ignored through ec.
    if (deleteResx) {
      std::error_code ec;
      fs::remove(output, ec);
    }
  }
  task->StepBy(10);
}

}  // namespace net_resource_files

// --- nodes and folders ----------------------------------------------------------

const TGsFieldTable* TNetStringNode::GetFieldTable() const {
  // Both tables are static because callers receive a pointer to one. The first argument chains the
  // inherited fields, so only the added field is listed here.
  static const TGsPersistentField fields[] = {
      GsUses(GsField(u"resourcename", &TNetStringNode::resourceName_), 0),
  };
  static const TGsFieldTable table{TDataNode::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The part after the last backslash, or the whole name when there is none.
WideString TNetStringNode::GetContextName() const {
  const WideString name = GetName();
  const std::size_t slash = name.rfind(u'\\');
  return slash == WideString::npos ? name : name.substr(slash + 1);
}

// The comparison is with the stored resource name, so a repeated call with the same value returns
// before the node name is looked at.
void TNetStringNode::SetResourceName(const WideString& name) {
  if (name == resourceName_) return;
  resourceName_ = name;
  if (GetName() != name) SetName(name);
}

WideString TNetFormFolder::GetFolderCaption() const { return LoadResString(SNetFormsCaption); }

void TNetFormFolder::EndScan() {
  TNetFolder::EndScan();
  LinkNetFormNodes(*this);
}

WideString TNetStringFolder::GetFolderCaption() const { return LoadResString(SNetStringsCaption); }

WideString TNetTextFolder::GetFolderCaption() const { return LoadResString(SNetTextsCaption); }

// --- names -----------------------------------------------------------------------

std::string GetNeutralFileName(const std::string& file) {
  std::string neutral, language, country;
  // The result can be ignored because SplitLocale fills neutral with the unchanged file name when
  // it finds no locale.
  net_resource_files::SplitLocale(file, neutral, language, country);
  return neutral;
}

AnsiString GetFileLocaleCode(const std::string& file) {
  std::string neutral, language, country;
  if (!net_resource_files::SplitLocale(file, neutral, language, country)) return {};
  // The parts are joined by an underscore although file names use a dash: "Form1.de-DE.resx" gives
  // "de_DE" and "Form1.de.resx" gives "de". Letter case is kept as in the file name.
  return country.empty() ? language : language + "_" + country;
}

WideString MakeResourceName(const std::string& file, const std::string& baseDir) {
  const fs::path neutral(GetNeutralFileName(file));
  const fs::path base = baseDir.empty() ? neutral.parent_path() : fs::path(baseDir);
  // With base "/app", the file "/app/Forms/Main.de.resx" becomes "Forms/Main" here and
  // "Forms.Main" after the separators are replaced.
  std::string relative = neutral.lexically_relative(base).replace_extension().generic_string();
  // A file outside the base folder would start with ".." or have no relative path at all; it falls
  // back to its bare name.
  if (relative.empty() || relative.rfind("..", 0) == 0) relative = neutral.stem().string();
  for (char& c : relative)
    if (c == '/' || c == '\\') c = '.';
  return Utf8ToWide(relative);
}

// An index outside the table gives the same empty text as index 0, so callers need no range check.
const char* DesignerSourceExtension(int kind) {
  return kind >= 0 && kind < static_cast<int>(std::size(net_resource_files::kSourceExtensions))
             ? net_resource_files::kSourceExtensions[kind]
             : "";
}

int FindDesignerSourceKind(const std::string& file) {
  // The order of the table is the order of preference, so a .cs file wins over a .vb file of the
  // same name. An existing file without extension ends the search at once with 0, the same answer
  // as finding nothing.
  for (int kind = 0; kind < static_cast<int>(std::size(net_resource_files::kSourceExtensions)); ++kind)
    if (net_resource_files::FileExists(
            net_resource_files::ReplaceExtension(file, net_resource_files::kSourceExtensions[kind])))
      return kind;
  return 0;
}

WideString ResolveResourceNamespace(const std::string& file, const WideString& def) {
  const std::string neutral = GetNeutralFileName(file);
  const int kind = FindDesignerSourceKind(neutral);
  WideString ns;
  // Only kinds 1 and 2 have their source scanned for a namespace. Kind 3 is not looked into and
  // ends with def.
  if (kind == 1 || kind == 2) {
    std::unique_ptr<TNetScanner> scanner;
    if (kind == 1)
      scanner = std::make_unique<TCSharpAndJavaScanner>();
    else
      scanner = std::make_unique<TVisualBasicNetScanner>();
    scanner->NamespaceOnly = true;
    // No form is passed, since NamespaceOnly asks for nothing but the namespace.
    scanner->Scan(net_resource_files::ReplaceExtension(neutral, net_resource_files::kSourceExtensions[kind]), nullptr);
    ns = scanner->Namespace;
  } else if (kind == 4) {
    // For Pascal the unit name serves as the namespace, and it is taken from the file name:
    // "Main.pas" gives "Main".
    ns = Utf8ToWide(fs::path(neutral).stem().string());
  }
  return ns.empty() ? def : ns;
}

// Takes the dotted prefix of the base name: "My.App.Main.resx" gives "My.App", and "Main.resx"
// gives nothing.
WideString NamespaceFromFileName(const std::string& file) {
  WideString base = Utf8ToWide(fs::path(file).stem().string());
  const std::size_t dot = base.rfind(u'.');
  return dot == WideString::npos ? WideString() : base.substr(0, dot);
}

// --- classification and strings --------------------------------------------------

TNetResourceKind ClassifyResx(TGsXmlTag& root) {
  // Stays empty until the version resheader is met, and empty sorts before "2.0". Data elements
  // ahead of that header are therefore judged by the older rule, so the order of the elements
  // matters.
  WideString version;
  for (int i = 0; i < root.ChildCount(); ++i) {
    if (root.ChildKind(i) == xnWhiteSpace) continue;
    TGsXmlTag* child = root.GetChild(i);
    if (!child) continue;
    if (child->Name == u"resheader" && child->Attributes.ReadString(u"name") == u"version") {
      version = child->ReadString(u"value");
    } else if (child->Name == u"data") {
      // Before 2.0 a comma in the type attribute, as in an assembly-qualified type name, marks a
      // form. From 2.0 on the mark is a name starting with ">>", such as ">>$this.Name". The first
      // such element settles it.
      const bool form = version < WideString(u"2.0")
                            ? child->Attributes.ReadString(u"type").find(u',') != WideString::npos
                            : child->Attributes.ReadString(u"name").rfind(u">>", 0) == 0;
      if (form) return nrkForm;
    }
  }
  return nrkString;
}

WideString ReadFormName(TGsXmlTag& root) {
  for (int i = 0; i < root.ChildCount(); ++i) {
    if (root.ChildKind(i) == xnWhiteSpace) continue;
    TGsXmlTag* child = root.GetChild(i);
    if (child && child->Name == u"data" && child->Attributes.ReadString(u"name") == u">>$this.Name")
      return child->ReadString(u"value");
  }
  return {};
}

void ProcessStringResx(TGsXmlTag& root, const WideString& name, TNode& node) {
  if (auto* stringNode = dynamic_cast<TNetStringNode*>(&node)) stringNode->SetResourceName(name);
  TTask* task = GlobalTask();
  const bool building = net_resource_files::Building(node);
  // The count is taken once and stays right because nothing is deleted inside the loop; elements
  // to drop are only noted by index.
  const int count = root.ChildCount();
  int stepped = 0;
  std::vector<int> untranslated;
  for (int i = 0; i < count; ++i) {
    TGsXmlTag* data = root.ChildKind(i) == xnWhiteSpace ? nullptr : root.GetChild(i);
    if (data && data->Name == u"data") {
      const WideString dataName = data->Attributes.ReadString(u"name");
      // An element with a type is not plain text. It gets a warning and no link, but stays in the
      // tree, so a built file still carries it.
      if (!data->Attributes.ReadString(u"type").empty()) {
        task->Warning(Format(SNetSkippingNonString, {dataName, name}));
      } else {
        auto* link = node.FindLinkOf<TStringLink>(dataName);
        TGsXmlTag* value = data->FindTag(u"value");
        const WideString text = value ? WideString(value->Value) : WideString();
        // Empty or missing values create no link and are left in the document as they are.
        if (!text.empty()) {
          if (!link) {
            auto created = std::make_unique<TStringLink>();
            created->SetName(dataName);
            // The raw pointer is taken before the move, because created is empty afterwards while
            // link is still used below.
            link = created.get();
            link->SetItem(&node, std::move(created));
          } else {
            link->MarkUsed();
          }
          link->SetNative(text);
          if (TRow* row = link->GetRow()) {
            TGsXmlTag* comment = data->FindTag(u"comment");
            if (comment) row->SetComment(comment->Value);
          }
          if (building) {
            if (link->IsTranslated()) {
              // A translation whose display text is empty leaves the native value in place instead
              // of blanking it.
              const WideString shown = link->GetDisplayText();
              if (!shown.empty()) value->Value = shown;
            } else {
              // Untranslated strings are left out of the localized file; at run time .NET then
              // falls back to the neutral resources for them.
              untranslated.push_back(i);
            }
          }
        }
      }
    }
    // Steps are whole percentages and only the difference is reported: three children give 33, 66
    // and 100, so the steps are 33, 33 and 34 and add up to 100. Without children the loop never
    // runs, so count is not a zero divisor here.
    const int progress = (i + 1) * 100 / count;
    if (progress > stepped) {
      task->StepBy(progress - stepped);
      stepped = progress;
    }
  }
  // From the highest index down, so that each deletion leaves the remaining noted indices valid.
  for (auto it = untranslated.rbegin(); it != untranslated.rend(); ++it) net_resource_files::DeleteElement(root, *it);
}

// --- text resources -----------------------------------------------------------------

void ProcessTextResource(TNode& node, const std::string& file, bool deleteAfterWrite) {
  TTask* task = GlobalTask();
  const bool building = net_resource_files::Building(node);
  const std::string output = building ? net_resource_files::LocalizedName(file, node) : std::string();
  if (building)
    task->WriteCreatingVersion(file, output, false,
                               net_resource_files::LanguageName(net_resource_files::CurrentLanguage(node)));
  else
    task->WriteScanning(file, false);
  // Read completely before any output is opened; the reader stays alive because the output copies
  // its encoding, byte order mark and line breaks.
  TGsTextFile in(file);
  std::vector<WideString> lines;
  while (!in.Eof()) lines.push_back(in.ReadLine());
  std::unique_ptr<TGsTextFile> out;
  if (building) {
    // The localized file keeps the encoding and the line breaks of its source.
    out = std::make_unique<TGsTextFile>();
    out->SetEncoding(in.Encoding());
    out->SetWriteBom(in.BomFound());
    out->SetLineBreakStyle(in.LineBreakStyle());
    out->Rewrite(output);
  }
  auto* data = dynamic_cast<TDataNode*>(&node);
  for (const WideString& line : lines) {
    const WideString trimmed = WideTrimCopy(line);
    const std::size_t equal = line.find(u'=');
    // An entry needs an equals sign and must not start with '#' or ';'. Comments, blank lines and
    // section lines go to the output unchanged.
    const bool entry = !trimmed.empty() && trimmed[0] != u'#' && trimmed[0] != u';' && equal != WideString::npos;
    if (!entry || !data) {
      if (out) out->WriteLine(line);
      continue;
    }
    // Only the key is trimmed. "Title = Hello" gives the key "Title" and the value " Hello", with
    // its leading space.
    const WideString key = WideTrimCopy(std::u16string_view(line).substr(0, equal));
    const WideString value = line.substr(equal + 1);
    TStringLink* link = data->AddString(key, value);
    link->MarkUsed();
    // Everything up to and including the equals sign is copied from the source line, so the
    // spacing around the key survives translation.
    if (out) out->WriteLine(line.substr(0, equal + 1) + link->GetOutputText());
  }
  if (out) out->Close();
  task->Ok();
  if (building) {
    if (deleteAfterWrite) {
      std::error_code ec;
      fs::remove(output, ec);
    }
    task->StepBy(10);
  }
}

// --- compilation ---------------------------------------------------------------------

void CompileResources(const std::string& resxFile, bool compactFramework) {
  TTask* task = GlobalTask();
  const std::string output = net_resource_files::ReplaceExtension(resxFile, ".resources");
  const TOptions* options = GlobalOptions();
  // Without options the path is empty, which leads to the same branches as a tool that is not
  // installed.
  const std::string tool =
      options ? (compactFramework ? options->Net.CfResGenPath : options->Net.ResGenPath) : std::string();
  const WideString line = LoadResString(STaskStepArrow) + Format(SNetCompiling, {fs::path(resxFile).filename().string(),
                                                                                 fs::path(output).filename().string()});
  // When the configured tool exists its outcome is final: a failure is reported with the captured
  // output and not retried with the built-in compiler below.
  if (!tool.empty() && net_resource_files::FileExists(tool)) {
    task->Write(line);
    std::string captured;
    // An argument vector: the paths reach the tool as they are.
    const int code = RunProgramCaptured(captured, tool, {resxFile, output}, fs::path(resxFile).parent_path().string(),
                                        static_cast<TRunProcessFlags>(rpWait | rpHidden));
    if (code == 0)
      task->Ok();
    else
      task->Failed(Format(SNetCompileFailed, {Utf8ToWide(captured)}));
    return;
  }
  // Compact Framework resources have no built-in fallback, so without the tool there is only a
  // warning and no .resources file.
  if (compactFramework) {
    task->Warning(LoadResString(SNetNoCfResGen));
    return;
  }
  task->Write(line);
  // The fallback for ordinary resources: the shared scanner compiles the file, and its last error
  // becomes the failure text.
  TGsNetScanner& scanner = TGsNetScanner::Instance();
  if (scanner.CompileResxFile(resxFile))
    task->Ok();
  else
    task->Failed(Format(SNetCompileFailed, {scanner.GetLastError()}));
}

// --- the one routine ---------------------------------------------------------------------

WideString ProcessResourceFile(const std::string& file, const std::string& baseDir, TNode& targetNode,
                               const TNetResourceFileOptions& options) {
  TTask* task = GlobalTask();
  const bool scanning = !net_resource_files::Building(targetNode);
  if (options.StepLine && scanning) task->WriteFileStep(file);
  // Both counters are remembered so that the end can tell whether this file added a message.
  const int errors = task->GetErrors();
  const int warnings = task->GetWarnings();
  WideString name;
  if (net_resource_files::IsXmlResource(file)) {
    std::unique_ptr<TGsXmlFile> document = net_resource_files::LoadResx(file);
    std::unique_ptr<TGsXmlFile> neutralDocument;
    const std::string neutral = GetNeutralFileName(file);
    // For a localized input such as "Form1.de.resx" the neutral file must exist too, since
    // LoadResx throws otherwise.
    if (neutral != file) neutralDocument = net_resource_files::LoadResx(neutral);
    task->StepBy(10);
    // The neutral file decides the kind and the form name, because a localized .resx usually holds
    // only the values that differ and may lack the ">>" entries.
    TGsXmlTag& deciding = neutralDocument ? *neutralDocument->Root : *document->Root;
    const TNetResourceKind kind = ClassifyResx(deciding);
    bool localizable = true;
    if (kind == nrkForm) {
      name = ReadFormName(deciding);
      const bool fromDocument = !name.empty();
      if (!fromDocument) name = MakeResourceName(file, baseDir);
      WideString ns = ResolveResourceNamespace(file, options.RootNamespace);
      // Applies only to a name read from the document. "App.Main.resx" with the form name "Main"
      // gets "App" from its file name and becomes "App.Main", while MakeResourceName would already
      // have returned "App.Main", and a prefix would double it.
      if (ns.empty() && fromDocument) {
        ns = NamespaceFromFileName(file);
        // Only the console builder keeps a debug log.
        if (!ns.empty() && DebugLogRunning())
          LogDebug(WideToUtf8(Format(u"resourcename gets expanded: \"%s\" + \"%s\" ", {ns, name})), 3);
      }
      if (!ns.empty()) name = ns + u"." + name;
      TNode* folder = targetNode.FindOrCreateNodeOf<TNetFormFolder>(u"Forms");
      auto* node = folder->FindOrCreateNodeOf<TNetFormNode>(name);
      net_resource_files::ProcessResx(localizable, name, file, options.DeleteResx, options.CompileResx,
                                      options.SourceKind, kind, &node->Form(), *node, *document, neutralDocument.get());
      // Menu nodes are made only for a form node without children, so scanning the same form again
      // does not add them twice.
      if (scanning && node->GetNodeCount() == 0) CreateMenuNodes(node->Form(), *node);
      if (!localizable) task->InlineWarning(Format(SNetNotLocalizable, {name, file}) + u" ");
    } else {
      name = MakeResourceName(file, baseDir);
      if (!options.RootNamespace.empty()) name = options.RootNamespace + u"." + name;
      TNode* folder = targetNode.FindOrCreateNodeOf<TNetStringFolder>(u"Strings");
      TNode* node = folder->FindOrCreateNodeOf<TNetStringNode>(name);
      net_resource_files::ProcessResx(localizable, name, file, options.DeleteResx, options.CompileResx,
                                      options.SourceKind, kind, nullptr, *node, *document, neutralDocument.get());
    }
  } else {
    // Text resources are named by path alone; the root namespace is not put in front as it is for
    // the other kinds.
    name = MakeResourceName(file, baseDir);
    task->StepBy(1);
    TNode* folder = targetNode.FindOrCreateNodeOf<TNetTextFolder>(u"Texts");
    auto* node = folder->FindOrCreateNodeOf<TNetStringNode>(name);
    node->SetResourceName(name);
    ProcessTextResource(*node, file, options.DeleteResx);
  }
  task->StepBy(1);
  // Ok closes the step line only when no error or warning was added since the start.
  if (options.StepLine && scanning && task->GetErrors() == errors && task->GetWarnings() == warnings) task->Ok();
  return name;
}

void DetectResourceLanguages(const std::string& file, TGsProjectLanguages& languages) {
  const fs::path path(file);
  const std::string prefix = path.stem().string() + ".";
  const std::string extension = path.extension().string();
  std::error_code ec;
  // A sorted set, so languages are added in file name order whatever order the directory listing
  // has.
  std::set<std::string> names;
  for (const auto& entry :
       fs::directory_iterator(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // For "Form1.resx" the prefix "Form1." and ".resx" make 11 characters. The file itself has 10
    // and is excluded, while "Form1.de.resx" has 13 and passes. The length test also keeps prefix
    // and extension from overlapping.
    if (name.size() > prefix.size() + extension.size() && name.rfind(prefix, 0) == 0 &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      names.insert(entry.path().string());
  }
  for (const std::string& name : names) {
    const AnsiString code = GetFileLocaleCode(name);
    // Several files can carry the same locale, so the code is looked up before it is added.
    if (!code.empty() && languages.IndexOfCode(code, true) < 0) languages.AddCode(code);
  }
}

namespace net_resource_files {

void FindLocalizedIn(const TTarget& target, const fs::path& folder, const std::string& mask, bool recursive,
                     std::vector<TLocalizedResourceFile>& list) {
  const TDocument* doc = target.GetDocument();
  std::error_code ec;
  std::vector<std::string> files, folders, all;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // Symbolic links are skipped, which keeps the recursion from running in circles.
    if (entry.is_symlink(ec)) continue;
    if (entry.is_directory(ec))
      folders.push_back(entry.path().string());
    else if (entry.is_regular_file(ec))
      all.push_back(entry.path().string());
  }
  // Sorting makes the results, and the choice of the first fitting file further down, independent
  // of the listing order.
  std::sort(all.begin(), all.end());
  std::sort(folders.begin(), folders.end());
  // Localized files are not sources of their own, but they remain in all, where the pattern search
  // below finds them.
  for (const std::string& file : all)
    if (WildcardMatch(mask, fs::path(file).filename().string(), true) && !target.IsLocalizedFileName(file))
      files.push_back(file);
  for (const std::string& file : files) {
    const fs::path path(file);
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    for (int i = 0; doc && i < doc->GetLanguageCount(); ++i) {
      const TGsProjectLanguage* language = doc->GetLanguage(i);
      std::string candidate =
          TLocalizedFile::MakeFileName(file, language, "all", false, "", "", "-", ".", lfcNet, lfkBundle);
      std::string pattern;
      if (!FileExists(candidate)) {
        const TGsProjectLanguage* named = language;
        std::unique_ptr<TGsProjectLanguage> neutral;
        // A language with a country falls back to the language alone: for de-AT the file of de is
        // tried, and the pattern is then built from de as well.
        if (!language->GetCountryCode().empty()) {
          neutral = TGsProjectLanguage::CreateFromCode(language->GetLanguageCode());
          named = neutral.get();
          candidate = TLocalizedFile::MakeFileName(file, named, "all", false, "", "", "-", ".", lfcNet, lfkBundle);
        }
        pattern = stem + "." + TLocalizedFile::LocaleCode(*named, lfcNet, "-") + "*" + extension;
      }
      if (!FileExists(candidate)) {
        candidate.clear();
        // A pattern like "Form1.de*.resx" accepts "Form1.de-CH.resx", but also "Form1.demo.resx";
        // the locale check rejects the latter. The pattern is filled whenever this point is
        // reached, because the first candidate was missing too.
        for (const std::string& other : all)
          if (WildcardMatch(pattern, fs::path(other).filename().string(), true) && !GetFileLocaleCode(other).empty()) {
            candidate = other;
            break;
          }
      }
      if (!candidate.empty()) list.push_back({candidate, i});
    }
  }
  // Subfolders follow the folder's own files, so the list runs from the top down, with the same
  // name mask at each level.
  if (recursive)
    for (const std::string& sub : folders) FindLocalizedIn(target, sub, mask, recursive, list);
}

}  // namespace net_resource_files

void FindLocalizedResourceFiles(const TTarget& target, const std::string& fileMask, bool recursive,
                                std::vector<TLocalizedResourceFile>& list) {
  const fs::path mask(fileMask);
  // The mask's folder part is where the search starts, and a mask without one searches the current
  // directory. Wildcards work only in the name part.
  net_resource_files::FindLocalizedIn(target, mask.has_parent_path() ? mask.parent_path() : fs::path("."),
                                      mask.filename().string(), recursive, list);
}

AnsiString RenamedNetResourceFolder(const AnsiString& className, const TGsXmlTag& tag) {
  if (className != "TNetResourceFolder") return className;
  const WideString kind = tag.Attributes.ReadString(u"kind");
  // Accepts the kind by name or by its number in TNetResourceKind. An absent or different kind
  // falls through to the text folder.
  if (kind == u"nrkString" || kind == u"1") return "TNetStringFolder";
  if (kind == u"nrkForm" || kind == u"2") return "TNetFormFolder";
  return "TNetTextFolder";
}

void RegisterDotNetClasses() {
  // The initializer of a static local runs once, even with concurrent callers, so calling this
  // function repeatedly registers nothing twice.
  static const bool once = [] {
    RegisterTypedLinks();
    RegisterFormModelClasses();
    // The component factory is asked first, so a class that is already registered there is not
    // added again.
    if (!TRadComponentFactory::Instance().IsRegistered(TNetForm::StaticClassName()))
      RegisterRadComponent(RadComponentClassOf<TNetForm>());
    if (!TRadComponentFactory::Instance().IsRegistered(TNetListViewColumn::StaticClassName()))
      RegisterRadComponent(RadComponentClassOf<TNetListViewColumn>());
    RegisterNode<TNetFormNode>();
    RegisterNode<TNetMenuNode>();
    RegisterNode<TNetWysiwygMenuNode>();
    RegisterNode<TNetStringNode>();
    RegisterNode<TNetFormFolder>();
    RegisterNode<TNetStringFolder>();
    RegisterNode<TNetTextFolder>();
    SetNetItemScanner(&TGsNetScanner::Instance());
    return true;
  }();
  (void)once;
}

}  // namespace gs

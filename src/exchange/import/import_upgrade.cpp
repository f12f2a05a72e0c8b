/*
 * Turns the parsed XML of an old project into a current document. Run in TGpr51Reader works in a
 * fixed order, since each stage needs the one before: languages give the columns, target elements
 * become targets, a scan builds the rows from the real files, and the old rows are then read into
 * TImportDatas and handed to TImporter::Merge. CreateTarget drops kinds it cannot convert and
 * notes some of them in three lists, which Run reads when no target came through. Progress and
 * messages go to the global task, and conversions also to Report.
 */
#include "exchange/import/import_upgrade.h"

#include <filesystem>

#include "exchange/import/import_dialogs.h"
#include "exchange/import/import_strings.h"
#include "exchange/import/importer.h"
#include "foundation/program_folders.h"
#include "foundation/scope_exit.h"
#include "foundation/string_utils.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/model/fields.h"
#include "project/options/options.h"
#include "project/document/project_file.h"
#include "project/targets/file_targets.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "targets/database/database_target.h"
#include "platform/ui_services.h"

namespace gs {

namespace {

// Applied to NATIVE and VALUE alike, so that the two texts of a row have the same line breaks;
// COMMENT is taken as it stands.
WideString UpgradeDecode(const WideString& text) { return WideUnescapeControlChars(text, nlCrLf); }

// A missing tag and an empty one both give an empty string, so callers cannot tell them apart.
WideString ChildText(TGsXmlTag& parent, const char16_t* name) {
  TGsXmlTag* t = parent.FindTag(name, -1);
  return t ? t->Value.Str() : WideString();
}

// Matches four exact spellings. Any other text, and a missing tag, counts as false.
bool ChildFlag(TGsXmlTag& parent, const char16_t* name) {
  const WideString v = ChildText(parent, name);
  return v == u"1" || v == u"true" || v == u"True" || v == u"TRUE";
}

// Gives 0 for a missing tag, for text that does not start with a number and for a number too large
// for int. std::stoi stops at the first character that is no digit, so "12px" gives 12.
int ChildInt(TGsXmlTag& parent, const char16_t* name) {
  const std::string v = WideToUtf8(ChildText(parent, name));
  try {
    return v.empty() ? 0 : std::stoi(v);
  } catch (...) {
    return 0;
  }
}

// The context of a row from its location, by the location's type.
WideString ContextOf(TGsXmlTag& location, bool& unknown) {
  const WideString type = ChildText(location, u"TYPE");
  // An entry that starts with a quote is literal text for the context; the others name child tags
  // whose text is read.
  std::vector<const char16_t*> parts;
  unknown = false;
  if (type == u"STRING")
    parts = {u"TARGET", u"\"Strings", u"UNITNAME", u"ITEMNAME"};
  else if (type == u"FORM")
    parts = {u"TARGET", u"\"Forms", u"UNIT", u"ITEM", u"PROPERTY"};
  else if (type == u"DIALOG")
    parts = {u"TARGET", u"\"Dialogs", u"UNIT", u"DIALOG_ITEM"};
  else if (type == u"ACCELERATOR")
    parts = {u"TARGET", u"\"Accelerators", u"UNIT", u"ITEM"};
  else if (type == u"MENU")
    parts = {u"TARGET", u"UNIT", u"PARENTITEM", u"ITEM"};
  else if (type == u"XML")
    parts = {u"TARGET"};
  else if (type == u"INI" || type == u"KEY")
    parts = {u"TARGET", u"SECTION", u"KEY"};
  else if (type == u"TEXT" || type == u"BUNDLE")
    parts = {u"TARGET", u"KEY"};
  else if (type == u"DATABASE")
    parts = {u"TARGET", u"TABLE", u"FIELD", u"PKVALUES"};
  else if (type == u"PROJECT" || type == u"INCLUDE" || type == u"SOURCE")
    return {};
  else {
    // Also a location without a type: nothing tells how to name it.
    unknown = true;
    return {};
  }
  // Empty parts are left out together with their dot. A STRING location with TARGET app.exe, no
  // UNITNAME and ITEMNAME Hello gives "app.exe.Strings.Hello". The result has to equal the context
  // of a scanned row, or the context pass of the merge finds nothing for it.
  WideString context;
  for (const char16_t* part : parts) {
    WideString text = part[0] == u'"' ? WideString(part + 1) : ChildText(location, part);
    if (text.empty()) continue;
    if (!context.empty()) context += u'.';
    context += text;
  }
  // Can still be empty for a known type, as for XML without a TARGET; Run then skips the row
  // without a warning.
  return context;
}


}  // namespace

bool IsOldDictionaryComponent(const std::string& className) {
  static const char* kNames[] = {"TZtBinaryDictionary", "TZtTextDictionary", "TZtDatabaseDictionary",
                                 "TZtUserDictionary",   "TZtTestDictionary", "TZtControlModule",
                                 "TZtDialogModule"};
  for (const char* name : kNames)
    if (SameAsciiText(className, name)) return true;
  return false;
}

namespace {

// Adapts the loader's interface to UpgradeProject. It keeps no state, so one object can serve
// every load.
class TGpr51Upgrader : public IProjectUpgrader {
 public:
  void Upgrade(TDocument& document, TGsXmlTag& root) override {
    const TOptions* options = GlobalOptions();
    // The report is held back just for console mode; when there are no global options it is shown.
    UpgradeProject(document, root, !(options && options->Mode() == omConsole));
  }
};

}  // namespace

void InstallProjectUpgrader() {
  // The loader receives a bare pointer, so the object has to outlive this call. Being a local
  // static it is built once, and a second call installs the same object again.
  static TGpr51Upgrader upgrader;
  SetProjectUpgrader(&upgrader);
}

bool UpgradeProject(TDocument& document, TGsXmlTag& root, bool showReport) {
  TTask* task = GlobalTask();
  // Run switches the summary mode off and can leave by an exception as well as by a return; the
  // guard switches it on again in both cases.
  TGsScopeExit summary([&] { task->SetSummaryMode(true); });
  TGpr51Reader reader;
  reader.Document = &document;
  reader.Root = &root;
  reader.ShowReport = showReport;
  return reader.Run();
}

void TGpr51Reader::AddReport(const WideString& text) {
  // The separator goes in front of every line but the first, so the report never ends with a line
  // break.
  if (!Report.empty()) Report += "\r\n";
  Report += "- " + WideToUtf8(text);
}

std::string TGpr51Reader::FileOf(TGsXmlTag& element, const char16_t* child) const {
  const std::string name = WideToUtf8(ChildText(element, child));
  // An empty name stays empty instead of being resolved against the project, which lets
  // CreateTarget test whether a file was given.
  if (name.empty()) return {};
  return Document->MakeAbsolutePath(name);
}

// Records the refused kind twice: in the list, which Run uses if the project ends up with no
// target, and as a warning, which the log gets in any case.
void TGpr51Reader::Unsupported(WideString& list, const ResourceString& kind, const ResourceString& warning) {
  if (!list.empty()) list += u", ";
  list += LoadResString(kind);
  GlobalTask()->Warning(LoadResString(warning));
}

// Maps the element's tag to a class name and a file, then creates the target through the factory.
// Each early return drops this one element, and Run goes on with the next.
void TGpr51Reader::CreateTarget(TGsXmlTag& element) {
  TTask* task = GlobalTask();
  const WideString name = element.Name;
  // FILENAME is the default source of the path; fromProject replaces it with PROJECTFILE for the
  // kinds that are described by a project file.
  std::string className, file = FileOf(element, u"FILENAME");
  auto fromProject = [&] { file = FileOf(element, u"PROJECTFILE"); };
  if (name == u"DELPHI_BINARY") {
    className = "TDelphiBinaryTarget";
  } else if (name == u"DELPHI_PROJECT" || name == u"CBUILDER_PROJECT") {
    // The project's executable sits beside it under the project's name.
    const std::string project = FileOf(element, u"PROJECTFILE");
    const std::string exe = std::filesystem::path(project).replace_extension(".exe").string();
    std::error_code ec;
    // The empty test is needed because an empty path with its extension replaced becomes ".exe",
    // which could exist in the current folder. With the error code, a failed lookup counts as a
    // missing file and does not throw.
    if (project.empty() || !std::filesystem::exists(exe, ec)) {
      const WideString message = Format(SNoExecutableFor, {project});
      UserInterface().ShowError(message);
      task->Error(message);
      return;
    }
    className = name == u"DELPHI_PROJECT" ? "TDelphiBinaryTarget" : "TCBuilderBinaryTarget";
    file = exe;
    const WideString converted = Format(SConvertedToBinary, {project, exe});
    AddReport(converted);
    task->WriteLine(converted);
  } else if (name == u"CBUILDER_BINARY") {
    className = "TCBuilderBinaryTarget";
  } else if (name == u"FORM") {
    // A form file is accepted just with the extension .rtm; any other goes to the list of
    // component kinds.
    if (SameAsciiText(std::filesystem::path(file).extension().string(), ".rtm")) {
      className = "TReportBuilderTarget";
    } else {
      Unsupported(components_, SKindComponentForms, SNoComponentForms);
      return;
    }
  } else if (name == u"VB_BINARY") {
    className = "TVisualBasicBinaryTarget";
  } else if (name == u"VISUAL_BASIC_PROJECT") {
    fromProject();
    className = SameAsciiText(std::filesystem::path(file).extension().string(), ".ebp")
                    ? "TEmbeddedVisualBasicProjectTarget"
                    : "TVisualBasicProjectTarget";
    // ACTION affects the report and the log alone; the class and the file are the same for every
    // value.
    if (ChildInt(element, u"ACTION") == 1) {
      const WideString converted = Format(SConvertedToSource, {file});
      AddReport(converted);
      task->WriteLine(converted);
    }
  } else if (name == u"CPP_BINARY") {
    className = "TWindowsResourceBinaryTarget";
  } else if (name == u"VISUAL_STUDIO_NET_PROJECT") {
    fromProject();
    className = "TVisualStudioNetProjectTarget";
  } else if (name == u"CSHARP_BUILDER_PROJECT") {
    fromProject();
    className = "TBorlandNetProjectTarget";
  } else if (name == u"NET_RESOURCE") {
    className = "TNetResourceTarget";
  } else if (name == u"JAVA_ME_RESOURCE" || name == u"JAVA_SE_RESOURCE") {
    className = "TJavaResourceTarget";
  } else if (name == u"JBUILDER_PROJECT") {
    fromProject();
    className = "TJBuilderTarget";
  } else if (name == u"PALM_BINARY") {
    className = "TPalmPRCTarget";
  } else if (name == u"SYMBIAN_PROJECT") {
    fromProject();
    className = "TSymbianTarget";
  } else if (name == u"XML") {
    className = "TXmlTarget";
  } else if (name == u"INI") {
    className = "TIniTarget";
  } else if (name == u"TEXT") {
    className = "TKeyTarget";
  } else if (name == u"DATABASE") {
    className = "TDatabaseTarget";
  } else if (name == u"ORACLEFORMS") {
    Unsupported(notYet_, SKindOracleForms, SNoOracleForms);
    return;
  } else if (name == u"XHTML") {
    Unsupported(notYet_, SKindXhtml, SNoXhtml);
    return;
  } else if (name == u"SYMBIAN_RESOURCE") {
    Unsupported(notYet_, SKindSymbian, SNoSymbianResource);
    return;
  } else if (name == u"SOURCE") {
    Unsupported(components_, SKindComponentSource, SNoComponentSource);
    return;
  } else if (name == u"JAVA") {
    Unsupported(noLonger_, SKindJavaSource, SNoJavaSource);
    return;
  } else if (name == u"VISUALJ_PROJECT") {
    Unsupported(noLonger_, SKindVisualJ, SNoVisualJ);
    return;
  } else if (name == u"WML") {
    Unsupported(noLonger_, SKindWap, SNoWap);
    return;
  } else if (name == u"STREAMSERVE") {
    Unsupported(noLonger_, SKindStreamServe, SNoStreamServe);
    return;
  } else {
    // An unknown tag enters none of the three lists, so a project made up of such tags ends with
    // the general failure in Run.
    task->Warning(Format(SUnknownTarget51, {name}));
    return;
  }
  TTargetFactory* factory = TTargetFactory::Instance();
  // A missing factory and an unregistered class end the same way, with a warning that names the
  // class.
  TTargetClass cls = factory ? factory->FindClass(className) : nullptr;
  if (!cls) {
    task->Warning(Format(SUpgradeTargetMissing, {className}));
    return;
  }
  std::unique_ptr<TTarget> target = cls->Create();
  // Only storage targets take a file name. A database target reads its settings from the element
  // itself.
  if (auto* storage = dynamic_cast<TStorageTarget*>(target.get()); storage && !file.empty())
    storage->SetFileName(file);
  if (auto* database = dynamic_cast<TDatabaseTarget*>(target.get())) database->ReadDatabase(element);
  Document->InsertTarget(std::move(target), false);
}

// Returns false for a malformed root or a cancelled read and throws when no target could be made.
// Languages, targets and scanned rows added before such an exit are not taken out again here.
bool TGpr51Reader::Run() {
  TTask* task = GlobalTask();
  // A hold on a null document does nothing, so it can stand before the check of Document below.
  THold hold(Document);
  task->SetSummaryMode(false);
  Report.clear();
  notYet_.clear();
  components_.clear();
  noLonger_.clear();
  auto invalid = [&] {
    task->Failed(LoadResString(SInvalidProjectFile));
    return false;
  };
  if (!Document || !Root) return invalid();
  TGsXmlTag* data = Root->FindTag(u"DATA", -1);
  TGsXmlTag* languages = data ? data->FindTag(u"LANGUAGES", -1) : nullptr;
  if (!languages) return invalid();
  for (int i = 0; i < languages->ChildCount(); ++i) {
    TGsXmlTag& l = *languages->GetChild(i);
    if (l.Name != u"LANGUAGE") continue;
    // The attribute wins and the ID child is the fallback. Empty and already known codes are
    // skipped: de, fr, de gives two columns.
    WideString code = l.Attributes.ReadString(u"language");
    if (code.empty()) code = ChildText(l, u"ID");
    if (!code.empty() && Document->IndexOfLanguage(code) < 0) Document->AddLanguageCode(WideToUtf8(code));
  }
  if (Document->GetLanguageCount() > 0) Document->SetCurrentLanguage(0);

  TGsXmlTag* targets = Root->FindTag(u"TARGETS", -1);
  if (!targets) targets = Root->FindTag(u"SCANTARGETS", -1);
  if (!targets) return invalid();
  // Text and comment nodes between the elements are passed over; CreateTarget would report them as
  // unknown targets.
  for (int i = 0; i < targets->ChildCount(); ++i)
    if (targets->GetChild(i)->Kind == xnElement || targets->GetChild(i)->Kind == xnEmptyElement)
      CreateTarget(*targets->GetChild(i));
  task->Finish();

  // One surviving target is enough to go on. With none, the first non-empty list decides: a
  // project with one XHTML and one WML target gets the not-yet message, which names just the XHTML
  // kind.
  if (Document->GetTargetCount() == 0) {
    if (!notYet_.empty())
      throw EUpgradeException(Format(SUpgradeNotYet, {notYet_}), "NotYetImplemented");
    if (!components_.empty()) throw EMigrationException(Format(SUpgradeComponents, {components_}));
    if (noLonger_.empty()) throw Exception(SUpgradeFailed);
    throw EUpgradeException(Format(SUpgradeNoLonger, {noLonger_}), "NotSupportedAnyMore");
  }
  // The merge fills rows that exist and adds none, so the scan has to come first.
  Document->Scan();

  TGsXmlTag* rows = data->FindTag(u"ROWS", -1);
  if (!rows) return invalid();
  const int languageCount = Document->GetLanguageCount();
  TImportDatas datas;
  {
    // Ends the reading progress on cancel too. The block closes before the merge, which starts a
    // progress of its own on the same task.
    TGsScopeExit finish([&] { task->Finish(); });
    task->Start(LoadResString(SReading51Data), rows->ChildCount(), true);
    for (int r = 0; r < rows->ChildCount(); ++r) {
      TGsXmlTag& row = *rows->GetChild(r);
      TGsXmlTag* location = row.Name == u"ROW" ? row.FindTag(u"LOCATION", -1) : nullptr;
      if (location) {
        bool unknown = false;
        const WideString context = ContextOf(*location, unknown);
        if (unknown) task->Warning(Format(SUnknownLocation51, {ChildText(*location, u"TYPE")}));
        if (!context.empty()) {
          auto entry = std::make_unique<TImportData>(languageCount);
          entry->Context = context;
          entry->Native = UpgradeDecode(ChildText(row, u"NATIVE"));
          for (int i = 0; i < row.ChildCount(); ++i) {
            TGsXmlTag& t = *row.GetChild(i);
            if (t.Name != u"TRANSLATION") continue;
            // The index is the document's language column. A translation in a language that was
            // not listed under LANGUAGES is dropped, as is an empty value.
            const int index = Document->IndexOfLanguage(t.Attributes.ReadString(u"language"));
            const WideString value = UpgradeDecode(ChildText(t, u"VALUE"));
            if (index < 0 || value.empty()) continue;
            entry->GetTranslation(index).Text = value;
            // Every status but 1, a missing one included, is read as not ready. The context pass
            // of the merge may still raise it to the import status setting.
            entry->GetTranslation(index).Status = ChildInt(t, u"STATUS") == 1 ? tsReady : tsNotReady;
          }
          entry->Comment = ChildText(row, u"COMMENT");
          entry->DoNotTranslate = ChildFlag(row, u"NOTRANSLATE");
          entry->RowStatus = ChildFlag(row, u"NEW") ? rsNew : rsInUse;
          entry->MessageString = static_cast<std::uint8_t>(ChildInt(row, u"MESSAGESTRING"));
          entry->MaxCharacters = ChildInt(*location, u"CHARS");
          entry->MaxPixels = ChildInt(*location, u"PIXELS");
          datas.Add(std::move(entry));
        }
      }
      // Skipped children are stepped too, since the total is the child count.
      task->Step();
      if (task->IsCancelled()) return false;
    }
    task->WriteLine(LoadResString(S51DataRead));
  }

  TImportOptions options = TImportOptions::ForUpgrade();
  TImportLanguages importLanguages;
  // Entry column i maps to project column i because the entries were filled by the document's own
  // language index.
  for (int i = 0; i < languageCount; ++i)
    importLanguages.AddColumn(Document->GetLanguage(i), Document->GetLanguageCode(i), i);
  TImporter::Merge(*Document, datas, importLanguages, options);

  if (TGsXmlTag* excluded = Root->FindTag(u"EXCLUDESTRINGS", -1)) {
    // Every child's value is taken, whatever its tag name.
    for (int i = 0; i < excluded->ChildCount(); ++i) {
      auto field = std::make_unique<TStringField>();
      field->SetAsText(excluded->GetChild(i)->Value);
      Document->ExcludedNatives().AddUnique(std::move(field));
    }
  }
  Document->Modified();
  task->WriteLine(WideString());
  // Conversions noted by CreateTarget decide whether the report opens. Notes and hints from the
  // log are then added to it, but do not open it by themselves.
  if (ShowReport && !Report.empty()) {
    for (int i = 0; i < task->GetLineCount(); ++i)
      if (task->GetLineKind(i) == lkNote || task->GetLineKind(i) == lkHint) AddReport(task->GetLine(i));
    const std::string manual =
        (std::filesystem::path(ProgramDir()) / "602_VCL_Migration_Tutorial.pdf").string();
    ShowInformation(LoadResString(SUpgradeInformationCaption), Format(SUpgradeInformation, {Report}), manual, false);
  }
  task->WriteLine(LoadResString(SUpgradeCompleted));
  return true;
}

}  // namespace gs

/*
 * Localizes report templates, each holding one binary form stream. The target's own file is
 * processed into the form kept on the target, while another file goes to the form of a child node
 * found or created under its relative path. Both ways end in ProcessReport, which reads the file
 * whole, runs the form over the stream and, when building, writes the localized copy. The font
 * replacements belong to the target and are compared, copied, saved and loaded with it.
 */
#include "targets/windows/vcl/report_target.h"

#include <filesystem>

#include "foundation/byte_writer.h"
#include "foundation/file_utils.h"
#include "foundation/object_strings.h"
#include "foundation/text_renderers.h"
#include "foundation/xml_document.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/options/options.h"
#include "targets/windows/vcl/vcl_strings.h"

namespace gs {

namespace report_target {

const TBitmap* ReportBitmap() {
  if (const TBitmap* bitmap = ProgramBitmap("ReportBuilder")) return bitmap;
  return ProgramBitmap("Form");
}

// Report files are read whole; a template is a few hundred kilobytes.
std::string ReadReport(const std::string& fileName) {
  // When the size cannot be determined the limit is not applied; the failure is left to the read
  // below, which raises with the system's message.
  std::error_code ec;
  const auto size = std::filesystem::file_size(fileName, ec);
  if (!ec && size > limits::kMaxBinaryFileSize)
    throw EFormatError(fileName, 0, "report file", Format(SVclFileTooLarge, {static_cast<long long>(size)}));
  std::string bytes;
  if (const int error = ReadFileContents(fileName, bytes); error != 0)
    throw Exception(STextOpenError, {Utf8ToWide(fileName), Utf8ToWide(std::generic_category().message(error))});
  return bytes;
}

}  // namespace report_target


TReportBuilderNode::TReportBuilderNode() : form_(std::make_unique<TVclForm>()) { form_->SetNode(this); }

TReportBuilderNode::~TReportBuilderNode() {
  // SetNode gave the form a pointer to this node. Resetting it here destroys it before the links
  // are freed, not afterwards with the other members.
  form_.reset();
  FreeLinks();
}

const TBitmap* TReportBuilderNode::GetBitmap() const { return report_target::ReportBitmap(); }

TReportBuilderTarget::TReportBuilderTarget()
    : fontChanges_(std::make_unique<TChangeFonts>(fpVcl)), form_(std::make_unique<TVclForm>()) {
  // These are only starting values: a "fonts" tag or an Assign can change them later.
  if (const TOptions* options = GlobalOptions()) options->Vcl.LoadFontsInto(*fontChanges_);
  form_->SetNode(this);
  CreateComponents();
}

TReportBuilderTarget::~TReportBuilderTarget() {
  form_.reset();
  FreeLinks();
}

const TFileData& TReportBuilderTarget::GetFileType(int) const {
  static const TFileData kType{&SVclReportFiles, "rtm"};
  return kType;
}

WideString TReportBuilderTarget::GetKindName() const { return LoadResString(SVclReportKind); }
const TBitmap* TReportBuilderTarget::GetBitmap() const { return report_target::ReportBitmap(); }

void TReportBuilderTarget::BeginTask() {
  if (TTask* task = GlobalTask()) task->WriteLine({});
}

bool TReportBuilderTarget::HasSameSettings(const TNode& other) const {
  const auto* o = dynamic_cast<const TReportBuilderTarget*>(&other);
  return o && TFilesTarget::HasSameSettings(other) && fontChanges_->IsEqual(*o->fontChanges_);
}

void TReportBuilderTarget::Assign(const TGsObject& source) {
  TFilesTarget::Assign(source);
  if (const auto* s = dynamic_cast<const TReportBuilderTarget*>(&source)) {
    // Comparing first keeps an Assign of equal fonts from marking the target as modified.
    if (!fontChanges_->IsEqual(*s->fontChanges_)) {
      fontChanges_->Assign(*s->fontChanges_);
      Modified();
    }
  }
}

void TReportBuilderTarget::WriteChildren(TGsXmlFile& file) const {
  // Marking comes before writing, so that whatever it changes in the list is in the XML.
  if (TDocument* document = GetDocument()) document->MarkChangedFonts(*fontChanges_);
  fontChanges_->WriteToXml(file, u"fonts");
  TFilesTarget::WriteChildren(file);
}

void TReportBuilderTarget::ReadFromTag(TGsXmlTag& tag) {
  // Without a "fonts" tag the list keeps the replacements the constructor loaded from the options.
  if (TGsXmlTag* fonts = tag.FindTag(u"fonts")) fontChanges_->LoadFromTag(fonts);
  TFilesTarget::ReadFromTag(tag);
}

void TReportBuilderTarget::ProcessFile(const std::string& fileName, bool build) {
  TFilesTarget::ProcessFile(fileName, build);
  // Both paths are made absolute and normalized, so "sub/../a.rtm" and "a.rtm" compare as the same
  // file.
  const std::filesystem::path own = std::filesystem::absolute(GetFileName()).lexically_normal();
  const std::filesystem::path file = std::filesystem::absolute(fileName).lexically_normal();
  if (file == own) {
    ProcessReport(fileName, build, *form_);
    return;
  }
  // With the target at C:/app/main.rtm, C:/app/sub/x.rtm becomes the node "sub/x.rtm". Where no
  // relative path exists, as between two drives, the result is empty and the full path names the
  // node.
  std::string relative = file.lexically_relative(own.parent_path()).generic_string();
  if (relative.empty()) relative = file.generic_string();
  auto* node = FindOrCreateNodeOf<TReportBuilderNode>(Utf8ToWide(relative));
  ProcessReport(fileName, build, node->Form());
}

void TReportBuilderTarget::ProcessReport(const std::string& fileName, bool build, TVclForm& form) {
  TTask* task = GlobalTask();
  TDocument* doc = GetDocument();
  std::string output;
  if (build) {
    TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
    output = LocalizedFile().GetFileNameForLanguage(fileName, language, false);
    if (task)
      task->Write(Format(SVclReportCreating, {Utf8ToWide(output), language ? language->GetDefaultLocalizedName() : WideString(),
                                              Utf8ToWide(fileName)}));
  } else if (task) {
    task->Write(Format(SVclReportScanning, {Utf8ToWide(fileName)}));
  }
  // Reading, checking and processing come before anything is written, so an exception on the way
  // leaves an existing output file as it was.
  const std::string bytes = report_target::ReadReport(fileName);
  ByteReader input(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), fileName);
  if (bytes.size() < 4 || bytes.compare(0, 4, "TPF0") != 0) throw Exception(Format(SVclNotReportFile, {Utf8ToWide(fileName)}));
  // The form's processing starts behind the signature, so the input skips it here and the output
  // gets its own copy below.
  input.Skip(4, "form stream signature");
  ByteWriter writer;
  if (build) writer.WriteString("TPF0");
  form.ProcessStream(build, input, build ? &writer : nullptr);
  if (build) {
    writer.WriteU8(0);
    // The output may lie in a language folder that does not exist yet, so the folder is made
    // before the write.
    ForceDirectoryPath(std::filesystem::path(output).parent_path().string());
    const std::vector<std::uint8_t>& data = writer.Data();
    if (const int error = WriteFileAtomically(
            output, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        error != 0)
      throw Exception(SVclCannotWrite, {Utf8ToWide(output), Utf8ToWide(std::generic_category().message(error))});
  }
  if (task) task->Ok();
}

}  // namespace gs

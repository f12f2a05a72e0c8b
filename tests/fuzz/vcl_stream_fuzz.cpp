// Binary form streams from any bytes: the primitive values of the stream
// class and the bitmap data of a form property (the first byte chooses the
// order of reads); then the whole stream read into a form model and written
// again, the components dialog's reading of it, and the compiler's resource
// string list and the class declarations of a unit read from the bytes as
// text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "formmodel/components/platform_properties.h"
#include "program_fuzz_support.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "targets/windows/vcl/vcl_form_nodes.h"
#include "targets/windows/vcl/vcl_projects.h"

namespace {

void FuzzPrimitives(const std::string& bytes) {
  gs::TVclStream stream;
  stream.SetContent(bytes);
  try {
    for (int step = 0; step < 64 && stream.Position() < stream.Size(); ++step) {
      switch (stream.ReadByte() % 4) {
        case 0: stream.ReadInteger(); break;
        case 1: stream.ReadShortString(); break;
        case 2: stream.ReadShortWideString(); break;
        default: stream.WriteShortString(stream.ReadShortString()); break;
      }
    }
  } catch (const gs::EFormatError&) {
  }
  gs::TVclProperty glyph("Glyph.Data", gs::vkBinary);
  glyph.Data = bytes;
  try {
    glyph.SetBitmapBytes(glyph.GetBitmapBytes());
  } catch (const gs::EFormatError&) {
  }
}

void FuzzFormStream(const std::string& bytes) {
  // With or without the signature the rest is one root component.
  const std::size_t start = bytes.compare(0, 4, "TPF0") == 0 ? 4 : 0;
  const gs::ByteSpan data(reinterpret_cast<const std::uint8_t*>(bytes.data()) + start, bytes.size() - start);
  gs::TVclForm form;
  for (int pass = 0; pass < 2; ++pass) {
    gs::ByteReader input(data, "fuzz form");
    gs::ByteWriter output;
    try {
      form.ProcessStream(pass == 1, input, &output);
    } catch (const gs::Exception&) {
    }
  }
  gs::ByteReader input(data, "fuzz form");
  gs::WideString caption;
  std::vector<gs::TVclComponentItem> items;
  try {
    gs::DescribeFormStream(input, caption, items);
  } catch (const gs::Exception&) {
  }
}

void FuzzTexts(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < 256) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  gs::TVclDrcFile drc;
  try {
    drc.LoadFromLines(lines);
    if (!drc.Items().empty()) drc.FindById(drc.Items().front().Id);
  } catch (const gs::Exception&) {
  }
  std::vector<gs::TVclPathItem> classes;
  gs::TVclSearchPath::ScanUnitText("fuzz.pas", bytes, classes);
  gs::TVclIniFile ini;
  ini.LoadFromText(bytes);
  ini.ReadSectionValues("Resource DLL Projects");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    gs::fuzzing::InitializeProgram("vcl_stream");
    return true;
  }();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  FuzzPrimitives(bytes);
  FuzzFormStream(bytes);
  FuzzTexts(bytes);
  return 0;
}

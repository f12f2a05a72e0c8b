// What the VCL form tests share: real form streams made from their text
// form by Free Pascal's class library (a small converter program built with
// fpc once per test process), Delphi-like programs built with mingw-w64
// that hold such streams as RCDATA beside a DVCLAL resource, and a fixture
// with a document whose targets are VCL binaries or report files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "binary_target_test_support.h"
#include "targets/windows/vcl/report_target.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "targets/windows/vcl/vcl_form_nodes.h"
#include "tools/pe_fixture_builder.h"

namespace gs::testing_tools {

inline const char* kVclConverterSource = R"PAS(program vclconv;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
var
  input, output: TFileStream;
begin
  if ParamCount <> 3 then Halt(2);
  input := TFileStream.Create(ParamStr(2), fmOpenRead);
  output := TFileStream.Create(ParamStr(3), fmCreate);
  try
    if ParamStr(1) = 't2b' then
      ObjectTextToBinary(input, output)
    else
      ObjectBinaryToText(input, output);
  finally
    output.Free;
    input.Free;
  end;
end.
)PAS";

// The converter program; empty with the reason in why when fpc is missing
// or the build failed.
inline const std::string& VclConverter(std::string& why) {
  static std::string tool;
  static std::string error;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (!HaveTool("fpc")) {
      error = "fpc is not installed (fp-compiler)";
    } else {
      const std::filesystem::path dir = TestWorkDir("vclconv");
      WriteText(dir / "vclconv.pas", kVclConverterSource);
      const std::string d = dir.string();
      if (RunTool("fpc", {"-O1", "-FE" + d, "-FU" + d, "vclconv.pas"}, d, error)) tool = (dir / "vclconv").string();
    }
  }
  why = error;
  return tool;
}

// The binary form stream ("TPF0" and the root) of a form text; fails the
// test when the converter rejects it.
inline std::string FormTextToStream(const std::string& text) {
  std::string why;
  const std::string& tool = VclConverter(why);
  EXPECT_FALSE(tool.empty()) << why;
  const std::filesystem::path dir = MakeUniqueTestDir("vclt2b");
  WriteText(dir / "form.txt", text);
  std::string error;
  EXPECT_TRUE(RunTool(tool, {"t2b", (dir / "form.txt").string(), (dir / "form.bin").string()}, dir.string(), error))
      << error;
  return ReadFileBytes(dir / "form.bin");
}

// The text form the class library reads out of a stream ("TPF0" first).
inline std::string FormStreamToText(const std::string& stream) {
  std::string why;
  const std::string& tool = VclConverter(why);
  EXPECT_FALSE(tool.empty()) << why;
  const std::filesystem::path dir = MakeUniqueTestDir("vclb2t");
  WriteFileBytes(dir / "form.bin", stream);
  std::string error;
  EXPECT_TRUE(RunTool(tool, {"b2t", (dir / "form.bin").string(), (dir / "form.txt").string()}, dir.string(), error))
      << error;
  return ReadFileBytes(dir / "form.txt");
}

#define VCL_REQUIRE_CONVERTER()                                   \
  do {                                                            \
    std::string why_;                                             \
    if (VclConverter(why_).empty()) GTEST_SKIP() << why_;         \
  } while (0)

// A C string of a resource script holding bytes.
inline std::string RcBytes(const std::string& bytes) {
  std::string out;
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// A 32-bit program holding each stream as an RCDATA resource of that name,
// a DVCLAL resource (unless told otherwise) and a string table; empty with
// the reason in why when mingw-w64 is missing.
inline std::string BuildVclProgram(const std::filesystem::path& dir, const std::map<std::string, std::string>& forms,
                                   const std::map<int, std::string>& strings, std::string& why,
                                   bool withDvclal = true, const std::string& name = "project1.exe",
                                   const std::string& mainSource = "int main(void) { return 0; }\n") {
  why = Missing(PeArch::kX86);
  if (!why.empty()) return {};
  std::filesystem::create_directories(dir);
  const std::filesystem::path build = MakeUniqueTestDir("vclpe");
  std::string rc = "#include <windows.h>\nLANGUAGE 0x09, 0x01\n";
  int index = 0;
  for (const auto& [resource, stream] : forms) {
    const std::string file = "form" + std::to_string(index++) + ".bin";
    WriteFileBytes(build / file, stream);
    rc += resource + " RCDATA \"" + file + "\"\n";
  }
  if (withDvclal) {
    WriteFileBytes(build / "dvclal.bin", std::string("\x26\x3d\x4f\x38\xc2\x82\x37\xb8\xf3\x24\x42\x03\x17\x9b\x3a\x83", 16));
    rc += "DVCLAL RCDATA \"dvclal.bin\"\n";
  }
  if (!strings.empty()) {
    rc += "STRINGTABLE\nBEGIN\n";
    for (const auto& [id, text] : strings) rc += "  " + std::to_string(id) + ", \"" + text + "\"\n";
    rc += "END\n";
  }
  WriteText(build / "program.rc", rc);
  WriteText(build / "main.c", mainSource);
  const std::string pre = MingwPrefix(PeArch::kX86);
  const std::string d = build.string();
  if (!RunTool(pre + "windres", {"-i", "program.rc", "-o", "program.res.o"}, d, why)) return {};
  const std::string exe = (dir / name).string();
  if (!RunTool(pre + "gcc", {"-o", exe, "main.c", "program.res.o"}, d, why)) return {};
  return exe;
}

class VclTest : public WinBinaryTest {
 protected:
  void SetUp() override {
    WinBinaryTest::SetUp();
    RegisterVclTargets();
  }

  template <class T = TDelphiBinaryTarget>
  T* AddVclTarget(const std::string& file, const char* native = "en") {
    auto target = std::make_unique<T>();
    target->SetFileName(file);
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode(native));
    target->SetName(Utf8ToWide(std::filesystem::path(file).filename().string()));
    T* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    return raw;
  }

  // The form node of a resource below a VCL target.
  static TVclFormNode* FormNode(TNode& target, const WideString& resource) {
    TNode* forms = target.FindNode(u"Forms");
    return forms ? dynamic_cast<TVclFormNode*>(forms->FindNode(resource)) : nullptr;
  }
  // The stream of an RCDATA resource of a built program.
  static std::string FormResource(const std::string& exe, const WideString& name, int language = -1) {
    auto module = PeModule::LoadFromFile(exe);
    const PeResource* r = language < 0 ? module->Find(TWinResourcePointer(std::uint16_t{10}), TWinResourcePointer::FromName(name))
                                       : module->Find(TWinResourcePointer(std::uint16_t{10}), TWinResourcePointer::FromName(name),
                                                      static_cast<std::uint16_t>(language));
    if (!r) return {};
    std::vector<std::uint8_t> buffer;
    ByteSpan data = module->DataOf(*r, buffer);
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
  }
};

}  // namespace gs::testing_tools

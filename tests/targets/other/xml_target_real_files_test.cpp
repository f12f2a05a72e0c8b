// XML files of real Debian packages: an untranslated build under rules that
// select text nodes gives the input back byte for byte (for the files of
// several languages, their German elements read as the translations).
#include <gtest/gtest.h>

#include <filesystem>

#include "targets/other/xml_target_test_support.h"

namespace gs::testing {
namespace {

struct TRealFile {
  const char* Path;
  const char* Package;
  const char16_t* Root;
  std::vector<const char16_t*> Rules;
};

const TRealFile kRealFiles[] = {
    {"/usr/share/mime/packages/freedesktop.org.xml", "shared-mime-info", u"mime-info",
     {u"mime-type.comment", u"mime-type.acronym", u"mime-type.expanded-acronym"}},
    {"/etc/fonts/fonts.conf", "fontconfig-config", u"fontconfig", {u"description"}},
    {"/usr/share/metainfo/org.winehq.wine.appdata.xml", "wine", u"component",
     {u"name", u"summary", u"description.p"}},
    {"/usr/share/metainfo/org.freedesktop.appstream.cli.metainfo.xml", "appstream", u"component",
     {u"name", u"summary", u"description.p", u"description.ul.li"}},
};

class XmlTargetRealFiles : public XmlTargetTest, public ::testing::WithParamInterface<TRealFile> {};

TEST_P(XmlTargetRealFiles, UntranslatedBuildIsByteIdentical) {
  const TRealFile& file = GetParam();
  if (!std::filesystem::exists(file.Path)) GTEST_SKIP() << file.Path << " is missing (package " << file.Package << ")";
  const std::string input = testing_tools::ReadFileBytes(file.Path);
  TXmlTarget* target = AddTarget(std::filesystem::path(file.Path).filename().string(), input);
  // All paths of the case at once.
  TXmlTagKey key;
  {
    auto built = std::make_unique<TXmlTagKey>();
    built->Name = file.Root;
    for (const char16_t* path : file.Rules) {
      TXmlTagKey* current = built.get();
      std::u16string_view rest(path);
      while (!rest.empty()) {
        const std::size_t dot = rest.find(u'.');
        const std::u16string_view part = rest.substr(0, dot);
        TXmlTagKey* next = current->FindTagKey(part);
        current = next ? next : current->AddTagKey(WideString(part));
        if (dot == std::u16string_view::npos) break;
        rest.remove_prefix(dot + 1);
      }
    }
    key.Assign(*built);
  }
  target->SetKey(key);
  Scan();
  EXPECT_GT(target->GetRowCount(), 0);
  EXPECT_FALSE(LogHas("Error")) << ::testing::PrintToString(LogLines());
  // A file of several languages is built as the scan chose: the file of
  // all languages, whose German elements the scan took as translations.
  const bool multilingual = target->GetOutputItems().Has(oiMultilingualFile);
  if (multilingual)
    doc->BuildAll();
  else
    Build();
  const std::string output = ReadFile(OutputOf(*target, multilingual));
  EXPECT_EQ(output.size(), input.size());
  EXPECT_TRUE(output == input) << "first difference at byte "
                               << std::mismatch(input.begin(), input.end(), output.begin(), output.end()).first -
                                      input.begin();
}

INSTANTIATE_TEST_SUITE_P(Debian, XmlTargetRealFiles, ::testing::ValuesIn(kRealFiles),
                         [](const ::testing::TestParamInfo<TRealFile>& info) {
                           std::string name = info.param.Package;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace gs::testing

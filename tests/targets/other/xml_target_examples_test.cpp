// The example files of xmlstarlet: documents without a declaration, with an
// internal DTD whose entities the text and attributes refer to, in a code
// page. An untranslated build under rules that select their texts gives
// each one back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "targets/other/xml_target_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

struct TExample {
  const char* File;
  const char16_t* Root;
  std::vector<const char16_t*> Rules;
};

const char kExamples[] = "/usr/share/doc/xmlstarlet/examples/xml/";

const TExample kExampleFiles[] = {
    {"S0.xml", u"doc", {u"el"}},
    {"structure.xml", u"a1", {u"a11.a111", u"a12"}},
    {"c14n-default-attr.xml", u"doc", {u"=attr"}},
    {"books.xml", u"books", {u"book.title", u"book.author"}},
    {"table.xml", u"xml", {u"table.rec.stringField"}},
};

class XmlTargetExamples : public XmlTargetTest, public ::testing::WithParamInterface<TExample> {};

TEST_P(XmlTargetExamples, UntranslatedBuildIsByteIdentical) {
  const TExample& example = GetParam();
  const std::string path = std::string(kExamples) + example.File;
  if (!fs::exists(path)) GTEST_SKIP() << path << " is missing (package xmlstarlet)";
  const std::string input = testing_tools::ReadFileBytes(path);
  TXmlTarget* target = AddTarget(example.File, input);
  auto key = std::make_unique<TXmlTagKey>();
  key->Name = example.Root;
  for (const char16_t* rule : example.Rules) {
    TXmlTagKey* current = key.get();
    std::u16string_view rest(rule);
    while (!rest.empty()) {
      const std::size_t dot = rest.find(u'.');
      const std::u16string_view part = rest.substr(0, dot);
      if (part.front() == u'=') {
        current->AddAttributeKey(WideString(part.substr(1)));
        break;
      }
      TXmlTagKey* next = current->FindTagKey(part);
      current = next ? next : current->AddTagKey(WideString(part));
      if (dot == std::u16string_view::npos) break;
      rest.remove_prefix(dot + 1);
    }
  }
  target->SetKey(*key);
  Scan();
  EXPECT_EQ(task.GetErrors(), 0) << ::testing::PrintToString(LogLines());
  target->SetOutputItems({oiLocalizedFile});
  Build();
  const std::string output = ReadFile(OutputOf(*target));
  const std::size_t differs = std::mismatch(input.begin(), input.end(), output.begin(), output.end()).first - input.begin();
  EXPECT_TRUE(output == input) << "first difference at byte " << differs << ":\n"
                               << output.substr(differs < 40 ? 0 : differs - 40, 120) << "\ninstead of\n"
                               << input.substr(differs < 40 ? 0 : differs - 40, 120);
}

INSTANTIATE_TEST_SUITE_P(Xmlstarlet, XmlTargetExamples, ::testing::ValuesIn(kExampleFiles),
                         [](const ::testing::TestParamInfo<TExample>& info) {
                           std::string name = info.param.File;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// An internal entity: the row reads what it stands for; the file keeps the
// reference where nothing changed and takes the translation where it did.
TEST_F(XmlTargetTest, InternalEntityReferencesStayReferences) {
  const std::string path = std::string(kExamples) + "unicode.xml";
  if (!fs::exists(path)) GTEST_SKIP() << path << " is missing (package xmlstarlet)";
  const std::string input = testing_tools::ReadFileBytes(path);
  ASSERT_NE(input.find("<!ENTITY ccedil \"&#231;\">"), std::string::npos);
  TXmlTarget* target = AddTarget("unicode.xml", input);
  target->SetKey(*Rules(u"doc", {u"test", u"test.=lang"}));
  Scan();
  TRow* lang = FindRow(*target, "unicode.xml.doc.test[2].=lang");
  ASSERT_TRUE(lang);
  EXPECT_EQ(lang->GetNative()->GetAsText(), u"fran\u00e7ais");
  Build();
  EXPECT_NE(ReadFile(OutputOf(*target)).find("<test lang=\"fran&ccedil;ais\">entity ref.</test>"), std::string::npos)
      << ReadFile(OutputOf(*target));
  Translate(lang, u"Fran\u00e7ais de France");
  Build();
  EXPECT_NE(ReadFile(OutputOf(*target)).find("<test lang=\"Fran\xC3\xA7" "ais de France\">entity ref.</test>"),
            std::string::npos)
      << ReadFile(OutputOf(*target));
  EXPECT_NE(ReadFile(OutputOf(*target)).find("<!ENTITY ccedil \"&#231;\">"), std::string::npos);
}

}  // namespace
}  // namespace gs::testing

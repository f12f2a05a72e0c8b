// Every class a project file can name is registered by the programs'
// start-up call; a registration lost to the linker shows here.
#include "exchange/program_classes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/objects.h"
#include "project/model/nodes.h"
#include "project/persistent_fields_support.h"
#include "platform/unicode.h"
#include "project/targets/project_targets.h"
#include "project/targets/targets.h"
#include "tm/engine/stemmers.h"

namespace gs {
namespace {

TEST(ProgramClasses, EveryTargetKindAndNodeClassIsRegistered) {
  RegisterProgramClasses();
  RegisterProgramClasses();  // a second call changes nothing

  TTargetFactory* factory = TTargetFactory::Instance();
  ASSERT_NE(factory, nullptr);
  for (const char* name :
       {"TSourceTarget", "TVisualBasicBinaryTarget", "TWindowsResourceBinaryTarget", "TSymbianTarget"})
    EXPECT_NE(factory->FindClass(name), nullptr) << name;

  for (const char* name :
       {"TStringLink", "TBinaryLink", "TBooleanLink", "TFontLink", "TSourceNode", "TWinBinaryBitmapNode",
        "TWinBinaryCursorNode", "TWinBinaryCustomNode", "TWinBinaryIconNode", "TWinBinaryMessageNode",
        "TWinBinaryStringNode", "TWinBinaryVersionNode", "TWinBinaryBitmapFolder", "TWinBinaryCursorFolder",
        "TWinBinaryCustomFolder", "TWinBinaryIconFolder", "TWinBinaryManifestFolder", "TWinBinaryMessageFolder",
        "TWinBinaryStringFolder", "TWinBinaryVersionFolder", "TSymbianResourceFileNode", "TSymbianMenuNode",
        "TSymbianResourceFolder", "TSymbianMenuItem"})
    EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered(name)) << name;

  // Files of each kind find their target class.
  for (const auto& [file, kind] : {std::pair<const char*, const char*>{"hello.c", "TSourceTarget"},
                                   {"Main.java", "TSourceTarget"},
                                   {"unit1.pas", "TSourceTarget"},
                                   {"app.js", "TSourceTarget"},
                                   {"app.mmp", "TSymbianTarget"}}) {
    TTargetClass found = factory->FindClassForFile(file);
    ASSERT_NE(found, nullptr) << file;
    EXPECT_STREQ(found->Name, kind) << file;
  }

  // A memory's fuzzy lookup stems through the registered language
  // stemmers; without them every language would get the neutral one.
  std::vector<AnsiString> languages;
  TTmStemmerFactory::Instance().EnumerateLanguages(languages);
  for (const char* code : {"fr", "en", "de"}) {
    EXPECT_NE(std::find(languages.begin(), languages.end(), code), languages.end()) << code;
    EXPECT_EQ(TTmStemmerFactory::Instance().CreateStemmer(std::string(code) + "_XX")->GetLanguage(), code);
  }
  EXPECT_EQ(TTmStemmerFactory::Instance().CreateStemmer("en_US")->Stem(u"files"), u"file");
}

// Every class the programs register, from every library: those that declare
// persistent fields keep each of them through a write, a read and a copy.
TEST(ProgramClasses, EveryRegisteredClassRoundTripsItsDeclaredFields) {
  RegisterProgramClasses();
  // Nodes carry a name in every project file; a nameless resource folder
  // names itself after its resource type when it is read.
  testing_tools::ExpectEveryRegisteredClassRoundTrips([](TGsObject& object) {
    if (auto* node = dynamic_cast<TNode*>(&object)) node->SetName(u"n");
    // A member folder of a project group is named after its project file.
    if (auto* member = dynamic_cast<TProjectFolder*>(&object)) member->SetName(Utf8ToWide(member->GetFileName()));
  });
  // The program registers the classes of every library, not only the
  // project model's.
  for (const char* name : {"TStringLink", "TIniNode", "TSourceNode", "TWinBinaryStringNode"})
    EXPECT_TRUE(TGsObject::ClassRegistry().IsRegistered(name)) << name;
}

}  // namespace
}  // namespace gs

// The options-file form of an engine memory: what the default memory writes
// back, how an item becomes a memory again, and that no password is stored
// in the clear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "foundation/xml_document.h"
#include "platform/secret_store.h"
#include "platform/unicode.h"
#include "tm/db/password_cipher.h"
#include "tm/engine/engine_memory.h"
#include "tm/engine/tm_local.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Points the data home at a fresh folder and swaps in an in-memory secret store, so a test's
// default memory and passwords stay apart from the user's own. The store lasts for one test, which
// lets a password written in it be read back in the same test.
class TmFrontEndItems : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = testing_tools::MakeUniqueTestDir("tm-items-");
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may invalidate the pointer getenv returned. had_
    // tells an unset variable from one set to an empty text, so TearDown restores either state.
    if (old) saved_ = old, had_ = true;
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    SetSecretStore(std::make_unique<TMemorySecretStore>());
  }
  void TearDown() override {
    SetSecretStore(nullptr);
    if (had_)
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  // The text is taken after EndWrite, when the document is complete.
  static std::string Written(const TTranslationMemory& memory) {
    TGsXmlFile xml;
    std::ostringstream out;
    xml.BeginWriteStream(out);
    memory.WriteItem(xml);
    xml.EndWrite();
    return out.str();
  }
  // A first of true marks the item as the head of the options list, a condition for being the
  // default memory. The checks are EXPECT because gtest's ASSERT macros need a function that
  // returns void.
  static std::unique_ptr<TEngineTranslationMemory> Read(const std::string& text, bool first) {
    TGsXmlFile xml;
    EXPECT_TRUE(xml.LoadFromString(text));
    EXPECT_NE(xml.Root, nullptr);
    return TEngineTranslationMemory::ReadItem(*xml.Root, first);
  }

  fs::path home_;
  std::string saved_;
  bool had_ = false;
};

TEST_F(TmFrontEndItems, TheDefaultMemoryWritesOnlyItsConnection) {
  auto memory = CreateDefaultTranslationMemory();
  EXPECT_EQ(memory->Name, u"Embedded");
  const std::string text = Written(*memory);
  // The bracket straight after the name shows that the item carries no attributes at all.
  EXPECT_NE(text.find("<item>"), std::string::npos) << text << "\nno attribute equals its default";
  EXPECT_NE(text.find("<database type=\"DBISAM\" name=\"" + DefaultMemoryFolder() + "\"/>"), std::string::npos)
      << text;
  // The item holds nothing but its connection, so the values checked below are the defaults that
  // ReadItem fills in.
  auto back = Read(text, true);
  EXPECT_TRUE(back->IsDefaultMemory());
  EXPECT_EQ(back->Name, u"Embedded");
  EXPECT_EQ(back->Language, "en");
  EXPECT_EQ(back->UserName, u"glossant");
  EXPECT_TRUE(back->Mapped);
  EXPECT_EQ(back->GetOptions(), tmoFuzzy);
  EXPECT_EQ(Written(*back), text) << "read and written again it is the same";
  EXPECT_FALSE(Read(text, false)->IsDefaultMemory()) << "only as the list's first item";
}

TEST_F(TmFrontEndItems, AnItemKeepsItsFieldsAndItsPasswordGoesToTheSecretStore) {
  const std::string folder = (home_ / "team").string();
  // mapped="0" is given because a missing attribute reads as true.
  const std::string text = "<item name=\"Team\" language=\"de_DE\" username=\"ann\" mapped=\"0\">"
                           "<database type=\"DBISAM\" name=\"" + folder + "\"/></item>";
  // Read as the first item, so only its folder can keep it from being the default memory.
  auto memory = Read(text, true);
  EXPECT_FALSE(memory->IsDefaultMemory()) << "another folder is not the default memory";
  EXPECT_EQ(memory->Name, u"Team");
  EXPECT_EQ(memory->Language, "de_DE");
  EXPECT_EQ(memory->UserName, u"ann");
  EXPECT_FALSE(memory->Mapped);
  EXPECT_TRUE(memory->Password.empty()) << "a missing attribute reads as empty";
  EXPECT_EQ(Written(*memory).find("password"), std::string::npos);

  memory->Password = u"s3cret!";
  // Writing puts the password in the secret store and leaves a "secret:" reference in the item;
  // reading resolves that reference through the same store.
  const std::string withPassword = Written(*memory);
  EXPECT_EQ(withPassword.find("s3cret"), std::string::npos) << withPassword;
  EXPECT_NE(withPassword.find("password=\"secret:"), std::string::npos) << withPassword;
  EXPECT_EQ(Read(withPassword, true)->Password, u"s3cret!");
}

TEST_F(TmFrontEndItems, TheOlderEncipheredPasswordIsStillRead) {
  // Enciphered with "ann", the same user name the item below carries.
  const std::string stored = EncryptString("old-pass", "ann", 48, true);
  const std::string text = "<item username=\"ann\" password=\"" + stored + "\"><database type=\"DBISAM\" name=\"" +
                           (home_ / "x").string() + "\"/></item>";
  auto memory = Read(text, false);
  EXPECT_EQ(memory->Password, u"old-pass");
  EXPECT_EQ(Written(*memory).find(stored), std::string::npos) << "it is written back as a reference";
}

TEST_F(TmFrontEndItems, AnItemWithoutConnectionIsTheDataFolderMemory) {
  // The database element is missing, so the connection falls back to the data folder while the
  // item's own name is kept.
  auto memory = Read("<item name=\"Mine\"/>", true);
  EXPECT_TRUE(memory->IsDefaultMemory());
  EXPECT_EQ(memory->Name, u"Mine");
}

}  // namespace
}  // namespace gs

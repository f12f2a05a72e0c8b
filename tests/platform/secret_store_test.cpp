#include "platform/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/exception.h"

namespace gs {
namespace {

class SecretStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("gs-secrets-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder_;
};

TEST_F(SecretStoreTest, SecretsComeBackAndNeverStandInTheClear) {
  const WideString secret = u"s\u00e9cr\u00e8t-\U0001F511-42";
  std::string ref;
  {
    TFileSecretStore store(folder_.string());
    ref = store.Put(secret);
    EXPECT_TRUE(IsSecretReference(ref));
  }
  TFileSecretStore again(folder_.string());
  ASSERT_TRUE(again.Get(ref).has_value());
  EXPECT_EQ(*again.Get(ref), secret);
  // Neither the text nor its hexadecimal form stands in the file.
  const std::string stored = ReadAll(folder_ / "secrets");
  EXPECT_EQ(stored.find("\xC3\xA9" "cr"), std::string::npos);
  EXPECT_EQ(stored.find("73c3a963"), std::string::npos);  // "s\u00e9c" as UTF-8 in hex
  for (const char* name : {"secrets", "secrets.key"}) {
    struct stat st {};
    ASSERT_EQ(stat((folder_ / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  again.Remove(ref);
  EXPECT_FALSE(again.Get(ref).has_value());
}

TEST_F(SecretStoreTest, TamperedEntriesAndForeignKeysGiveNothing) {
  TFileSecretStore store(folder_.string());
  std::string ref = store.Put(u"hunter2");
  std::string text = ReadAll(folder_ / "secrets");
  text[text.size() - 3] = text[text.size() - 3] == 'a' ? 'b' : 'a';  // flip a tag digit
  std::ofstream(folder_ / "secrets", std::ios::binary) << text;
  EXPECT_FALSE(store.Get(ref).has_value());
  EXPECT_FALSE(store.Get("secret:00000000000000000000000000000000").has_value());
}

TEST_F(SecretStoreTest, AKeyOthersCanReadIsRefused) {
  TFileSecretStore store(folder_.string());
  std::string ref = store.Put(u"x");
  ::chmod((folder_ / "secrets.key").c_str(), 0644);
  EXPECT_THROW(store.Get(ref), Exception);
}

TEST(SecretReferenceTest, OnlyWellFormedReferencesCount) {
  TMemorySecretStore store;
  EXPECT_TRUE(IsSecretReference(store.Put(u"a")));
  EXPECT_FALSE(IsSecretReference("secret:xyz"));
  EXPECT_FALSE(IsSecretReference("hunter2"));
  EXPECT_FALSE(IsSecretReference(""));
}

TEST(MaskPasswordsTest, PasswordPartsBecomeStars) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  const Case cases[] = {
      {u"Server=db;User=sa;Password=hunter2;Port=1", u"Server=db;User=sa;Password=***;Port=1"},
      {u"DSN=tm; PWD = x y", u"DSN=tm; PWD =***"},
      {u"mysql://joe:hunter2@db.local/tm", u"mysql://joe:***@db.local/tm"},
      {u"http://host:8080/path", u"http://host:8080/path"},
      {u"passport=1;pass=2", u"passport=1;pass=***"},
      {u"no secrets here", u"no secrets here"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskPasswords(c.in), c.out);
}

}  // namespace
}  // namespace gs

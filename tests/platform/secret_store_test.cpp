#include "platform/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/exception.h"
#include "tools/test_files.h"

namespace gs {
namespace {

WideString Utf16Of(int number) {
  const std::string digits = std::to_string(number);
  return WideString(digits.begin(), digits.end());
}

class SecretStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder the store has yet to make.
    folder_ = testing_tools::MakeUniqueTestDir("secrets-") / "store";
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

// Every use goes through the process store's lock: a file store's read and
// rewrite of its file are not interleaved, so no thread's secret is lost.
TEST_F(SecretStoreTest, ThreadsPuttingAtOnceLoseNoSecret) {
  SetSecretStore(std::make_unique<TFileSecretStore>(folder_.string()));
  constexpr int kThreads = 6, kEach = 12;
  std::vector<std::vector<std::string>> refs(kThreads);
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&refs, t] {
        for (int i = 0; i < kEach; ++i)
          refs[t].push_back(SecretStore().Put(u"secret-" + Utf16Of(t * 100 + i)));
      });
    for (auto& thread : threads) thread.join();
  }
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) {
      std::optional<WideString> back = SecretStore().Get(refs[t][i]);
      ASSERT_TRUE(back.has_value()) << "thread " << t << ", secret " << i;
      EXPECT_EQ(*back, u"secret-" + Utf16Of(t * 100 + i));
    }
  SetSecretStore(nullptr);
}

// A store is not replaced, and so not freed, while someone uses it.
TEST(SecretStoreAccessTest, ReplacingWaitsForTheUseInHand) {
  SetSecretStore(std::make_unique<TMemorySecretStore>());
  std::promise<void> starting;
  std::atomic<bool> replaced{false};
  std::thread replacer;
  {
    TSecretStoreAccess access = SecretStore();
    const std::string ref = access.Put(u"kept");
    replacer = std::thread([&] {
      starting.set_value();
      SetSecretStore(std::make_unique<TMemorySecretStore>());
      replaced = true;
    });
    starting.get_future().wait();
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    EXPECT_FALSE(replaced);
    EXPECT_EQ(access.Get(ref), std::optional<WideString>(u"kept"));
  }
  replacer.join();
  EXPECT_TRUE(replaced);
  SetSecretStore(nullptr);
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

#include "platform/registry_store.h"
#include "tools/test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace gs {
namespace {
namespace fs = std::filesystem;

TEST(RegistryStoreTest, KeysOpenByAbsoluteAndRelativePathIgnoringCase) {
  TMemoryRegistryStore store;
  TRegistry reg(store);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(reg.OpenKey("\\Software\\Glossant\\Glossant\\6.2", false));
  ASSERT_TRUE(reg.OpenKey("\\Software\\Glossant\\Glossant\\6.2", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Glossant\\Glossant\\6.2");
  reg.WriteString("InstallDir", "/opt/glossant");

  TRegistry other(store);
  other.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(other.OpenKey("\\SOFTWARE\\glossant", false));
  ASSERT_TRUE(other.OpenKey("Glossant\\6.2", false));  // relative to the open key
  EXPECT_EQ(other.ReadString("installdir"), "/opt/glossant");
  EXPECT_EQ(other.GetValueNames(), std::vector<std::string>{"InstallDir"});
  EXPECT_EQ(other.ReadString("Missing"), "");

  // Root keys are separate trees.
  TRegistry user(store);
  EXPECT_EQ(user.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(user.KeyExists("\\Software\\Glossant"));
}

TEST(RegistryStoreTest, TypedValuesAndTheirErrors) {
  TMemoryRegistryStore store;
  TRegistry reg(store);
  EXPECT_THROW(reg.WriteString("x", "no key open"), ERegistryException);
  ASSERT_TRUE(reg.OpenKey("\\Tools", true));
  reg.WriteInteger("Count", -5);
  reg.WriteBool("On", true);
  reg.WriteBinaryData("Blob", std::string("\0\x01\xff", 3));
  reg.WriteExpandString("Path", "$HOME/bin");
  EXPECT_EQ(reg.ReadInteger("Count"), -5);
  EXPECT_TRUE(reg.ReadBool("On"));
  EXPECT_EQ(reg.ReadBinaryData("Blob"), std::string("\0\x01\xff", 3));
  EXPECT_EQ(reg.ReadString("Path"), "$HOME/bin");
  EXPECT_EQ(reg.GetDataType("Path"), TRegDataType::rdExpandString);
  try {
    reg.ReadInteger("Path");
    FAIL();
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Invalid data type for 'Path'");
  }
  EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
  EXPECT_THROW(reg.ReadString("Count"), ERegistryException);
  EXPECT_TRUE(reg.DeleteValue("count"));
  EXPECT_FALSE(reg.ValueExists("Count"));
  EXPECT_FALSE(reg.DeleteValue("Count"));

  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Tools"));
  EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
  EXPECT_FALSE(reg.DeleteValue("On"));
}

TEST(RegistryStoreTest, DeleteKeyTakesTheWholeSubtree) {
  TMemoryRegistryStore store;
  TRegistry reg(store);
  ASSERT_TRUE(reg.CreateKey("\\A\\B\\C"));
  EXPECT_FALSE(reg.HasCurrentKey());  // CreateKey leaves the open key alone
  ASSERT_TRUE(reg.OpenKey("\\A\\B\\C", false));
  reg.WriteString("v", "1");
  ASSERT_TRUE(reg.OpenKey("\\A", false));
  EXPECT_TRUE(reg.HasSubKeys());
  EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"B"});
  ASSERT_TRUE(reg.OpenKey("\\A\\B\\C", false));
  EXPECT_TRUE(reg.DeleteKey("\\a\\b"));
  EXPECT_FALSE(reg.HasCurrentKey());  // the open key went with it
  EXPECT_FALSE(reg.KeyExists("\\A\\B\\C"));
  EXPECT_TRUE(reg.KeyExists("\\A"));
  EXPECT_FALSE(reg.DeleteKey("\\A\\B"));
}

class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("registry-");
    file_ = (dir_ / "glossant" / "registry.xml").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string file_;
};

TEST_F(RegistryFileTest, EveryChangeIsSavedAndReadsBackExactly) {
  const std::string awkward = "a\"b'c<d>e&f\r\ng\th\x01 \xC3\xA9\xF0\x9F\x98\x80 ]]>";
  {
    TFileRegistryStore store(file_);  // no file yet: empty
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey("\\Key \"with\" <odd> & name", true));
    reg.WriteString(awkward, awkward);
    reg.WriteString("", "default value");
    reg.WriteInteger("Big", -1);
    reg.WriteBinaryData("Bytes", std::string("\0\x10\x80\xff", 4));
  }
  TFileRegistryStore again(file_);
  TRegistry reg(again);
  ASSERT_TRUE(reg.OpenKey("\\key \"WITH\" <odd> & name", false));
  EXPECT_EQ(reg.ReadString(awkward), awkward);
  EXPECT_EQ(reg.ReadString(""), "default value");
  EXPECT_EQ(reg.ReadInteger("Big"), -1);
  EXPECT_EQ(reg.ReadBinaryData("Bytes"), std::string("\0\x10\x80\xff", 4));
  EXPECT_EQ(RegistryToXml(again), RegistryToXml(TFileRegistryStore(file_)));
  // Saving leaves no temporary file behind.
  std::size_t files = 0;
  for (auto& e : fs::directory_iterator(fs::path(file_).parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(RegistryFileTest, DamagedFileRaisesAndIsKept) {
  const char* damaged[] = {
      "<registry><root name=\"HKEY_CURRENT_USER\"><key name=\"a\"></registry>",
      "<registry><root name=\"HKEY_NOWHERE\"/></registry>",
      "<registry><root name=\"HKEY_CURRENT_USER\"><value name=\"n\" type=\"integer\">x1</value></root></registry>",
      "<registry><root name=\"HKEY_CURRENT_USER\"><value name=\"n\" type=\"binary\">ABC</value></root></registry>",
      "<registry/>trailing",
      "<registry><root name=\"HKEY_CURRENT_USER\"><value name=\"&bogus;\"/></root></registry>",
  };
  fs::create_directories(fs::path(file_).parent_path());
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    { std::ofstream(file_, std::ios::binary | std::ios::trunc) << text; }
    EXPECT_THROW(TFileRegistryStore store(file_), ERegistryException);
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), text);
  }
}

TEST(RegistryDefaultStoreTest, TestsCanSubstituteTheProcessStore) {
  TMemoryRegistryStore store;
  SetDefaultRegistryStore(&store);
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\x", true));
  }
  EXPECT_EQ(&*DefaultRegistryStore(), &store);
  EXPECT_TRUE(TRegistry(store).KeyExists("\\x"));
  SetDefaultRegistryStore(nullptr);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(DefaultRegistryFileName(), "/cfg/glossant/registry.xml");
  unsetenv("XDG_CONFIG_HOME");
}

// A test's store is not swapped out, and so not freed, under a registry that
// still reads it: the replacement waits for the registry to go.
TEST(RegistryDefaultStoreTest, ReplacingWaitsForTheRegistriesInUse) {
  TMemoryRegistryStore first, second;
  SetDefaultRegistryStore(&first);
  std::promise<void> starting;
  std::atomic<bool> replaced{false};
  std::thread replacer;
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\held", true));
    replacer = std::thread([&] {
      starting.set_value();
      SetDefaultRegistryStore(&second);
      replaced = true;
    });
    starting.get_future().wait();
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    EXPECT_FALSE(replaced);
    EXPECT_EQ(&*DefaultRegistryStore(), &first);
    reg.WriteString("v", "1");
  }
  replacer.join();
  EXPECT_TRUE(replaced);
  EXPECT_EQ(&*DefaultRegistryStore(), &second);
  EXPECT_TRUE(TRegistry(first).KeyExists("\\held"));
  SetDefaultRegistryStore(nullptr);
}

}  // namespace
}  // namespace gs

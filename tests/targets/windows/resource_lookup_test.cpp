// The lookups of a loaded module (a resource by type and name, by language,
// the languages of a name) and the writer's merging of queued changes into
// the existing resources, checked against plain searches of the resource
// list on real images and on a directory of many names in many languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/unicode.h"
#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/resource_reader.h"
#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::PeArch;

const testing_tools::PeFixture& LookupFixture() {
  static const testing_tools::PeFixture built = [] {
    const std::string missing = testing_tools::Missing(PeArch::kX64);
    if (!missing.empty()) {
      testing_tools::PeFixture f;
      f.error = "skipped: " + missing;
      return f;
    }
    return testing_tools::CopyOrBuild(PeArch::kX64, testing_tools::TestWorkDir("pe-lookup"));
  }();
  return built;
}

using LookupKey = std::tuple<TWinResourcePointer, TWinResourcePointer, std::uint16_t>;

LookupKey KeyOf(const PeResource& r) { return {r.type, r.name, r.language}; }

std::vector<std::uint8_t> BytesOf(const PeModule& m, const PeResource& r) {
  std::vector<std::uint8_t> buffer;
  const ByteSpan data = m.DataOf(r, buffer);
  return {data.begin(), data.end()};
}

// Every lookup of the module against a walk over its resource list.
void ExpectLookupsMatchTheList(const PeModule& m) {
  const std::vector<PeResource>& all = m.Resources();
  for (const PeResource& r : all) {
    const PeResource* first = nullptr;
    const PeResource* ofLanguage = nullptr;
    std::vector<std::uint16_t> languages;
    for (const PeResource& e : all) {
      if (!(e.type == r.type && e.name == r.name)) continue;
      if (!first) first = &e;
      if (!ofLanguage && e.language == r.language) ofLanguage = &e;
      languages.push_back(e.language);
    }
    EXPECT_EQ(m.Find(r.type, r.name), first);
    EXPECT_EQ(m.Find(r.type, r.name, r.language), ofLanguage);
    EXPECT_EQ(m.Languages(r.type, r.name), languages);
  }
  // Absent names, types and languages: nothing, also between present ones.
  const TWinResourcePointer absentName = TWinResourcePointer::FromName(u"NO SUCH NAME");
  for (const PeResource& r : all) {
    EXPECT_EQ(m.Find(r.type, absentName), nullptr);
    EXPECT_EQ(m.Find(r.type, r.name, 0x7FFF), nullptr);
    EXPECT_TRUE(m.Languages(TWinResourcePointer::FromName(u"NO SUCH TYPE"), r.name).empty());
  }
  EXPECT_EQ(m.Find(60000, 60000), nullptr);
}

// Named and numbered types and names, several languages each, a name used
// under two types, and names that differ only in case or length.
std::vector<std::uint8_t> ManyNamesImage(const PeModule& base) {
  static const std::uint8_t kData[32] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  std::vector<PeResource> many;
  const TWinResourcePointer types[] = {6, 10, 300, TWinResourcePointer::FromName(u"DATA"),
                                       TWinResourcePointer::FromName(u"data")};
  const TWinResourcePointer names[] = {1, 2, 700, TWinResourcePointer::FromName(u"A"),
                                       TWinResourcePointer::FromName(u"AB"), TWinResourcePointer::FromName(u"a")};
  std::size_t k = 0;
  for (const auto& type : types)
    for (const auto& name : names)
      for (std::uint16_t language : {0, 1031, 1033, 2057})
        if (++k % 3 != 0) many.push_back(PeResource{type, name, language, 0, ByteSpan(kData, 4 + k % 28)});
  for (int i = 0; i < 2000; ++i)
    many.push_back(PeResource{static_cast<std::uint16_t>(400 + i % 5), static_cast<std::uint16_t>(1 + i / 5),
                              static_cast<std::uint16_t>(1031 + i % 2), 0, ByteSpan(kData, 8)});
  return ReplacePeResources(base, many);
}

TEST(PeModuleLookups, FindAndLanguagesAgreeWithTheResourceList) {
  if (!LookupFixture().ok()) GTEST_SKIP() << LookupFixture().error;
  for (const std::string& file : {LookupFixture().exe, LookupFixture().dll}) {
    SCOPED_TRACE(file);
    for (PeData data : {PeData::Held, PeData::OnDemand}) ExpectLookupsMatchTheList(*PeModule::LoadFromFile(file, data));
  }
  const auto base = PeModule::LoadFromFile(LookupFixture().exe);
  SCOPED_TRACE("many names");
  auto many = PeModule::LoadFromBytes(ManyNamesImage(*base), "many.dll");
  EXPECT_GT(many->Resources().size(), 2000u);
  ExpectLookupsMatchTheList(*many);
}

// What a commit must leave: the existing resources, each queued one with
// the contents of its last queuing, the other languages of changed names
// gone in the replacing mode, and nothing at all but the queue in the
// only-queued mode.
std::map<LookupKey, std::vector<std::uint8_t>> ExpectedAfterCommit(const PeModule& m, const TWinResourceWriter& w,
                                                                   int mode) {
  std::map<LookupKey, std::vector<std::uint8_t>> out;
  if (mode != umOnlyQueued)
    for (const PeResource& r : m.Resources()) out[KeyOf(r)] = BytesOf(m, r);
  std::map<std::pair<TWinResourcePointer, TWinResourcePointer>, std::uint16_t> firstLanguage;
  for (const auto& a : w.AddItems) {
    out[{a.Type, a.Name, a.LanguageId}] = std::vector<std::uint8_t>(a.Bytes().begin(), a.Bytes().end());
    firstLanguage.emplace(std::make_pair(a.Type, a.Name), a.LanguageId);
  }
  if (mode == umReplace)
    for (const PeResource& r : m.Resources()) {
      auto first = firstLanguage.find({r.type, r.name});
      if (first != firstLanguage.end() && first->second != r.language) out.erase(KeyOf(r));
    }
  return out;
}

TEST(PeWriterMerge, CommitKeepsTheLastQueuingAndDropsTheOtherLanguages) {
  if (!LookupFixture().ok()) GTEST_SKIP() << LookupFixture().error;
  const fs::path dir = testing_tools::TestWorkDir("pe-lookup") / "merge";
  fs::create_directories(dir);
  const auto base = PeModule::LoadFromBytes(ReadWholeFile(LookupFixture().exe), "base.exe");
  const std::vector<std::uint8_t> manyImage = ManyNamesImage(*base);
  const std::vector<std::uint8_t> first = {1, 1, 1, 1}, second = {2, 2}, third = {3, 3, 3};
  struct Queued {
    TWinResourcePointer type, name;
    std::uint16_t language;
    const std::vector<std::uint8_t>* data;
  };
  const TWinResourcePointer named = TWinResourcePointer::FromName(u"DATA");
  const std::vector<Queued> queue = {
      {6, 1, 0, &first},         // a string block the file has in other languages
      {6, 1, 0, &second},        // queued again: these contents win
      {named, 2, 1031, &third},  // an existing name in one of its languages
      {named, 2, 1031, &first},
      {300, 700, 2057, &third},   // the first queuing of a name decides its language:
      {300, 700, 1031, &second},  // the file's 1031 goes, and this later queuing with it
      {TWinResourcePointer::FromName(u"NEW"), TWinResourcePointer::FromName(u"ONE"), 0, &first},
      {5000, 1, 1033, &second},  // a type the file lacks
  };
  for (int mode : {umOnlyQueued, umReplace, umAdd}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    const fs::path file = dir / ("merge" + std::to_string(mode) + ".dll");
    WriteFileReplacing(file.string(), ByteSpan(manyImage));
    const auto before = PeModule::LoadFromFile(file.string());
    TWinResourceWriter w(file.string());
    for (const Queued& q : queue) w.AddItem(q.type, q.name, ByteSpan(*q.data), q.language);
    const auto expected = ExpectedAfterCommit(*before, w, mode);
    ASSERT_TRUE(w.Commit(mode));
    const auto after = PeModule::LoadFromFile(file.string());
    std::map<LookupKey, std::vector<std::uint8_t>> got;
    for (const PeResource& r : after->Resources()) EXPECT_TRUE(got.emplace(KeyOf(r), BytesOf(*after, r)).second);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    if (mode == umReplace) {
      // One removal for each resource of the file in another language than
      // its name's first queuing, in the file's order.
      std::map<std::pair<TWinResourcePointer, TWinResourcePointer>, std::uint16_t> firstLanguage;
      for (const auto& a : w.AddItems) firstLanguage.emplace(std::make_pair(a.Type, a.Name), a.LanguageId);
      std::vector<LookupKey> expectedRemovals, removals;
      for (const PeResource& r : before->Resources()) {
        auto it = firstLanguage.find({r.type, r.name});
        if (it != firstLanguage.end() && it->second != r.language) expectedRemovals.push_back(KeyOf(r));
      }
      for (const auto& r : w.RemoveItems) removals.emplace_back(r.Type, r.Name, r.LanguageId);
      EXPECT_FALSE(removals.empty());
      EXPECT_TRUE(removals == expectedRemovals);
    }
  }
}

TEST(PeWriterMerge, ResourcesReadOnDemandCommitFromTheirModuleOnly) {
  if (!LookupFixture().ok()) GTEST_SKIP() << LookupFixture().error;
  const fs::path dir = testing_tools::TestWorkDir("pe-lookup") / "on-demand";
  fs::create_directories(dir);
  const fs::path file = dir / "copy.exe";
  fs::copy_file(LookupFixture().exe, file, fs::copy_options::overwrite_existing);
  const std::vector<std::uint8_t> original = ReadWholeFile(file.string());
  const auto module = PeModule::LoadFromFile(file.string(), PeData::OnDemand);
  const PeResource& r = module->Resources().front();
  {
    // Without the module the ranges belong to, nothing is written.
    TWinResourceWriter w(file.string());
    w.AddItemFromBase(r.type, r.name, r.fileAt, r.fileSize, r.language);
    EXPECT_THROW(w.Commit(umReplace), Exception);
    EXPECT_EQ(ReadWholeFile(file.string()), original);
  }
  // With it, every resource written from its range comes out as it was
  // (all languages of each name queued, so the adding mode keeps them all).
  TWinResourceWriter w(file.string());
  w.Base = module.get();
  for (const PeResource& e : module->Resources()) w.AddItemFromBase(e.type, e.name, e.fileAt, e.fileSize, e.language);
  ASSERT_TRUE(w.Commit(umAdd));
  const auto after = PeModule::LoadFromFile(file.string());
  ASSERT_EQ(after->Resources().size(), module->Resources().size());
  for (const PeResource& e : module->Resources()) {
    const PeResource* again = after->Find(e.type, e.name, e.language);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(BytesOf(*after, *again), std::vector<std::uint8_t>(original.begin() + static_cast<long>(e.fileAt),
                                                                  original.begin() + static_cast<long>(e.fileAt + e.fileSize)));
  }
}

}  // namespace
}  // namespace gs

// The setup of a test run: builds every fixture that needs an outside tool
// (mingw-w64 programs, Mono assemblies, ImageMagick pictures) once, into
// <root>/<name>, and marks each folder ready when it is complete. Tests take
// a ready folder and build their own when there is none, so a missing tool
// shows up as the tests' own skip message. Exits 0 unless the root cannot be
// made.
#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/pe_fixture_builder.h"
#include "tools/picture_fixture_builder.h"
#include "tools/winres_cases_fixture.h"
#include "tools/winres_fixture_builder.h"

namespace fs = std::filesystem;
using namespace gs::testing_tools;

namespace {

struct Job {
  std::string name;
  std::function<std::string(const fs::path&)> build;  // the error, empty on success
};

// Builds one fixture into a fresh folder; reports and goes on on failure.
void Make(const fs::path& root, const Job& job, std::mutex& outputLock) {
  const fs::path dir = root / job.name;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  std::string error = job.build(dir);
  if (error.empty()) MarkFixtureReady(dir);
  std::lock_guard<std::mutex> lock(outputLock);
  std::cout << job.name << (error.empty() ? ": ready" : ": not built (" + error + ")") << "\n";
}

// At most three builds at a time: the tools are processes of their own.
constexpr unsigned kParallelBuilds = 3;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FIXTURE-ROOT\n";
    return 2;
  }
  const fs::path root = argv[1];
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) {
    std::cerr << root << ": " << ec.message() << "\n";
    return 1;
  }
  std::vector<Job> jobs;
  for (PeArch arch : {PeArch::kX86, PeArch::kX64}) {
    const std::string missing = Missing(arch);
    jobs.push_back({PeFixtureName(arch), [=](const fs::path& dir) { return missing.empty() ? Build(arch, dir).error : missing; }});
    jobs.push_back(
        {WinResFixtureName(arch), [=](const fs::path& dir) { return missing.empty() ? BuildWinRes(arch, dir).error : missing; }});
  }
  const std::string missing64 = Missing(PeArch::kX64);
  jobs.push_back({"winres-cases", [=](const fs::path& dir) { return missing64.empty() ? BuildCases(dir).error : missing64; }});
  jobs.push_back({"dotnet", [](const fs::path& dir) {
                    std::string error;
                    BuildDotNetFixture(dir, error);
                    return error;
                  }});
  jobs.push_back({"pictures", [](const fs::path& dir) { return BuildPictureFixture(dir).error; }});

  std::atomic<std::size_t> next{0};
  std::mutex outputLock;
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < kParallelBuilds; ++i) {
    workers.emplace_back([&] {
      for (std::size_t j = next++; j < jobs.size(); j = next++) Make(root, jobs[j], outputLock);
    });
  }
  for (auto& w : workers) w.join();
  return 0;
}

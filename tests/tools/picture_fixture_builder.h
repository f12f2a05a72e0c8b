// Picture files made by ImageMagick for the picture tests: one 12x10
// gradient with a white rectangle, as BMP (24-bit and 8-bit), ICO, PNG, JPEG
// and GIF. Built once per test run by the ctest setup (see
// pe_fixture_builder.h), or by a test process started without it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"

namespace gs::testing_tools {

// The real ImageMagick; /usr/local/bin/convert is a stand-in.
inline constexpr const char* kImageMagickConvert = "/usr/bin/convert";

struct PictureFixture {
  std::string error;
  std::map<std::string, std::filesystem::path> files;  // name -> path
  bool ok() const { return error.empty(); }
};

inline std::vector<std::pair<std::string, std::vector<std::string>>> PictureRecipes() {
  return {
      {"bmp", {"BMP3:pic.bmp"}},
      {"bmp8", {"-colors", "64", "-type", "Palette", "-compress", "None", "BMP3:pic8.bmp"}},
      {"ico", {"pic.ico"}},
      {"png", {"PNG24:pic.png"}},
      {"jpg", {"-quality", "85", "pic.jpg"}},
      {"gif", {"-colors", "16", "pic.gif"}},
  };
}

// The files the recipes leave in dir (whether or not they exist yet).
inline PictureFixture PictureFixtureIn(const std::filesystem::path& dir) {
  PictureFixture f;
  for (const auto& [name, tail] : PictureRecipes()) {
    std::string out = tail.back();
    if (auto colon = out.find(':'); colon != std::string::npos) out = out.substr(colon + 1);
    f.files[name] = dir / out;
  }
  return f;
}

inline PictureFixture BuildPictureFixture(const std::filesystem::path& dir) {
  PictureFixture f = PictureFixtureIn(dir);
  if (::access(kImageMagickConvert, X_OK) != 0) {
    f.error = std::string("ImageMagick (") + kImageMagickConvert + ") is not installed";
    return f;
  }
  std::filesystem::create_directories(dir);
  // Without dithering: the picture has fewer colours than it is reduced to,
  // so the files are the same, made without ImageMagick's large dither cache.
  const std::vector<std::string> picture = {"+dither", "-size", "12x10", "gradient:orange-navy", "-fill", "white",
                                            "-draw", "rectangle 1,1 4,3"};
  for (const auto& [name, tail] : PictureRecipes()) {
    std::vector<std::string> args = picture;
    args.insert(args.end(), tail.begin(), tail.end());
    TProcessResult r = ExecuteProcess(kImageMagickConvert, args, dir.string(), rpWait, true);
    if (!r.started || r.exitCode != 0) {
      f.error = "convert failed: " + r.standardError;
      return f;
    }
  }
  return f;
}

}  // namespace gs::testing_tools

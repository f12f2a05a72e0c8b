// What the editor's tests share: the program's classes registered, the Qt
// services installed (so boxes go through the modal script), options of
// their own in a temporary folder, and the demo project copied there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "exchange/program_classes.h"
#include "foundation/xml_document.h"
#include "project/options/options.h"
#include "tools/test_files.h"
#include "uikit/qt_services.h"

namespace gs::editor_testing {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    OmitDefaultAttributes = true;
    dir_ = testing_tools::MakeUniqueTestDir("editor");
    options_ = std::make_unique<TOptions>(omEditor);
    options_->FileName = (dir_ / "glossant.gso").string();
    services_ = std::make_unique<TQtServices>();
  }
  void TearDown() override {
    services_.reset();
    options_.reset();
  }

  // A copy of the demo project (two languages, one target) in the test's folder.
  std::string CopyDemoProject(const std::string& name = "Demo.gpr") {
    const std::filesystem::path source = std::filesystem::path(GS_SOURCE_DIR) / "examples/demo/Demo.gpr";
    const std::filesystem::path target = dir_ / name;
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
  }

  std::filesystem::path dir_;
  std::unique_ptr<TOptions> options_;
  std::unique_ptr<TQtServices> services_;
};

}  // namespace gs::editor_testing

// What the target dialog tests share: the program's task and options, the
// dialogs registered, a project with German and Japanese, targets added to
// it from files in the test's folder, and the XML a target is stored as.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "editor/target_dialogs/target_dialogs_registration.h"
#include "editor_test_support.h"
#include "foundation/xml_document.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/targets/targets.h"

namespace gs::editor_testing {

class TargetDialogTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    SetGlobalTask(&task_);
    SetGlobalOptions(options_.get());
    RegisterTargetDialogs();
    doc_ = std::make_unique<TDocument>();
    doc_->AddLanguageCode("de");
    doc_->AddLanguageCode("ja");
    doc_->SetCurrentLanguage(0);
  }
  void TearDown() override {
    doc_.reset();
    SetGlobalOptions(nullptr);
    SetGlobalTask(nullptr);
    EditorTest::TearDown();
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  template <class T>
  T* AddTarget(const std::string& fileName) {
    return static_cast<T*>(doc_->AddTargetFile(fileName, std::make_unique<T>()));
  }
  static std::string XmlOf(const TTarget& target) {
    TGsXmlFile xml;
    std::ostringstream out;
    xml.SetWriteBom(false);
    xml.WriteEncoding = false;
    xml.BeginWriteStream(out);
    target.WriteToXml(xml);
    xml.EndWrite();
    return out.str();
  }
  // Loads the dialog from the target and saves it back as the final save
  // after OK does; the target's XML must stay and the project unmarked.
  template <class D>
  void ExpectRoundTripKeepsTarget(D& dialog, TTarget& target) {
    dialog.LoadFromNode(target);
    doc_->SetModified(false);
    const std::string before = XmlOf(target);
    dialog.Existing = true;
    dialog.SaveToNode(target);
    EXPECT_EQ(XmlOf(target), before);
    EXPECT_FALSE(doc_->IsModified());
  }
  // Saves once more after a change: the project is marked and the XML
  // differs.
  template <class D>
  std::string ExpectChangeMarks(D& dialog, TTarget& target) {
    const std::string before = XmlOf(target);
    doc_->SetModified(false);
    dialog.SaveToNode(target);
    EXPECT_TRUE(doc_->IsModified());
    const std::string after = XmlOf(target);
    EXPECT_NE(after, before);
    // Saving the same state again changes nothing more.
    doc_->SetModified(false);
    dialog.SaveToNode(target);
    EXPECT_FALSE(doc_->IsModified());
    return after;
  }

  TTask task_;
  std::unique_ptr<TDocument> doc_;
};

}  // namespace gs::editor_testing

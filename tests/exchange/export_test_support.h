// A small project for the export and package tests: German and French, one
// target whose native language is English, string rows with translations,
// comments and statuses made the way a scan and the grid make them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "project/document_test_support.h"
#include "project/model/rows.h"

namespace gs::testing {

class ExportProjectTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    doc.AddLanguageCode("de");
    doc.AddLanguageCode("fr");
    target = AddTestTarget(doc, u"App");
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en_US"));
  }

  TRow* AddRow(const WideString& name, const WideString& native, TNode* node = nullptr) {
    doc.SetState(dsScan);
    TRow* row = static_cast<TItem*>(node ? node : target)->AddStringLink(name, native)->GetRow();
    doc.SetState(dsIdle);
    return row;
  }
  static void Translate(TRow* row, int language, const WideString& text, TTranslationStatus status,
                        const WideString& comment = {}) {
    TTranslation* t = row->GetTranslation(language);
    if (!t->GetValue()) t->CreateValue();
    t->GetValue()->SetAsText(text);
    t->SetStatusDirect(status);
    if (!comment.empty()) t->SetComment(comment);
  }

  // Runs a program and gives its standard output; fails the test when it
  // does not end with exit code 0.
  static std::string Run(const std::string& exe, const std::vector<std::string>& args) {
    TProcessResult r = ExecuteProcess(exe, args, std::filesystem::temp_directory_path().string(), rpWait, true);
    EXPECT_TRUE(r.started) << exe;
    EXPECT_EQ(r.exitCode, 0) << exe << ": " << r.standardError << r.standardOutput;
    return r.standardOutput;
  }

  TDocument doc;
  TDocTestTarget* target = nullptr;
};

}  // namespace gs::testing

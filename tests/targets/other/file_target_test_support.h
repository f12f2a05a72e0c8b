// A document with a German language and file targets over files of the
// test's folder, and the helpers the file-target tests share: adding a
// target, scanning and building, the name of a localized output, translating
// a row, and reading the task log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/document_test_support.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "project/targets/file_targets.h"

namespace gs::testing {

class FileTargetTest : public OneLanguageProjectTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterClasses();
    OpenProject("de_DE");
  }
  // The classes of the targets under test, entered before the document is made.
  virtual void RegisterClasses() {}

  // A target of the class over the file, with an English native language.
  template <class T>
  T* AddFileTarget(const std::string& file) {
    auto target = std::make_unique<T>();
    T* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(file);
    raw->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en_US"));
    return raw;
  }
  // The localized file of the language; the multilingual file for -1.
  std::string OutputFor(const TFileTarget& target, int language) const {
    return target.LocalizedFile().GetFileNameForLanguage(target.GetFileName(),
                                                         language < 0 ? nullptr : doc->GetLanguage(language), false);
  }

  static void Translate(TRow* row, const WideString& text, int language = 0) {
    ASSERT_TRUE(row);
    TTranslation* translation = row->GetTranslation(language);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  }
  static void Translate(TLink* link, const WideString& text, int language = 0) {
    ASSERT_TRUE(link);
    Translate(link->GetRow(), text, language);
  }
  int ErrorCount() const { return task.GetErrors(); }
};

}  // namespace gs::testing

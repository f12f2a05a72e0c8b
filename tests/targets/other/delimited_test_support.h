// A document fixture for the INI and key-file target tests: a project with
// one German language, targets added by file name, scan and build with the
// log kept, and translation of a row.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/document_test_support.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"
#include "platform/unicode.h"

namespace gs::testing {

class TextTargetTest : public OneLanguageProjectTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterLinkClasses();
    RegisterIniTarget();
    RegisterKeyTarget();
    OpenProject("de");
  }

  template <class T>
  T* Add(const std::string& name) {
    auto target = std::make_unique<T>();
    T* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(Path(name));
    return raw;
  }
  static void Translate(TStringLink& link, const WideString& text) {
    TTranslation* translation = link.GetRow()->GetTranslation(0);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatus(tsTranslated);
  }
  std::string Log() const { return ::testing::PrintToString(LogLines()); }
  // "key=native" of every string link of an item, in the item's order.
  static std::vector<std::string> Rows(const TItem& item) {
    std::vector<std::string> out;
    for (int i = 0; i < item.LinkCount(); ++i)
      if (const auto* link = dynamic_cast<const TStringLink*>(item.GetLink(i)))
        out.push_back(WideToUtf8(link->GetName()) + "=" + WideToUtf8(link->GetNative()));
    return out;
  }
};

}  // namespace gs::testing

// The fixture of the project-wide translation commands: a document with one
// language and one target, a test memory and machine translator set as the
// program's, and scripted selection and yes/no-to-all dialogs.
#pragma once

#include <regex>
#include <string>

#include "project/document_test_support.h"
#include "project/translation_memory_test_support.h"
#include "platform/unicode.h"

namespace gs::testing::translation_commands_testing {

class TranslationCommandsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    memory = &static_cast<TTestMemory&>(memories.Add(std::make_unique<TTestMemory>()));
    memory->Name = u"Test TM";
    SetGlobalTranslationMemories(&memories);
    SetGlobalMachineTranslators(&translators);
    TScriptedSelectDialog::Reset();
    TScriptedYesNoAll::Reset();
    doc.AddLanguageCode("de");
    target = AddTestTarget(doc, u"App");
  }
  void TearDown() override {
    SetGlobalMachineTranslators(nullptr);
    SetGlobalTranslationMemories(nullptr);
    DocumentTest::TearDown();
  }

  // String rows made the way a scan makes them.
  TRow* AddRow(const WideString& name, const WideString& native, TNode* node = nullptr) {
    doc.SetState(dsScan);
    TRow* row = static_cast<TTarget*>(node ? node : target)->AddStringLink(name, native)->GetRow();
    doc.SetState(dsIdle);
    return row;
  }
  static void SetTranslation(TRow* row, int language, const WideString& text, TTranslationStatus status) {
    TTranslation* t = row->GetTranslation(language);
    if (!t->GetValue()) t->CreateValue();
    t->GetValue()->SetAsText(text);
    t->SetStatusDirect(status);
  }
  static std::string Text(TRow* row, int language = 0) {
    TTranslation* t = row->GetTranslation(language);
    return t->IsValueEmpty() ? std::string() : WideToUtf8(t->GetValue()->GetAsText());
  }
  static TTranslationStatus Status(TRow* row, int language = 0) { return row->GetTranslation(language)->GetStatus(); }
  void AddMatch(const char* native, const char* text, double percent, const char* code = "de") {
    memory->Matches.push_back({Utf8ToWide(native), Utf8ToWide(text), percent, code});
  }
  // The project file without its save date, which changes from save to save.
  std::string SavedProject(const std::string& name) {
    EXPECT_TRUE(doc.SaveToFile(Path(name)));
    return std::regex_replace(ReadFile(Path(name)), std::regex(" date=\"[0-9]+\""), "");
  }
  bool HasLine(const std::string& line) const {
    for (const std::string& l : LogLines())
      if (l == line) return true;
    return false;
  }

  TDocument doc;
  TDocTestTarget* target = nullptr;
  TTranslationMemories memories;
  TTestMemory* memory = nullptr;
  TMachineTranslators translators;
  TScopedDialog<ISelectTranslationDialog> selectDialog{[] { return std::make_unique<TScriptedSelectDialog>(); }};
  TScopedDialog<IYesNoAllQuestion> question{[] { return std::make_unique<TScriptedYesNoAll>(); }};
};

}  // namespace gs::testing::translation_commands_testing

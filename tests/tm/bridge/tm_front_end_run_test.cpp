/*
 * Checks how questions and language codes pass between the memory code and the program around it.
 * One test exchanges the registered dialog and compares the answers with what the plain interface
 * showed. The other gives a document's row a native language and follows the resulting language
 * pair into a translate run over a scripted memory.
 */
#include "tm/bridge/tm_front_end.h"

#include <gtest/gtest.h>

#include "project/document_test_support.h"
#include "project/translation_memory_test_support.h"

namespace gs::testing {
namespace {

using TmFrontEndTest = DocumentTest;

TEST_F(TmFrontEndTest, WithoutTheFourButtonQuestionAPlainQuestionIsAsked) {
  // An empty factory leaves no dialog to create, so both answers come from ui.answers in order.
  TScopedDialog<IYesNoAllQuestion> none{TDialogFactory<IYesNoAllQuestion>()};
  ui.answers = {true, false};
  EXPECT_EQ(AskYesNoAll(u"Overwrite?", "topic"), yaYes);
  EXPECT_EQ(AskYesNoAll(u"Overwrite?", "topic"), yaNo);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].kind, "question");
  EXPECT_EQ(ui.shown[0].message, u"Overwrite?");

  // Replaces the empty factory while in scope; the plain interface's count must then stay at 2.
  TScopedDialog<IYesNoAllQuestion> scripted{[] { return std::make_unique<TScriptedYesNoAll>(); }};
  TScriptedYesNoAll::Reset();
  TScriptedYesNoAll::Script = {yaNoToAll};
  EXPECT_EQ(AskYesNoAll(u"Overwrite?", "topic"), yaNoToAll);
  EXPECT_EQ(ui.shown.size(), 2u);
}

TEST_F(TmFrontEndTest, LookupsUseTheTargetsNativeLanguageOrTheDocuments) {
  TDocument doc;
  doc.AddLanguageCode("de_AT");
  TDocTestTarget* target = AddTestTarget(doc, u"App");
  doc.SetState(dsScan);
  TRow* row = target->AddStringLink(u"a", u"Hello")->GetRow();
  doc.SetState(dsIdle);
  EXPECT_EQ(RowNativeCode(*row), "en");
  TLanguage french;
  french.SetCode("fr_CA");
  target->SetNativeLanguage(french);
  EXPECT_EQ(RowNativeCode(*row), "fr_CA");
  EXPECT_EQ(ProjectLanguageCode(doc, 0), "de_AT");
  EXPECT_FALSE(ProjectLanguageName(doc, 0).empty());

  // The run looks up with that pair.
  TTranslationMemories memories;
  auto memory = std::make_unique<TTestMemory>();
  // The match is filed under de_AT, the code of the document's language 0.
  memory->Matches.push_back({u"Hello", u"Servus", 100, "de_AT"});
  memories.Add(std::move(memory));
  TTmTranslateRun run(doc, memories, &task);
  run.SetLanguageIndex(0);
  doc.BeginUpdate(false);
  run.TranslateRow(*row);
  doc.EndUpdate();
  EXPECT_EQ(row->GetTranslation(0)->GetValue()->GetAsText(), u"Servus");
  EXPECT_EQ(run.GetCount(), 1);
}

}  // namespace
}  // namespace gs::testing

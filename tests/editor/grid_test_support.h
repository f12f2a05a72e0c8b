// A project for the grid tests: an INI target scanned with three
// translation languages (German, Japanese, Arabic), a transient node under
// one of its sections, and a grid shown at a known client size.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "editor/grid/translation_grid.h"
#include "project/document_test_support.h"
#include "project/model/links.h"
#include "project/model/rows.h"
#include "targets/other/text/ini_target.h"
#include "tools/gui_test_support.h"
#include "platform/unicode.h"

namespace gs::testing {

// A node that only shows rows while it is selected itself.
class TTransientGridNode : public TNode {
  GS_OBJECT(TTransientGridNode)
 public:
  bool IsTransient() const override { return true; }
  AnsiString GetXliffDataType() const override { return "transient"; }
};

class GridTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterLinkClasses();
    RegisterIniTarget();
    doc = std::make_unique<TDocument>();
    doc->SetFileName(Path("project.gpr"));
    for (const char* code : {"de", "ja", "ar"}) doc->AddLanguageCode(code);
    doc->SetCurrentLanguageIndex(0);
  }
  void TearDown() override {
    grid.reset();
    if (doc) TDocument::Release(std::move(doc));
    DocumentTest::TearDown();
  }

  // app.ini with the sections Main (two keys) and Other (one key), scanned.
  TIniTarget* ScanIni(const std::string& text = "[Main]\nCaption=Hello\nTitle=Main window\n[Other]\nHint=Leave me\n") {
    WriteFile(Path("app.ini"), text);
    auto target = std::make_unique<TIniTarget>();
    TIniTarget* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(Path("app.ini"));
    task.ClearLog();
    doc->Scan();
    return raw;
  }
  // A transient node under the node, holding one row.
  TNode* AddTransient(TNode& parent, const WideString& name, const WideString& key, const WideString& native) {
    auto node = std::make_unique<TTransientGridNode>();
    node->SetName(name);
    TNode* raw = parent.AddChild(std::move(node));
    // Rows are made while the document reads its input.
    doc->SetState(dsScan);
    raw->AddStringLink(key, native);
    doc->SetState(dsIdle);
    return raw;
  }
  // A grid of the document with the client size given.
  TGrid& MakeGrid(int clientWidth = 1012, int clientHeight = 400) {
    grid = std::make_unique<TGrid>();
    grid->SetEdgeStyle(esNone);
    grid->resize(clientWidth, clientHeight);
    gui_testing::ShowForTest(*grid);
    // The bar, when shown, takes room from the client area.
    grid->resize(clientWidth + grid->width() - grid->viewport()->width(), clientHeight);
    QApplication::processEvents();
    grid->SetDocument(doc.get());
    return *grid;
  }
  std::vector<std::string> Contexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < grid->GetRowCount(); ++i) out.push_back(WideToUtf8(grid->GetContextPath(grid->GetRow(i))));
    return out;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (int i = 0; i < grid->GetColumnCount(); ++i) out.push_back(WideToUtf8(grid->GetColumn(i)->GetCaption()));
    return out;
  }
  static void Translate(TRow& row, int language, const WideString& text, TTranslationStatus status = tsTranslated) {
    TTranslation* translation = row.GetTranslation(language);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
    translation->SetStatusDirect(status);
  }
  static TRow& RowOf(TNode& node, const std::u16string& key) {
    TLink* link = node.FindLink(key);
    EXPECT_NE(link, nullptr) << WideToUtf8(key);
    return *link->GetRow();
  }

  std::unique_ptr<TDocument> doc;
  std::unique_ptr<TGrid> grid;
};

}  // namespace gs::testing

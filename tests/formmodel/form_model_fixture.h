// The fixture of the form-model tests: a form in the form editor of a
// recording canvas, with a helper that adds menu items.
#pragma once

#include "form_test_support.h"
#include "formmodel/controls/standard_controls.h"
#include "formmodel/graph/form_model.h"
#include "formmodel/graph/menu_model.h"
#include "formmodel_test_support.h"

namespace gs::formmodel_testing {

class FormModelTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    RegisterFormModelClasses();
    form = Make<TRadForm>(u"Form1", nullptr, &root);
    node->Form = form;
    editor.SetHost(&host);
    editor.SetClientSize(640, 480);
    editor.SetViewDocument(doc.get());
  }
  void TearDown() override {
    editor.SetForm(nullptr);
    FormFixture::TearDown();
  }
  TRadMenuItem* MenuItem(TRadMainMenu* menu, const WideString& name, const WideString& text) {
    TRadMenuItem* item = Make<TRadMenuItem>(name, menu);
    item->SetText(text);
    return item;
  }

  TRecordingCanvas canvas;
  TCanvasHost host{canvas};
  TRadFormEditor editor;
  std::unique_ptr<TRadComponent> root;
  TRadForm* form = nullptr;
};

}  // namespace gs::formmodel_testing

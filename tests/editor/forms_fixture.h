// A small project of the form editor's tests: a German form with two
// panels in a node that gives the form editor, as the dialog and form nodes
// of the targets do. The toolkit's headers must stay out of a unit that
// includes this one (their scroll styles share the model's names).
#pragma once

#include <memory>

#include "formmodel/form_test_support.h"
#include "formmodel/graph/form_model.h"
#include "formmodel/graph/node_editors.h"
#include "project/model/typed_links.h"

namespace gs::forms_testing {

// A form node that gives the form editor, as the dialog and form nodes of
// the targets do.
class TEditedFormNode : public TCustomNode, public TEditorNode {
  GS_OBJECT(TEditedFormNode)
 public:
  AnsiString GetXliffDataType() const override { return "form"; }
  TGsXmlObject* GetDataObject() const override { return Form; }
  std::unique_ptr<TNodeEditor> CreateEditor(INodeEditorHost& host) override {
    if (!Form) return nullptr;
    return CreateFormEditor(*this, *Form, host);
  }
  TRadForm* Form = nullptr;  // not owned
};

using formmodel_testing::TFormTarget;

// A 300 x 200 form with two panels, read in a scan so that every bound has
// a row, with German current.
class TFormSample {
 public:
  TFormSample() {
    formmodel_testing::RegisterFormTestClasses();
    RegisterFormModelClasses();
    options = std::make_unique<TOptions>(omEditor);
    SetGlobalOptions(options.get());
    doc = std::make_unique<TDocument>();
    doc->SetName(u"Project");
    doc->AddLanguageCode("ar");
    doc->AddLanguageCode("de");
    target = doc->FindOrCreateNodeOf<TFormTarget>(u"App");
    node = target->FindOrCreateNodeOf<TEditedFormNode>(u"Dialog1");
    form = Make<TRadForm>(u"Form1", nullptr);
    node->Form = form;
    panel = Make<TRadBorderControl>(u"Panel1", form);
    other = Make<TRadBorderControl>(u"Panel2", form);
    doc->SetBuilding(false);
    doc->SetState(dsScan);
    form->SetNativeWidth(300);
    form->SetNativeHeight(200);
    Place(panel, 3, 20, 50, 30);
    Place(other, 100, 100, 80, 60);
    panel->ColorLink()->SetNative(clBtnFace);  // a value with a list of choices
    doc->SetState(dsIdle);
    doc->SetCurrentLanguageIndex(1);  // German
  }
  ~TFormSample() {
    node->Form = nullptr;
    SetGlobalOptions(nullptr);
  }
  TFormSample(const TFormSample&) = delete;
  TFormSample& operator=(const TFormSample&) = delete;
  template <class T>
  T* Make(const WideString& name, TRadComponent* parent) {
    auto control = std::make_unique<T>();
    control->SetNode(node);
    control->SetName(name);
    if (parent) return parent->Adopt(std::move(control));
    T* raw = control.get();
    root = std::move(control);
    return raw;
  }
  static void Place(TRadControl* c, int l, int t, int w, int h) {
    c->SetNativeLeft(l);
    c->SetNativeTop(t);
    c->SetNativeWidth(w);
    c->SetNativeHeight(h);
  }
  static TField* German(const TLink* link) { return link->GetRow()->GetTranslation(1)->GetValue(); }
  static bool GermanTranslated(const TLink* link) {
    TTranslation* t = link->GetRow()->FindTranslation(1);
    return t && !t->IsValueEmpty();
  }

  std::unique_ptr<TOptions> options;
  std::unique_ptr<TDocument> doc;
  TFormTarget* target = nullptr;
  TEditedFormNode* node = nullptr;
  std::unique_ptr<TRadComponent> root;
  TRadForm* form = nullptr;
  TRadBorderControl* panel = nullptr;
  TRadBorderControl* other = nullptr;
};

}  // namespace gs::forms_testing

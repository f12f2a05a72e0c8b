// A small project for the control and binding tests: a document with an
// Arabic and a German language, a form target with its own component
// mapping and form settings, and form nodes that hold their form.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "formmodel/components/controls.h"
#include "formmodel/components/platform_properties.h"
#include "project/document/document.h"
#include "project/document_double.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "project/targets/rad_target.h"

namespace gs::formmodel_testing {

class TFormTarget : public TRadTarget, public IRadFormSettings {
  GS_OBJECT(TFormTarget)
 public:
  TFormTarget() { CreateComponents(); }
  int HasComponents() const override { return 4; }
  AnsiString GetXliffDataType() const override { return "form"; }
  WideString GetKindName() const override { return u"Form test"; }
  int GetFileTypeCount() const override { return 0; }

  unsigned GetRadFormOptions() const override { return Options; }
  const TChangeFonts* GetFontReplacement() const override { return Fonts.get(); }
  const TImeModes* GetImeModes() const override { return Ime.get(); }
  bool IsNetTarget() const override { return Net; }

  unsigned Options = (1u << foScanImages) | (1u << foSetBidi);
  std::unique_ptr<TChangeFonts> Fonts;
  std::unique_ptr<TImeModes> Ime;
  bool Net = false;
};

// A form node: the project file keeps the form under it.
class TFormNode : public TCustomNode {
  GS_OBJECT(TFormNode)
 public:
  AnsiString GetXliffDataType() const override { return "form"; }
  TGsXmlObject* GetDataObject() const override { return Form; }
  TRadComponent* Form = nullptr;  // not owned
};

// A form: a border control that answers IsForm.
class TTestForm : public TRadBorderControl {
  GS_OBJECT(TTestForm)
 public:
  bool IsForm() const override { return true; }
  WideString GetDisplayName() const override { return u"Form"; }
};

// A control whose instances are counted, to see what merging makes and
// frees.
class TCountedControl : public TRadBorderControl {
  GS_OBJECT(TCountedControl)
 public:
  TCountedControl() { ++Live; }
  ~TCountedControl() override { --Live; }
  static inline int Live = 0;
};

inline void RegisterFormTestClasses() {
  RegisterComponentClasses();
  for (TRadComponentClass c : {RadComponentClassOf<TTestForm>(), RadComponentClassOf<TCountedControl>()})
    if (!TRadComponentFactory::Instance().IsRegistered(c->Name)) RegisterRadComponent(c);
}

class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFormTestClasses();
    options = std::make_unique<TOptions>(omEditor);
    SetGlobalOptions(options.get());
    doc = std::make_unique<TDocument>();
    doc->SetName(u"Project");
    doc->AddLanguageCode("ar");
    doc->AddLanguageCode("de");
    target = doc->FindOrCreateNodeOf<TFormTarget>(u"App");
    node = target->FindOrCreateNodeOf<TFormNode>(u"Form1");
  }
  void TearDown() override {
    SetScreenPixelsPerInch(kScreenPixelsPerInch);
    SetGlobalOptions(nullptr);
  }

  // A control of the class in the node, as a child of parent (none: a root).
  template <class T>
  T* Make(const WideString& name, TRadComponent* parent, std::unique_ptr<TRadComponent>* root = nullptr) {
    auto control = std::make_unique<T>();
    control->SetNode(node);
    control->SetName(name);
    if (parent) return parent->Adopt(std::move(control));
    T* raw = control.get();
    *root = std::move(control);
    return raw;
  }
  void Scan() {
    doc->SetBuilding(false);
    doc->SetState(dsScan);
  }
  void Build() {
    doc->SetBuilding(true);
    doc->SetState(dsScan);
  }
  void Idle() {
    doc->SetState(dsIdle);
    doc->SetBuilding(false);
  }
  // Translation of a link's row in a language.
  static TField* Translation(const TLink* link, int language) {
    return link->GetRow()->GetTranslation(language)->GetValue();
  }
  // An excluding or including rule in the target's own mapping.
  void MapProperty(const std::string& componentClass, const std::string& property, TMapPropertyMode mode) {
    TMapComponent* entry = target->Components()->Find(componentClass);
    if (!entry) {
      auto c = std::make_unique<TMapComponent>();
      c->Name = componentClass;
      c->ComponentClass = "TRadBorderControl";
      entry = c.get();
      target->Components()->AddItem(std::move(c));
    }
    entry->Properties.AddNew(property, mode);
  }

  std::unique_ptr<TOptions> options;
  std::unique_ptr<TDocument> doc;
  TFormTarget* target = nullptr;
  TFormNode* node = nullptr;
};

}  // namespace gs::formmodel_testing

// Shared pieces of the tests of the list, tree, bar, common, picture, data,
// report and tab-set controls: a form on a recording canvas whose look also
// logs the control operations it is asked for, and builders of the VCL
// properties a form stream hands to a control.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/controls/standard_controls.h"
#include "formmodel/graph/form_model.h"
#include "formmodel_test_support.h"
#include "platform/unicode.h"
#include "project/model/rows.h"

namespace gs::formmodel_testing {

// The Windows look, with a line per control operation asked of it.
class TLoggingLook : public TWindowsLook {
 public:
  std::vector<std::string> Calls;
  // Gives x,y,wxh, for example 0,0,60x20. Tests build expected lines with it and also cut numbers
  // out of logged lines at the commas, so a change of the format reaches them too.
  static std::string Box(int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "x" + std::to_string(h);
  }
  // The overrides log first and then call the base class, so the canvas still records the drawing
  // of the same call.
  void DrawButtonFrame(int x, int y, int w, int h, int flags) override {
    Calls.push_back("ButtonFrame " + Box(x, y, w, h) + " " + std::to_string(flags));
    TWindowsLook::DrawButtonFrame(x, y, w, h, flags);
  }
  void DrawStatusPanel(int x, int y, int w, int h) override {
    Calls.push_back("StatusPanel " + Box(x, y, w, h));
    TWindowsLook::DrawStatusPanel(x, y, w, h);
  }
  void DrawHeaderSection(int x, int y, int w, int h, int style, bool isFiller) override {
    Calls.push_back("HeaderSection " + Box(x, y, w, h) + (isFiller ? " last" : ""));
    TWindowsLook::DrawHeaderSection(x, y, w, h, style, isFiller);
  }
  void DrawToolButton(int x, int y, int w, int h, bool flat, int style) override {
    Calls.push_back("ToolButton " + Box(x, y, w, h) + " " + std::to_string(style));
    TWindowsLook::DrawToolButton(x, y, w, h, flat, style);
  }
  void DrawBevel(int x, int y, int w, int h, int b, TColor c, int f, int sides, int inner, int kind,
                 int outer) override {
    Calls.push_back("Bevel " + Box(x, y, w, h));
    TWindowsLook::DrawBevel(x, y, w, h, b, c, f, sides, inner, kind, outer);
  }
  void DrawControl(int x, int y, int w, int h, int b, TColor c, int f, int s) override {
    Calls.push_back("Control " + Box(x, y, w, h));
    TWindowsLook::DrawControl(x, y, w, h, b, c, f, s);
  }
  // Calls whose line starts with the prefix.
  std::vector<std::string> Of(const std::string& prefix) const {
    // rfind with position 0 accepts a match only at the start of the line. The result is a copy
    // and stays valid when the next Show clears Calls.
    std::vector<std::string> out;
    for (const std::string& call : Calls)
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }
};

// A test makes controls with Control, feeds them properties between Scan or Build and Idle, and
// calls Show to paint; it then reads the canvas lines and the calls of the look.
class ExtendedControlsTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    RegisterFormModelClasses();
    form = Make<TRadForm>(u"Form1", nullptr, &root);
    form->SetParentFont(false);
    node->Form = form;
  }
  void TearDown() override {
    // The view lets go of the form and is destroyed before the base class tears down, since it was
    // given the document as a plain pointer. The look dies with the view, so its pointer is not to
    // be used after this.
    if (view) view->View.ShowGraph(nullptr);
    view.reset();
    SetEnvironmentGraph(nullptr);
    FormFixture::TearDown();
  }
  template <class T>
  T* Control(const WideString& name, int width, int height, TRadComponent* parent = nullptr) {
    T* control = Make<T>(name, parent ? parent : form);
    // Sizes are not set in the idle state. An idle document gets a scan opened and closed around
    // them; one that is already scanning or building keeps its state.
    const bool wasIdle = doc->GetState() == dsIdle;
    if (wasIdle) Scan();
    form->SetNativeWidth(640);
    form->SetNativeHeight(480);
    control->SetNativeLeft(0);
    control->SetNativeTop(0);
    control->SetNativeWidth(width);
    control->SetNativeHeight(height);
    if (wasIdle) Idle();
    return control;
  }
  void Apply(TRadComponent& component, TVclProperty& property) {
    property.SetForm(form);
    property.SetComponent(&component);
    component.ApplyVclProperty(property);
  }
  void ApplyVb(TRadComponent& component, TVbProperty& property) {
    property.SetForm(form);
    property.SetComponent(&component);
    component.ApplyVbProperty(property);
  }
  // The lines of a string list, one property each.
  void ApplyLines(TRadComponent& component, const AnsiString& name, const std::vector<WideString>& lines,
                  std::vector<WideString>* written = nullptr, bool expectHandled = true) {
    // NextItem comes before each line but the first, so the items follow the order of the lines.
    // Text is read again after Apply, because a build puts the translated text there.
    TVclProperty property(name, vkText);
    property.BeginList();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i) property.NextItem();
      property.Text = lines[i];
      Apply(component, property);
      EXPECT_EQ(property.IsHandled(), expectHandled) << WideToUtf8(lines[i]);
      if (written) written->push_back(property.Text);
    }
    property.EndList();
  }
  // CreateValue goes first so that the translation has a value to write to.
  static void Translate(TLink* link, int language, const WideString& text) {
    TTranslation* translation = link->GetRow()->GetTranslation(language);
    translation->CreateValue();
    translation->GetValue()->SetAsText(text);
  }
  static void TranslateInteger(TLink* link, int language, int value) {
    TTranslation* translation = link->GetRow()->GetTranslation(language);
    translation->CreateValue();
    translation->GetValue()->SetAsInteger(value);
  }
  // Shows the form on the canvas and runs a layout and a paint pass.
  void Show() {
    // The view is built once and kept for later calls. The plain look pointer is taken before the
    // move hands the look over.
    if (!view) {
      auto logging = std::make_unique<TLoggingLook>();
      look = logging.get();
      view = std::make_unique<TViewOnCanvas>(canvas, 640, 480, std::move(logging));
      view->View.SetViewDocument(doc.get());
      view->View.ShowGraph(form);
    }
    form->Refresh();
    for (int i = 0; i < form->GetCount(); ++i) form->GetGraph(i)->Refresh();
    form->Arrange();
    // Both logs are emptied after the layout, so they hold just the last paint pass and a second
    // Show starts from nothing.
    canvas.Lines.clear();
    look->Calls.clear();
    form->Paint();
  }
  // The names of the rows of the form's node (component, blocks, link), in order.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < node->GetRowCount(); ++i) names.push_back(WideToUtf8(node->GetRow(i)->GetMainLink()->GetLocalContext()));
    return names;
  }

  std::unique_ptr<TRadComponent> root;
  TRadForm* form = nullptr;
  // Members are destroyed in reverse order, so the view goes before the canvas it draws on.
  TRecordingCanvas canvas;
  std::unique_ptr<TViewOnCanvas> view;
  TLoggingLook* look = nullptr;
};

}  // namespace gs::formmodel_testing

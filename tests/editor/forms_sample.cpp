/*
 * Builds the form sample behind its opaque handle: calls on the handle are answered from the
 * fixture's own members, and forms leave here only as untyped addresses to compare.
 */
#include "forms_sample.h"

#include "editor/forms/node_editor_host.h"
#include "forms_fixture.h"

namespace gs::forms_testing {
namespace {

class TSample : public TFormSampleHandle, public TFormSample {
 public:
  TDocument& Document() override { return *doc; }
  TNode& FormNode() override { return *node; }
  TNode& Target() override { return *target; }
  const void* Form() const override { return form; }
};

}  // namespace

const void* TFormSampleHandle::HostedForm(const void* nodeEditorWidget) {
  // The pointer must have been a TNodeEditorWidget pointer before it lost its type.
  auto* widget = static_cast<const TNodeEditorWidget*>(nodeEditorWidget);
  TRadFormEditor* editor = widget ? widget->GetFormEditor() : nullptr;
  return editor ? editor->GetForm() : nullptr;
}

std::unique_ptr<TFormSampleHandle> MakeFormSample() { return std::make_unique<TSample>(); }

}  // namespace gs::forms_testing

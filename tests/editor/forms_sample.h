// The form editor's sample project for units that also see the toolkit's
// headers: made and held behind this opaque handle, so the form model's own
// headers stay in the unit that builds it.
#pragma once

#include <memory>

namespace gs {
class TDocument;
class TNode;
}  // namespace gs

namespace gs::forms_testing {

class TFormSampleHandle {
 public:
  virtual ~TFormSampleHandle() = default;
  virtual TDocument& Document() = 0;
  // The node that gives the form editor, and its target (which gives none).
  virtual TNode& FormNode() = 0;
  virtual TNode& Target() = 0;
  // The sample's form, to compare with what an editor shows.
  virtual const void* Form() const = 0;
  // The form an editor widget hosted by the document view shows, or nil.
  static const void* HostedForm(const void* nodeEditorWidget);
};

std::unique_ptr<TFormSampleHandle> MakeFormSample();

}  // namespace gs::forms_testing

/*
 * Gives a project node its visual editor: a cast finds nodes that can make one, and a second
 * factory returns a form editor already holding its host, node and form.
 */
#include "formmodel/graph/node_editors.h"

#include "formmodel/graph/form_model.h"
#include "project/model/nodes.h"

namespace gs {

TEditorNode::~TEditorNode() = default;

std::unique_ptr<TNodeEditor> CreateNodeEditor(TNode& node, INodeEditorHost& host) {
  auto* source = dynamic_cast<TEditorNode*>(&node);
  // A node without the interface is a normal case and yields null, so callers must test the
  // result.
  return source ? source->CreateEditor(host) : nullptr;
}

std::unique_ptr<TRadFormEditor> CreateFormEditor(TNode& node, TRadForm& form, INodeEditorHost& host) {
  auto editor = std::make_unique<TRadFormEditor>();
  editor->SetHost(&host);
  editor->SetNode(&node);
  editor->SetForm(&form);
  return editor;
}

}  // namespace gs

// How a node of the project tree gives the visual editor that shows it: a
// node whose content is a form-model object implements TEditorNode, and the
// host of the node editor asks the selected node for one.
#pragma once

#include <memory>

#include "project/targets/hotspot_editor.h"

namespace gs {

class TNode;
class TRadForm;
class TRadFormEditor;

class TEditorNode {
 public:
  virtual ~TEditorNode();
  // A new editor on the host showing the node; nil when the node has none
  // to show (yet).
  virtual std::unique_ptr<TNodeEditor> CreateEditor(INodeEditorHost& host) = 0;
};

// The node's editor; nil for a node that gives none.
std::unique_ptr<TNodeEditor> CreateNodeEditor(TNode& node, INodeEditorHost& host);
// A form editor on the host, attached to the node, showing the form.
std::unique_ptr<TRadFormEditor> CreateFormEditor(TNode& node, TRadForm& form, INodeEditorHost& host);

}  // namespace gs

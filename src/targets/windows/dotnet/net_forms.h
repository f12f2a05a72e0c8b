// .NET forms from their .resx: the form model of one Windows Forms (or
// Compact Framework) form, read from the .resx with the component tree the
// designer-code scanner gives, and the rewriting of the .resx while the
// document builds, so that the localized document holds only what the
// translation changed. Also the form and menu nodes that show such a form
// in the project tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formmodel/components/components.h"
#include "formmodel/graph/form_model.h"
#include "project/model/nodes.h"
#include "targets/windows/dotnet/net_designer_scanners.h"

namespace gs {

class TGsXmlTag;
class TRadMenu;

class TNetForm : public TRadForm {
  GS_OBJECT(TNetForm)
 public:
  TLookClass GetLookClass() const override;

  // Set anew at every read; none of them is stored.
  bool Localizable = false;
  bool CompactFramework = false;
  WideString BaseType;
  std::string DesignerSource;
  std::uint8_t DesignerSourceKind = 0;
  TGsXmlTag* ResxRoot = nullptr;
  std::unique_ptr<TNetScanner> Scanner;
};

// The nodes under a .NET target: the context name is the node name after
// its last backslash.
class TNetNode : public TCustomNode {
 public:
  WideString GetContextName() const override;
  AnsiString GetXliffDataType() const override { return "resx"; }
};

class TNetFormNode : public TNetNode {
  GS_OBJECT(TNetFormNode)
 public:
  TNetFormNode();
  ~TNetFormNode() override;
  WideString GetCaption() const override;
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  void Selected() override;
  void Deselected() override;
  const TBitmap* GetBitmap() const override;

  TNetForm& Form() const { return *form_; }

 private:
  std::unique_ptr<TNetForm> form_;
};

class TNetMenuNode : public TNetNode {
  GS_OBJECT(TNetMenuNode)
 public:
  WideString GetCaption() const override;
  bool IsTransient() const override { return true; }
  const TBitmap* GetBitmap() const override;
  // Stores the menu, makes it invisible as a graph, lists the rows of its
  // items' text and shortcut links, and names the node after it.
  void SetMenu(TRadMenu* menu);
  TRadMenu* GetMenu() const { return menu_; }

 private:
  TRadMenu* menu_ = nullptr;
};

// The menu node the editor shows with its menu editor.
class TNetWysiwygMenuNode : public TNetMenuNode {
  GS_OBJECT(TNetWysiwygMenuNode)
};

// A column of a System.Windows.Forms.ListView while the form is read; the
// list view takes its properties over.
class TNetListViewColumn : public TRadTemporaryComponent {
  GS_OBJECT(TNetListViewColumn)
 public:
  WideString GetDisplayName() const override;
};

// Reads (and, while the document builds, rewrites) the .resx whose root is
// given; neutralRoot is the root of the neutral document when the file is
// itself localized, else nil. The scanner is chosen by the form's designer
// source. Data elements whose value did not change are removed from the
// document while building, so that it holds only the changed ones.
void ReadNetForm(TNetForm& form, TGsXmlTag& root, TGsXmlTag* neutralRoot, const WideString& name);

// A menu node under the form node for every menu of the component's tree.
void CreateMenuNodes(TRadComponent& component, TNode& formNode);

// Links the inherited forms and user controls of a forms folder's nodes.
void LinkNetFormNodes(TNode& folder);

// "type" rewritten to typeName, assembly, the old version and culture and
// the token, when the old type has both; whether it was.
bool RewriteFontType(TGsXmlTag& element, const WideString& typeName, const WideString& assembly,
                     const WideString& publicKeyToken);

}  // namespace gs

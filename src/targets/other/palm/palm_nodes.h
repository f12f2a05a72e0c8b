// The project tree under a Palm OS target: one folder per resource type
// and one node per resource, named by the resource id. Each node turns the
// items of its resource into rows and, while building, puts the
// translations back into the items. Form and alert nodes hold a Palm form,
// menu nodes a menu, bitmap nodes one picture row per bitmap depth, the
// others text rows.
#pragma once

#include <memory>

#include "formmodel/graph/menu_model.h"
#include "project/model/nodes.h"
#include "targets/other/palm/palm_forms.h"
#include "targets/other/palm/palm_prc.h"

namespace gs {

// A resource text as the row shows it: quotation marks switch the copying
// of what follows off and on (they are never copied), and "\n" becomes a
// carriage return.
WideString DecodePalmText(const WideString& text);

class TPalmNode : public TCustomNode {
 public:
  AnsiString GetXliffDataType() const override { return {}; }
  // Updates the node's rows from one item and, where a row is translated,
  // puts the translation into the item.
  virtual void ApplyResource(TPRCResource& resource) = 0;
};

class TPalmFolder : public TFolder {};

// --- forms and alerts ----------------------------------------------------------------

class TPalmFormNode : public TPalmNode {
  GS_OBJECT(TPalmFormNode)
 public:
  TPalmFormNode();
  ~TPalmFormNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return form_.get(); }
  void ApplyResource(TPRCResource& resource) override;
  // The alert's layout is computed: its editor only shows it.
  virtual bool IsLayoutReadOnly() const { return false; }

  TPalmForm& Form() const { return *form_; }

 protected:
  explicit TPalmFormNode(std::unique_ptr<TPalmForm> form);

 private:
  std::unique_ptr<TPalmForm> form_;
};

class TPalmAlertNode : public TPalmFormNode {
  GS_OBJECT(TPalmAlertNode)
 public:
  TPalmAlertNode();
  bool IsLayoutReadOnly() const override { return true; }
  TPalmAlert& Alert() const { return static_cast<TPalmAlert&>(Form()); }
};

// --- menus -------------------------------------------------------------------------

class TPalmMenuNode : public TPalmNode {
  GS_OBJECT(TPalmMenuNode)
 public:
  TPalmMenuNode();
  ~TPalmMenuNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return menu_.get(); }
  void ApplyResource(TPRCResource& resource) override;

  TRadMainMenu& Menu() const { return *menu_; }

 private:
  std::unique_ptr<TRadMainMenu> menu_;
};

// --- bitmaps -----------------------------------------------------------------------

class TPalmIconBitmapNode : public TPalmNode {
  GS_OBJECT(TPalmIconBitmapNode)
 public:
  const TBitmap* GetBitmap() const override;
  void ApplyResource(TPRCResource& resource) override;
};

class TPalmAppIconBitmapNode : public TPalmIconBitmapNode {
  GS_OBJECT(TPalmAppIconBitmapNode)
};

// --- texts -------------------------------------------------------------------------

// A node of text rows: one row "Text", or one per item.
class TPalmTextNode : public TPalmNode {
 public:
  void ApplyResource(TPRCResource& resource) override;

 protected:
  virtual bool RowPerItem() const { return false; }
};

class TPalmIconNameNode : public TPalmTextNode {
  GS_OBJECT(TPalmIconNameNode)
 public:
  const TBitmap* GetBitmap() const override;
};

class TPalmAppDefCatNode : public TPalmTextNode {
  GS_OBJECT(TPalmAppDefCatNode)
 public:
  const TBitmap* GetBitmap() const override;
};

class TPalmAppInfoStringsNode : public TPalmTextNode {
  GS_OBJECT(TPalmAppInfoStringsNode)
 public:
  const TBitmap* GetBitmap() const override;

 protected:
  bool RowPerItem() const override { return true; }
};

class TPalmStringNode : public TPalmTextNode {
  GS_OBJECT(TPalmStringNode)
 public:
  const TBitmap* GetBitmap() const override;
};

class TPalmStringListNode : public TPalmTextNode {
  GS_OBJECT(TPalmStringListNode)
 public:
  const TBitmap* GetBitmap() const override;

 protected:
  bool RowPerItem() const override { return true; }
};

class TPalmVersionNode : public TPalmTextNode {
  GS_OBJECT(TPalmVersionNode)
 public:
  const TBitmap* GetBitmap() const override;
};

// --- folders -----------------------------------------------------------------------

#define GS_PALM_FOLDER(Name, Base)                   \
  class Name : public Base {                         \
    GS_OBJECT(Name)                                  \
   public:                                           \
    WideString GetFolderCaption() const override;    \
  };

GS_PALM_FOLDER(TPalmFormFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmAlertFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmMenuFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmIconBitmapFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmAppIconBitmapFolder, TPalmIconBitmapFolder)
GS_PALM_FOLDER(TPalmIconNameFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmAppDefCatFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmAppInfoStringsFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmStringFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmStringListFolder, TPalmFolder)
GS_PALM_FOLDER(TPalmVersionFolder, TPalmFolder)

#undef GS_PALM_FOLDER

// The folder and node classes of a resource type, and the folder's name;
// nullptr classes for a type that has none.
struct TPalmNodeKind {
  TPalmType Type;
  const char16_t* FolderName;
  TNodeClass FolderClass;
  TNodeClass NodeClass;
};
const TPalmNodeKind* FindPalmNodeKind(TPalmType type);

// Enters the node, folder and component classes and the Palm look
// (idempotent).
void RegisterPalmNodes();

}  // namespace gs

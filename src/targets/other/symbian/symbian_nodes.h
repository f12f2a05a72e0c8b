// The nodes a Symbian resource script scans into: one node per script with
// the rows of its string resources, folders of menus, arrays, hotkeys and
// of the other resource types, and one node per resource in them. Each
// node parses its own resource body from the scanner of the current run
// (a tolerant, line-oriented reading, not a full grammar); while building,
// the parse writes the localized copy of the preprocessed text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formmodel/graph/menu_model.h"
#include "project/model/nodes.h"
#include "targets/other/symbian/symbian_scanner.h"
#include "platform/text_types.h"

namespace gs {

class TSymbianResourceFileNode;
class TStringLink;

// One value of a menu item or hotkey that becomes a row.
struct TSymbianProperty {
  WideString Name;
  TSymbianValue Value;
};

// The properties of one element in reading order. While building each Add
// holds the copy back with a place for the value, which the element fills
// with the text of its row when it knows it.
class TSymbianProperties {
 public:
  explicit TSymbianProperties(TSymbianScanner& scanner) : scanner_(scanner) {}
  void Add(const WideString& name, const TSymbianValue& value);
  const std::vector<TSymbianProperty>& Items() const { return items_; }

 private:
  TSymbianScanner& scanner_;
  std::vector<TSymbianProperty> items_;
};

// A menu item of a Symbian menu: its text row is named "txt", as the
// field it comes from. The pane it opens as a cascade is kept with it
// ("Cascade"), so a later scan finds the item of a pane wherever it is.
class TSymbianMenuItem : public TRadMenuItem {
  GS_OBJECT(TSymbianMenuItem)
 public:
  TSymbianMenuItem();
  TGraphFactory GetChildClass() const override;
  const WideString& GetCascade() const;
  void SetCascade(const WideString& pane);

 private:
  TStringProperty* cascade_;
};

class TSymbianNode : public TCustomNode {
 public:
  AnsiString GetXliffDataType() const override { return "resources"; }
  // Parses the node's resource body from the scanner given to ParseWith.
  virtual void Parse() = 0;
  void ParseWith(TSymbianScanner& scanner, TSymbianResourceFileNode& file);

 protected:
  TSymbianScanner& Scanner() const { return *scanner_; }
  TSymbianResourceFileNode& FileNode() const { return *file_; }
  void Bind(TSymbianScanner* scanner, TSymbianResourceFileNode* file) {
    scanner_ = scanner;
    file_ = file;
  }

  // The shared steps of the resource language.
  void ExpectOpenBrace();
  void ExpectCloseBrace();
  // One "name = value" field of a struct; false at its "}". Output held
  // so far is flushed before the value unless a key name is given that the
  // field's name is not.
  bool ReadField(WideString& name, TSymbianValue& value, std::u16string_view keyName = {});
  // A field of a general struct: 0 a bare list item, 1 "name = value;",
  // 2 "name = TYPE { ... };", 3 "name = { ... }"; false at its "}".
  bool ReadStructField(WideString& name, int& kind);
  void ParseStruct(const WideString& path);
  void ParseValue(const WideString& fullName);
  void ParseNestedStruct(const WideString& path, int index);
  template <class Handler>
  void ParseArray(Handler&& element);
  // The row's limits and, while building, the text written for it.
  void WriteLinkValue(TStringLink* link, const TSymbianValue& value);
  void WriteRawValue(const TSymbianValue& value);
  // The row of a literal, named in this node.
  TStringLink* AddLiteralRow(const WideString& name, const WideString& native);
  // Reads a type or field token; the empty text when a delimiter comes.
  void ReadWord(WideString& token);

 private:
  TSymbianScanner* scanner_ = nullptr;
  TSymbianResourceFileNode* file_ = nullptr;
};

class TSymbianFolder : public TFolder {
 public:
  AnsiString GetXliffDataType() const override { return "folder"; }
  // The class of the folder's nodes.
  virtual TNodeClass GetNodeClass() const = 0;
};

class TSymbianMenuFolder : public TSymbianFolder {
  GS_OBJECT(TSymbianMenuFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

class TSymbianArrayFolder : public TSymbianFolder {
  GS_OBJECT(TSymbianArrayFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

class TSymbianHotkeyFolder : public TSymbianFolder {
  GS_OBJECT(TSymbianHotkeyFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

// The resources of one other type; the type is kept as "resourcetype".
class TSymbianResourceFolder : public TSymbianFolder {
  GS_OBJECT(TSymbianResourceFolder)
 public:
  TSymbianResourceFolder();
  const TGsFieldTable* GetFieldTable() const override;
  WideString GetFolderCaption() const override { return ResourceType; }
  TNodeClass GetNodeClass() const override;

  WideString ResourceType;
};

class TSymbianMenuNode : public TSymbianNode {
  GS_OBJECT(TSymbianMenuNode)
 public:
  TSymbianMenuNode();
  ~TSymbianMenuNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return menu_.get(); }
  void Parse() override;

  TRadMainMenu& Menu() const { return *menu_; }

 private:
  std::unique_ptr<TRadMainMenu> menu_;
};

class TSymbianArrayNode : public TSymbianNode {
  GS_OBJECT(TSymbianArrayNode)
 public:
  const TBitmap* GetBitmap() const override;
  void Parse() override;
};

class TSymbianHotkeyNode : public TSymbianNode {
  GS_OBJECT(TSymbianHotkeyNode)
 public:
  const TBitmap* GetBitmap() const override;
  void Parse() override;
};

class TSymbianResourceNode : public TSymbianNode {
  GS_OBJECT(TSymbianResourceNode)
 public:
  const TBitmap* GetBitmap() const override;
  void Parse() override { ParseStruct(WideString()); }
};

// One resource script of the target, named by its path relative to the
// target's folder.
class TSymbianResourceFileNode : public TSymbianNode {
  GS_OBJECT(TSymbianResourceFileNode)
 public:
  TSymbianResourceFileNode();
  ~TSymbianResourceFileNode() override;
  const TBitmap* GetBitmap() const override;
  // The statements of a file are read by ProcessFile.
  void Parse() override {}
  // Attaches the menu panes met before the menu that opens them.
  void EndScan() override;

  // The script's absolute path.
  std::string GetFileName() const;
  // Scans the preprocessed text of the script or, while building, writes
  // its localized copy (".rpp"); the preprocessed file is deleted after.
  // The output name is given back (empty while scanning).
  std::string ProcessFile(const std::string& script, const std::string& preprocessed);

  // Menu items and panes, for the resource nodes that parse menus.
  TSymbianMenuItem* AddMenuItem(TNode& node, const TSymbianProperties& properties, TRadMenuItem& parent,
                                const WideString& cascade, const WideString& name);
  int PendingPaneCount() const { return static_cast<int>(pending_.size()); }

 private:
  void ReadStatements();
  void ParseRlsString();
  void ParseResource();
  void ParseStringResource(const WideString& type, const WideString& name);
  void ParseMenuPaneResource(const WideString& name);
  TRadMenuItem* FindPaneItem(const WideString& name) const;
  template <class Folder, class Node>
  Node* ResourceNode(const WideString& folderName, const WideString& name);
  bool AttachPane(std::unique_ptr<TSymbianMenuItem>& pane);

  // Panes whose menu was not met yet; owned until attached.
  std::vector<std::unique_ptr<TSymbianMenuItem>> pending_;
};

// Enters the node, folder and menu classes in their registries
// (idempotent).
void RegisterSymbianNodes();

}  // namespace gs

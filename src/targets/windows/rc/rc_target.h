// The resource-script target: a Windows resource script (.rc, .rc2) read as
// tokens, one folder per kind of resource and one node per statement whose
// localizable values (accelerator keys, menu captions, string-table texts,
// dialogs, pictures) become rows. A build reads the script again, puts the
// values of the language built into the tokens and writes them all, so
// that whatever no reader changes stays byte for byte as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "formmodel/graph/menu_model.h"
#include "project/model/nodes.h"
#include "targets/windows/rc/rc_stream.h"
#include "targets/windows/resources/menu_resources.h"
#include "targets/windows/resources/windows_target.h"

namespace gs {

class TPictureLink;
class TStringLink;
class TIntegerLink;
class TWinRcTarget;

// One statement of the script.
class TWinRcNode : public TCustomNode {
 public:
  AnsiString GetXliffDataType() const override { return "winres"; }
  virtual void ReadStatement(TRcStream& stream) { (void)stream; }

 protected:
  // Reads the statement's option words up to its BEGIN (or the end).
  static void SkipToBegin(TRcStream& stream);
  // The script's folder, against which the script's file names resolve.
  std::string ScriptFolder() const;
};

// A text read from a token and the text to write back: the token changes
// only when the text written differs from the one read, so an untranslated
// value keeps its exact spelling.
void PutRcText(TRcTag& tag, const WideString& read, const WideString& written, bool escape);
// The same for a number.
void PutRcInteger(TRcTag& tag, std::int32_t read, std::int32_t written);
// A row's value in the language being built (the native outside a build).
std::int32_t RcOutputInteger(const TIntegerLink& link);

class TWinRcFolder : public TFolder {
 public:
  virtual TNodeClass GetNodeClass() const = 0;
};

#define GS_RC_FOLDER(Class)                          \
  class Class : public TWinRcFolder {                \
    GS_OBJECT(Class)                                 \
   public:                                           \
    WideString GetFolderCaption() const override;    \
    TNodeClass GetNodeClass() const override;        \
  };
GS_RC_FOLDER(TWinRcAcceleratorFolder)
GS_RC_FOLDER(TWinRcBitmapFolder)
GS_RC_FOLDER(TWinRcCursorFolder)
GS_RC_FOLDER(TWinRcDialogFolder)
GS_RC_FOLDER(TWinRcIconFolder)
GS_RC_FOLDER(TWinRcMenuFolder)
GS_RC_FOLDER(TWinRcStringFolder)
#undef GS_RC_FOLDER

// An accelerator table: one row per entry, named by the command and the
// key, whose text is the key.
class TWinRcAcceleratorNode : public TWinRcNode {
  GS_OBJECT(TWinRcAcceleratorNode)
 public:
  TWinRcAcceleratorNode();
  ~TWinRcAcceleratorNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return accelerators_.get(); }
  void ReadStatement(TRcStream& stream) override;

 private:
  std::unique_ptr<TWinAccelerators> accelerators_;
};

// A MENU or MENUEX statement as a menu model.
class TWinRcMenuNode : public TWinRcNode {
  GS_OBJECT(TWinRcMenuNode)
 public:
  TWinRcMenuNode();
  ~TWinRcMenuNode() override;
  const TBitmap* GetBitmap() const override;
  TGsXmlObject* GetDataObject() const override { return menu_.get(); }
  void ReadStatement(TRcStream& stream) override;
  TRadMainMenu& Menu() const { return *menu_; }

 private:
  TRadMenuItem* FindOrCreateItem(TRadMenuItem& parent, const WideString& name);
  static void ReadCaption(TRadMenuItem& item, TRcTag& text);

  std::unique_ptr<TRadMainMenu> menu_;
};

// BITMAP, CURSOR and ICON statements: the picture of the file they name.
class TWinRcPictureNode : public TWinRcNode {
 public:
  const TGsFieldTable* GetFieldTable() const override;
  void ReadStatement(TRcStream& stream) override;

  const AnsiString& GetFileName() const { return fileName_; }
  void SetFileName(const AnsiString& fileName);
  // The row of the picture; nil before the statement was first read.
  TPictureLink* ImageLink() const;

 private:
  AnsiString fileName_;
};

class TWinRcBitmapNode : public TWinRcPictureNode {
  GS_OBJECT(TWinRcBitmapNode)
 public:
  const TBitmap* GetBitmap() const override;
};

class TWinRcCursorNode : public TWinRcPictureNode {
  GS_OBJECT(TWinRcCursorNode)
 public:
  const TBitmap* GetBitmap() const override;
};

class TWinRcIconNode : public TWinRcPictureNode {
  GS_OBJECT(TWinRcIconNode)
 public:
  const TBitmap* GetBitmap() const override;
};

// One STRINGTABLE statement; its rows are the entries, named by their
// identifiers.
class TWinRcStringNode : public TWinRcNode {
  GS_OBJECT(TWinRcStringNode)
 public:
  const TBitmap* GetBitmap() const override;
  void ReadStatement(TRcStream& stream) override;
};

// The row names handed out in one string table: a repeated identifier gets
// "id_#1", "id_#2" and so on.
class TNameList {
 public:
  WideString UniqueName(const WideString& name);

 private:
  struct TNameItem {
    WideString Name;
    int Counter = 0;
  };
  std::unordered_set<WideString> given_;  // case-blind: kept in lower case
  std::vector<TNameItem> items_;
};

class TWinRcTarget : public TWindowsTarget {
  GS_OBJECT(TWinRcTarget)
 public:
  TWinRcTarget();
  ~TWinRcTarget() override;

  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int index) const override;
  bool Prepare(bool build, int& subSteps) override;
  bool CountWork(int& count) const;
  void Process(bool build) override;
  bool IsMessageString(const WideString& text) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  // The types the script declares; nothing when it does not exist.
  void GetResourceTypes(TWinResourceItems& list) override;
  void BeforeCreateChild(AnsiString& className, const WideString& nodeName, TGsXmlTag& element) override;

  int StringTableCounter = 1;

 private:
  void ScanResource(TRcStream& stream, const AnsiString& keyword, std::uint16_t resourceType,
                    const WideString& folderName, TNodeClass folderClass, const WideString& nodeName);
};

// Enters the node, folder and target classes of resource scripts in their
// registries, once however often it is called.
void RegisterWinRcTarget();

}  // namespace gs

// The folders of a Windows binary target: one per resource type, each
// making the nodes of its resources and handing every resource to its node.
// The string folder parses string tables itself (a node per block), and the
// icon and cursor folders place the images of their groups.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "project/model/nodes.h"
#include "platform/text_types.h"
#include "targets/windows/resources/resource_model.h"

namespace gs {

class TPictureLink;

class TWinBinaryFolder : public TFolder {
 public:
  virtual TNodeClass GetNodeClass() const = 0;
  // Finds or creates the node named after the resource (its name or its
  // identifier in decimal) and lets it load the resource.
  virtual void Process(TWinBinaryStream& stream);
};

class TWinBinaryStringFolder : public TWinBinaryFolder {
  GS_OBJECT(TWinBinaryStringFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
  void Process(TWinBinaryStream& stream) override;
};

class TWinBinaryMessageFolder : public TWinBinaryFolder {
  GS_OBJECT(TWinBinaryMessageFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

class TWinBinaryVersionFolder : public TWinBinaryFolder {
  GS_OBJECT(TWinBinaryVersionFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

class TWinBinaryBitmapFolder : public TWinBinaryFolder {
  GS_OBJECT(TWinBinaryBitmapFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;
};

// Icons and cursors: the group resources become nodes; an image resource
// goes to the picture row that the first group naming it made.
class TWinBinaryImageFolder : public TWinBinaryFolder {
 public:
  void Process(TWinBinaryStream& stream) override;

 protected:
  virtual bool IsCursorFolder() const = 0;

 private:
  // The picture row of an image, from the first group that names it.
  TPictureLink* FindImageLink(const WideString& name);

  // Image name -> the first group naming it: made when the first image of
  // a run comes (the groups come before the images), remade after a group
  // changed, so each image is found without a pass over every group.
  std::unordered_map<WideString, WideString> imageGroups_;
  bool imagesIndexed_ = false;
};

class TWinBinaryIconFolder : public TWinBinaryImageFolder {
  GS_OBJECT(TWinBinaryIconFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;

 protected:
  bool IsCursorFolder() const override { return false; }
};

class TWinBinaryCursorFolder : public TWinBinaryImageFolder {
  GS_OBJECT(TWinBinaryCursorFolder)
 public:
  WideString GetFolderCaption() const override;
  TNodeClass GetNodeClass() const override;

 protected:
  bool IsCursorFolder() const override { return true; }
};

// The resources of one type without a parser of their own; the folder keeps
// the type it serves.
class TWinBinaryCustomFolder : public TWinBinaryFolder {
  GS_OBJECT(TWinBinaryCustomFolder)
 public:
  // "resourceid" and "resourcetype", after the node's fields.
  const TGsFieldTable* GetFieldTable() const override;
  // A folder read without a name is named after its type.
  void ReadFromTag(TGsXmlTag& tag) override;
  WideString GetFolderCaption() const override { return GetName(); }
  TNodeClass GetNodeClass() const override;
  void Process(TWinBinaryStream& stream) override;

  // 0 for a value outside 32 bits (a damaged project file).
  std::uint32_t GetResourceId() const {
    return resourceId_ >= 0 && resourceId_ <= 0xFFFFFFFFll ? static_cast<std::uint32_t>(resourceId_) : 0;
  }
  const WideString& GetResourceType() const { return resourceType_; }

 private:
  std::int64_t resourceId_ = 0;  // as the project file says
  WideString resourceType_;
};

class TWinBinaryManifestFolder : public TWinBinaryCustomFolder {
  GS_OBJECT(TWinBinaryManifestFolder)
 public:
  WideString GetFolderCaption() const override;
};

}  // namespace gs

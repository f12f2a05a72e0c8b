// Component mappings: for one form platform, which form-model class stands
// for a source component class, whether such components are excluded, and
// which of their properties are excluded from or included into localization.
// Classes are held by their registered names, so this layer needs nothing of
// the form model above it; the form model tells it what it must know of a
// class through the inspector below.
#pragma once

#include <memory>
#include <string>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

// What the mapping layer asks of a form-model class: whether it is
// registered, non-visual, a visual control, and the name shown for it. The
// form model installs the inspector when it registers its classes (it makes
// a temporary instance); without one every class is unknown.
struct TRadClassInfo {
  bool Known = false;
  bool NonVisual = true;
  bool Control = false;
  WideString DisplayName;
};
using TRadClassInspector = TRadClassInfo (*)(const std::string& className);
void SetRadClassInspector(TRadClassInspector inspector);
TRadClassInfo InspectRadClass(const std::string& className);

// The list bitmaps of mapping entries (program bitmap resources).
inline constexpr const char* kAutoMappingBitmap = "AutoMapping";
inline constexpr const char* kCustomMappingBitmap = "CustomMapping";
inline constexpr const char* kModifiedMappingBitmap = "ModifiedMapping";
inline constexpr const char* kUnusedMappingBitmap = "UnusedMapping";

class TMapObject : public TGsXmlObject {};
class TMapComponents;
class TRadMappings;
class TRadOptions;

// A target whose forms are read through a component mapping edits the
// mapping of one component type (the form editor's "Map component...").
class IComponentMappingEditor {
 public:
  virtual ~IComponentMappingEditor() = default;
  virtual bool HasComponentMapping() const = 0;
  virtual void EditComponentMapping(const AnsiString& typeName) = 0;
};

// The Components dialog: edits a list of component mappings against a
// reference list (the built-in defaults for the global options, the global
// current mappings for a target's list). The GUI registers it.
class IMapComponentsDialog {
 public:
  static constexpr const char* kDialogName = "MapComponents";
  virtual ~IMapComponentsDialog() = default;
  // True when the user confirmed; the list then holds the edited entries.
  virtual bool Execute(TMapComponents& list, TRadOptions& options, const TRadMappings* reference) = 0;
};

class TMapItem : public TMapObject {
 public:
  // 0 equal to its reference entry, 1 modified, 2 custom (no reference);
  // recomputed by the editors.
  std::uint8_t State = 0;
  bool IsCustom() const { return State == 2; }
  // The bitmap resource shown in front of the entry; nullptr for none.
  virtual const char* GetBitmap() const;
  // The state, then the declared fields of the kind.
  void Assign(const TGsObject& source) override;
  virtual const std::string& GetName() const = 0;
  virtual void SetName(const std::string& name) = 0;
};

enum TMapPropertyMode : std::uint8_t { pmExcluded = 0, pmIncluded = 1 };
extern const TGsTypeInfo MapPropertyModeType;

class TMapProperty : public TMapItem {
  GS_OBJECT(TMapProperty)
 public:
  WideString GetTagName() const override { return u"item"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  // "name" (always written) and "mode" (left out when excluded).
  const TGsFieldTable* GetFieldTable() const override;
  int Compare(const TGsObject& other) const override;
  const std::string& GetName() const override { return Name; }
  void SetName(const std::string& name) override { Name = name; }

  std::string Name;
  TMapPropertyMode Mode = pmExcluded;
};

class TMapKeyword : public TMapItem {
  GS_OBJECT(TMapKeyword)
 public:
  WideString GetTagName() const override { return u"item"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  // "name" and "class", both always written; a class read must be a
  // component class, and an empty one keeps the class in hand.
  const TGsFieldTable* GetFieldTable() const override;
  int Compare(const TGsObject& other) const override;
  const std::string& GetName() const override { return Name; }
  void SetName(const std::string& name) override { Name = name; }

  // The display name of the keyword's class; empty without one.
  WideString GetComponentName() const { return ComponentDisplayName(ComponentClass); }
  static WideString ComponentDisplayName(const std::string& className);

  std::string Name;
  // The registered name of the form-model class; empty for none.
  std::string ComponentClass;
};

class TMapComponent;

// A list of entries of one kind, written against an optional reference list
// (only the differences from it, and "delete" for what it has and this list
// lacks).
class TMapList : public TMapObject {
 public:
  int Count() const { return items_.Count(); }
  TMapItem* GetItem(int index) const { return items_.ItemAs<TMapItem>(index); }
  virtual int IndexOf(const std::string& name) const;
  TMapItem* FindItem(const std::string& name) const;
  int AddItem(std::unique_ptr<TMapItem> item);
  void Delete(int index) { items_.Delete(index); }
  void Clear() { items_.Clear(); }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  // With a reference, equal to it; without one, empty.
  bool IsDefaultAgainst(const TMapList* reference) const;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  virtual void SaveToFile(const std::string& fileName) const;
  virtual void LoadFromFile(const std::string& fileName);

  // The list the next write compares with (nil: every entry is written).
  void SetReference(const TMapList* reference) const { reference_ = reference; }

 protected:
  explicit TMapList(bool sorted) { items_.SetSorted(sorted); }
  virtual std::unique_ptr<TMapItem> NewItem() const = 0;
  virtual const ResourceString& DuplicateMessage() const = 0;
  virtual const ResourceString& WrongFileMessage() const = 0;
  virtual void WriteEntry(TGsXmlFile& file, const TMapItem& item, const TMapItem* reference) const;

 private:
  TMyList items_{true};
  mutable const TMapList* reference_ = nullptr;
};

class TMapProperties : public TMapList {
  GS_OBJECT(TMapProperties)
 public:
  TMapProperties() : TMapList(true) {}
  WideString GetTagName() const override { return u"properties"; }
  TMapProperty* Get(int index) const { return static_cast<TMapProperty*>(GetItem(index)); }
  TMapProperty* Find(const std::string& name) const { return static_cast<TMapProperty*>(FindItem(name)); }
  TMapProperty* AddNew(const std::string& name, TMapPropertyMode mode);
  bool HasMatch(const std::string& path, TMapPropertyMode mode) const;
  WideString GetSummary() const;

 protected:
  std::unique_ptr<TMapItem> NewItem() const override { return std::make_unique<TMapProperty>(); }
  const ResourceString& DuplicateMessage() const override;
  const ResourceString& WrongFileMessage() const override;
};

class TMapKeywords : public TMapList {
  GS_OBJECT(TMapKeywords)
 public:
  TMapKeywords() : TMapList(false) {}
  WideString GetTagName() const override { return u"keywords"; }
  TMapKeyword* Get(int index) const { return static_cast<TMapKeyword*>(GetItem(index)); }
  TMapKeyword* Find(const std::string& name) const { return static_cast<TMapKeyword*>(FindItem(name)); }
  TMapKeyword* AddNew(const std::string& name, const std::string& componentClass);
  // The first keyword whose name ends the class name (with letter case).
  TMapKeyword* FindByTail(const std::string& className) const;

 protected:
  std::unique_ptr<TMapItem> NewItem() const override { return std::make_unique<TMapKeyword>(); }
  const ResourceString& DuplicateMessage() const override;
  const ResourceString& WrongFileMessage() const override;
};

class TMapComponent : public TMapItem {
  GS_OBJECT(TMapComponent)
 public:
  WideString GetTagName() const override { return u"item"; }
  // Empty while no properties element is written (none held, or the same
  // rules as the reference entry).
  TGsXmlTagKind GetTagKind() const override;
  const char* GetBitmap() const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  int Compare(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  const std::string& GetName() const override { return Name; }
  void SetName(const std::string& name) override { Name = name; }
  void SetAuto(bool value);
  WideString GetComponentName() const { return TMapKeyword::ComponentDisplayName(ComponentClass); }

  std::string Name;
  std::string ComponentClass;
  bool Auto = false;
  bool Excluded = false;
  bool NotUsed = false;
  TMapProperties Properties;
  // The entry the properties are written against.
  mutable const TMapComponent* Reference = nullptr;
};

class TMapComponents : public TMapList {
  GS_OBJECT(TMapComponents)
 public:
  TMapComponents() : TMapList(true) {}
  WideString GetTagName() const override { return u"components"; }
  TMapComponent* Get(int index) const { return static_cast<TMapComponent*>(GetItem(index)); }
  TMapComponent* Find(const std::string& name) const { return static_cast<TMapComponent*>(FindItem(name)); }
  int IndexOf(const std::string& name) const override;
  void LoadFromFile(const std::string& fileName) override;
  // Runs the Components dialog over this list; false when the user
  // cancelled or the program has no such dialog.
  bool Edit(TRadOptions& options, const TRadMappings* reference);

 protected:
  std::unique_ptr<TMapItem> NewItem() const override { return std::make_unique<TMapComponent>(); }
  const ResourceString& DuplicateMessage() const override;
  const ResourceString& WrongFileMessage() const override;
  void WriteEntry(TGsXmlFile& file, const TMapItem& item, const TMapItem* reference) const override;
};

// The complete mapping of one platform.
class TRadMappings : public TGsXmlObject {
  GS_OBJECT(TRadMappings)
 public:
  WideString GetTagName() const override { return u"mappings"; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  bool IsDefaultAgainst(const TRadMappings* reference) const;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void SetReference(const TRadMappings* reference) const { reference_ = reference; }

  bool AutoMap = true;
  TMapComponents Components;
  TMapKeywords Keywords;

 private:
  mutable const TRadMappings* reference_ = nullptr;
};

}  // namespace gs

// Component mappings and the target that keeps its own: for one form
// platform, which form-model class stands for a source component class,
// whether such components are excluded, and which of their properties are
// excluded from or included into localization. TRadTarget is the base of
// every target that can hold forms; the form model above names the classes
// (by their registered names) and reads forms through it.
#pragma once

#include <memory>
#include <string>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "project/targets.h"
#include "platform/text_types.h"

namespace gs {

class TMapObject : public TGsXmlObject {};

class TMapItem : public TMapObject {
 public:
  // 0 equal to its reference entry, 1 modified, 2 custom (no reference);
  // recomputed by the editors.
  std::uint8_t State = 0;
  bool IsCustom() const { return State == 2; }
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
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  int Compare(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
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
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  int Compare(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  const std::string& GetName() const override { return Name; }
  void SetName(const std::string& name) override { Name = name; }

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
  TGsXmlTagKind GetTagKind() const override { return Properties.Count() == 0 ? xkEmpty : xkBlock; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  int Compare(const TGsObject& other) const override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  const std::string& GetName() const override { return Name; }
  void SetName(const std::string& name) override { Name = name; }
  void SetAuto(bool value);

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
  void ReadFromTag(TGsXmlTag& tag) override;
  void LoadFromFile(const std::string& fileName) override;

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

// ---------------------------------------------------------------------------
// A target that holds forms, with its own component mappings when its
// platform has mapping options.
class TRadTarget : public TTarget {
 public:
  // The registered names of the form-model classes the mapping falls back
  // to.
  static constexpr const char* kDefaultControlClass = "TRadDefaultControl";
  static constexpr const char* kHiddenComponentClass = "TRadHiddenComponent";

  TRadTarget();
  ~TRadTarget() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override { TTarget::WriteAttributes(attributes); }
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void BeginScan() override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;

  // The target's own mappings; nil when its platform has no options.
  TMapComponents* Components() const { return components_.get(); }
  // The global current mappings of the platform; nil when the program
  // options hold none for it.
  virtual const TRadMappings* GetGlobalMappings() const;

  // The form-model class (its registered name) for a component class a form
  // names; forcedClass overrides an entry. insideNonVisual: the parent is a
  // non-visual component, whose unmapped children become hidden components.
  std::string GetComponentClass(const std::string& className, bool& excluded, const std::string& forcedClass = {},
                                bool insideNonVisual = false);
  bool IsPropertyLocalized(const std::string& className, const std::string& path) const;
  bool IsPropertyIncluded(const std::string& className, const std::string& path) const;

 protected:
  // Kinds call it from their constructor once their platform is known.
  void CreateComponents();

 private:
  std::unique_ptr<TMapComponents> components_;
};

}  // namespace gs

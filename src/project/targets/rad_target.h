// The target that keeps its own component mappings: every target that can
// hold forms derives from TRadTarget. While its forms are scanned, each
// component class a form names is resolved to a form-model class through the
// target's list; classes met for the first time are copied from the global
// mappings of the platform or mapped automatically, and the list is saved
// with the project in full.
#pragma once

#include <memory>
#include <string>

#include "project/options/component_mapping.h"
#include "project/targets/targets.h"

namespace gs {

class TRadOptions;

// How the Component dialog is set up for one entry.
struct TMapComponentDialogSetup {
  WideString Caption;
  // The platform, for its list of form-model classes.
  TRadOptions* Options = nullptr;
  // The entry the Default button restores; nil disables it.
  const TMapComponent* Reference = nullptr;
  bool NameEnabled = true;
  bool ClassEnabled = true;
};

// The Component dialog: shows an entry, and on OK stores the edited values
// back into it.
class IMapComponentDialog {
 public:
  static constexpr const char* kDialogName = "MapComponent";
  virtual ~IMapComponentDialog() = default;
  virtual bool Execute(const TMapComponentDialogSetup& setup, TMapComponent& entry) = 0;
};

class TRadTarget : public TTarget, public IComponentMappingEditor {
 public:
  // The registered names of the form-model classes the mapping falls back
  // to.
  static constexpr const char* kDefaultControlClass = "TRadDefaultControl";
  static constexpr const char* kHiddenComponentClass = "TRadHiddenComponent";

  TRadTarget();
  ~TRadTarget() override;
  void WriteAttributes(TGsXmlAttributes& attributes) const override { TTarget::WriteAttributes(attributes); }
  // The list in full (when it holds an entry), then the inherited children.
  void WriteChildren(TGsXmlFile& file) const override;
  // The list from a `mappings` child or from the target element itself.
  void ReadFromTag(TGsXmlTag& tag) override;
  // Marks every entry unused; the scan marks again what its forms name.
  void BeginScan() override;
  // Adds "Components..." when the target has a list.
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  // The Components command: the list in the Components dialog against the
  // global mappings; a changed list marks the project modified and offers
  // a rescan.
  void EditComponents() override;

  // The target's own mappings; nil when its platform has no options.
  TMapComponents* Components() const { return components_.get(); }
  // The mapping options of the target's platform (HasComponents); nil for
  // none.
  TRadOptions* GetRadOptions() const;
  // The global current mappings of the platform; nil without options.
  virtual const TRadMappings* GetGlobalMappings() const;

  // The form-model class (its registered name) for a component class a form
  // names; a forced class replaces an entry's class. hiddenParent: the
  // component's parent is a non-visual (hidden or visible generic)
  // component, whose unmapped children become hidden components. The form
  // model's readers call it through RadComponentClassFor, which sees the
  // parent.
  std::string GetComponentClass(const std::string& className, bool& excluded, const std::string& forcedClass = {},
                                bool hiddenParent = false);
  // The same for a dialog control, always a visual control class.
  std::string GetControlClass(const std::string& className, bool& excluded);
  bool IsPropertyLocalized(const std::string& className, const std::string& path) const;
  bool IsPropertyIncluded(const std::string& className, const std::string& path) const;

  // IComponentMappingEditor: the Component dialog for one class.
  bool HasComponentMapping() const override { return components_ != nullptr; }
  void EditComponentMapping(const AnsiString& className) override;

 protected:
  // Kinds call it from their constructor once their platform is known.
  void CreateComponents();

 private:
  // A mapping edit was confirmed.
  void MappingsChanged();

  std::unique_ptr<TMapComponents> components_;
};

}  // namespace gs

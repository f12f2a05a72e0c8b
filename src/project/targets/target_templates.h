// Target templates: what a new project starts with. The program options own
// the list; it is not written to the options file.
#pragma once

#include <memory>
#include <vector>

namespace gs {

class TDocument;
class TTarget;

// A template creates its target in a document (attached to it) and answers
// the target, or nullptr when it made none.
class ITargetTemplate {
 public:
  virtual ~ITargetTemplate() = default;
  virtual TTarget* CreateTarget(TDocument& document) = 0;
};

class TTemplates {
 public:
  int GetCount() const { return static_cast<int>(items_.size()); }
  ITargetTemplate& Get(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  void Add(std::unique_ptr<ITargetTemplate> item) { items_.push_back(std::move(item)); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<ITargetTemplate>> items_;
};

}  // namespace gs

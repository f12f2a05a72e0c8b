// A resource type or name as the Windows resource functions pass it: either
// a 16-bit ordinal or a name. The platform packs both into one pointer-sized
// value (an ordinal is any value up to 0xFFFF); we keep the two apart in a
// value type, so no name ever dangles behind a number.
#pragma once

#include <compare>
#include <cstdint>

#include "platform/text_types.h"

namespace gs {

class TWinResourcePointer {
 public:
  TWinResourcePointer() = default;
  // An ordinal; implicit so that the standard type numbers read naturally.
  TWinResourcePointer(std::uint16_t id) : id_(id) {}  // NOLINT(google-explicit-constructor)
  static TWinResourcePointer FromName(WideString name) {
    TWinResourcePointer p;
    p.isName_ = true;
    p.name_ = std::move(name);
    return p;
  }

  bool IsName() const { return isName_; }
  std::uint16_t Id() const { return isName_ ? 0 : id_; }
  const WideString& Name() const { return name_; }

  bool operator==(const TWinResourcePointer& o) const {
    return isName_ == o.isName_ && (isName_ ? name_ == o.name_ : id_ == o.id_);
  }
  // The order of a resource directory: names first (by UTF-16 units), then
  // ordinals ascending.
  std::strong_ordering operator<=>(const TWinResourcePointer& o) const {
    if (isName_ != o.isName_) return isName_ ? std::strong_ordering::less : std::strong_ordering::greater;
    if (isName_) return name_.compare(o.name_) <=> 0;
    return id_ <=> o.id_;
  }

 private:
  bool isName_ = false;
  std::uint16_t id_ = 0;
  WideString name_;
};

}  // namespace gs

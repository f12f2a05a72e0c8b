// A resource type or name as the Windows resource functions pass it: either
// a 16-bit ordinal or a name. The platform packs both into one pointer-sized
// value (an ordinal is any value up to 0xFFFF); we keep the two apart in a
// value type, so no name ever dangles behind a number.
#pragma once

#include <compare>
#include <cstdint>
#include <utility>

#include "platform/text_types.h"

namespace gs {

class TWinResourcePointer {
 public:
  TWinResourcePointer() = default;
  // An ordinal; implicit so that the standard type numbers read naturally.
  TWinResourcePointer(std::uint16_t id) : bits_(OrdinalBits(id)) {}  // NOLINT(google-explicit-constructor)
  static TWinResourcePointer FromName(WideString name) {
    TWinResourcePointer p;
    p.bits_ = reinterpret_cast<std::uintptr_t>(new WideString(std::move(name)));
    return p;
  }
  TWinResourcePointer(const TWinResourcePointer& other)
      : bits_(other.IsName() ? reinterpret_cast<std::uintptr_t>(new WideString(other.Name())) : other.bits_) {}
  TWinResourcePointer(TWinResourcePointer&& other) noexcept : bits_(std::exchange(other.bits_, OrdinalBits(0))) {}
  TWinResourcePointer& operator=(const TWinResourcePointer& other) {
    if (this != &other) *this = TWinResourcePointer(other);
    return *this;
  }
  TWinResourcePointer& operator=(TWinResourcePointer&& other) noexcept {
    std::swap(bits_, other.bits_);
    return *this;
  }
  ~TWinResourcePointer() {
    if (IsName()) delete NamePointer();
  }

  bool IsName() const { return (bits_ & kOrdinalBit) == 0; }
  std::uint16_t Id() const { return IsName() ? 0 : static_cast<std::uint16_t>(bits_ >> 1); }
  // Empty for an ordinal.
  const WideString& Name() const { return IsName() ? *NamePointer() : EmptyName(); }

  bool operator==(const TWinResourcePointer& o) const {
    if (IsName() != o.IsName()) return false;
    return IsName() ? *NamePointer() == *o.NamePointer() : bits_ == o.bits_;
  }
  // The order of a resource directory: names first (by UTF-16 units), then
  // ordinals ascending.
  std::strong_ordering operator<=>(const TWinResourcePointer& o) const {
    if (IsName() != o.IsName()) return IsName() ? std::strong_ordering::less : std::strong_ordering::greater;
    if (IsName()) return NamePointer()->compare(*o.NamePointer()) <=> 0;
    return bits_ <=> o.bits_;
  }

 private:
  // One word, since a scan keeps several per resource (the module's list,
  // the reader's items, a build's queue): an ordinal shifted up with the low
  // bit set, or the address of a name of its own (never odd).
  static constexpr std::uintptr_t kOrdinalBit = 1;
  static constexpr std::uintptr_t OrdinalBits(std::uint16_t id) {
    return (static_cast<std::uintptr_t>(id) << 1) | kOrdinalBit;
  }
  static const WideString& EmptyName() {
    static const WideString empty;
    return empty;
  }
  WideString* NamePointer() const { return reinterpret_cast<WideString*>(bits_); }
  std::uintptr_t bits_ = OrdinalBits(0);
};

}  // namespace gs

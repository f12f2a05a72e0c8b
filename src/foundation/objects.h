// The object base of everything that is copied, compared, defaulted or saved,
// the class registry that creates objects by name, and the object containers
// (pointer lists that may own their items, object stacks, the sortable owned
// collection TGsItems and the general list TMyList).
//
// Ownership: a container that owns its items holds them through
// std::unique_ptr (TGsHeld below); one that does not own them holds plain
// references. Owned items go in as std::unique_ptr, references as raw
// pointers; mixing the two is refused, so a list never frees what it does
// not own and never forgets what it does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/object_strings.h"
#include "platform/exception.h"
#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

// The platform's error classes the containers raise.
class ERangeError : public Exception {
 public:
  using Exception::Exception;
};
class EListError : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};
class EClassNotFound : public Exception {
 public:
  using Exception::Exception;
};

[[noreturn]] void RaiseListIndexError(long long index);

// ---------------------------------------------------------------------------
// Class registry: name -> factory. One template for every family that files
// name (objects, targets, components, fields, ...); each family gives the
// message for a second registration of one name ("Target %s has allready
// been registered" and its kin). Lookup is by exact name.
template <class Base>
class TGsClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;

  explicit TGsClassRegistry(const ResourceString& duplicateFormat) : duplicate_(&duplicateFormat) {}

  void Register(const std::string& name, Factory factory) {
    if (!factories_.emplace(name, std::move(factory)).second) throw Exception(*duplicate_, {name});
    order_.push_back(name);
  }
  template <class T>
  void Register(const std::string& name) {
    Register(name, [] { return std::unique_ptr<Base>(std::make_unique<T>()); });
  }
  bool IsRegistered(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  const Factory* Find(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : &it->second;
  }
  // nullptr for an unknown name; callers raise their family's message.
  std::unique_ptr<Base> Create(std::string_view name) const {
    const Factory* f = Find(name);
    return f ? (*f)() : nullptr;
  }
  // Names in registration order.
  const std::vector<std::string>& Names() const { return order_; }
  void Unregister(std::string_view name) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return;
    std::erase(order_, it->first);
    factories_.erase(it);
  }

 private:
  const ResourceString* duplicate_;
  std::map<std::string, Factory, std::less<>> factories_;
  std::vector<std::string> order_;
};

// ---------------------------------------------------------------------------
// Persistent fields. A class declares its plain persistent fields once, as a
// table of descriptors (the name in the file, the member, the default, the
// kind); copying, comparing, defaulting, reading and writing them follow from
// the table (see TGsObject::GetFieldTable; reading and writing are in
// xml_object.h). Each table names the table of the class above it that has
// one, so an object's chain holds every declared field, base class first.
class TGsObject;
class TGsXmlAttributes;
struct TGsTypeInfo;

enum TGsFieldKind : unsigned char {
  fkBoolean,
  fkInteger,     // int
  fkInt64,
  fkFloat,       // double
  fkWideString,  // the attribute text as it stands
  fkUtf8String,  // std::string holding UTF-8, written as text
  fkEnum,        // int or an enumeration, by identifier when a type is given
  fkFlag,        // one member of a set, written as a Boolean
  fkDateTime,    // TGsDateTime (a double), written as 17 digits yyyymmddhhnnsszzz
  fkWideChar,    // one UTF-16 character, written as a one-character text (empty for #0)
  fkAnsiString,  // std::string holding text of the system code page
  fkAnsiChar,    // one char of the system code page, written as a one-character text
  fkHook,        // an irregular field: the descriptor's functions do each step
};

// What copying and comparing do with a field; either may be left out for a
// field that is state rather than setting (a date of the last scan).
enum : unsigned char { fuCopy = 1, fuCompare = 2, fuSetting = fuCopy | fuCompare };

// The steps of an fkHook field. A missing Write or Read: the field has no
// attribute (a child element the class writes itself); a missing Copy or
// Equal: it is not copied or compared.
struct TGsFieldHooks {
  void (*Write)(const TGsObject&, TGsXmlAttributes&) = nullptr;
  void (*Read)(TGsObject&, const TGsXmlAttributes&) = nullptr;
  void (*Copy)(TGsObject&, const TGsObject&) = nullptr;
  bool (*Equal)(const TGsObject&, const TGsObject&) = nullptr;
  void (*SetDefault)(TGsObject&) = nullptr;
  // A value other than the default (for tests of the declarations).
  void (*SetNonDefault)(TGsObject&) = nullptr;
};

// How a field stands in a database column, beside its kind's plain form.
enum TGsColumnForm : unsigned char {
  koPlain,       // the kind's own form (a character as a one-character text)
  koNullableId,  // an integer whose -1 is NULL
  koDollar,      // a text whose empty value is "$"
  koCharCode,    // a character as its number
};

struct TGsPersistentField {
  const char16_t* Name = nullptr;
  TGsFieldKind Kind = fkBoolean;
  // False: written even when equal to the default.
  bool SkipDefault = true;
  // fuCopy and fuCompare.
  unsigned char Uses = fuSetting;
  // An enumeration written as its number but read as number or identifier.
  bool NumberWritten = false;
  // The attribute older files use instead (read when Name is missing; with
  // OldNameFirst read in its place whenever present).
  const char16_t* OldName = nullptr;
  bool OldNameFirst = false;
  // A missing attribute leaves the member as it is (not the default).
  bool KeepWhenMissing = false;
  const TGsFieldHooks* Hooks = nullptr;
  // For objects stored as database rows: the column (nullptr: none), its
  // form, and whether an update of an existing row writes it.
  const char* Column = nullptr;
  TGsColumnForm ColumnForm = koPlain;
  bool ColumnUpdated = false;
  // The field's place among its table's fields in the class's list of field
  // names, where that list is not in table order (-1: its table index).
  signed char ListPlace = -1;
  // The member, for the kinds that are plain members.
  bool TGsObject::*Boolean = nullptr;
  int TGsObject::*Integer = nullptr;
  std::int64_t TGsObject::*Int64 = nullptr;
  double TGsObject::*Float = nullptr;  // also fkDateTime
  WideString TGsObject::*Wide = nullptr;
  std::string TGsObject::*Utf8 = nullptr;  // also fkAnsiString
  WideChar TGsObject::*Char = nullptr;
  char TGsObject::*AnsiCh = nullptr;
  // An enumeration: its ordinal read and set through these, its identifiers
  // (nullptr: written as a number). A value read outside the identifiers is
  // taken as the default. A set member: 1 when it is in the set, 0 if not.
  int (*GetOrdinal)(const TGsObject&) = nullptr;
  void (*SetOrdinal)(TGsObject&, int) = nullptr;
  const TGsTypeInfo* EnumType = nullptr;
  // The default, by kind.
  std::int64_t DefaultNumber = 0;  // boolean, integer, 64-bit and enumeration kinds
  double DefaultFloat = 0;
  const char16_t* DefaultText = u"";  // the string kinds (UTF-16 also for fkUtf8String)
};

struct TGsFieldTable {
  const TGsFieldTable* Base;  // the table of the nearest class above with one, or nullptr
  const TGsPersistentField* Fields;
  std::size_t Count;
};

// Descriptors: GsField(u"name", &TClass::Member, default) picks the kind from
// the member's type; GsUtf8Field for a std::string, GsEnumField for an
// enumeration member.
template <class C>
TGsPersistentField GsField(const char16_t* name, bool C::*member, bool def) {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkBoolean;
  f.Boolean = static_cast<bool TGsObject::*>(member);
  f.DefaultNumber = def;
  return f;
}
template <class C>
TGsPersistentField GsField(const char16_t* name, int C::*member, int def) {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkInteger;
  f.Integer = static_cast<int TGsObject::*>(member);
  f.DefaultNumber = def;
  return f;
}
template <class C>
TGsPersistentField GsField(const char16_t* name, std::int64_t C::*member, std::int64_t def) {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkInt64;
  f.Int64 = static_cast<std::int64_t TGsObject::*>(member);
  f.DefaultNumber = def;
  return f;
}
template <class C>
TGsPersistentField GsField(const char16_t* name, double C::*member, double def) {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkFloat;
  f.Float = static_cast<double TGsObject::*>(member);
  f.DefaultFloat = def;
  return f;
}
template <class C>
TGsPersistentField GsField(const char16_t* name, WideString C::*member, const char16_t* def = u"") {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkWideString;
  f.Wide = static_cast<WideString TGsObject::*>(member);
  f.DefaultText = def;
  return f;
}
template <class C>
TGsPersistentField GsUtf8Field(const char16_t* name, std::string C::*member, const char16_t* def = u"") {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkUtf8String;
  f.Utf8 = static_cast<std::string TGsObject::*>(member);
  f.DefaultText = def;
  return f;
}
template <class C>
TGsPersistentField GsField(const char16_t* name, WideChar C::*member, WideChar def = 0) {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkWideChar;
  f.Char = static_cast<WideChar TGsObject::*>(member);
  f.DefaultNumber = def;
  return f;
}
// One character of the system code page.
template <class C>
TGsPersistentField GsField(const char16_t* name, char C::*member, char def) {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkAnsiChar;
  f.AnsiCh = static_cast<char TGsObject::*>(member);
  f.DefaultNumber = static_cast<unsigned char>(def);
  return f;
}
// A date and time (a double member), default 0: no date.
template <class C>
TGsPersistentField GsDateTimeField(const char16_t* name, double C::*member, double def = 0) {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkDateTime;
  f.Float = static_cast<double TGsObject::*>(member);
  f.DefaultFloat = def;
  return f;
}
// A std::string in the system code page.
template <class C>
TGsPersistentField GsAnsiField(const char16_t* name, std::string C::*member, const char16_t* def = u"") {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkAnsiString;
  f.Utf8 = static_cast<std::string TGsObject::*>(member);
  f.DefaultText = def;
  return f;
}
template <class C, class E, E C::*Member>
struct TGsEnumAccess {
  static int Get(const TGsObject& object) { return static_cast<int>(static_cast<const C&>(object).*Member); }
  static void Set(TGsObject& object, int value) { static_cast<C&>(object).*Member = static_cast<E>(value); }
};
template <class C, class E>
C GsClassOf(E C::*);
template <class C, class E>
E GsTypeOf(E C::*);
// GsEnumField<&TClass::Member>(u"name", &typeInfo, default)
template <auto Member>
TGsPersistentField GsEnumField(const char16_t* name, const TGsTypeInfo* type, int def) {
  using C = decltype(GsClassOf(Member));
  using E = decltype(GsTypeOf(Member));
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkEnum;
  f.GetOrdinal = &TGsEnumAccess<C, E, Member>::Get;
  f.SetOrdinal = &TGsEnumAccess<C, E, Member>::Set;
  f.EnumType = type;
  f.DefaultNumber = def;
  return f;
}
template <class C, class S, S C::*Member, auto Flag>
struct TGsFlagAccess {
  static int Get(const TGsObject& object) { return (static_cast<const C&>(object).*Member).Has(Flag) ? 1 : 0; }
  static void Set(TGsObject& object, int value) {
    S& set = static_cast<C&>(object).*Member;
    if (value)
      set.Include(Flag);
    else
      set.Exclude(Flag);
  }
};
// GsFlagField<&TClass::SetMember, member>(u"name", default): whether the set
// holds the member, as a Boolean attribute of its own.
template <auto Member, auto Flag>
TGsPersistentField GsFlagField(const char16_t* name, bool def) {
  using C = decltype(GsClassOf(Member));
  using S = decltype(GsTypeOf(Member));
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkFlag;
  f.GetOrdinal = &TGsFlagAccess<C, S, Member, Flag>::Get;
  f.SetOrdinal = &TGsFlagAccess<C, S, Member, Flag>::Set;
  f.DefaultNumber = def;
  return f;
}
template <class C, class M, M C::*Member, auto Mask>
struct TGsBitAccess {
  static int Get(const TGsObject& object) { return (static_cast<const C&>(object).*Member & Mask) ? 1 : 0; }
  static void Set(TGsObject& object, int value) {
    M& bits = static_cast<C&>(object).*Member;
    bits = static_cast<M>(value ? (bits | Mask) : (bits & ~Mask));
  }
};
// GsBitField<&TClass::IntegerMember, mask>(u"name", default): whether the
// bits of the mask are set, as a Boolean attribute of its own.
template <auto Member, auto Mask>
TGsPersistentField GsBitField(const char16_t* name, bool def) {
  using C = decltype(GsClassOf(Member));
  using M = decltype(GsTypeOf(Member));
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkFlag;
  f.GetOrdinal = &TGsBitAccess<C, M, Member, Mask>::Get;
  f.SetOrdinal = &TGsBitAccess<C, M, Member, Mask>::Set;
  f.DefaultNumber = def;
  return f;
}
// The descriptor with the database column that holds the field; updated:
// an update of an existing row writes it too.
inline TGsPersistentField GsColumn(TGsPersistentField field, const char* column, bool updated = false,
                                   TGsColumnForm form = koPlain) {
  field.Column = column;
  field.ColumnUpdated = updated;
  field.ColumnForm = form;
  return field;
}
// The field's place in the class's list of field names.
inline TGsPersistentField GsListedAt(TGsPersistentField field, int place) {
  field.ListPlace = static_cast<signed char>(place);
  return field;
}
// The descriptor with SkipDefault off: written even at its default.
inline TGsPersistentField GsAlwaysWritten(TGsPersistentField field) {
  field.SkipDefault = false;
  return field;
}
// Written and read; copied and compared only as uses says (fuCopy,
// fuCompare, 0 for neither).
inline TGsPersistentField GsUses(TGsPersistentField field, unsigned char uses) {
  field.Uses = uses;
  return field;
}
// The enumeration's number is written; its identifier is read as well.
inline TGsPersistentField GsNumberWritten(TGsPersistentField field) {
  field.NumberWritten = true;
  return field;
}
// Also read from the attribute name older files use: when the current name
// is missing, or (oldFirst) whenever the old one is present.
inline TGsPersistentField GsOldName(TGsPersistentField field, const char16_t* oldName, bool oldFirst = false) {
  field.OldName = oldName;
  field.OldNameFirst = oldFirst;
  return field;
}
// The plain copy and comparison of one member, for hooks whose writing and
// reading are irregular: GsCopyMember<&TClass::Member>.
template <auto Member>
void GsCopyMember(TGsObject& target, const TGsObject& source) {
  using C = decltype(GsClassOf(Member));
  static_cast<C&>(target).*Member = static_cast<const C&>(source).*Member;
}
template <auto Member>
bool GsEqualMember(const TGsObject& a, const TGsObject& b) {
  using C = decltype(GsClassOf(Member));
  return static_cast<const C&>(a).*Member == static_cast<const C&>(b).*Member;
}
// Read only when the attribute is there; otherwise the value in hand stays.
inline TGsPersistentField GsKeptWhenMissing(TGsPersistentField field) {
  field.KeepWhenMissing = true;
  return field;
}
// An irregular field; the name is for messages and tests only, the hooks
// write and read whatever attribute they need.
inline TGsPersistentField GsHookField(const char16_t* name, const TGsFieldHooks* hooks) {
  TGsPersistentField f;
  f.Name = name;
  f.Kind = fkHook;
  f.Hooks = hooks;
  f.Uses = static_cast<unsigned char>((hooks->Copy ? fuCopy : 0) | (hooks->Equal ? fuCompare : 0));
  return f;
}

// Over a whole chain, base table first. Copying and comparing take the
// tables both chains share; defaults and non-defaults are the descriptors'.
// A stop table ends the chain: it and the tables above it are left out.
void GsAssignFields(const TGsFieldTable* table, TGsObject& target, const TGsObject& source,
                    const TGsFieldTable* stop = nullptr);
bool GsFieldsEqual(const TGsFieldTable* table, const TGsObject& a, const TGsObject& b,
                   const TGsFieldTable* stop = nullptr);
void GsSetFieldDefaults(const TGsFieldTable* table, TGsObject& object);
// Sets every declared field to a value other than its default (for tests of
// the declarations).
void GsSetFieldsNonDefault(const TGsFieldTable* table, TGsObject& object);
bool GsTableInChain(const TGsFieldTable* chain, const TGsFieldTable* table);
// The number of the enumeration's identifiers; 0 without a type (defined
// with the reading and writing, in xml_object.cpp).
int GsEnumIdentifierCount(const TGsTypeInfo* type);

// ---------------------------------------------------------------------------
// The object base. The default constructor is the virtual constructor of the
// family: every descendant sets its defaults there, and CreateSameClass makes
// a fresh object of the object's own class (declare it with GS_OBJECT).
class TGsObject {
 public:
  TGsObject() = default;
  virtual ~TGsObject();

  static const char* StaticClassName() { return "TGsObject"; }
  virtual const char* ClassName() const { return StaticClassName(); }
  virtual std::unique_ptr<TGsObject> CreateSameClass() const;

  // The declared persistent fields of the object's class (its chain), or
  // nullptr for a class that declares none.
  virtual const TGsFieldTable* GetFieldTable() const { return nullptr; }

  // Copies the declared fields (nothing for a class without); "Invalid class
  // typecast" when the source shares none of this object's tables.
  // Descendants add what their tables do not hold.
  virtual void Assign(const TGsObject& source);
  // A fresh object of the same class IsEqual to this one.
  virtual bool IsDefault() const;
  // The declared fields compared (true for a class without); false when the
  // other does not hold every table of this object's chain.
  virtual bool IsEqual(const TGsObject& other) const;
  // Negative, 0 or positive: the order of sorted containers.
  virtual int Compare(const TGsObject& other) const;
  virtual void SetDefaults();

  std::unique_ptr<TGsObject> Clone() const;

  // Creates a registered class by its exact name; "Class %s not found"
  // (EClassNotFound) otherwise.
  static std::unique_ptr<TGsObject> CreateGsObject(std::string_view className);
  static TGsClassRegistry<TGsObject>& ClassRegistry();
  template <class T>
  static void RegisterClass() {
    ClassRegistry().Register<T>(T::StaticClassName());
  }

 protected:
  // Descendants may copy themselves; outside code copies through Assign or
  // Clone, which keep the dynamic class.
  TGsObject(const TGsObject&) = default;
  TGsObject& operator=(const TGsObject&) = default;
};

// Declares the class name and the virtual constructor of a descendant that
// has a public default constructor.
#define GS_OBJECT(Class)                                                  \
 public:                                                                  \
  static const char* StaticClassName() { return #Class; }                 \
  const char* ClassName() const override { return #Class; }               \
  std::unique_ptr<::gs::TGsObject> CreateSameClass() const override {     \
    return std::make_unique<Class>();                                     \
  }

// A static object that enters a class in the object registry when its unit
// starts; the unit must be linked whole (or referenced) for it to run.
template <class T>
struct TGsObjectRegistration {
  TGsObjectRegistration() { TGsObject::RegisterClass<T>(); }
};

// The checked downcast of Assign and IsEqual overrides: the object as a T,
// or "Invalid class typecast".
template <class T>
const T& GsCast(const TGsObject& object) {
  const T* p = dynamic_cast<const T*>(&object);
  if (!p) throw EInvalidCast(SInvalidCast);
  return *p;
}
template <class T>
T& GsCast(TGsObject& object) {
  T* p = dynamic_cast<T*>(&object);
  if (!p) throw EInvalidCast(SInvalidCast);
  return *p;
}

// Clone with the static type kept.
template <class T>
std::unique_ptr<T> CloneAs(const T& object) {
  std::unique_ptr<TGsObject> copy = object.Clone();
  T* p = dynamic_cast<T*>(copy.get());
  if (!p) throw EInvalidCast(SInvalidCast);
  copy.release();
  return std::unique_ptr<T>(p);
}

// ---------------------------------------------------------------------------
// An entry of a container: owning or not, decided by the container.
struct TGsHoldDeleter {
  bool owns = true;
  template <class T>
  void operator()(T* p) const noexcept {
    if (owns) delete p;
  }
};
template <class T>
using TGsHeld = std::unique_ptr<T, TGsHoldDeleter>;

template <class T>
TGsHeld<T> MakeHeld(T* p, bool owns) {
  return TGsHeld<T>(p, TGsHoldDeleter{owns});
}
// The owned object of an entry taken out of an owning container; raises when
// the entry was only a reference.
template <class T>
std::unique_ptr<T> TakeOwnership(TGsHeld<T> held) {
  if (held && !held.get_deleter().owns) throw EListError(SSharedItemInOwningList);
  return std::unique_ptr<T>(held.release());
}

namespace detail {

// Quick sort over an index range with the pivot index following the entry
// that was the pivot; the scans are bounded, so an inconsistent comparison
// gives a wrong order but never leaves the range.
template <class CompareIdx, class Swap>
void QuickSortIndexes(int low, int high, CompareIdx& compare, Swap& swap) {
  while (low < high) {
    int i = low, j = high, pivot = (low + high) / 2;
    do {
      while (i < high && compare(i, pivot) < 0) ++i;
      while (j > low && compare(j, pivot) > 0) --j;
      if (i <= j) {
        if (i != j) {
          swap(i, j);
          if (pivot == i)
            pivot = j;
          else if (pivot == j)
            pivot = i;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (low < j) QuickSortIndexes(low, j, compare, swap);
    low = i;
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------
// The pointer list with an ownership flag (true at creation). Every entry
// is owned exactly when the list owns its items (the flag changes only while
// the list is empty), so an entry is the bare pointer: eight bytes, not a
// pointer with a flag of its own.
template <class T>
class TGsCustomListOf {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;
    explicit Iterator(typename std::vector<T*>::const_iterator it) : it_(it) {}
    T* operator*() const { return *it_; }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }

   private:
    typename std::vector<T*>::const_iterator it_;
  };

  explicit TGsCustomListOf(bool ownsObjects = true) : owns_(ownsObjects) {}
  TGsCustomListOf(const TGsCustomListOf&) = delete;
  TGsCustomListOf& operator=(const TGsCustomListOf&) = delete;
  virtual ~TGsCustomListOf() { FreeAll(); }

  bool OwnsObjects() const { return owns_; }
  // Only while the list is empty: a filled list keeps what it holds as it
  // holds it.
  void SetOwnsObjects(bool owns) {
    if (owns == owns_) return;
    if (!items_.empty()) throw EListError(SOwnershipChangeOfFilledList);
    owns_ = owns;
  }

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  T* Items(int index) const {
    Check(index);
    return items_[index];
  }
  T* operator[](int index) const { return Items(index); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }
  Iterator begin() const { return Iterator(items_.begin()); }
  Iterator end() const { return Iterator(items_.end()); }

  // The owned forms keep the item until the list holds it: when the list
  // cannot grow, the caller's pointer still frees it.
  int Add(std::unique_ptr<T> item) {
    CheckOwned();
    items_.push_back(item.get());
    item.release();
    return Count() - 1;
  }
  int Add(T* item) {
    CheckShared(item);
    items_.push_back(item);
    return Count() - 1;
  }
  void Insert(int index, std::unique_ptr<T> item) {
    CheckInsert(index);
    CheckOwned();
    items_.insert(items_.begin() + index, item.get());
    item.release();
  }
  void Insert(int index, T* item) {
    CheckInsert(index);
    CheckShared(item);
    items_.insert(items_.begin() + index, item);
  }
  // Room for count entries in all; a hint, never a limit.
  void Reserve(int count) {
    if (count > 0) items_.reserve(static_cast<std::size_t>(count));
  }
  // Replaces an entry; the old item is freed when the list owns it.
  void SetItem(int index, std::unique_ptr<T> item) {
    Check(index);
    CheckOwned();
    TGsHeld<T> old = Hold(std::exchange(items_[index], item.release()));
  }
  void SetItem(int index, T* item) {
    Check(index);
    CheckShared(item);
    TGsHeld<T> old = Hold(std::exchange(items_[index], item));
  }
  // Removes an entry, freeing the item when the list owns it (after the
  // entry is gone).
  void Delete(int index) { Extract(index); }
  // Takes an entry out without freeing it: the result owns the item exactly
  // when the list did.
  TGsHeld<T> Extract(int index) {
    Check(index);
    TGsHeld<T> held = Hold(items_[index]);
    items_.erase(items_.begin() + index);
    return held;
  }
  // By identity; -1 when absent.
  int IndexOf(const T* item) const {
    for (int i = 0; i < Count(); ++i)
      if (items_[i] == item) return i;
    return -1;
  }
  // Removes the first entry holding that very object (freed when owned: the
  // list was its only owner; use Extract to keep it). Its former index, or -1.
  int Remove(const T* item) {
    int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
  }
  void Exchange(int i, int j) {
    Check(i);
    Check(j);
    std::swap(items_[i], items_[j]);
  }
  // Sorts the entries from `from` on with `less` and merges them into the
  // already ordered entries in front of them: cheap when only a short tail
  // arrived out of order.
  template <class Less>
  void MergeTail(int from, Less less) {
    CheckInsert(from);
    auto byItem = [&less](const T* a, const T* b) { return less(a, b); };
    std::sort(items_.begin() + from, items_.end(), byItem);
    std::inplace_merge(items_.begin(), items_.begin() + from, items_.end(), byItem);
  }
  void Move(int from, int to) {
    if (from == to) return;
    Check(to);
    Check(from);
    T* item = items_[from];
    if (from < to)
      std::rotate(items_.begin() + from, items_.begin() + from + 1, items_.begin() + to + 1);
    else
      std::rotate(items_.begin() + to, items_.begin() + from, items_.begin() + from + 1);
    items_[to] = item;
  }
  // Frees the owned items from the last to the first, then empties the list.
  virtual void Clear() { FreeAll(); }

 protected:
  void CheckOwned() const {
    if (!owns_) throw EListError(SOwnedItemInSharedList);
  }
  void CheckShared(const T* item) const {
    if (owns_ && item) throw EListError(SSharedItemInOwningList);
  }
  // An entry as the list holds it: owned exactly when the list owns.
  TGsHeld<T> Hold(T* item) const { return MakeHeld(item, owns_); }
  void Check(int index) const {
    if (index < 0 || index >= Count()) RaiseListIndexError(index);
  }
  void CheckInsert(int index) const {
    if (index < 0 || index > Count()) RaiseListIndexError(index);
  }
  // Each entry leaves the list before its item is freed.
  void FreeAll() {
    while (!items_.empty()) {
      T* item = items_.back();
      items_.pop_back();
      if (owns_) delete item;
    }
  }

  bool owns_;
  std::vector<T*> items_;
};
using TGsCustomList = TGsCustomListOf<TGsObject>;

// A stack of objects over the pointer list.
template <class T>
class TGsObjectStackOf : public TGsCustomListOf<T> {
 public:
  using TGsCustomListOf<T>::TGsCustomListOf;

  int Push(std::unique_ptr<T> item) { return this->Add(std::move(item)); }
  int Push(T* item) { return this->Add(item); }
  // The top entry, removed; empty when the stack is. The result owns the
  // object when the stack did, so dropping the result frees it.
  TGsHeld<T> Pop() {
    if (this->items_.empty()) return TGsHeld<T>(nullptr, TGsHoldDeleter{false});
    return this->Extract(this->Count() - 1);
  }
  // Pop, freeing the object when the stack owns it.
  void Drop() { Pop(); }
  // The top object; "List index out of bounds (-1)" when empty.
  T* Top() const { return this->Items(this->Count() - 1); }
  T* TopOrNil() const { return this->items_.empty() ? nullptr : this->items_.back(); }
};
using TGsObjectStack = TGsObjectStackOf<TGsObject>;

// A list of TGsObjects that can copy and compare itself.
template <class T = TGsObject>
class TGsObjectListOf : public TGsCustomListOf<T> {
 public:
  using TGsCustomListOf<T>::TGsCustomListOf;

  // Clear, then a clone of every object of the other list (the list must
  // own its items: the clones have no other owner).
  void CopyFrom(const TGsObjectListOf& other) {
    if (&other == this) return;
    if (!this->owns_) throw EListError(SOwnedItemInSharedList);
    this->Clear();
    for (T* item : other) this->Add(item ? CloneAs<T>(*item) : std::unique_ptr<T>());
  }
  // Equal counts and every object IsEqual its counterpart at the same index.
  bool IsEqual(const TGsObjectListOf& other) const {
    if (this->Count() != other.Count()) return false;
    for (int i = 0; i < this->Count(); ++i) {
      const T* a = this->items_[i];
      const T* b = other.items_[i];
      if (!a || !b) {
        if (a != b) return false;
        continue;
      }
      if (!a->IsEqual(*b)) return false;
    }
    return true;
  }
};
using TGsObjectList = TGsObjectListOf<TGsObject>;

template <class T>
std::unique_ptr<TGsObjectListOf<T>> CloneObjectList(const TGsObjectListOf<T>& list) {
  auto copy = std::make_unique<TGsObjectListOf<T>>(true);
  copy->CopyFrom(list);
  return copy;
}

// ---------------------------------------------------------------------------
// The owned, sortable collection of the attribute, entity, locale, language
// and placeholder lists. Descendants add and insert into List() directly.
class TGsItems : public TGsObject {
  GS_OBJECT(TGsItems)
 public:
  TGsItems();
  ~TGsItems() override;

  int Count() const { return items_.Count(); }
  TGsObject* Item(int index) const { return items_.Items(index); }
  template <class T>
  T* ItemAs(int index) const {
    return &GsCast<T>(*items_.Items(index));
  }
  void Clear() { items_.Clear(); }
  void Delete(int index) { items_.Delete(index); }
  const TGsObjectList& List() const { return items_; }
  TGsObjectList& List() { return items_; }

  // A deep copy of the source's items; the source must be a TGsItems.
  void Assign(const TGsObject& source) override;
  // By the items' own Compare; the order of equal items is free.
  virtual void Sort();
  // Binary search with item.Compare(key); -1 when not found. The collection
  // must be sorted by the same comparison.
  int IndexOfSorted(const TGsObject& key) const;
  TGsObject* FindSorted(const TGsObject& key) const;

 private:
  TGsObjectList items_{true};
};

// ---------------------------------------------------------------------------
// The general list of TGsObjects, owning (by default) or not, kept sorted by
// the items' Compare when Sorted is set.
class TMyList : public TGsObject {
  GS_OBJECT(TMyList)
 public:
  // Either compare function: negative, 0 or positive.
  using CompareItems = std::function<int(const TGsObject* a, const TGsObject* b)>;
  using CompareIndexes = std::function<int(int index1, int index2)>;

  TMyList();
  explicit TMyList(bool ownsItems);
  ~TMyList() override;

  bool OwnsItems() const { return items_.OwnsObjects(); }
  void SetOwnsItems(bool owns) { items_.SetOwnsObjects(owns); }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted) { sorted_ = sorted; }

  int GetCount() const { return items_.Count(); }
  int Count() const { return items_.Count(); }
  TGsObject* GetItem(int index) const { return items_.Items(index); }
  TGsObject* operator[](int index) const { return items_.Items(index); }
  template <class T>
  T* ItemAs(int index) const {
    return &GsCast<T>(*items_.Items(index));
  }
  TGsCustomList::Iterator begin() const { return items_.begin(); }
  TGsCustomList::Iterator end() const { return items_.end(); }

  // Unsorted: appends; sorted: inserts at the place found by binary
  // insertion, in front of an equal item the search meets.
  int Add(std::unique_ptr<TGsObject> item);
  int Add(TGsObject* item);
  // Sorted lists ignore the index and Add.
  void Insert(int index, std::unique_ptr<TGsObject> item);
  void Insert(int index, TGsObject* item);
  // Sorted: binary search by Compare; unsorted: the first list item the
  // given one IsEqual to (by value). -1 when none.
  int IndexOf(const TGsObject& item) const;
  // By identity; the former index or -1. An owned item is freed (the list
  // was its only owner); Extract keeps it.
  int Remove(const TGsObject* item);
  TGsHeld<TGsObject> Extract(int index) { return items_.Extract(index); }
  void Delete(int index) { items_.Delete(index); }
  void SetItem(int index, std::unique_ptr<TGsObject> item) { items_.SetItem(index, std::move(item)); }
  void SetItem(int index, TGsObject* item) { items_.SetItem(index, item); }
  // Both ignored on a sorted list.
  void Exchange(int i, int j);
  void Move(int from, int to);
  void Clear() { items_.Clear(); }
  // With the given function, or by the items' own Compare when it is empty.
  void Sort(const CompareItems& compare = {});
  // The items from `from` on are sorted by `less` and merged into the ordered
  // items in front of them.
  template <class Less>
  void MergeTail(int from, Less less) {
    items_.MergeTail(from, less);
  }
  // Quick sort by index through Exchange, so a sorted list stays as it is.
  void CustomSort(const CompareIndexes& compare);

  // The source must be a TMyList: its flags are copied, then its items -
  // clones when it owns them, the same objects otherwise.
  void Assign(const TGsObject& source) override;
  // False unless the other is a TMyList of equal items, item for item.
  bool IsEqual(const TGsObject& other) const override;

 private:
  int SortedPosition(const TGsObject* item) const;

  bool sorted_ = false;
  TGsCustomList items_{true};
};

// A stack of object references; it never owns them.
template <class T = TGsObject>
class TMyStackOf {
 public:
  int Push(T* item) {
    items_.push_back(item);
    return static_cast<int>(items_.size()) - 1;
  }
  T* Pop() {
    if (items_.empty()) return nullptr;
    T* top = items_.back();
    items_.pop_back();
    return top;
  }
  T* Top() const { return items_.empty() ? nullptr : items_.back(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<T*> items_;
};
using TMyStack = TMyStackOf<TGsObject>;

}  // namespace gs

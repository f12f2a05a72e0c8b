/*
 * Implements the common object base, the table-driven handling of persistent fields, and two list
 * classes built on it. A class describes its fields in a TGsFieldTable linked to its base's table;
 * copying, comparing and resetting walk that chain base first and switch on the field kind. Clone
 * and IsDefault build a fresh object through CreateSameClass and then rely on Assign or IsEqual.
 * The lists order and search their items through Compare, so binary search works only while the
 * items are in the order Compare defines.
 */
#include "foundation/objects.h"

namespace gs {

void RaiseListIndexError(long long index) { throw EListError(SListIndexError, {index}); }

// ---------------------------------------------------------------------------
// TGsObject

TGsObject::~TGsObject() = default;

// Yields a plain TGsObject. Clone and IsDefault call this, so a derived class needs its own
// version to get an object of its own type.
std::unique_ptr<TGsObject> TGsObject::CreateSameClass() const { return std::make_unique<TGsObject>(); }

// Copies the persistent fields that both classes have in common. An object without a field table
// is left unchanged, and so is one assigned to itself. The loop looks for at least one table
// present in both chains and throws EInvalidCast when there is none; sibling classes with a common
// base table therefore copy just the base fields.
void TGsObject::Assign(const TGsObject& source) {
  const TGsFieldTable* table = GetFieldTable();
  if (!table || &source == this) return;
  const TGsFieldTable* other = source.GetFieldTable();
  bool shared = false;
  for (const TGsFieldTable* t = table; t && !shared; t = t->Base) shared = GsTableInChain(other, t);
  if (!shared) throw EInvalidCast(SInvalidCast);
  GsAssignFields(table, *this, source);
}

// Default means equal to a newly created object of the class, so the result depends on what the
// constructor sets and on which fields IsEqual compares.
bool TGsObject::IsDefault() const {
  std::unique_ptr<TGsObject> fresh = CreateSameClass();
  return IsEqual(*fresh);
}

bool TGsObject::IsEqual(const TGsObject& other) const {
  const TGsFieldTable* table = GetFieldTable();
  if (!table) return true;
  const TGsFieldTable* theirs = other.GetFieldTable();
  // Every table of this object must occur in the other's chain. The test runs one way: a base
  // object may equal a derived one whose additional fields are not looked at, while the reverse
  // comparison fails on the derived table if the class has one.
  for (const TGsFieldTable* t = table; t; t = t->Base)
    if (!GsTableInChain(theirs, t)) return false;
  return GsFieldsEqual(table, *this, other);
}

// ---------------------------------------------------------------------------
// Persistent fields

bool GsTableInChain(const TGsFieldTable* chain, const TGsFieldTable* table) {
  // Tables are matched by address, not by content, so a class must hand out the same table object
  // on each call. A null chain contains nothing and gives false.
  for (const TGsFieldTable* t = chain; t; t = t->Base)
    if (t == table) return true;
  return false;
}

namespace {

// Base table first; the stop table and those above it are left out.
template <class Fn>
void ForEachField(const TGsFieldTable* table, const TGsFieldTable* stop, Fn fn) {
  if (!table || table == stop) return;
  ForEachField(table->Base, stop, fn);
  for (std::size_t i = 0; i < table->Count; ++i) fn(table->Fields[i]);
}
template <class Fn>
void ForEachTable(const TGsFieldTable* table, const TGsFieldTable* stop, Fn fn) {
  if (!table || table == stop) return;
  ForEachTable(table->Base, stop, fn);
  for (std::size_t i = 0; i < table->Count; ++i) fn(table, table->Fields[i]);
}
template <class Fn>
void ForEachField(const TGsFieldTable* table, Fn fn) {
  ForEachField(table, nullptr, fn);
}

std::string Utf8Of(const char16_t* text) {
  std::string out;
  for (const char16_t* p = text; *p; ++p) {
    char32_t c = *p;
    // Joins a surrogate pair into one code point and steps over its second half. For D83D DE00:
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as F0 9F 98 80. Reading p[1] stays
    // within the text because *p is not the terminator.
    if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) c = 0x10000 + ((c - 0xD800) << 10) + (*++p - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

// Copies the fields marked fuCopy from the given table up to, but not including, the stop table.
// With a null stop the whole chain is copied.
void GsAssignFields(const TGsFieldTable* table, TGsObject& target, const TGsObject& source,
                    const TGsFieldTable* stop) {
  const TGsFieldTable* theirs = source.GetFieldTable();
  std::vector<const TGsFieldTable*> chain;
  for (const TGsFieldTable* t = table; t && t != stop; t = t->Base) chain.push_back(t);
  // Base table first: a later field may depend on an earlier one (an
  // encoding whose default follows the language).
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const TGsFieldTable* t = *it;
    // The member pointers of a table are valid only for objects of its class. Skipping tables the
    // source lacks keeps them from being applied to an object without those members.
    if (!GsTableInChain(theirs, t)) continue;
    for (std::size_t i = 0; i < t->Count; ++i) {
      const TGsPersistentField& f = t->Fields[i];
      if (!(f.Uses & fuCopy)) continue;
      switch (f.Kind) {
        case fkBoolean: target.*f.Boolean = source.*f.Boolean; break;
        case fkInteger: target.*f.Integer = source.*f.Integer; break;
        case fkInt64: target.*f.Int64 = source.*f.Int64; break;
        case fkFloat: target.*f.Float = source.*f.Float; break;
        case fkWideString: target.*f.Wide = source.*f.Wide; break;
        case fkUtf8String: target.*f.Utf8 = source.*f.Utf8; break;
        case fkEnum:
        // Enums and flags differ in their C++ types, so they are carried as an int through
        // accessor functions instead of a member pointer.
        case fkFlag: f.SetOrdinal(target, f.GetOrdinal(source)); break;
        case fkDateTime: target.*f.Float = source.*f.Float; break;
        case fkWideChar: target.*f.Char = source.*f.Char; break;
        case fkAnsiString: target.*f.Utf8 = source.*f.Utf8; break;
        case fkAnsiChar: target.*f.AnsiCh = source.*f.AnsiCh; break;
        case fkHook:
          // A hook without a Copy function leaves the target's value as it was.
          if (f.Hooks->Copy) f.Hooks->Copy(target, source);
          break;
      }
    }
  }
}

bool GsFieldsEqual(const TGsFieldTable* table, const TGsObject& a, const TGsObject& b,
                   const TGsFieldTable* stop) {
  bool equal = true;
  const TGsFieldTable* theirs = b.GetFieldTable();
  const TGsFieldTable* current = nullptr;
  bool shared = false;
  ForEachTable(table, stop, [&](const TGsFieldTable* t, const TGsPersistentField& f) {
    // The chain lookup is done once per table and its result reused for the table's remaining
    // fields.
    if (t != current) {
      current = t;
      shared = GsTableInChain(theirs, t);
    }
    // ForEachTable cannot be stopped early, so after the first difference the remaining fields are
    // visited but skipped. Fields of a table that the other object lacks are skipped too and do
    // not count as a difference; TGsObject::IsEqual rules that case out before it calls here.
    if (!equal || !shared || !(f.Uses & fuCompare)) return;
    switch (f.Kind) {
      case fkBoolean: equal = a.*f.Boolean == b.*f.Boolean; break;
      case fkInteger: equal = a.*f.Integer == b.*f.Integer; break;
      case fkInt64: equal = a.*f.Int64 == b.*f.Int64; break;
      case fkFloat: equal = a.*f.Float == b.*f.Float; break;
      case fkWideString: equal = a.*f.Wide == b.*f.Wide; break;
      case fkUtf8String: equal = a.*f.Utf8 == b.*f.Utf8; break;
      case fkEnum:
      case fkFlag: equal = f.GetOrdinal(a) == f.GetOrdinal(b); break;
      case fkDateTime: equal = a.*f.Float == b.*f.Float; break;
      case fkWideChar: equal = a.*f.Char == b.*f.Char; break;
      case fkAnsiString: equal = a.*f.Utf8 == b.*f.Utf8; break;
      case fkAnsiChar: equal = a.*f.AnsiCh == b.*f.AnsiCh; break;
      // A hook that supplies no Equal function counts as equal.
      case fkHook: equal = !f.Hooks->Equal || f.Hooks->Equal(a, b); break;
    }
  });
  return equal;
}

// Resets each field in the chain, whatever its Uses say, base tables first so that a derived field
// whose setter or hook depends on a base field sees the new value.
void GsSetFieldDefaults(const TGsFieldTable* table, TGsObject& object) {
  ForEachField(table, [&](const TGsPersistentField& f) {
    switch (f.Kind) {
      case fkBoolean: object.*f.Boolean = f.DefaultNumber != 0; break;
      case fkInteger: object.*f.Integer = static_cast<int>(f.DefaultNumber); break;
      case fkInt64: object.*f.Int64 = f.DefaultNumber; break;
      case fkFloat: object.*f.Float = f.DefaultFloat; break;
      case fkWideString: object.*f.Wide = f.DefaultText; break;
      case fkUtf8String: object.*f.Utf8 = Utf8Of(f.DefaultText); break;
      case fkEnum: f.SetOrdinal(object, static_cast<int>(f.DefaultNumber)); break;
      case fkFlag: f.SetOrdinal(object, f.DefaultNumber != 0); break;
      case fkDateTime: object.*f.Float = f.DefaultFloat; break;
      case fkWideChar: object.*f.Char = static_cast<WideChar>(f.DefaultNumber); break;
      case fkAnsiString: object.*f.Utf8 = Utf8Of(f.DefaultText); break;
      case fkAnsiChar: object.*f.AnsiCh = static_cast<char>(f.DefaultNumber); break;
      case fkHook:
        if (f.Hooks->SetDefault) f.Hooks->SetDefault(object);
        break;
    }
  });
}

// Gives fields a value that differs from their default, so that a copy, comparison or written form
// that drops a field can be noticed. A hook without SetNonDefault keeps its present value.
void GsSetFieldsNonDefault(const TGsFieldTable* table, TGsObject& object) {
  ForEachField(table, [&](const TGsPersistentField& f) {
    switch (f.Kind) {
      case fkBoolean: object.*f.Boolean = f.DefaultNumber == 0; break;
      case fkInteger: object.*f.Integer = static_cast<int>(f.DefaultNumber) + 7; break;
      // The added amount does not fit into 32 bits, so a value narrowed to int on the way would
      // come out changed.
      case fkInt64: object.*f.Int64 = f.DefaultNumber + 70000000000LL; break;
      case fkFloat: object.*f.Float = f.DefaultFloat + 1.5; break;
      case fkWideString: object.*f.Wide = WideString(f.DefaultText) + u"x\u00e9"; break;
      case fkUtf8String: object.*f.Utf8 = Utf8Of(f.DefaultText) + "y\xc3\xa9"; break;
      case fkEnum: {
        const int count = GsEnumIdentifierCount(f.EnumType);
        const int def = static_cast<int>(f.DefaultNumber);
        // Takes the next enum value and wraps at the end: with 3 identifiers a default of 2
        // becomes (2 + 1) % 3 = 0. With fewer than two identifiers there is nothing to wrap to,
        // and the ordinal is simply raised by one.
        f.SetOrdinal(object, count > 1 ? (def + 1) % count : def + 1);
        break;
      }
      case fkFlag: f.SetOrdinal(object, f.DefaultNumber == 0); break;
      // 2000-01-01 12:00:00.000 later: a whole millisecond, so the written
      // form reads back to the same value.
      case fkDateTime: object.*f.Float = f.DefaultFloat + 36526.5; break;
      case fkWideChar: object.*f.Char = static_cast<WideChar>(f.DefaultNumber + u'Q'); break;
      // Plain ASCII: the system code page may be any.
      case fkAnsiString: object.*f.Utf8 = Utf8Of(f.DefaultText) + "y"; break;
      // Another printable ASCII character.
      case fkAnsiChar: object.*f.AnsiCh = f.DefaultNumber == 'Q' ? 'R' : 'Q'; break;
      case fkHook:
        if (f.Hooks->SetNonDefault) f.Hooks->SetNonDefault(object);
        break;
    }
  });
}

int TGsObject::Compare(const TGsObject&) const { return 0; }

void TGsObject::SetDefaults() {}

std::unique_ptr<TGsObject> TGsObject::Clone() const {
  std::unique_ptr<TGsObject> copy = CreateSameClass();
  copy->Assign(*this);
  return copy;
}

// The registry is built on the first call, so classes may register during static initialization in
// any order of translation units. It is never deleted and thus remains usable while other static
// objects are destroyed.
TGsClassRegistry<TGsObject>& TGsObject::ClassRegistry() {
  // The list classes of this unit are entered with the registry itself, so
  // they are there however the library is linked.
  static TGsClassRegistry<TGsObject>* registry = [] {
    auto* r = new TGsClassRegistry<TGsObject>(SDuplicateClass);
    r->Register<TMyList>(TMyList::StaticClassName());
    return r;
  }();
  return *registry;
}

std::unique_ptr<TGsObject> TGsObject::CreateGsObject(std::string_view className) {
  std::unique_ptr<TGsObject> object = ClassRegistry().Create(className);
  // Create reports an unknown name with a null pointer; it is turned into an exception here, so
  // callers always receive an object.
  if (!object) throw EClassNotFound(SClassNotFound, {std::string(className)});
  return object;
}

// ---------------------------------------------------------------------------
// TGsItems

TGsItems::TGsItems() = default;
TGsItems::~TGsItems() = default;

void TGsItems::Assign(const TGsObject& source) {
  const TGsItems& items = GsCast<TGsItems>(source);
  if (&items == this) return;
  items_.CopyFrom(items.items_);
}

void TGsItems::Sort() {
  if (items_.IsEmpty()) return;
  // Tested before sorting as well as in the comparison, since a list with a single item gives the
  // sort nothing to compare.
  if (!items_.First()) throw Exception(SItemsSortNotGsObject);
  auto compare = [this](int a, int b) {
    const TGsObject* x = items_.Items(a);
    const TGsObject* y = items_.Items(b);
    if (!x || !y) throw Exception(SItemsSortNotGsObject);
    return x->Compare(*y);
  };
  auto swap = [this](int a, int b) { items_.Exchange(a, b); };
  detail::QuickSortIndexes(0, items_.Count() - 1, compare, swap);
}

// Binary search that requires the list to be sorted by the same Compare. Among 10, 20, 30, 40, 50
// the key 40 first meets 30 at index 2, moves low to 3 and is found at 3. If several items compare
// equal, the index may be that of any of them. An empty list starts with high = -1 and returns -1.
int TGsItems::IndexOfSorted(const TGsObject& key) const {
  int low = 0, high = items_.Count() - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    const TGsObject* item = items_.Items(middle);
    if (!item) throw Exception(SItemsFindNotGsObject);
    int c = item->Compare(key);
    if (c == 0) return middle;
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

TGsObject* TGsItems::FindSorted(const TGsObject& key) const {
  int index = IndexOfSorted(key);
  return index < 0 ? nullptr : items_.Items(index);
}

// ---------------------------------------------------------------------------
// TMyList

TMyList::TMyList() = default;
TMyList::TMyList(bool ownsItems) : items_(ownsItems) {}
TMyList::~TMyList() = default;

// Finds where an item belongs so that the order is kept. Inserting 25 into 10, 20, 30 compares
// with 20 (position 2), then with 30 (position stays 2), and returns 2. An equal item ends the
// search and the new one goes in front of it; an empty list gives 0.
int TMyList::SortedPosition(const TGsObject* item) const {
  int low = 0, high = items_.Count() - 1, position = 0;
  while (low <= high) {
    int middle = (low + high) / 2;
    const TGsObject* other = items_.Items(middle);
    int c = (item && other) ? item->Compare(*other) : 0;
    if (c < 0) {
      high = middle - 1;
      position = middle;
    } else if (c == 0) {
      position = middle;
      break;
    } else {
      low = middle + 1;
      position = low;
    }
  }
  return position;
}

int TMyList::Add(std::unique_ptr<TGsObject> item) {
  if (!sorted_) return items_.Add(std::move(item));
  // The position has to be worked out before the move, which leaves item empty.
  int position = SortedPosition(item.get());
  items_.Insert(position, std::move(item));
  return position;
}

int TMyList::Add(TGsObject* item) {
  if (!sorted_) return items_.Add(item);
  int position = SortedPosition(item);
  items_.Insert(position, item);
  return position;
}

void TMyList::Insert(int index, std::unique_ptr<TGsObject> item) {
  // A sorted list ignores the requested index and places the item by Compare.
  if (sorted_)
    Add(std::move(item));
  else
    items_.Insert(index, std::move(item));
}

void TMyList::Insert(int index, TGsObject* item) {
  if (sorted_)
    Add(item);
  else
    items_.Insert(index, item);
}

int TMyList::IndexOf(const TGsObject& item) const {
  // A sorted list is searched by Compare, an unsorted one from the front by IsEqual, so the two
  // modes can disagree for a class whose Compare looks at fewer fields. Here the key is the left
  // operand, which is why a negative result goes to the lower half, opposite to IndexOfSorted.
  if (sorted_) {
    int low = 0, high = items_.Count() - 1;
    while (low <= high) {
      int middle = (low + high) / 2;
      const TGsObject* other = items_.Items(middle);
      int c = other ? item.Compare(*other) : 0;
      if (c == 0) return middle;
      if (c < 0)
        high = middle - 1;
      else
        low = middle + 1;
    }
    return -1;
  }
  for (int i = 0; i < items_.Count(); ++i) {
    const TGsObject* other = items_.Items(i);
    if (other && item.IsEqual(*other)) return i;
  }
  return -1;
}

int TMyList::Remove(const TGsObject* item) { return items_.Remove(item); }

void TMyList::Exchange(int i, int j) {
  // Has no effect on a sorted list, because a manual swap would break the order that
  // SortedPosition and IndexOf search by.
  if (!sorted_) items_.Exchange(i, j);
}

void TMyList::Move(int from, int to) {
  if (!sorted_) items_.Move(from, to);
}

void TMyList::Sort(const CompareItems& compare) {
  if (items_.Count() < 2) return;
  auto byIndex = [&](int a, int b) {
    const TGsObject* x = items_.Items(a);
    const TGsObject* y = items_.Items(b);
    // A supplied comparison receives the raw pointers and must cope with null entries itself.
    // Without one, nulls sort before all objects and equal each other.
    if (compare) return compare(x, y);
    if (!x || !y) return x == y ? 0 : (x ? 1 : -1);
    return x->Compare(*y);
  };
  // Swaps in the container directly, since the list's own Exchange does nothing while the list is
  // sorted.
  auto swap = [this](int a, int b) { items_.Exchange(a, b); };
  detail::QuickSortIndexes(0, items_.Count() - 1, byIndex, swap);
}

void TMyList::CustomSort(const CompareIndexes& compare) {
  if (items_.Count() < 1) return;
  // The callback gets positions, not items. Swaps change what a position holds during the sort, so
  // it must look the items up anew on each call.
  auto byIndex = [&](int a, int b) { return compare(a, b); };
  auto swap = [this](int a, int b) { Exchange(a, b); };
  detail::QuickSortIndexes(0, items_.Count() - 1, byIndex, swap);
}

void TMyList::Assign(const TGsObject& source) {
  const TMyList& list = GsCast<TMyList>(source);
  if (&list == this) return;
  // The order matters: ownership may change only while the list is empty, and sorted_ must be set
  // before the Add calls, which choose their insertion by it.
  items_.Clear();
  items_.SetOwnsObjects(list.OwnsItems());
  sorted_ = list.sorted_;
  for (TGsObject* item : list.items_) {
    // An owning list receives clones, so that no object has two owners; a non-owning one shares
    // the source's pointers. Null entries are kept in both cases.
    if (list.OwnsItems())
      Add(item ? item->Clone() : std::unique_ptr<TGsObject>());
    else
      Add(item);
  }
}

// Compares item by item in list order, with null matching only null. Ownership and the sorted
// setting play no part in the result.
bool TMyList::IsEqual(const TGsObject& other) const {
  const TMyList* list = dynamic_cast<const TMyList*>(&other);
  if (!list || list->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    const TGsObject* a = items_.Items(i);
    const TGsObject* b = list->items_.Items(i);
    if (!a || !b) {
      if (a != b) return false;
      continue;
    }
    if (!a->IsEqual(*b)) return false;
  }
  return true;
}

}  // namespace gs

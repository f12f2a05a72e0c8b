#include "foundation/objects.h"

namespace gs {

void RaiseListIndexError(long long index) { throw EListError(SListIndexError, {index}); }

// ---------------------------------------------------------------------------
// TGsObject

TGsObject::~TGsObject() = default;

std::unique_ptr<TGsObject> TGsObject::CreateSameClass() const { return std::make_unique<TGsObject>(); }

void TGsObject::Assign(const TGsObject&) {}

bool TGsObject::IsDefault() const {
  std::unique_ptr<TGsObject> fresh = CreateSameClass();
  return IsEqual(*fresh);
}

bool TGsObject::IsEqual(const TGsObject&) const { return true; }

int TGsObject::Compare(const TGsObject&) const { return 0; }

void TGsObject::SetDefaults() {}

std::unique_ptr<TGsObject> TGsObject::Clone() const {
  std::unique_ptr<TGsObject> copy = CreateSameClass();
  copy->Assign(*this);
  return copy;
}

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
    if (compare) return compare(x, y);
    if (!x || !y) return x == y ? 0 : (x ? 1 : -1);
    return x->Compare(*y);
  };
  auto swap = [this](int a, int b) { items_.Exchange(a, b); };
  detail::QuickSortIndexes(0, items_.Count() - 1, byIndex, swap);
}

void TMyList::CustomSort(const CompareIndexes& compare) {
  if (items_.Count() < 1) return;
  auto byIndex = [&](int a, int b) { return compare(a, b); };
  auto swap = [this](int a, int b) { Exchange(a, b); };
  detail::QuickSortIndexes(0, items_.Count() - 1, byIndex, swap);
}

void TMyList::Assign(const TGsObject& source) {
  const TMyList& list = GsCast<TMyList>(source);
  if (&list == this) return;
  items_.Clear();
  items_.SetOwnsObjects(list.OwnsItems());
  sorted_ = list.sorted_;
  for (TGsObject* item : list.items_) {
    if (list.OwnsItems())
      Add(item ? item->Clone() : std::unique_ptr<TGsObject>());
    else
      Add(item);
  }
}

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

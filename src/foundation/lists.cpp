/*
 * Keeps integers, strings and bytes in growable vectors and hands them out as arrays, stacks, a
 * sortable string list and a byte stream. The integer array sizes its vector to the capacity and
 * counts the used slots apart, so the stack built on it pops by lowering the count. Additions,
 * copies and pushes of wide strings all go through AddWithData, which is also where a sorted list
 * is put back in order. The stream's typed writes split a value into bytes and pass them to Write,
 * which copies them in at the position.
 */
#include "foundation/lists.h"

#include <algorithm>
#include <cstring>

#include "foundation/code_pages.h"

namespace gs {

// ---------------------------------------------------------------------------
// TGsIntegerArray

TGsIntegerArray::TGsIntegerArray() { Reset(); }

void TGsIntegerArray::SetCapacity(int n) {
  if (n > Capacity()) buffer_.resize(static_cast<std::size_t>(n), 0);
}

// Push calls this only when the slots are used up, so a full stack of 8 goes to 16, then 24.
void TGsIntegerArray::Grow() { SetCapacity(count_ + 8); }

void TGsIntegerArray::Clear() { Reset(); }

// The whole buffer is zeroed, not just the used slots, and a buffer that has grown past 8 keeps
// its size.
void TGsIntegerArray::Reset() {
  SetCapacity(8);
  std::fill(buffer_.begin(), buffer_.end(), 0);
  count_ = 0;
}

// The bound is the count, not the capacity: with 3 values in 8 slots, index 3 is refused although
// the slot exists.
void TGsIntegerArray::CheckIndex(int index) const {
  if (index < 0 || index >= count_) throw ERangeError(SOutOfArrayRange);
}

std::int32_t TGsIntegerArray::GetItem(int index) const {
  CheckIndex(index);
  return buffer_[index];
}

void TGsIntegerArray::SetItem(int index, std::int32_t value) {
  CheckIndex(index);
  buffer_[index] = value;
}

void TGsIntegerArray::Assign(const TGsObject& source) {
  const TGsIntegerArray& array = GsCast<TGsIntegerArray>(source);
  if (&array == this) return;
  // Room must be made before the copy, which writes straight into existing slots. Slots past the
  // copied count keep their old values.
  SetCapacity(array.count_);
  std::copy(array.buffer_.begin(), array.buffer_.begin() + array.count_, buffer_.begin());
  count_ = array.count_;
}

bool TGsIntegerArray::IsEqual(const TGsObject& other) const {
  const TGsIntegerArray& array = GsCast<TGsIntegerArray>(other);
  // Comparing the counts first keeps std::equal inside both buffers; capacity and unused slots
  // play no part.
  return count_ == array.count_ &&
         std::equal(buffer_.begin(), buffer_.begin() + count_, array.buffer_.begin());
}

void TGsIntegerArray::SetDefaults() {
  TGsObject::SetDefaults();
  Reset();
}

// ---------------------------------------------------------------------------
// TGsIntegerStack

void TGsIntegerStack::Push(std::int32_t value) {
  if (count_ >= Capacity()) Grow();
  buffer_[count_++] = value;
}

std::int32_t TGsIntegerStack::Pop() {
  if (count_ == 0) throw ERangeError(SStackIsEmpty);
  // The popped value stays in its slot until a later Push overwrites it.
  return buffer_[--count_];
}

std::int32_t TGsIntegerStack::Peek() const { return count_ == 0 ? 0 : buffer_[count_ - 1]; }

// ---------------------------------------------------------------------------
// TGsStringStack

AnsiString TGsStringStack::Pop() {
  if (items_.empty()) return AnsiString();
  // The text is moved out before pop_back destroys the entry.
  AnsiString top = std::move(items_.back());
  items_.pop_back();
  return top;
}

const AnsiString& TGsStringStack::Strings(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return items_[index];
}

// ---------------------------------------------------------------------------
// TGsWideStringList

TGsWideStringList::~TGsWideStringList() = default;

void TGsWideStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw ERangeError(SOutOfStringListRange);
}

int TGsWideStringList::AddWithData(const WideString& s, std::int32_t data) {
  if (Count() >= capacity_) {
    // From empty the capacity runs 4, 8, 16, 32, 48. After Assign it starts from the source's
    // count instead, so 5 goes to 13.
    capacity_ += capacity_ <= 4 ? 4 : capacity_ <= 8 ? 8 : 16;
    items_.reserve(static_cast<std::size_t>(capacity_));
  }
  items_.push_back({s, data});
  // Taken before sorting, so it is the append position.
  int index = Count() - 1;
  if (sorted_) Sort();
  return index;
}

const WideString& TGsWideStringList::GetString(int index) const {
  CheckIndex(index);
  return items_[index].String;
}

std::int32_t TGsWideStringList::GetData(int index) const {
  CheckIndex(index);
  return items_[index].Data;
}

void TGsWideStringList::SetString(int index, const WideString& s) {
  CheckIndex(index);
  items_[index].String = s;
}

void TGsWideStringList::SetData(int index, std::int32_t data) {
  CheckIndex(index);
  items_[index].Data = data;
}

void TGsWideStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

void TGsWideStringList::Exchange(int i, int j) {
  CheckIndex(i);
  CheckIndex(j);
  std::swap(items_[i], items_[j]);
}

void TGsWideStringList::Assign(const TGsWideStringList& source) {
  // Without this check Clear would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  capacity_ = source.Count();
  items_.reserve(static_cast<std::size_t>(capacity_));
  for (const TGsWideStringItem& item : source.items_) AddWithData(item.String, item.Data);
}

void TGsWideStringList::Clear() {
  // clear alone keeps the allocation, so the vector is also asked to give its memory back, in line
  // with the zero capacity.
  items_.clear();
  items_.shrink_to_fit();
  capacity_ = 0;
}

// Quicksort on the strings, each Data value moving with its text. Entries that compare equal may
// change their relative order.
void TGsWideStringList::Sort() {
  if (Count() <= 1) return;
  // The pivot's text is copied out: entries move under it while partitioning.
  struct ValuePivotSort {
    TGsWideStringList& list;
    void Run(int low, int high) {
      while (low < high) {
        int i = low, j = high;
        const WideString pivot = list.items_[(low + high) / 2].String;
        do {
          while (i < high && WideLocaleCompare(list.items_[i].String, pivot, 0, true) < 0) ++i;
          while (j > low && WideLocaleCompare(list.items_[j].String, pivot, 0, true) > 0) --j;
          if (i <= j) {
            // Equal indexes need no exchange, but both must still move on or the loop would not
            // end.
            if (i != j) list.Exchange(i, j);
            ++i;
            --j;
          }
        } while (i <= j);
        // Recursion handles the left part and the outer loop carries on with the right, so only
        // one side uses stack depth.
        if (low < j) Run(low, j);
        low = i;
      }
    }
  };
  ValuePivotSort{*this}.Run(0, Count() - 1);
}

// ---------------------------------------------------------------------------
// TGsWideStringStack

WideString TGsWideStringStack::Pop() {
  if (items_.empty()) return WideString();
  WideString top = std::move(items_.back().String);
  items_.pop_back();
  return top;
}

// ---------------------------------------------------------------------------
// TMyMemoryStream

void TMyMemoryStream::SetPosition(std::int64_t position) { position_ = std::max<std::int64_t>(0, position); }

void TMyMemoryStream::SetSize(std::int64_t size) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, size)));
  // Cutting the stream pulls the position back to the new end; growing it leaves the position
  // alone and adds zero bytes.
  if (position_ > Size()) position_ = Size();
}

void TMyMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

void TMyMemoryStream::Write(const void* buffer, std::size_t count) {
  // Returning here means an empty write never extends the stream, even with the position past the
  // end.
  if (count == 0) return;
  std::size_t end = static_cast<std::size_t>(position_) + count;
  // A position past the end leaves a gap that resize fills with zeros: size 4, position 10 and 2
  // bytes written give size 12, with bytes 4 to 9 zero.
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, buffer, count);
  position_ = static_cast<std::int64_t>(end);
}

std::size_t TMyMemoryStream::Read(void* buffer, std::size_t count) {
  // The position may lie past the end, and the subtraction below would then wrap around.
  if (position_ >= Size()) return 0;
  std::size_t n = std::min<std::size_t>(count, data_.size() - static_cast<std::size_t>(position_));
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

void TMyMemoryStream::WriteStreamWord(std::uint16_t value) {
  // The low byte goes first whatever the machine's own byte order: 0x1234 is stored as 34 12.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  Write(bytes, 2);
}

void TMyMemoryStream::WriteStreamSmallInt(std::int16_t value) { WriteStreamWord(static_cast<std::uint16_t>(value)); }

void TMyMemoryStream::WriteStreamInteger(std::int32_t value) {
  // Shifting the unsigned form keeps the bit pattern, so -2 is stored as FE FF FF FF.
  std::uint32_t v = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                 static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  Write(bytes, 4);
}

void TMyMemoryStream::WriteStreamWideString(std::u16string_view text) {
  for (char16_t c : text) WriteStreamWord(c);
  WriteStreamWord(0);
}

}  // namespace gs

// The small value containers of the foundation: growable integer arrays and
// stacks, ANSI and wide string stacks, the wide-string list with an integer
// per entry, the holder of one wide string, and the little-endian memory
// stream the binary resource writers build their output in.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/objects.h"
#include "platform/text_types.h"

namespace gs {

// A growable array of signed 32-bit integers. Capacity only grows.
class TGsIntegerArray : public TGsObject {
  GS_OBJECT(TGsIntegerArray)
 public:
  TGsIntegerArray();

  int Count() const { return count_; }
  int Capacity() const { return static_cast<int>(buffer_.size()); }
  // Grows the buffer to n entries; never shrinks.
  virtual void SetCapacity(int n);
  // Eight entries more than Count.
  virtual void Grow();
  virtual void Clear();
  // Capacity at least 8, every value 0, Count 0.
  void Reset();

  // Index outside 0 .. Count-1: ERangeError "Out of array range".
  std::int32_t GetItem(int index) const;
  void SetItem(int index, std::int32_t value);

  void Assign(const TGsObject& source) override;       // source must be a TGsIntegerArray
  bool IsEqual(const TGsObject& other) const override;  // other must be a TGsIntegerArray
  void SetDefaults() override;

 protected:
  void CheckIndex(int index) const;

  int count_ = 0;
  std::vector<std::int32_t> buffer_;
};

class TGsIntegerStack : public TGsIntegerArray {
  GS_OBJECT(TGsIntegerStack)
 public:
  void Push(std::int32_t value);
  // ERangeError "Stack is empty" on an empty stack.
  std::int32_t Pop();
  // The top value, 0 when empty.
  std::int32_t Peek() const;
  int TopIndex() const { return count_ - 1; }
};

// A stack of 8-bit strings; Pop of an empty stack gives an empty string.
class TGsStringStack {
 public:
  void Push(const AnsiString& s) { items_.push_back(s); }
  AnsiString Pop();
  int Count() const { return static_cast<int>(items_.size()); }
  // "List index out of bounds (%d)" for a bad index.
  const AnsiString& Strings(int index) const;
  void Clear() { items_.clear(); }

 private:
  std::vector<AnsiString> items_;
};

struct TGsWideStringItem {
  WideString String;
  std::int32_t Data = 0;
};

// Wide strings with an integer each, optionally kept sorted (case-insensitive
// comparison in the default locale's collation).
class TGsWideStringList {
 public:
  TGsWideStringList() = default;
  TGsWideStringList(const TGsWideStringList& other) { Assign(other); }
  TGsWideStringList& operator=(const TGsWideStringList& other) {
    Assign(other);
    return *this;
  }
  virtual ~TGsWideStringList();

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted) { sorted_ = sorted; }
  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return capacity_; }

  int Add(const WideString& s) { return AddWithData(s, 0); }
  // The index the entry was appended at. A sorted list is sorted again after
  // the append, so that need not be where the entry ends up.
  int AddWithData(const WideString& s, std::int32_t data);
  // Index outside 0 .. Count-1: ERangeError "Out of string list range".
  const WideString& GetString(int index) const;
  std::int32_t GetData(int index) const;
  void SetString(int index, const WideString& s);
  void SetData(int index, std::int32_t data);
  void Delete(int index);
  void Exchange(int i, int j);
  // Copies the entries in the source's order (sorted again after each when
  // this list is sorted); Sorted itself is not copied.
  virtual void Assign(const TGsWideStringList& source);
  virtual void Clear();
  virtual void Sort();

 protected:
  void CheckIndex(int index) const;

  bool sorted_ = false;
  int capacity_ = 0;
  std::vector<TGsWideStringItem> items_;
};

class TGsWideStringStack : public TGsWideStringList {
 public:
  void Push(const WideString& s) { Add(s); }
  // The last string, removed; empty when the stack is.
  WideString Pop();
};

// Attaches a wide text to an entry of an 8-bit string list.
class TGsWideStringObject {
 public:
  explicit TGsWideStringObject(WideString text) : Text(std::move(text)) {}
  virtual ~TGsWideStringObject() = default;
  WideString Text;
};

// A memory stream whose typed writes are little-endian at the position, which
// advances by the size written; writing past the end extends the stream.
class TMyMemoryStream {
 public:
  std::int64_t Position() const { return position_; }
  void SetPosition(std::int64_t position);
  std::int64_t Size() const { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t size);
  const std::vector<std::uint8_t>& Bytes() const { return data_; }
  void Clear();

  void Write(const void* buffer, std::size_t count);
  // Bytes read from the position; fewer at the end of the stream.
  std::size_t Read(void* buffer, std::size_t count);

  void WriteStreamWord(std::uint16_t value);
  void WriteStreamSmallInt(std::int16_t value);
  void WriteStreamInteger(std::int32_t value);
  // Two bytes per UTF-16 code unit, then a 16-bit zero.
  void WriteStreamWideString(std::u16string_view text);

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t position_ = 0;
};

}  // namespace gs

/*
 * Supplies display texts, dataset lookup by table name, a time-left estimate, hotkey marker
 * editing and searches over sorted data. The estimator is started first, then fed through Update,
 * which averages recent rates in a ring of samples; GetEstimate and GetText read the result and
 * clear the changed flag. In the sorted list, Add relies on IndexOf to refuse duplicates and on
 * InsertPosition to keep the order that both bisections need.
 */
#include "tm/engine/tm_common.h"

#include <cmath>
#include <cstring>

#include "foundation/char_utils.h"
#include "foundation/debug_log.h"
#include "foundation/time_stamp.h"
#include "platform/ascii_text.h"
#include "platform/format.h"
#include "tm/engine/tm_common_strings.h"

namespace gs {

namespace {

constexpr double kMsPerDay = 86400000.0;

}  // namespace

WideString TmStatusName(TTmStatus status) {
  // The order must follow the values of TTmStatus, since the status is the index; a value above
  // tmsReady shows as invalid.
  static const ResourceString* kNames[] = {&STmStatusInvalid, &STmStatusTranslated, &STmStatusQAed,
                                           &STmStatusReady};
  return LoadResString(*kNames[status <= tmsReady ? status : 0]);
}

WideString TmActiveName(bool active) { return LoadResString(active ? STmUserEnabled : STmUserDisabled); }

void TTmDataSetList::Add(const std::string& tableName, std::unique_ptr<TGsTableDataSet> dataset) {
  items_.emplace(AsciiUpperCase(tableName), std::move(dataset));
}

TGsTableDataSet* TTmDataSetList::Find(const std::string& tableName) const {
  auto it = items_.find(AsciiUpperCase(tableName));
  return it == items_.end() ? nullptr : it->second.get();
}

TETL::TETL() : samples_(4, 0.0) {}

double TETL::Now() const {
  if (Clock) return Clock();
  const double now = CurrentDateTime(false);
  return now - std::floor(now);
}

void TETL::SetSampleCount(int n) {
  // An unchanged count keeps the samples gathered so far; a count below 1 is refused because
  // Update divides by it.
  if (n == SampleCount() || n < 1) return;
  samples_.assign(static_cast<std::size_t>(n), 0.0);
  position_ = 0;
}

void TETL::Start() {
  Reset();
  // Must follow Reset, which zeroes both times; IsRunning tests lastTime_.
  startTime_ = lastTime_ = Now();
}

void TETL::Reset() {
  position_ = 0;
  lastTime_ = startTime_ = 0;
  lastDone_ = 0;
  std::fill(samples_.begin(), samples_.end(), 0.0);
}

void TETL::Update(std::int64_t total, std::int64_t done) {
  const double now = Now();
  const double elapsed = now - lastTime_;
  // Within a second of the last sample nothing is stored, so lastTime_ and lastDone_ stay and the
  // work counts towards the next sample.
  if (elapsed < 1.0 / 86400.0) return;
  lastTime_ = now;
  const double recent = static_cast<double>(done - lastDone_) / (elapsed * kMsPerDay);
  const double sinceStart = now - startTime_;
  const double overall = sinceStart > 0 ? static_cast<double>(done) / (sinceStart * kMsPerDay) : recent;
  // Averaging the latest rate with the rate since the start, both in items per millisecond, damps
  // short bursts and stalls.
  samples_[static_cast<std::size_t>(position_)] = (recent + overall) / 2;
  lastDone_ = done;
  position_ = (position_ + 1) % SampleCount();
  changed_ = true;
  double sum = 0;
  for (double s : samples_) sum += s;
  const double mean = sum / SampleCount();
  // With 900 items left and a mean of 0.01 per millisecond, 90000 ms remain, stored as a fraction
  // of a day.
  estimate_ = mean > 0 ? static_cast<double>(total - done) / kMsPerDay / mean : 0;
}

double TETL::GetEstimate() {
  changed_ = false;
  return estimate_;
}

WideString TETL::GetText() {
  if (!IsRunning()) return WideString();
  const double days = GetEstimate();
  // Rounding may reach 86400 seconds; the modulo then gives 00:00:00 instead of 24:00:00.
  auto totalSeconds = static_cast<long long>(std::llround((days - std::floor(days)) * 86400.0)) % 86400;
  const WideString time = Format(u"%.2d:%.2d:%.2d", {totalSeconds / 3600, (totalSeconds / 60) % 60, totalSeconds % 60});
  return Format(STmTimeLeft, {time});
}

WideString StripHotkey(std::u16string_view text, WideChar& hotkey) {
  hotkey = 0;
  // Most texts have no hotkey at all.
  if (text.find(u'&') == std::u16string_view::npos) return WideString(text);
  WideString r;
  r.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    // The whole group goes, so "Open(&O)" becomes "Open" with hotkey O.
    if (c == u'(' && i + 3 < text.size() && text[i + 1] == u'&' && text[i + 3] == u')') {
      hotkey = text[i + 2];
      i += 4;
      continue;
    }
    // An '&' before a space, another '&' or the end of the text stays as a character. With several
    // markers the last one sets the hotkey.
    if (c == u'&' && i + 1 < text.size() && text[i + 1] != u' ' && text[i + 1] != u'&') {
      hotkey = text[i + 1];
      ++i;
      continue;
    }
    r += c;
    ++i;
  }
  return r;
}

WideString InsertHotkey(std::u16string_view text, WideChar hotkey) {
  WideString r(text);
  const std::size_t at = r.find(hotkey);
  if (at != WideString::npos) {
    r.insert(at, 1, u'&');
  } else {
    r += u"(&";
    r += hotkey;
    r += u')';
  }
  return r;
}

const void* BinarySearch(const void* base, int lastIndex, const void* key, const TBinaryCompare& compare,
                         std::size_t elementSize) {
  if (!base || lastIndex < 0) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(base);
  auto element = [&](int i) { return static_cast<const void*>(bytes + static_cast<std::size_t>(i) * elementSize); };
  auto cmp = [&](int i) {
    if (compare) return compare(key, element(i));
    std::uint32_t a, b;
    std::memcpy(&a, key, 4);
    std::memcpy(&b, element(i), 4);
    return a < b ? -1 : (a > b ? 1 : 0);
  };
  int low = 0, high = lastIndex;
  for (;;) {
    const int mid = (low + high) / 2;
    const int c = cmp(mid);
    if (c == 0) return element(mid);
    if (c < 0) {
      if (high == mid) return nullptr;
      high = mid;
    } else {
      // mid equals low once at most two elements remain, so only high can still match; without
      // this exit the loop would not end.
      if (low == mid) return cmp(high) == 0 ? element(high) : nullptr;
      low = mid;
    }
  }
}

TBinarySortedList::~TBinarySortedList() = default;

int TBinarySortedList::Cmp(Item a, Item b) {
  if (!CompareFn)
    CompareFn = [](Item x, Item y) {
      // Only the low 32 bits count, and negative integers sort after positive ones: -1 compares as
      // 4294967295.
      const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
      return ux < uy ? -1 : (ux > uy ? 1 : 0);
    };
  return CompareFn(a, b);
}

int TBinarySortedList::InsertPosition(Item item) {
  const int n = Count();
  if (n == 0 || Cmp(item, items_.front()) < 0) return 0;
  if (Cmp(item, items_.back()) >= 0) return n;
  int low = 0, high = n;
  // Here items_[low] <= item < items_[high], with high = n standing for the end. Inserting 25 into
  // 10, 20, 30 moves low to 1, then high to 2, and returns 2.
  while (high - low > 1) {
    const int mid = (low + high) / 2;
    if (Cmp(item, items_[static_cast<std::size_t>(mid)]) < 0)
      high = mid;
    else
      low = mid;
  }
  return high;
}

int TBinarySortedList::IndexOf(Item item) {
  const int n = Count();
  if (n == 0 || Cmp(item, items_.front()) < 0 || Cmp(item, items_.back()) > 0) return -1;
  int low = 0, high = n - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = Cmp(item, items_[static_cast<std::size_t>(mid)]);
    if (c == 0) return mid;
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return -1;
}

bool TBinarySortedList::Find(Item& found) {
  if (!HasSearchItem) throw EAssertionFailed(u"The search item must be assigned");
  const int i = IndexOf(SearchItem);
  if (i < 0) return false;
  found = items_[static_cast<std::size_t>(i)];
  return true;
}

int TBinarySortedList::Add(Item item) {
  if (IndexOf(item) >= 0) throw EAssertionFailed(u"This list doesn't accept duplicates");
  const int at = InsertPosition(item);
  items_.insert(items_.begin() + at, item);
  return at;
}

void TBinarySortedList::Clear() {
  // The destructor does not do this, so a derived class whose FreeItem releases something has to
  // call Clear itself.
  for (Item i : items_) FreeItem(i);
  items_.clear();
}

}  // namespace gs

// Date-time values and their time-stamp texts: a compact, sortable,
// locale-independent form ("20040305070809" or, with milliseconds,
// "20040305070809010") used for dates in XML attributes, project files and
// file targets.
#pragma once

#include <string_view>

#include "platform/text_types.h"

namespace gs {

// Days since 30 December 1899 plus the fraction of the day. Before that day
// the whole part counts backwards and the fraction still runs forward
// (-1.25 is 29 December 1899, 06:00).
using TGsDateTime = double;

// Raise EConvertError for values out of range (month 13, 30 February,
// hour 24, ...); years run from 1 to 9999.
TGsDateTime EncodeDate(int year, int month, int day);
TGsDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// The date and the time of day as one value.
TGsDateTime ComposeDateTime(TGsDateTime date, TGsDateTime time);

struct TGsDateTimeParts {
  int Year, Month, Day, Hour, Minute, Second, Millisecond;
};
// Rounded to the nearest millisecond.
TGsDateTimeParts DecodeDateTime(TGsDateTime value);

// 17 characters with milliseconds, 14 without.
WideString FormatTimeStamp(TGsDateTime value, bool withMilliseconds);
// Reads fields of 4, 2, 2, 2, 2, 2 and 3 digits from the left. Year, month
// and day must be numbers (EConvertError otherwise); missing or non-numeric
// time fields count as 0, so a 14-character stamp and an 8-character date
// both read. An empty text gives 0.
TGsDateTime ParseTimeStamp(std::u16string_view text);

// Now, to the millisecond, in UTC or in local time.
TGsDateTime CurrentDateTime(bool utc);

}  // namespace gs

// The database types a connection can name: display and file names, the
// captions of their two input fields, the provider kind that serves each,
// and their behaviour flags.
#pragma once

#include <cstdint>
#include <string>

#include "platform/resource_string.h"
#include "platform/text_types.h"

namespace gs {

using TGsDatabaseType = std::uint8_t;
enum : TGsDatabaseType {
  dtDBISAM = 0,
  dtInterbase = 1,
  dtMySQL322 = 2,
  dtMySQL323 = 3,
  dtOracle = 4,
  dtDB2 = 5,
  dtAccess = 6,
  dtADO = 7,
  dtParadox = 8,
  dtDBase = 9,
  dtBDE = 10,
  dtMySQL = 11,
  dtDirect = 12,
  dtTrados = 13,
  dtTMServer = 14,
};
constexpr int kDatabaseTypeCount = 15;

enum TGsProviderKind : std::uint8_t {
  pkDBISAM = 0,
  pkDBExpress = 1,
  pkADO = 2,
  pkBDE = 3,
  pkMySQL = 4,
  pkNone = 5,
  pkTrados = 6,
  pkTMServer = 7,
};

enum TGsDatabaseFlag : std::uint8_t {
  dfNeedsLogin = 0x01,
  dfUserMayBeEmpty = 0x02,
  dfPasswordMayBeEmpty = 0x04,
  dfServer = 0x08,
  dfBrowse = 0x10,
  dfFile = 0x20,
  dfDirectory = 0x40,
  dfParams = 0x80,
};

struct TGsDatabaseData {
  const char* DisplayName;
  const char* ShortName;
  const ResourceString* AddressCaption;  // nullptr: the field is not used
  const ResourceString* NameCaption;
  TGsDatabaseType Type;
  TGsProviderKind Kind;
  std::uint8_t Flags;
  const char* Extension;
};

const TGsDatabaseData& DatabaseData(TGsDatabaseType type);
TGsProviderKind ProviderKindOfType(TGsDatabaseType type);
// The first type whose short name equals the text ignoring case; 0 when none.
TGsDatabaseType DatabaseTypeFromShortName(const std::string& text);
// The BDE types (Paradox, dBase, BDE Compatible) have no engine here.
bool IsBdeAvailable();
bool IsBdeType(TGsDatabaseType type);
// Whether a type lists in the type choosers: not the BDE types, nor "Direct",
// which has no provider.
bool IsDatabaseTypeOffered(TGsDatabaseType type);

}  // namespace gs

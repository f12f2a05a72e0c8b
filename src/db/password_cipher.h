// The older stored-password form: the text zero-padded to whole 8-byte
// blocks, Blowfish-CBC (zero chaining value) under the MD5 digest of the user
// name, optionally as upper-case hexadecimal. Passwords written from now on go
// to the secret store; this form is read so older files still open, and
// written only where the translation-memory format itself needs it.
#pragma once

#include "platform/text_types.h"

namespace gs {

AnsiString StringToHex(std::string_view bytes);
// One byte per pair of digits; an unpaired last digit is ignored.
AnsiString HexToString(std::string_view text);
// The block is at least length bytes and at least the plain text, rounded up
// to a multiple of 8; an empty plain text gives an empty result.
AnsiString EncryptString(std::string_view plain, std::string_view keyText, int length, bool hex);
// The plain text up to its first zero byte.
AnsiString DecryptString(std::string_view cipher, std::string_view keyText, bool hex);

}  // namespace gs

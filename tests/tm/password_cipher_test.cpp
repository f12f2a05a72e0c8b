/*
 * Checks the password encryption against the openssl command line, which serves as an independent
 * reference. A case is encrypted by EncryptString and again by OpenSslCipher, and the two byte
 * strings must be equal before the round trip through DecryptString is tried. The remaining tests
 * fix the hex form, empty input, a different user name and a cut ciphertext. The openssl program
 * must be on the path, with its legacy provider installed.
 */
#include "db/password_cipher.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/process.h"
#include "tools/test_files.h"

namespace gs {
namespace {

using testing_tools::MakeUniqueTestDir;
using testing_tools::ReadFileBytes;

// Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value.
// After a failure the caller goes on with whatever output there was.
std::string Run(const std::vector<std::string>& args) {
  TProcessResult r = ExecuteProcess("openssl", args, "", rpWait, true);
  EXPECT_TRUE(r.started && r.exitCode == 0) << r.standardError;
  return r.standardOutput;
}

// The reference: openssl's own MD5 of the user name as the key and its
// Blowfish-CBC over the zero-padded block, no padding of its own.
std::string OpenSslCipher(const std::string& plain, const std::string& user, std::size_t blockLength) {
  const auto dir = MakeUniqueTestDir("cipher-");
  testing_tools::WriteFileBytes(dir / "user", user);
  // With -r the digest comes first on the line and the file name after it, so the first 32
  // characters are the 16 MD5 bytes in hex.
  std::string digest = Run({"dgst", "-md5", "-r", (dir / "user").string()});
  digest = digest.substr(0, 32);
  std::string block = plain;
  block.resize(blockLength, '\0');
  testing_tools::WriteFileBytes(dir / "plain", block);
  // Naming a provider turns off the automatic loading of the default one, so both are listed. With
  // -nopad the input must already be a multiple of 8 bytes.
  Run({"enc", "-bf-cbc", "-provider", "legacy", "-provider", "default", "-nopad", "-K", digest, "-iv",
       "0000000000000000", "-in", (dir / "plain").string(), "-out", (dir / "cipher").string()});
  return ReadFileBytes(dir / "cipher");
}

TEST(PasswordCipher, EqualsOpenSslBlowfishCbcUnderMd5Key) {
  struct Case {
    std::string plain, user;
    int length;
    std::size_t block;
  } cases[] = {
      {"secret", "SYSDBA", 48, 48},            // the attribute form: one 48-byte block
      {std::string(48, 'x'), "admin", 48, 48},  // exactly 48 bytes: no padding
      {std::string(50, 'y'), "admin", 48, 56},  // longer than the length: next multiple of 8
      {"p\xC3\xA4ss", "J\xC3\xBCrgen", 0, 8},   // UTF-8 bytes, shortest block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    const AnsiString mine = EncryptString(c.plain, c.user, c.length, false);
    EXPECT_EQ(mine.size(), c.block);
    EXPECT_EQ(mine, OpenSslCipher(c.plain, c.user, c.block));
    EXPECT_EQ(DecryptString(mine, c.user, false), c.plain);
    const AnsiString hex = EncryptString(c.plain, c.user, c.length, true);
    EXPECT_EQ(hex, StringToHex(mine));
    EXPECT_EQ(DecryptString(hex, c.user, true), c.plain);
  }
}

// Five characters fill one 48-byte block, and two digits a byte make 96.
TEST(PasswordCipher, FiveCharactersGiveNinetySixHexDigits) {
  const AnsiString hex = EncryptString("abcde", "user", 48, true);
  EXPECT_EQ(hex.size(), 96u);
  EXPECT_EQ(hex.find_first_of("abcdef"), AnsiString::npos);  // upper-case digits only
  EXPECT_EQ(DecryptString(hex, "user", true), "abcde");
}

TEST(PasswordCipher, WrongUserGivesOtherBytesWithoutError) {
  const AnsiString hex = EncryptString("abcde", "user", 48, true);
  EXPECT_NE(DecryptString(hex, "other", true), "abcde");
  // Empty text stays empty in both directions and is not padded to a block.
  EXPECT_EQ(EncryptString("", "user", 48, true), "");
  EXPECT_EQ(DecryptString("", "user", true), "");
}

TEST(PasswordCipher, HexForms) {
  EXPECT_EQ(StringToHex("\xAB\x01"), "AB01");
  // A last digit without a partner is dropped, so AB0 gives one byte.
  EXPECT_EQ(HexToString("AB0"), "\xAB");
  EXPECT_EQ(HexToString("ab01"), std::string("\xAB\x01"));
}

TEST(PasswordCipher, TrailingPartialBlockReadsAsZeros) {
  // Ten characters are padded to 16 bytes, two blocks. Cutting to 12 leaves one whole block, which
  // gives abcdefgh, and four bytes that add nothing to the result.
  const AnsiString c = EncryptString("abcdefghij", "u", 16, false);
  EXPECT_EQ(DecryptString(c.substr(0, 12), "u", false), "abcdefgh");
}

}  // namespace
}  // namespace gs

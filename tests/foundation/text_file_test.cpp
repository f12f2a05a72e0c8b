/*
 * Checks reading and writing of text files, comparing lines as UTF-16 strings and files as raw
 * bytes. A reader is opened on a file, stream or resource and read line by line until Eof; a
 * writer goes through Rewrite, its writes and Close, and a named target changes only at Close or
 * when the object is destroyed. What an object learns while reading, such as encoding and line
 * break style, is used when the same object writes, so several tests read a file and write it
 * back. Each test works in a folder of its own, and iconv, where present, supplies encoded bytes
 * that don't come from the class itself.
 */
#include "foundation/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {
namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("text-file-");
  }
  // Removing entries needs write and search permission on the folder, so the owner's rights are
  // added first. Errors go into ec and are ignored, so failed cleanup doesn't fail a test.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps the bytes as given. The temporary stream is destroyed at the end of the
  // statement, so the file is written and closed before the caller goes on.
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, just like an empty one; tests that care about the
  // difference look at the folder's entries.
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Directory order is unspecified, so the names are sorted before they can be compared with a
  // fixed list. Every entry is listed, which is how a temporary file left behind is noticed.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // With delimiter 0 the pieces end at line breaks. Eof is asked before each read, so an empty
  // input gives no lines at all rather than one empty line.
  static std::vector<WideString> ReadAll(TGsTextFile& file, WideChar delimiter = 0) {
    std::vector<WideString> lines;
    while (!file.Eof()) lines.push_back(file.ReadLine(delimiter));
    return lines;
  }
  // The file object takes over the stream. Encoding and code page have to be set before this call,
  // because it reads everything at once.
  static std::vector<WideString> ReadBytes(const std::string& bytes, TGsTextFile& file) {
    file.OpenStream(std::make_unique<std::istringstream>(bytes));
    return ReadAll(file);
  }
  // The UTF-8 text converted by iconv; empty (and the test skipped by the
  // caller) when iconv is missing.
  std::string Iconv(const std::string& utf8, const std::string& to) {
    std::string source = Path("iconv-source.txt");
    Put(source, utf8);
    TProcessResult r = ExecuteProcess("iconv", {"-f", "UTF-8", "-t", to, source}, "", rpWait, true);
    // The source lies in the test's own folder, so it is removed before anything else can count it
    // among the entries. A failed conversion returns the same empty string as a missing program.
    fs::remove(source);
    if (!r.started || r.exitCode != 0) return std::string();
    return r.standardOutput;
  }

  fs::path dir_;
};

using Lines = std::vector<WideString>;

// ---------------------------------------------------------------------------
// Encodings

TEST_F(TextFileTest, IconvEncodingsReadAsTheSameLines) {
  const std::string text = "Hello, world\r\nПривет, мир — ёЁ №\r\n\r\nlast line without end";
  const Lines expected{u"Hello, world", u"Привет, мир — ёЁ №", u"", u"last line without end"};
  // A codePage of -1 stands for UTF-8 set by hand, for the file that has no mark to announce it.
  // Marks are numbered 1 for UTF-8, 2 for UTF-16 little endian and 3 for big endian, with 0 for
  // none.
  struct Case {
    const char* name;
    std::string prefix;
    const char* iconvName;
    int codePage;       // set before reading; 0 = rely on the mark
    int bom;            // what DetectFileBom must say
  };
  const Case cases[] = {
      {"utf-8 with mark", "\xEF\xBB\xBF", "UTF-8", 0, 1},
      {"utf-8 without mark", "", "UTF-8", -1, 0},
      {"utf-16 le with mark", "\xFF\xFE", "UTF-16LE", 0, 2},
      {"utf-16 be with mark", "\xFE\xFF", "UTF-16BE", 0, 3},
      {"windows-1251", "", "WINDOWS-1251", 1251, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string body = Iconv(text, c.iconvName);
    // Skipping returns from the test, so the first row without iconv ends all of them.
    if (body.empty()) GTEST_SKIP() << "iconv is not available";
    std::string file = Path("input.txt");
    Put(file, c.prefix + body);
    EXPECT_EQ(TGsTextFile::DetectFileBom(file), c.bom);

    TGsTextFile reader;
    if (c.codePage > 0) reader.SetCodePage(c.codePage);
    if (c.codePage < 0) reader.SetEncoding(tffUtf8);
    reader.Open(file);
    EXPECT_EQ(ReadAll(reader), expected);
    EXPECT_EQ(reader.BomFound(), c.bom != 0);

    // Written back by the same object: the very same bytes, last line ended.
    reader.SetWriteBom(c.bom != 0);
    reader.Rewrite();
    for (const WideString& line : expected) reader.WriteLine(line);
    reader.Close();
    // WriteLine ends the last line too, although the input did not, hence the extra CR LF in the
    // expected text.
    EXPECT_EQ(Get(file), c.prefix + Iconv(text + "\r\n", c.iconvName));
  }
}

TEST_F(TextFileTest, CharactersBeyondTheBasicPlaneSurviveUtf8AndUtf16) {
  // An emoji, a CJK Extension B ideograph and a BMP CJK character.
  const WideString line = Utf8ToWide("smile \xF0\x9F\x98\x80 ext-b \xF0\xA0\x80\x8B cjk \xE4\xB8\xAD");
  for (TGsTextFileFormat format : {tffUtf8, tffUtf16Le, tffUtf16Be}) {
    SCOPED_TRACE(static_cast<int>(format));
    std::string file = Path("astral.txt");
    TGsTextFile writer;
    writer.SetEncoding(format);
    writer.Rewrite(file);
    writer.WriteLine(line);
    writer.Close();

    const char* iconvName = format == tffUtf8 ? "UTF-8" : format == tffUtf16Le ? "UTF-16LE" : "UTF-16BE";
    std::string expected = Iconv(WideToUtf8(line) + "\r\n", iconvName);
    // Without iconv only the byte comparison is left out; reading back still runs. The mark is
    // expected although the writer was never asked for one, so writing it is the default for these
    // formats.
    if (!expected.empty()) {
      std::string bom = format == tffUtf8 ? "\xEF\xBB\xBF" : format == tffUtf16Le ? "\xFF\xFE" : "\xFE\xFF";
      EXPECT_EQ(Get(file), bom + expected);  // 4-byte UTF-8, real surrogate pairs
    }
    // No encoding is set here, so the mark written above is all that tells the reader the format.
    TGsTextFile reader(file);
    EXPECT_EQ(ReadAll(reader), Lines{line});
  }
}

TEST_F(TextFileTest, LineEndsAreKeptWhenReadAndWrittenBack) {
  // The style is a sum of what was seen: 1 for LF, 2 for CR, 3 for both. It is known only after
  // reading, and Rewrite must not reset it, or the file would come back with other line breaks.
  struct Case {
    const char* name;
    const char* bytes;
    int style;
  };
  const Case cases[] = {
      {"CR LF", "ab\r\ncd\r\n\r\nef\r\n", 3},
      {"LF", "ab\ncd\n\nef\n", 1},
      {"CR", "ab\rcd\r\ref\r", 2},
      {"LF CR", "ab\n\rcd\n\r\n\ref\n\r", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = Path("breaks.txt");
    Put(file, c.bytes);
    TGsTextFile text(file);
    Lines lines = ReadAll(text);
    EXPECT_EQ(lines, (Lines{u"ab", u"cd", u"", u"ef"}));
    EXPECT_EQ(text.LineBreakStyle(), c.style);
    text.Rewrite();
    for (const WideString& line : lines) text.WriteLine(line);
    text.Close();
    // LF CR is learned as "both seen" and written as CR LF: the one pair
    // the writer knows.
    EXPECT_EQ(Get(file), c.style == 3 ? "ab\r\ncd\r\n\r\nef\r\n" : c.bytes);
  }
}

TEST_F(TextFileTest, LineReadingRules) {
  // A delimiter starts the next piece instead of ending the current one: "<a>x</a>" splits into
  // "<a>x" and "</a>", and the '<' at the very start yields no empty piece. In this mode line
  // breaks are ordinary characters and stay, even when keep is false.
  struct Case {
    const char* name;
    std::string bytes;
    bool keep;
    WideChar delimiter;
    Lines expected;
  };
  const Case cases[] = {
      {"CR LF", "ab\r\ncd\r\n", false, 0, {u"ab", u"cd"}},
      {"kept breaks", "ab\r\ncd\r\n", true, 0, {u"ab\r\n", u"cd\r\n"}},
      {"LF CR is one break", "ab\n\rcd", false, 0, {u"ab", u"cd"}},
      {"CR CR is an empty line", "ab\r\rcd", false, 0, {u"ab", u"", u"cd"}},
      {"last line without end", "ab\ncd", false, 0, {u"ab", u"cd"}},
      {"only a mark", "\xEF\xBB\xBF", false, 0, {}},
      {"empty", "", false, 0, {}},
      {"delimiter", "<a>x</a>", false, u'<', {u"<a>x", u"</a>"}},
      {"delimiter keeps breaks", "<a>\r\n<b/>", false, u'<', {u"<a>\r\n", u"<b/>"}},
      {"delimiter first in the text", "x<y", false, u'<', {u"x", u"<y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGsTextFile text;
    text.SetKeepLineBreaks(c.keep);
    text.OpenStream(std::make_unique<std::istringstream>(c.bytes));
    EXPECT_EQ(ReadAll(text, c.delimiter), c.expected);
  }
}

// Breaks are looked for several bytes at a time: a break at every place in
// such a group, with control characters next to the break values around it,
// must end its line exactly there, for each kind of break.
TEST_F(TextFileTest, BreaksAtEveryPlaceEndTheirLines) {
  // Apart from 'a' and 0x01 these are close neighbours of LF (0x0A) and CR (0x0D), the values an
  // inexact comparison of several bytes at once would confuse with a break.
  const char fills[] = {'a', '\t', '\x0B', '\x0C', '\x0E', '\x01'};
  for (const char* breakKind : {"\n", "\r\n", "\r", "\n\r"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(breakKind)));
    std::string bytes;
    Lines expected;
    // Lengths from 0 to 39 with six fills give 240 lines in one stream, so breaks fall at many
    // different offsets from the start of a group as well as of a line.
    for (std::size_t length = 0; length < 40; ++length)
      for (char fill : fills) {
        const std::string line(length, fill);
        bytes += line + breakKind;
        expected.push_back(WideString(line.begin(), line.end()));
      }
    bytes += "\xC3\xA9nd";  // a last line without a break
    expected.push_back(u"\u00E9nd");
    TGsTextFile text;
    text.SetEncoding(tffUtf8);
    text.OpenStream(std::make_unique<std::istringstream>(bytes));
    EXPECT_EQ(ReadAll(text), expected);
  }
}

// Lines are cut out of a 64 KiB read buffer: a break pair, a character or
// a whole line that the end of the buffer cuts must read as if it had not.
TEST_F(TextFileTest, LinesCutByTheReadBufferReadWhole) {
  // The rows below are built around this size and test nothing special if the class uses another
  // one. With 65535 letters in front, a CR is the last byte of the first buffer and its LF the
  // first byte of the next; likewise C3 and A9 of the accented letter are separated.
  constexpr std::size_t kBuffer = 64 * 1024;
  struct Case {
    const char* name;
    std::string bytes;
    Lines expected;
    Lines kept;
  };
  const std::string a(kBuffer - 1, 'a');
  const std::string b(kBuffer + 100, 'b');
  const std::string c(kBuffer - 1, 'c');
  const Case cases[] = {
      {"CR last in the buffer, LF first in the next", a + "\r\nx\n", {WideString(a.begin(), a.end()), u"x"},
       {WideString(a.begin(), a.end()) + u"\r\n", u"x\n"}},
      {"break last in the buffer, no partner", a + "\ny", {WideString(a.begin(), a.end()), u"y"},
       {WideString(a.begin(), a.end()) + u"\n", u"y"}},
      {"line longer than the buffer", "x\n" + b + "\r\nz", {u"x", WideString(b.begin(), b.end()), u"z"},
       {u"x\n", WideString(b.begin(), b.end()) + u"\r\n", u"z"}},
      {"UTF-8 character cut by the buffer", c + "\xC3\xA9\n", {WideString(c.begin(), c.end()) + u"\u00E9"},
       {WideString(c.begin(), c.end()) + u"\u00E9\n"}},
      {"last line without a break, longer than the buffer", b, {WideString(b.begin(), b.end())},
       {WideString(b.begin(), b.end())}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Both modes matter at the border: with breaks dropped, the LF must not show up as an extra
    // empty line, and with breaks kept, both halves of the pair must be in the line.
    for (bool keep : {false, true}) {
      TGsTextFile text;
      text.SetEncoding(tffUtf8);
      text.SetKeepLineBreaks(keep);
      text.OpenStream(std::make_unique<std::istringstream>(k.bytes));
      EXPECT_EQ(ReadAll(text), keep ? k.kept : k.expected) << (keep ? "kept breaks" : "breaks dropped");
    }
  }
}

// The check reads the file a chunk of 64 KiB at a time.
TEST_F(TextFileTest, ValidUtf8FileAcrossTheChunksOfTheCheck) {
  constexpr std::size_t kChunk = 64 * 1024;
  const std::string path = Path("big.txt");
  // The filler lengths put each cut inside a character: 65534 letters leave two of the four emoji
  // bytes in the first chunk, and a 3-byte mark plus 65532 letters leave one of the three euro
  // bytes. 0xE9 would start a three-byte sequence, but 'x' can't continue it. The literal "\xFF"
  // "b" is split because 'b' would otherwise be read as another hexadecimal digit.
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"two-byte character cut by the chunk", std::string(kChunk - 1, 'a') + "\xC3\xA9tail", true},
      {"four-byte character cut by the chunk", std::string(kChunk - 2, 'a') + "\xF0\x9F\x98\x80", true},
      {"with a mark", "\xEF\xBB\xBF" + std::string(kChunk - 4, 'a') + "\xE2\x82\xAC", true},
      {"lead byte without its continuation at the end", std::string(kChunk + 10, 'a') + "\xC3", false},
      {"invalid byte in the second chunk", std::string(kChunk + 10, 'a') + "\xFF" "b", false},
      {"Latin-1 letter cut by the chunk", std::string(kChunk - 1, 'a') + "\xE9x", false},
      {"UTF-16 mark", std::string("\xFF\xFE" "a\0", 4), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Put(path, k.bytes);
    EXPECT_EQ(TGsTextFile::IsValidUtf8File(path), k.valid);
  }
}

// ASCII text is passed over sixteen bytes at a time: one byte that is not
// ASCII at any place of such a group decides, whether it starts a valid
// sequence or not.
TEST_F(TextFileTest, ValidUtf8FileSeesOneByteAnywhereInItsAsciiText) {
  const std::string path = Path("one.txt");
  // Going from 0 to 39 moves the odd byte through every place of a sixteen-byte group, with and
  // without full groups before it. C3 A9 is a complete character, E9 lacks its continuation bytes,
  // and 80 is a continuation byte without a lead.
  for (std::size_t before = 0; before < 40; ++before) {
    SCOPED_TRACE(before);
    const std::string head(before, 'a');
    const std::string tail(40, 'b');
    Put(path, head + "\xC3\xA9" + tail);
    EXPECT_TRUE(TGsTextFile::IsValidUtf8File(path));
    Put(path, head + "\xE9" + tail);
    EXPECT_FALSE(TGsTextFile::IsValidUtf8File(path));
    Put(path, head + "\x80" + tail);
    EXPECT_FALSE(TGsTextFile::IsValidUtf8File(path));
  }
}

// ASCII lines are widened sixteen bytes at a time: one byte that is not
// ASCII (or a zero byte) at any place of lines of any length must still
// send the line through the decoder or the code page as before.
TEST_F(TextFileTest, OneOddByteAnywhereInALineIsDecodedAsTheLineWants) {
  struct TOdd {
    const char* bytes;
    const char16_t* utf8;  // read as UTF-8
    const char16_t* ansi;  // read in code page 1252
  };
  const TOdd odds[] = {
      {"\xC3\xA9", u"\u00E9", u"\u00C3\u00A9"},  // valid UTF-8
      {"\xE9", u"\u00E9", u"\u00E9"},              // not UTF-8: the code page
      {"\x80", u"\u20AC", u"\u20AC"},
      {"\x7F", u"\u007F", u"\u007F"},
  };
  // The lengths lie around the multiples of sixteen, where the work passes from whole groups to
  // single bytes. The inner loop includes the length itself, so the odd byte also comes last in
  // the line.
  for (const std::size_t length : {0u, 1u, 7u, 15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (const TOdd& odd : odds) {
        SCOPED_TRACE(testing::Message() << "length " << length << " at " << at << " byte " << odd.bytes);
        std::string bytes;
        WideString head, tail;
        for (std::size_t i = 0; i < at; ++i) {
          // Letters before the odd byte are small and those after it capital, and both follow the
          // alphabet, so a part that is shifted, repeated or missing can be told from the right
          // one.
          bytes.push_back(static_cast<char>('a' + i % 26));
          head.push_back(static_cast<char16_t>(u'a' + i % 26));
        }
        bytes += odd.bytes;
        for (std::size_t i = at; i < length; ++i) {
          bytes.push_back(static_cast<char>('A' + i % 26));
          tail.push_back(static_cast<char16_t>(u'A' + i % 26));
        }
        TGsTextFile utf8;
        // The encoding is set again after the code page, so the line is read as UTF-8 whatever
        // SetCodePage does to the encoding. Page 1252 then serves the bytes that are not valid
        // UTF-8: 0x80 becomes U+20AC.
        utf8.SetEncoding(tffUtf8);
        utf8.SetCodePage(1252);
        utf8.SetEncoding(tffUtf8);
        EXPECT_EQ(ReadBytes(bytes + "\nnext", utf8), (Lines{head + odd.utf8 + tail, u"next"}));
        TGsTextFile ansi;
        ansi.SetEncoding(tffAnsi);
        ansi.SetCodePage(1252);
        EXPECT_EQ(ReadBytes(bytes + "\nnext", ansi), (Lines{head + odd.ansi + tail, u"next"}));
      }
    }
  }
}

// A zero byte is a character of its line: U+0000 in UTF-8, and what the
// code page makes of it in an 8-bit file.
TEST_F(TextFileTest, ZeroBytesStayInTheirLines) {
  // The length of 37 is sixteen letters, the zero and twenty more characters; without it the
  // string would end at the zero. The zero is thus the first byte after a full group of sixteen.
  // The expected text is put together in pieces for the same reason.
  const std::string bytes = std::string("abcdefghijklmnop\0qrstuvwxyz0123456789", 37) + "\nz";
  WideString expected = u"abcdefghijklmnop";
  expected.push_back(u'\0');
  expected += u"qrstuvwxyz0123456789";
  TGsTextFile utf8;
  utf8.SetEncoding(tffUtf8);
  EXPECT_EQ(ReadBytes(bytes, utf8), (Lines{expected, u"z"}));
  TGsTextFile ansi;
  ansi.SetEncoding(tffAnsi);
  ansi.SetCodePage(1252);
  EXPECT_EQ(ReadBytes(bytes, ansi), (Lines{expected, u"z"}));
}

TEST_F(TextFileTest, Utf8WithoutMarkAndInvalidUtf8FallBackToTheCodePage) {
  const std::string bytes = "caf\xC3\xA9\nna\xEFve\n";  // a UTF-8 line, then a 1252 line
  TGsTextFile plain;
  EXPECT_EQ(ReadBytes(bytes, plain), (Lines{u"caf\u00C3\u00A9", u"na\u00EFve"}));  // the system page, 1252
  TGsTextFile utf8;
  utf8.SetEncoding(tffUtf8);
  EXPECT_EQ(ReadBytes(bytes, utf8), (Lines{u"caf\u00E9", u"na\u00EFve"}));  // each line decides

  TGsTextFile greek;
  greek.SetEncoding(tffUtf8);
  greek.SetCodePage(1253);  // the fallback uses the code page set
  greek.SetEncoding(tffUtf8);
  // 0xE1 asks for continuation bytes and 0xE2 is none, so the line is not UTF-8 and page 1253
  // turns it into alpha and beta.
  EXPECT_EQ(ReadBytes("\xE1\xE2", greek), (Lines{u"\u03B1\u03B2"}));
}

TEST_F(TextFileTest, UnicodeEscapes) {
  EXPECT_EQ(TGsTextFile::UnicodeEscape(u"\\", u"\\"), "\\\\");
  EXPECT_EQ(TGsTextFile::UnicodeEscape(u"\\", u""), "\\");
  EXPECT_EQ(TGsTextFile::UnicodeEscape(u"a\"b'\b\t\n\f\r", u"\"'\b\t\n\f\r"), "a\\\"b\\'\\b\\t\\n\\f\\r");
  EXPECT_EQ(TGsTextFile::UnicodeEscape(u"\u00e9\u4E2D\U0001F600", u""), "\\u00e9\\u4e2d\\ud83d\\ude00");

  std::ostringstream out;
  TGsTextFile text;
  text.SetUnicodeEscape(true);
  text.RewriteStream(out);
  text.Write(u"\u00e9");
  text.Close();
  EXPECT_EQ(out.str(), "\\u00e9");
  // Choosing an encoding switches the escaping off again, so SetUnicodeEscape has to come after
  // SetEncoding to have an effect.
  text.SetEncoding(tffUtf8);
  EXPECT_FALSE(text.UnicodeEscape());
}

TEST_F(TextFileTest, EncodingNames) {
  TGsTextFile text;
  text.OpenStream(std::make_unique<std::istringstream>(std::string("\xFE\xFF\0a", 4)));
  EXPECT_EQ(text.ReadLine(), u"a");
  // The name leaves the byte order open, and the object stays with the big endian it found in the
  // mark. The steps below share this object as well: the unknown name, for instance, changes
  // neither the format nor the code page set just before it.
  text.SetEncodingName("UTF-16");
  EXPECT_EQ(text.Encoding(), tffUtf16Be);
  EXPECT_EQ(text.GetEncodingName(), u"UTF-16");
  text.SetEncodingName("windows-1252");
  EXPECT_EQ(text.Encoding(), tffAnsi);
  EXPECT_EQ(text.CodePage(), 1252u);
  EXPECT_EQ(text.GetEncodingName(), u"windows-1252");
  text.SetEncodingName("no-such-charset");
  EXPECT_EQ(text.Encoding(), tffAnsi);
  EXPECT_EQ(text.CodePage(), 1252u);
  text.SetEncodingName(u"UTF-8");
  EXPECT_EQ(text.Encoding(), tffUtf8);
  EXPECT_EQ(text.EncodingFamily(), efUtf8);
  EXPECT_EQ(text.GetEncodingName(), u"utf-8");
  text.SetEncodingName("ucs-2");
  EXPECT_EQ(text.Encoding(), tffUtf16Le);
  text.SetEncodingName("unicodeFFFE");
  EXPECT_EQ(text.Encoding(), tffUtf16Be);

  EXPECT_EQ(TGsTextFile::EncodingFromName("UTF-8"), tffUtf8);
  EXPECT_EQ(TGsTextFile::EncodingFromName("Unicode"), tffUtf16Le);
  EXPECT_EQ(TGsTextFile::EncodingFromName("unicodefffe"), tffUtf16Be);
  // The static function has no current byte order to fall back on, so the same name that worked on
  // the object above gives tffAnsi here.
  EXPECT_EQ(TGsTextFile::EncodingFromName("utf-16"), tffAnsi);
  EXPECT_EQ(TextFileFormatName(tffUtf16Be), u"UTF-16, big endian");
}

TEST_F(TextFileTest, MarksAndLineBreaksWritten) {
  // An 8-bit file gets no mark even when one is asked for, and style 0 writes CR LF. The UTF-16
  // rows give explicit lengths because of their zero bytes: mark, 'a' and CR are 6 bytes, and with
  // an LF as well they are 8.
  struct Case {
    TGsTextFileFormat format;
    bool bom;
    int style;
    std::string expected;
  };
  const Case cases[] = {
      {tffAnsi, true, 0, "a\r\n"},
      {tffUtf8, true, 0, "\xEF\xBB\xBF" "a\r\n"},
      {tffUtf8, false, 1, "a\n"},
      {tffUtf16Le, true, 2, std::string("\xFF\xFE" "a\0\r\0", 6)},
      {tffUtf16Be, true, 0, std::string("\xFE\xFF\0a\0\r\0\n", 8)},
      {tffUtf16Be, false, 1, std::string("\0a\0\n", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    std::ostringstream out;
    TGsTextFile text;
    text.SetEncoding(c.format);
    text.SetWriteBom(c.bom);
    text.SetLineBreakStyle(c.style);
    text.RewriteStream(out);
    text.WriteLine(u"a");
    text.Write(u"");
    text.Close();
    EXPECT_EQ(out.str(), c.expected);
  }
  TGsTextFile lf;
  // No style is set here: reading lines that end in LF is enough to make LF the object's line
  // break.
  lf.OpenStream(std::make_unique<std::istringstream>("x\ny\n"));
  ReadAll(lf);
  EXPECT_EQ(lf.GetLineBreak(), u"\n");
}

TEST_F(TextFileTest, WriteAnsiOnlyOnAnsiFiles) {
  std::ostringstream out;
  TGsTextFile text;
  text.RewriteStream(out);
  // The bytes reach the output as they are, without passing through a code page. A new object
  // accepts them because it starts as an 8-bit file; once the encoding is UTF-8 the same call
  // raises and adds nothing to the output.
  text.WriteAnsi("\xE9\x01");
  text.SetEncoding(tffUtf8);
  if (auto e = testing_tools::ExpectThrows<ETextFileError>([&] { text.WriteAnsi("x"); }, "no exception")) {
    // The quotes are empty because the object writes to a stream and has no file name to show.
    EXPECT_EQ(e->Message(), u"\"\" file is not an Ansi file");
  }
  text.Close();
  EXPECT_EQ(out.str(), "\xE9\x01");
}

// ---------------------------------------------------------------------------
// Writing through the temporary file

TEST_F(TextFileTest, TargetIsUntouchedUntilCloseAndBackedUp) {
  std::string target = Path("data.xml");
  Put(target, "old\n");
  ::chmod(target.c_str(), 0640);
  TGsTextFile text;
  // The backup extension is a tilde followed by the target's own extension, here "~xml". The
  // second argument counts only for a name without one, as with "noext" below.
  text.SetBackupExtension(target, "bak");
  EXPECT_EQ(text.BackupExtension(), "~xml");
  text.Rewrite(target);
  text.WriteLine(u"new");
  EXPECT_EQ(Get(target), "old\n");
  // The temporary file lies beside its target, on the same file system, which a rename needs in
  // order to put it in the target's place.
  EXPECT_EQ(fs::path(text.TempFileName()).parent_path(), dir_);
  text.Close();
  EXPECT_EQ(Get(target), "new\r\n");
  EXPECT_EQ(Get(Path("data.~xml")), "old\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"data.xml", "data.~xml"}));
  struct stat st {};
  ::stat(target.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its mode

  text.SetBackupExtension(Path("noext"), "bak");
  EXPECT_EQ(text.BackupExtension(), "~bak");
  EXPECT_EQ(TGsTextFile::BackupFileName("a.txt", "~txt"), "a.~txt");
}

TEST_F(TextFileTest, ReadOnlyTargetFailsAtClose) {
  std::string target = Path("data.xml");
  Put(target, "old\n");
  ::chmod(target.c_str(), 0444);
  // On POSIX systems a rename may replace a read-only file as long as its folder is writable, so
  // the refusal expected here has to come from the class. It comes at Close, after all lines were
  // accepted, so callers must be ready for an exception there.
  TGsTextFile text;
  text.SetBackupExtension(target, "");
  text.Rewrite(target);  // succeeds until Close
  text.WriteLine(u"new");
  if (auto e = testing_tools::ExpectThrows<ETextFileError>([&] { text.Close(); }, "no exception")) {
    EXPECT_EQ(e->Message(), Utf8ToWide("Could not create the file \"" + target + "\" because it is read-only"));
  }
  EXPECT_EQ(Get(target), "old\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"data.xml"});  // no temporary file, no backup
}

TEST_F(TextFileTest, FailedRenameLeavesNoTemporaryFile) {
  // A folder in the target's place cannot be replaced by a file.
  std::string target = Path("data.xml");
  fs::create_directories(target + "/inner");
  TGsTextFile text;
  text.Rewrite(target);
  text.WriteLine(u"new");
  // The name is taken before Close because the expected message quotes it. The system's own text
  // for EISDIR follows the target's name.
  std::string temp = text.TempFileName();
  if (auto e = testing_tools::ExpectThrows<ETextFileError>([&] { text.Close(); }, "no exception")) {
    EXPECT_EQ(e->Message(), Utf8ToWide("Could not copy the temporary \"" + temp + "\" file to the target file \"" +
                                      target + "\". " + std::strerror(EISDIR)));
  }
  EXPECT_TRUE(fs::is_directory(target + "/inner"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"data.xml"});
}

TEST_F(TextFileTest, UncreatableTemporaryFileRaisesAtRewrite) {
  // A plain file where the target's folder should be.
  Put(Path("blocker"), "x");
  TGsTextFile text;
  // The temporary file would go into the target's folder, which can't be created below a plain
  // file. This kind of failure therefore shows at Rewrite already, unlike a read-only target.
  EXPECT_THROW(text.Rewrite(Path("blocker/sub/data.txt")), ETextFileError);
  EXPECT_EQ(Get(Path("blocker")), "x");
}

TEST_F(TextFileTest, MissingFoldersAreCreatedAndDiscardKeepsTheTarget) {
  std::string target = Path("a/b/new.txt");
  TGsTextFile text;
  // Neither "a" nor "a/b" exists yet; the caller doesn't have to create them.
  text.Rewrite(target);
  text.WriteLine(u"x");
  text.Close();
  EXPECT_EQ(Get(target), "x\r\n");

  text.Rewrite(target);
  text.WriteLine(u"changed");
  // Discard drops the lines written since Rewrite and leaves the target with its earlier content.
  // The result tells whether there was an output to drop, so the second call returns false. The
  // folder must then hold the target alone.
  EXPECT_TRUE(text.Discard());
  EXPECT_FALSE(text.Discard());
  EXPECT_EQ(Get(target), "x\r\n");
  EXPECT_EQ(fs::directory_iterator(Path("a/b"))->path().filename(), "new.txt");
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("a/b")), fs::directory_iterator()), 1);
}

TEST_F(TextFileTest, DestructionCommitsTheWriter) {
  std::string target = Path("t.txt");
  {
    // There is no Close in this block: the destructor puts the text in place as Close would.
    // Output that isn't wanted has to be discarded before the object goes out of scope.
    TGsTextFile text;
    text.SetEncoding(tffUtf8);
    text.SetWriteBom(false);
    text.Rewrite(target);
    text.Write(u"\u00e9");
  }
  EXPECT_EQ(Get(target), "\xC3\xA9");
}

TEST_F(TextFileTest, LargeOutputAndPosition) {
  std::string target = Path("big.txt");
  const WideString line(1000, u'x');
  TGsTextFile text;
  text.Rewrite(target);
  for (int i = 0; i < 300; ++i) text.WriteLine(line);
  // Each line is 1000 letters of one byte plus CR LF, 1002 bytes in all. The position is asked
  // before Close and must count all 300600 bytes, whether or not they have reached the file yet.
  EXPECT_EQ(text.GetPosition(), 300 * 1002);
  text.Close();
  EXPECT_EQ(fs::file_size(target), 300u * 1002u);

  text.Open(target);
  // Opening alone is not reported as progress, and the last line brings it to 100, although the
  // file is several times the size of the 64 KiB read buffer.
  EXPECT_EQ(text.GetPercent(), 0);
  int count = 0;
  while (!text.Eof()) {
    EXPECT_EQ(text.ReadLine(), line);
    ++count;
  }
  EXPECT_EQ(count, 300);
  EXPECT_EQ(text.GetPercent(), 100);
  EXPECT_EQ(TGsTextFile::CountLines(target), 300);
}

// ---------------------------------------------------------------------------
// Helpers that need no open file

TEST_F(TextFileTest, FileHelpers) {
  // The file has four lines: two empty ones, "first", and "second" without an end. CountLines
  // counts them all, while ReadFirstLine passes over the empty ones and the mark and returns
  // "first".
  Put(Path("u8.txt"), "\xEF\xBB\xBF\r\n\r\nfirst\r\nsecond");
  Put(Path("empty-lines.txt"), "\n\n\n");
  EXPECT_TRUE(TGsTextFile::IsUtf8File(Path("u8.txt")));
  EXPECT_EQ(TGsTextFile::DetectFileBom(Path("missing.txt")), 0);
  // The name is taken literally: "u8.txt" would fit the mask and has a mark, yet the answer is 0.
  EXPECT_EQ(TGsTextFile::DetectFileBom(Path("u*.txt")), 0);
  EXPECT_EQ(TGsTextFile::ReadFirstLine(Path("u8.txt")), u"first");
  EXPECT_EQ(TGsTextFile::ReadFirstLine(Path("empty-lines.txt")), u"");
  // A missing file gives the same empty result as one with only empty lines, so callers can't tell
  // them apart here; CountLines raises an exception instead.
  EXPECT_EQ(TGsTextFile::ReadFirstLine(Path("missing.txt")), u"");
  EXPECT_EQ(TGsTextFile::CountLines(Path("u8.txt")), 4);
  EXPECT_THROW(TGsTextFile::CountLines(Path("missing.txt")), ETextFileError);

  std::istringstream two("\xFF\xFE");
  EXPECT_EQ(TGsTextFile::DetectStreamBom(two), 2);
  // A lone first byte of the UTF-8 mark is no mark, and a stream shorter than the mark is not an
  // error.
  std::istringstream one("\xEF");
  EXPECT_EQ(TGsTextFile::DetectStreamBom(one), 0);
}

TEST_F(TextFileTest, ReadsResources) {
  TMemoryResourceModule module;
  module.Add("TEXT", "GREETING", 0, "\xEF\xBB\xBFhi\r\nthere");
  TGsTextFile text;
  // Name and type are found regardless of case: they were added in capitals and are asked for in
  // small letters. The mark at the start of the data is honoured as in a file and is not part of
  // the first line.
  text.OpenResource("greeting", "text", module);
  EXPECT_EQ(ReadAll(text), (Lines{u"hi", u"there"}));
  EXPECT_THROW(text.OpenResource("missing", "TEXT", module), ETextFileError);
}

}  // namespace
}  // namespace gs

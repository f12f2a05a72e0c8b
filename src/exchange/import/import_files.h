// The readers of the import sources that have a format of their own: CSV
// glossaries, Borland translation repositories and Gsd dictionaries; and the
// small value classes that tie languages to outside codes and name the
// database fields an import reads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/objects.h"
#include "foundation/project_languages.h"
#include "platform/text_types.h"

namespace gs {

class TGsXmlFile;
class TGsXmlTag;

// The XML reader takes a document that ends early as if its open elements
// were closed; an import must not merge half a file. Raises an XML error at
// the last line when the root element of the file is not closed.
void CheckXmlComplete(const std::string& fileName);

// ---------------------------------------------------------------------------
// CSV glossary: a header line, then per line a source term, an optional
// one-letter word class and the translated term, in one target language.

class TGsCsvFile {
 public:
  // 0 automatic (decided per line), 1 none (quoted fields side by side),
  // 2 comma, 3 semicolon.
  std::uint8_t SeparatorMode = 0;

  explicit TGsCsvFile(const std::string& fileName = std::string());
  // Reads the file and drops its header line; open errors raise.
  void Open(const std::string& fileName);
  // The same over bytes in memory; Source names them.
  void OpenBytes(std::string bytes, const std::string& source);
  // The next record as 8-bit text; false at the end of the file. A line
  // that cannot be split gives two empty fields (LastParseFailed).
  bool ReadRecord(AnsiString& native, AnsiString& translation, bool trim);
  bool ParseLine(const AnsiString& line, AnsiString& native, AnsiString& translation) const;
  // The locale code the first two letters of the file's name stand for.
  static AnsiString LanguageFromFileName(const std::string& fileName);

  const std::string& FileName() const { return fileName_; }
  // The line number (1-based) of the record read last.
  int LineNumber() const { return lineNumber_; }
  bool LastParseFailed() const { return lastFailed_; }
  std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t Position() const { return static_cast<std::int64_t>(pos_); }

 private:
  bool NextLine(AnsiString& line);

  std::string fileName_;
  std::string bytes_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;
  bool lastFailed_ = false;
};

// ---------------------------------------------------------------------------
// Borland translation repository (XML): the header's locales and, per
// source string, one translation per target locale.

class TGsBtrFile {
 public:
  using THeaderEvent = std::function<void(TGsBtrFile& sender, const TGsProjectLanguages& languages)>;
  using TTranslationEvent =
      std::function<void(TGsBtrFile& sender, int index, const WideString& source, const AnsiString& baseCode,
                         const WideString& translation, const AnsiString& targetCode, bool& stop)>;

  TGsBtrFile();
  ~TGsBtrFile();

  // False when the reading was stopped (HeaderOnly, or a handler).
  bool Read(const std::string& fileName, bool headerOnly);
  TGsProjectLanguage* GetLanguage(int index) const { return Languages.GetLanguage(index); }
  // The reading position as a percentage of the file.
  int ReadPercent() const;

  static WideString Unquote(const WideString& value);

  bool HeaderOnly = false;
  // Index 0 the base locale, then the target locales.
  TGsProjectLanguages Languages;
  THeaderEvent OnHeader;
  TTranslationEvent OnTranslation;

 private:
  void HandleTag(TGsXmlFile& sender, TGsXmlTag& tag, int& action);
  std::unique_ptr<TGsXmlFile> xml_;
};

// ---------------------------------------------------------------------------
// Gsd dictionary (binary): a header, the language records, then entries of
// a native string and one translation per further language.

class TGsGsdFile {
 public:
  static constexpr std::size_t kHeaderSize = 42;

  TGsGsdFile() = default;
  // Reads the file; checks the header and takes the first language's code
  // page. Errors name the file and the offset.
  void Open(const std::string& fileName);
  // The same over bytes in memory; Source names them in errors.
  void OpenBytes(std::string bytes, const std::string& source);
  void Close();

  int LanguageCount() const { return languageCount_; }
  int EntryCount() const { return entryCount_; }
  int Version() const { return version_; }
  // 0 none, 1 both extra strings, 2 only the second, 3 only the first.
  int Extras() const { return extras_; }
  bool IsBigEndian() const { return bigEndian_; }
  bool IsAnsi() const { return ansi_; }
  std::uint32_t FirstCodePage() const { return firstCodePage_; }

  // Positions at the language table.
  void SeekLanguages();
  // The next language record; the object is overwritten by the next read.
  TGsProjectLanguage& ReadLanguage();
  TGsProjectLanguage& LanguageAt(int index);
  // A string; 8-bit text is converted from the code page.
  WideString ReadText(std::uint32_t codePage);
  // The extra strings of an entry, read and dropped.
  void SkipExtras();
  std::size_t Position() const { return reader_.Position(); }
  std::size_t Size() const { return reader_.Size(); }

 private:
  std::uint8_t ReadByte();
  std::uint16_t ReadWord(const char* what);
  AnsiString ReadCode();
  // The raw string: bytes, or UTF-16 units as they are.
  void ReadRawString(std::string& bytes, WideString& units, const char* what);
  void Track(std::size_t before);

  std::string bytes_;
  ByteReader reader_;
  int version_ = 0;
  bool bigEndian_ = false;
  bool ansi_ = false;
  int extras_ = 0;
  int languageCount_ = 0;
  std::uint32_t languageOffset_ = 0;
  int entryCount_ = 0;
  std::uint32_t firstCodePage_ = 0;
  bool inRecord_ = false;
  std::int64_t remaining_ = 0;
  TGsProjectLanguage language_;
};

// ---------------------------------------------------------------------------
// Language codes and field descriptions.

// Code kinds: the full locale code, the Windows locale id in decimal, the
// Oracle language name.
enum TGsLanguageCodeKind : std::uint8_t { lckLocale = 0, lckLocaleId = 1, lckOracle = 2 };

class TGsLanguageCode : public TGsObject {
  GS_OBJECT(TGsLanguageCode)
 public:
  TGsLanguageCode();
  TGsLanguageCode(const TGsProjectLanguage* language, const AnsiString& code);
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  static AnsiString CodeOfKind(const TGsCulture& language, int kind);

  std::unique_ptr<TGsProjectLanguage> Language;
  AnsiString Code;
};

class TGsLanguageCodes {
 public:
  std::uint8_t Kind = lckLocale;
  int Count() const { return static_cast<int>(items_.size()); }
  TGsLanguageCode* GetCode(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  TGsLanguageCode* AddCode(std::unique_ptr<TGsLanguageCode> code);
  TGsLanguageCode* AddLanguageCode(const TGsProjectLanguage* language, const AnsiString& code);

 private:
  std::vector<std::unique_ptr<TGsLanguageCode>> items_;
};

// One record of a table as an import reads it: a field's value as 8-bit text.
class IGsRecord {
 public:
  virtual ~IGsRecord() = default;
  virtual AnsiString FieldAsText(const AnsiString& name) const = 0;
};

class TGsField : public TGsObject {
  GS_OBJECT(TGsField)
 public:
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  // Empty for an empty Name; else the field decoded as UTF-8 ("utf-8") or
  // from the code page Encoding names (the system page when unknown).
  WideString ReadValue(const IGsRecord& record) const;

  AnsiString Name;
  AnsiString Language;
  AnsiString Encoding;
};

}  // namespace gs

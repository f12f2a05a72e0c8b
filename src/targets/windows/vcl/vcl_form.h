// The form model of one binary form stream ("TPF0" and a root component):
// TVclForm reads the stream into form-model components in one pass and,
// while building, writes a copy in the same pass in which every byte that is
// not a localizable value is copied and each localizable value is written
// as the component model left it. TVclReader and TVclWriter are the
// stream's byte-level values.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/graph/form_model.h"

namespace gs {

class TTarget;

// How a build treats the Scaled property of forms.
enum TVclScaling : std::uint8_t { vsSetScaledFalse = 0, vsScaleForm = 1, vsNone = 2 };
extern const TGsTypeInfo VclScalingType;

// The value types of a form stream.
enum TVclValueType : std::uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
};
inline constexpr int kVclMaxValueType = vaUTF8String;

// What a target of VCL forms tells its forms beyond the form settings.
class IVclFormTarget {
 public:
  virtual ~IVclFormTarget();
  virtual TVclScaling GetScalingOption() const { return vsSetScaledFalse; }
  // Report files write plain colours that have a name by that name.
  virtual bool WritesColorNames() const { return false; }
};

// The byte-level values of a form stream over a bounds-checked reader.
class TVclReader {
 public:
  explicit TVclReader(ByteReader& input) : in_(input) {}
  std::uint8_t PeekByte() const;
  std::uint8_t ReadByte(const char* what) { return in_.ReadU8(what); }
  bool EndOfList();  // true (and consumed) when the next byte is 0
  AnsiString ReadShortString(const char* what);
  // An integer of type 2, 3 or 4 with its type byte; raises for another.
  std::int32_t ReadInteger();
  std::int32_t ReadIntegerOfType(std::uint8_t type);
  ByteReader& Input() { return in_; }

 private:
  ByteReader& in_;
};

class TVclWriter {
 public:
  explicit TVclWriter(ByteWriter& output) : out_(output) {}
  void WriteByte(std::uint8_t value) { out_.WriteU8(value); }
  void WriteBytes(ByteSpan bytes) { out_.WriteBytes(bytes); }
  // Raises when the text is longer than a length byte can say.
  void WriteShortString(const AnsiString& text);
  // The smallest of types 2, 3 and 4 that holds the value.
  void WriteInteger(std::int64_t value);
  // Type 6 below 256 bytes, else type 12.
  void WriteAnsiString(const AnsiString& bytes);
  void WriteWString(const WideString& text);
  void WriteUtf8String(const std::string& bytes);
  void WriteIdent(const AnsiString& ident);
  ByteWriter& Output() { return out_; }

 private:
  ByteWriter& out_;
};

// The extended-precision float of type 5, ten bytes little-endian.
long double DecodeExtended(ByteSpan bytes);
std::vector<std::uint8_t> EncodeExtended(long double value);

class TVclForm : public TRadForm {
  GS_OBJECT(TVclForm)
 public:
  TVclForm();
  ~TVclForm() override;

  // Reads from the input's position (just after the signature) to the end
  // of the root component; with the build flag everything read is written
  // to the output. Raises the reader's errors; the model keeps what was
  // read before them.
  void ProcessStream(bool build, ByteReader& input, ByteWriter* output);

  // "TextHeight" of the root stores the text height.
  void ReadVclProperty(TRadProperty& property) override;
  // "doesscaledexist" and "textheight" after the form's attributes.
  void WriteAttributes(TGsXmlAttributes& attributes) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  bool GetDoesScaledExist() const { return doesScaledExist_; }
  int GetTextHeight() const { return textHeight_; }
  // Every value type met by the passes of this form.
  bool MetValueType(int type) const { return type >= 0 && type <= kVclMaxValueType && typesMet_.test(type); }
  TFormBorderStyle GetRecordedBorderStyle() const { return borderStyle_; }

 protected:
  bool ScalesWhenBuilt(int& textHeight, int& storedTextHeight) const override;

 private:
  struct TPass;
  void ReadComponent(TRadComponent* parent, int index, int depth);
  TRadComponent* FindOrMakeComponent(TRadComponent* parent, const AnsiString& className, const WideString& name,
                                     bool& excluded);
  void ReadProperty(int depth);
  void ReadValue(TVclProperty& property, int depth);
  void ReadStringList(TVclProperty& property);
  void ReadList(TVclProperty& property, int depth);
  void ReadCollection(TVclProperty& property, int depth);
  void AddRootProperties();
  void Apply(TVclProperty& property);
  void WriteColor(TColor color);
  void WriteIdentValue(const WideString& ident);
  void WriteWideText(const WideString& text);
  void WriteShortestText(const WideString& text);
  void WriteTextValue(const WideString& text);
  void WriteLineOfType(const WideString& line, std::uint8_t type);
  WideString DecodeAnsi(const AnsiString& bytes) const;
  TTarget* Target() const;
  const IVclFormTarget* VclTarget() const;
  TVclScaling ScalingOption() const;
  bool Building() const;
  bool BuildsRightToLeft() const;
  void Hint(const WideString& text) const;

  std::unique_ptr<TPass> pass_;
  bool doesScaledExist_ = false;
  int textHeight_ = 0;
  std::bitset<kVclMaxValueType + 1> typesMet_;
  TFormBorderStyle borderStyle_ = fbsSizeable;
};

// How the reader knows the dictionary components of older releases, whose
// forms it hints at; none until the program sets it.
using TOldDictionaryTest = bool (*)(const std::string& className);
void SetOldDictionaryTest(TOldDictionaryTest test);

}  // namespace gs

// Sentence segmentation of an XML target: whether plain-text values are cut
// into sentences, the delimiters that end a sentence and the exceptions
// (abbreviations) around which a delimiter does not; kept in the project and
// exchanged as a segmentation file of its own.
#pragma once

#include <string>
#include <vector>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

class TXmlSegmentation : public TGsXmlObject {
  GS_OBJECT(TXmlSegmentation)
 public:
  TXmlSegmentation();
  ~TXmlSegmentation() override;

  bool Enabled = false;
  // Stored and edited; the sentence search compares with case whatever
  // they say, and applies none of the ignore conditions.
  bool MatchCase = false;
  bool IgnoreAfterWhiteSpace = true;
  bool IgnoreAfterNumber = true;
  bool IgnoreAfterUpperCase = true;
  bool IgnoreBeforeLowerCase = true;

  // The four default delimiters, in their order.
  static const std::vector<WideString>& DefaultDelimiters();

  int DelimiterCount() const { return static_cast<int>(delimiters_.size()); }
  const WideString& GetDelimiter(int index) const { return delimiters_.at(static_cast<std::size_t>(index)); }
  void AddDelimiter(const WideString& text) { delimiters_.push_back(text); }
  // The first equal entry; nothing when there is none.
  void RemoveDelimiter(const WideString& text);
  int ExceptionCount() const { return static_cast<int>(exceptions_.size()); }
  const WideString& GetException(int index) const { return exceptions_.at(static_cast<std::size_t>(index)); }
  void AddException(const WideString& text) { exceptions_.push_back(text); }
  void ClearLists();
  static bool IsDefaultDelimiter(const WideString& text);
  bool HasDefaultDelimiters() const;

  // The characters of the text's first sentence, delimiter included; 0
  // when no delimiter applies.
  int NextSentenceLength(std::u16string_view text) const;

  // Segmentation files.
  void SaveToFile(const std::string& fileName) const;
  void LoadFromFile(const std::string& fileName);

  const TGsFieldTable* GetFieldTable() const override;
  void SetDefaults() override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  WideString GetTagName() const override { return u"segmentation"; }
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 private:
  // Whether the occurrence at the 0-based position lies in the window of
  // an exception.
  bool IsException(std::u16string_view text, std::size_t position) const;

  std::vector<WideString> delimiters_;
  std::vector<WideString> exceptions_;
};

}  // namespace gs

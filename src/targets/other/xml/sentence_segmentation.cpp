/*
 * Finds where the first sentence of a text ends and keeps the delimiters and exceptions that
 * decide it. NextSentenceLength picks the earliest delimiter that IsException does not reject. The
 * settings have two stored forms: the project form, written by WriteChildren and read by
 * ReadFromTag, records delimiters as changes to the defaults, while a segmentation file from
 * SaveToFile holds the full lists. That is why ReadFromTag starts from the defaults and
 * LoadFromFile from empty lists.
 */
#include "targets/other/xml/sentence_segmentation.h"

#include <algorithm>

namespace gs {

namespace {

// The text of a child element with the white space a trimming reader cut
// around it: delimiters end in a blank.
WideString SegmentElementText(const TGsXmlTag& tag) { return tag.SpacedValue(); }

bool IsSegmentElement(const TGsXmlTag& tag) { return tag.Kind == xnElement || tag.Kind == xnEmptyElement; }

}  // namespace

TXmlSegmentation::TXmlSegmentation() : delimiters_(DefaultDelimiters()) {}
TXmlSegmentation::~TXmlSegmentation() = default;

const std::vector<WideString>& TXmlSegmentation::DefaultDelimiters() {
  // The trailing blank is part of each delimiter, so the point in "3.5" ends no sentence.
  static const std::vector<WideString> defaults{u". ", u"? ", u"! ", u": "};
  return defaults;
}

const TGsFieldTable* TXmlSegmentation::GetFieldTable() const {
  // These names and defaults are repeated by hand in SaveToFile and LoadFromFile; a flag added
  // here must be added there as well.
  static const TGsPersistentField fields[] = {
      GsField(u"enabled", &TXmlSegmentation::Enabled, false),
      GsField(u"matchcase", &TXmlSegmentation::MatchCase, false),
      GsField(u"whitespace", &TXmlSegmentation::IgnoreAfterWhiteSpace, true),
      GsField(u"number", &TXmlSegmentation::IgnoreAfterNumber, true),
      GsField(u"uppercase", &TXmlSegmentation::IgnoreAfterUpperCase, true),
      GsField(u"lowercase", &TXmlSegmentation::IgnoreBeforeLowerCase, true),
  };
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

void TXmlSegmentation::SetDefaults() {
  GsSetFieldDefaults(GetFieldTable(), *this);
  // The two lists are not in the field table, so SetDefaults, Assign and IsEqual each handle them
  // separately.
  delimiters_ = DefaultDelimiters();
  exceptions_.clear();
}

void TXmlSegmentation::Assign(const TGsObject& source) {
  TGsXmlObject::Assign(source);
  const auto& other = GsCast<TXmlSegmentation>(source);
  delimiters_ = other.delimiters_;
  exceptions_ = other.exceptions_;
}

bool TXmlSegmentation::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TXmlSegmentation*>(&other);
  // The lists are compared in order, so the same delimiters in a different order count as a
  // difference.
  return o && TGsXmlObject::IsEqual(other) && delimiters_ == o->delimiters_ && exceptions_ == o->exceptions_;
}

void TXmlSegmentation::RemoveDelimiter(const WideString& text) {
  auto it = std::find(delimiters_.begin(), delimiters_.end(), text);
  if (it != delimiters_.end()) delimiters_.erase(it);
}

void TXmlSegmentation::ClearLists() {
  delimiters_.clear();
  exceptions_.clear();
}

bool TXmlSegmentation::IsDefaultDelimiter(const WideString& text) {
  const auto& defaults = DefaultDelimiters();
  return std::find(defaults.begin(), defaults.end(), text) != defaults.end();
}

bool TXmlSegmentation::HasDefaultDelimiters() const {
  // The 4 is the length of the DefaultDelimiters list and must change with it. The order of the
  // entries does not matter here.
  return delimiters_.size() == 4 && std::all_of(delimiters_.begin(), delimiters_.end(), IsDefaultDelimiter);
}

TGsXmlTagKind TXmlSegmentation::GetTagKind() const {
  if (IsDefault()) return xkNone;
  // With default delimiters and no exceptions WriteChildren has nothing to write, so the
  // attributes alone are enough.
  if (exceptions_.empty() && HasDefaultDelimiters()) return xkEmpty;
  return xkBlock;
}

void TXmlSegmentation::WriteChildren(TGsXmlFile& file) const {
  // Defaults that were removed are written as "disabled" and added ones as "delimiter". A list of
  // ". " and "; " gives three disabled entries, "? ", "! " and ": ", and one delimiter, "; ".
  for (const WideString& d : DefaultDelimiters())
    if (std::find(delimiters_.begin(), delimiters_.end(), d) == delimiters_.end()) file.WriteTextElement(u"disabled", d);
  for (const WideString& d : delimiters_)
    if (!IsDefaultDelimiter(d)) file.WriteTextElement(u"delimiter", d);
  for (const WideString& e : exceptions_) file.WriteTextElement(u"exception", e);
}

void TXmlSegmentation::ReadFromTag(TGsXmlTag& tag) {
  // The defaults must be in place before the children are read, because a "disabled" child works
  // by removing one of them.
  SetDefaults();
  GsReadFields(*this, tag.Attributes);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    const TGsXmlTag* child = tag.GetChild(i);
    if (!IsSegmentElement(*child)) continue;
    if (child->Name == u"disabled")
      RemoveDelimiter(SegmentElementText(*child));
    else if (child->Name == u"delimiter")
      AddDelimiter(SegmentElementText(*child));
    else if (child->Name == u"exception")
      AddException(SegmentElementText(*child));
  }
}

bool TXmlSegmentation::IsException(std::u16string_view text, std::size_t position) const {
  for (const WideString& e : exceptions_) {
    if (e.empty()) continue;
    // The window starts one exception length before the delimiter, or at 0, and is twice that
    // length plus 2 long. For "e.g." in "See e.g. this" the delimiter ". " is at 7, so the window
    // is the 10 characters from 3, " e.g. this", which contains the exception.
    const std::size_t start = position >= e.size() ? position - e.size() : 0;
    if (start >= text.size()) continue;
    const std::u16string_view window = text.substr(start, 2 * e.size() + 2);
    if (window.find(e) != std::u16string_view::npos) return true;
  }
  return false;
}

int TXmlSegmentation::NextSentenceLength(std::u16string_view text) const {
  std::size_t candidate = std::u16string_view::npos;
  std::size_t candidateLength = 0;
  for (const WideString& d : delimiters_) {
    // An empty delimiter would be found at position 0 of every text and win with a length of 0.
    if (d.empty()) continue;
    const std::size_t p = text.find(d);
    if (p == std::u16string_view::npos) continue;
    // Only a strictly earlier hit replaces the candidate, so on a tie the delimiter that comes
    // first in the list wins. In "Hi! Ok. " the ". " at 6 is found first, then "! " at 2 replaces
    // it, and the result is 2 + 2 = 4.
    if (candidate != std::u16string_view::npos && p >= candidate) continue;
    if (IsException(text, p)) continue;
    candidate = p;
    candidateLength = d.size();
  }
  // A text that ends in a bare "." contains no ". " and gives 0, unless another delimiter applies.
  if (candidate == std::u16string_view::npos) return 0;
  return static_cast<int>(candidate + candidateLength);
}

void TXmlSegmentation::SaveToFile(const std::string& fileName) const {
  TGsXmlFile file;
  file.BeginWrite(fileName);
  TGsXmlAttributes attributes;
  // All six flags are written whatever their values, so the file does not depend on the defaults
  // of the program that reads it.
  attributes.AddBoolean(u"enabled", Enabled);
  attributes.AddBoolean(u"matchcase", MatchCase);
  attributes.AddBoolean(u"whitespace", IgnoreAfterWhiteSpace);
  attributes.AddBoolean(u"number", IgnoreAfterNumber);
  attributes.AddBoolean(u"uppercase", IgnoreAfterUpperCase);
  attributes.AddBoolean(u"lowercase", IgnoreBeforeLowerCase);
  file.WriteStartTag(u"segmentation", &attributes);
  // Default delimiters are written like any others, since LoadFromFile knows no "disabled"
  // element.
  for (const WideString& d : delimiters_) file.WriteTextElement(u"delimiter", d);
  for (const WideString& e : exceptions_) file.WriteTextElement(u"exception", e);
  file.WriteEndTag();
  file.EndWrite();
}

void TXmlSegmentation::LoadFromFile(const std::string& fileName) {
  // The file lists every delimiter in force, so the current ones, defaults included, must go first
  // or they would be added twice.
  ClearLists();
  TGsXmlFile file;
  file.FormatOptions = TGsXmlFormatOptions{};
  file.LoadFromFile(fileName);
  TGsXmlTag* root = file.Root;
  if (!root || root->Kind != xnElement) return;
  const TGsXmlAttributes& a = root->Attributes;
  // An absent attribute takes the same default that GetFieldTable gives the field.
  Enabled = a.ReadBoolean(u"enabled", false);
  MatchCase = a.ReadBoolean(u"matchcase", false);
  IgnoreAfterWhiteSpace = a.ReadBoolean(u"whitespace", true);
  IgnoreAfterNumber = a.ReadBoolean(u"number", true);
  IgnoreAfterUpperCase = a.ReadBoolean(u"uppercase", true);
  IgnoreBeforeLowerCase = a.ReadBoolean(u"lowercase", true);
  for (int i = 0; i < root->ChildCount(); ++i) {
    const TGsXmlTag* child = root->GetChild(i);
    if (!IsSegmentElement(*child)) continue;
    if (child->Name == u"delimiter")
      AddDelimiter(SegmentElementText(*child));
    else if (child->Name == u"exception")
      AddException(SegmentElementText(*child));
  }
}

}  // namespace gs

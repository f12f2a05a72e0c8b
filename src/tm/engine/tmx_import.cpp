/*
 * Streams translation units out of a TMX file and hands their texts on as language pairs. Parse
 * drives the XML reader, whose tag callback passes each tu element to HandleUnit. That method
 * gathers the unit's usable tuvs in unit_, a buffer reused from unit to unit, and calls OnPair
 * according to SourceLanguage. Failures inside the callback are carried out through ErrorText and
 * a local flag, while a cancel travels on as an exception; Abort is polled between tags and
 * between pairs.
 */
#include "tm/engine/tmx_import.h"

#include "foundation/scope_exit.h"
#include "foundation/tmx_file.h"
#include "foundation/xml_document.h"
#include "foundation/xml_parser.h"
#include "platform/ascii_text.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "foundation/tm_types.h"
#include "tm/engine/tm_file_strings.h"

namespace gs {

namespace {


bool IsTmxElement(const TGsXmlTag& tag) { return tag.Kind == xnElement || tag.Kind == xnEmptyElement; }

}  // namespace

AnsiString NormalizeTmxLanguage(std::u16string_view code) {
  AnsiString out;
  bool upper = false;
  for (char16_t w : code) {
    // Units outside ASCII become '?', so each unit gives exactly one character; "zh-Hans-cn" comes
    // out as "zh_HANS_CN".
    char c = w < 0x80 ? static_cast<char>(w) : '?';
    if (c == '-') c = '_';
    if (c == '_') upper = true;
    if (upper)
      out.push_back(AsciiUpper(c));
    else
      out.push_back(AsciiLower(c));
  }
  return out;
}

bool TTmxStringList::Has(const AnsiString& language) const {
  for (const Entry& e : entries_)
    if (SameAsciiText(e.Language, language)) return true;
  return false;
}

WideString TTmxStringList::GetStringByName(const AnsiString& language) const {
  for (const Entry& e : entries_)
    if (SameAsciiText(e.Language, language)) return e.Text;
  return WideString();
}

bool TTmxParser::Parse() {
  TuvCount = 0;
  ErrorText.clear();
  TGsXmlFile xml;
  // Outside input: no external DTD or entities.
  xml.IgnoreExternalDtd = true;
  xml.EntityKinds = TGsXmlEntityKinds{ekPredefined, ekInternal};
  bool failed = false;
  xml.OnTag = [&](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) {
    if (Abort) {
      action = taStop;
      return;
    }
    if (tag.Name != u"tu") return;
    try {
      HandleUnit(*sender.CurrentTag());
    } catch (const ECancelException&) {
      // A cancel is not an error of the file: it is rethrown here and again around LoadFromFile,
      // and does not land in ErrorText.
      throw;
    } catch (const Exception& e) {
      ErrorText = e.Message();
      failed = true;
      action = taStop;
    } catch (const std::exception& e) {
      ErrorText = Utf8ToWide(e.what());
      failed = true;
      action = taStop;
    }
    // OnPair may have set Abort during this unit; stop now instead of at the next tag.
    if (Abort) action = taStop;
  };
  try {
    if (!xml.LoadFromFile(FileName)) {
      // Keeps the more exact text a failed unit has already left.
      if (ErrorText.empty()) ErrorText = LoadResString(STmxUnknownError);
      return false;
    }
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    ErrorText = e.Message();
    return false;
  } catch (const std::exception& e) {
    ErrorText = Utf8ToWide(e.what());
    return false;
  }
  return !failed && !Abort && !xml.Cancelled;
}

void TTmxParser::HandleUnit(TGsXmlTag& tu) {
  unit_.Clear();
  for (int i = 0; i < tu.ChildCount(); ++i) {
    TGsXmlTag& tuv = *tu.GetChild(i);
    if (!IsTmxElement(tuv) || tuv.Name != u"tuv") continue;
    // Counts before the checks below, so skipped tuvs are included.
    ++TuvCount;
    const TGsXmlAttribute* lang = tuv.Attributes.Find(u"lang");
    if (!lang) lang = tuv.Attributes.Find(u"xml:lang");
    const TGsXmlTag* seg = nullptr;
    for (int k = 0; k < tuv.ChildCount() && !seg; ++k)
      if (IsTmxElement(*tuv.GetChild(k)) && tuv.GetChild(k)->Name == u"seg") seg = tuv.GetChild(k);
    // A tuv without language or segment has nothing to pair.
    if (!lang || lang->Value.empty() || !seg) continue;
    WideString text;
    AppendTmxSegmentText(*seg, text);
    unit_.Add(NormalizeTmxLanguage(lang->Value), std::move(text));
  }
  if (unit_.Count() == 0 || !OnPair) return;
  // Pairs by position, not by language: three entries give 3 * 2 = 6 calls. Abort is tested in
  // both loops so that OnPair can stop in mid-unit.
  if (SourceLanguage == "*") {
    for (int s = 0; s < unit_.Count() && !Abort; ++s)
      for (int t = 0; t < unit_.Count() && !Abort; ++t)
        if (s != t)
          OnPair(unit_.Get(s).Language, unit_.Get(t).Language, unit_.Get(s).Text, unit_.Get(t).Text);
    return;
  }
  // A copy, so an empty SourceLanguage stays empty and the next unit picks its own first tuv
  // again.
  AnsiString source = SourceLanguage;
  if (source.empty())
    source = unit_.Get(0).Language;
  else if (!unit_.Has(source))
    return;
  const WideString sourceText = unit_.GetStringByName(source);
  for (int t = 0; t < unit_.Count() && !Abort; ++t)
    if (unit_.Get(t).Language != source) OnPair(source, unit_.Get(t).Language, sourceText, unit_.Get(t).Text);
}

}  // namespace gs

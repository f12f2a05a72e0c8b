// The entity table: the predefined five and the declared entities, the
// expansion of references on reading and the escaping of text on writing,
// with the forms each predefined character was read in.
#include <algorithm>

#include "foundation/xml_document.h"
#include "foundation/xml_helpers.h"
#include "foundation/xml_strings.h"
#include "platform/format.h"

namespace gs {

using namespace xml_detail;

// ---------------------------------------------------------------------------
// Entities

TGsXmlEntities::TGsXmlEntities() {
  for (int i = 0; i < kPredefinedCount; ++i)
    predefined_[i] = Add(kPredefinedNames[i], WideString(1, kPredefinedChars[i]), ekPredefined);
}

namespace {

// The position of a predefined entity's name in the fixed order, or -1.
int PredefinedIndex(std::u16string_view name) {
  switch (name.size()) {
    case 2:
      if (name[1] != u't') return -1;
      return name[0] == u'l' ? peLt : name[0] == u'g' ? peGt : -1;
    case 3:
      return name == u"amp" ? peAmp : -1;
    case 4:
      return name == u"quot" ? peQuot : name == u"apos" ? peApos : -1;
    default:
      return -1;
  }
}

}  // namespace

TGsXmlEntities::~TGsXmlEntities() = default;

TGsXmlEntity* TGsXmlEntities::Add(WideString name, WideString value, TGsXmlEntityKind kind) {
  auto e = std::make_unique<TGsXmlEntity>();
  e->Name = std::move(name);
  e->Value = std::move(value);
  e->EntityKind = kind;
  items_.push_back(std::move(e));
  Sorted = false;
  return items_.back().get();
}

TGsXmlEntity* TGsXmlEntities::Find(std::u16string_view name) {
  // The predefined entities were added first, so of equal names they are
  // the ones a search finds; most references are to them.
  if (const int e = PredefinedIndex(name); e >= 0) return predefined_[e];
  if (!Sorted) {
    // Stable, so of two declarations of one name the first stays first.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->Name < b->Name; });
    Sorted = true;
  }
  auto it = std::lower_bound(items_.begin(), items_.end(), name,
                             [](const auto& e, std::u16string_view n) { return std::u16string_view(e->Name) < n; });
  if (it != items_.end() && (*it)->Name == name) return it->get();
  return nullptr;
}

TGsXmlEntity* TGsXmlEntities::FindParameter(std::u16string_view name) const {
  for (const auto& e : ParameterEntities)
    if (e->Name == name) return e.get();
  return nullptr;
}

void TGsXmlEntities::RecordForm(TGsXmlPredefined entity, TGsXmlCharForm form, TGsXmlSeenForms* local) {
  SeenForms[entity].Include(form);
  OutputForms[entity] = HighestForm(SeenForms[entity]);
  if (local) (*local)[entity].Include(form);
}

void TGsXmlEntities::FormsFor(const TGsXmlSeenForms& seen, TGsXmlOutputForms& forms) const {
  for (int e = 0; e < kPredefinedCount; ++e) forms[e] = seen[e].Empty() ? OutputForms[e] : HighestForm(seen[e]);
}

void TGsXmlEntities::ResetForms() {
  const TGsXmlOutputForms defaults{cfNamed, cfPlain, cfPlain, cfNamed, cfNamed};
  for (int i = 0; i < kPredefinedCount; ++i) {
    OutputForms[i] = defaults[i];
    SeenForms[i] = TGsXmlCharForms();
  }
}

void TGsXmlEntities::CountExpansion(std::size_t chars) {
  ExpandedChars += chars;
  if (ExpandedChars > xml_limits::kMaxExpansionChars)
    throw Exception(SXmlEntityTooLarge, {static_cast<long long>(xml_limits::kMaxExpansionChars)});
}

namespace {

void AppendForm(WideString& out, char16_t c, TGsXmlCharForm form, int entity) {
  switch (form) {
    case cfPlain:
      out.push_back(c);
      break;
    case cfDecimal:
      out += u"&#";
      out += IntToWide(c);
      out.push_back(u';');
      break;
    case cfHex: {
      // The predefined characters take two digits at least; the breaks the
      // shortest form, as canonical XML writes them.
      char buf[16];
      std::snprintf(buf, sizeof buf, entity < 0 ? "&#x%X;" : "&#x%02X;", static_cast<unsigned>(c));
      out += AsciiToWide(buf);
      break;
    }
    case cfNamed:
      out.push_back(u'&');
      out += kPredefinedNames[entity];
      out.push_back(u';');
      break;
  }
}

}  // namespace

bool TGsXmlEntities::KeepReference(std::u16string_view name, const TGsXmlEntity* entity) {
  if (!entity) {
    // An undeclared name can only be kept where a declaration may stand in
    // what was not read; the name itself must be one.
    if (!DtdUnread || name.empty() || !IsIdentStart(name[0])) return false;
    for (char16_t c : name)
      if (!IsIdentChar(c)) return false;
  }
  if (UnresolvedAreErrors) throw XMLException(Format(SXmlUnknownEntity, {WideString(name)}));
  kept_.emplace(name);
  return true;
}

WideString TGsXmlEntities::Escape(std::u16string_view text, int mode, const TGsXmlOutputForms& OutputForms) {
  WideString out;
  EscapeTo(out, text, mode, OutputForms);
  return out;
}

void TGsXmlEntities::EscapeTo(WideString& out, std::u16string_view text, int mode,
                              const TGsXmlOutputForms& OutputForms, TGsXmlCharForm breakForm,
                              const TGsXmlEntities* kept, TGsXmlCharForm returnForm) {
  if (kept && !kept->HasKept()) kept = nullptr;
  if (mode != 2) {
    if (!xml_scan::NeedsEscape(text, mode == 1, breakForm != cfPlain, returnForm != cfPlain)) {
      out.append(text);
      return;
    }
  }
  out.reserve(out.size() + text.size() + 16);
  // Outside the mode that writes every character above U+0080 as a
  // reference, runs that need nothing are copied whole.
  const bool runs = mode != 2;
  const bool noBreak = mode == 1, breaks = breakForm != cfPlain, returns = returnForm != cfPlain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (runs) {
      const std::size_t next = xml_scan::FindEscape(text, i, noBreak, breaks, returns);
      out.append(text.substr(i, next - i));
      if (next == text.size()) break;
      i = next;
    }
    const char16_t c = text[i];
    switch (c) {
      case u'"':
        AppendForm(out, c, OutputForms[peQuot], peQuot);
        break;
      case u'\'':
        AppendForm(out, c, OutputForms[peApos], peApos);
        break;
      case u'<':
        // Never plain: it would open markup.
        AppendForm(out, c, OutputForms[peLt] == cfPlain ? cfNamed : OutputForms[peLt], peLt);
        break;
      case u'>':
        // Plain unless it would close a CDATA section that was never opened.
        AppendForm(out, c, OutputForms[peGt] == cfPlain && i >= 2 && text[i - 1] == u']' && text[i - 2] == u']'
                               ? cfNamed : OutputForms[peGt], peGt);
        break;
      case u'\t':
      case u'\n':
        // In an attribute a reader turns plain ones into blanks.
        AppendForm(out, c, breakForm, -1);
        break;
      case u'\r':
        // In character data a reader turns a plain one into a line feed.
        AppendForm(out, c, breakForm != cfPlain ? breakForm : returnForm, -1);
        break;
      case u'&': {
        std::size_t j = i + 1;
        bool reference = false;
        if (j < text.size() && IsIdentStart(text[j])) {
          ++j;
          while (j < text.size() && IsIdentChar(text[j])) ++j;
          reference = j < text.size() && text[j] == u';';
        }
        // A text that would read back as a reference keeps its ampersand
        // named, unless it is a reference the reader kept; a plain one is
        // never written.
        if (reference && kept && kept->IsKept(text.substr(i + 1, j - i - 1)))
          out.push_back(c);
        else
          AppendForm(out, c, reference || OutputForms[peAmp] == cfPlain ? cfNamed : OutputForms[peAmp], peAmp);
        break;
      }
      default:
        if (c < 0x20 || c >= 0xFFFE) {
          // XML has no form for these, not even a character reference.
          char code[8];
          std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
          throw Exception(SXmlCannotWriteCharacter, {AsciiToWide(code)});
        }
        if (mode == 1 && c == 0xA0) {
          out += u"&#160;";
        } else if (mode == 2 && c > 0x80) {
          std::uint32_t code = c;
          if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
          }
          out += u"&#";
          out += IntToWide(code);
          out.push_back(u';');
        } else {
          out.push_back(c);
        }
    }
  }
}

void TGsXmlEntities::ExpandTo(TGsXmlText& out, std::u16string_view text, TGsXmlEntityKinds kinds,
                              TGsXmlSeenForms* local, TGsXmlCharForms* breaks) {
  if (kinds.Empty() || xml_scan::FindReference(text.data(), 0, text.size(), kinds.Has(ekPredefined)) == text.size()) {
    out = text;
    return;
  }
  // Expanded in the kept scratch and copied once into the node's text.
  ExpandInto(expandScratch_, text, kinds, local, breaks);
  out = std::u16string_view(expandScratch_);
}

WideString TGsXmlEntities::Expand(std::u16string_view text, TGsXmlEntityKinds kinds, TGsXmlSeenForms* local,
                                  TGsXmlCharForms* breaks) {
  if (kinds.Empty()) return WideString(text);
  WideString out;
  ExpandInto(out, text, kinds, local, breaks);
  return out;
}

void TGsXmlEntities::ExpandInto(WideString& out, std::u16string_view text, TGsXmlEntityKinds kinds,
                                TGsXmlSeenForms* local, TGsXmlCharForms* breaks) {
  out.clear();
  const bool predefined = kinds.Has(ekPredefined);
  bool reserved = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Copies runs without markup characters in one step.
  while (i < n) {
    const std::size_t j = xml_scan::FindReference(text.data(), i, n, predefined);
    if (j > i) {
      if (i == 0 && j == n) {
        out.assign(text);
        return;
      }
      if (!reserved) {
        // References only ever shorten the text, unless they name entities.
        out.reserve(n);
        reserved = true;
      }
      out.append(text.substr(i, j - i));
      i = j;
      if (i >= n) break;
    }
    const char16_t c = text[i];
    if (c != u'&') {
      RecordForm(c == u'"' ? peQuot : c == u'\'' ? peApos : c == u'<' ? peLt : peGt, cfPlain, local);
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t semi = text.find(u';', i + 1);
    std::size_t nameEnd = semi == std::u16string_view::npos ? n : semi;
    std::u16string_view name = text.substr(i + 1, nameEnd - i - 1);
    const std::size_t after = semi == std::u16string_view::npos ? n : semi + 1;
    if (name.size() >= 2 && name[0] == u'#') {
      if (!predefined) {
        out.push_back(u'&');
        ++i;
        continue;
      }
      std::uint32_t code = 0;
      bool ok = true;
      bool hex = name[1] == u'x';
      std::u16string_view digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) ok = false;
      for (char16_t d : digits) {
        int v = hex ? HexValue(d) : (d >= u'0' && d <= u'9' ? d - u'0' : -1);
        if (v < 0) {
          ok = false;
          break;
        }
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
        if (code > 0x10FFFF) code = 0x110000;  // stays out of range without overflowing
      }
      if (!ok) throw EConvertError(SXmlInvalidInteger, {WideString(hex ? u"$" : u"") + WideString(digits)});
      const bool nonCharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
      if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || nonCharacter)
        throw Exception(SXmlInvalidCharRef, {WideString(name)});
      if (code >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      } else {
        const char16_t ch = static_cast<char16_t>(code);
        if (breaks && (ch == u'\t' || ch == u'\n' || ch == u'\r')) breaks->Include(hex ? cfHex : cfDecimal);
        for (int e = 0; e < kPredefinedCount; ++e)
          if (kPredefinedChars[e] == ch) RecordForm(static_cast<TGsXmlPredefined>(e), hex ? cfHex : cfDecimal, local);
        out.push_back(ch);
      }
      i = after;
      continue;
    }
    TGsXmlEntity* entity = Find(name);
    if ((!entity || entity->Unresolved) && semi != std::u16string_view::npos && KeepReference(name, entity)) {
      out.append(text.substr(i, after - i));
      i = after;
      continue;
    }
    if (!entity) throw XMLException(Format(SXmlUnknownEntity, {WideString(name)}));
    if (!kinds.Has(entity->EntityKind)) {
      // A declared entity this reading does not expand stays a reference,
      // written back as one.
      if (semi != std::u16string_view::npos) {
        kept_.emplace(name);
        out.append(text.substr(i, after - i));
        i = after;
        continue;
      }
      out.push_back(u'&');
      ++i;
      continue;
    }
    entity->Used = true;
    if (entity->EntityKind == ekPredefined) {
      if (const int e = PredefinedIndex(entity->Name); e >= 0)
        RecordForm(static_cast<TGsXmlPredefined>(e), cfNamed, local);
    } else {
      CountExpansion(entity->Value.size());
    }
    out += entity->Value;
    i = after;
  }
}

}  // namespace gs

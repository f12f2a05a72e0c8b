#include "project/machine_translation.h"

#include "foundation/string_utils.h"


namespace gs {

namespace {

bool Contains(const WideString& text, std::u16string_view part) { return text.find(part) != WideString::npos; }

}  // namespace

WideString StripTextMarks(const WideString& text) {
  WideString result = text;
  WideTrimInPlace(result);
  std::size_t amp = result.find(u'&');
  if (amp != WideString::npos && amp + 1 < result.size() && result[amp + 1] != u'&') result.erase(amp, 1);
  std::size_t colon = result.find(u':');
  if (colon != WideString::npos && colon + 1 == result.size()) result.erase(colon, 1);
  std::size_t dots = result.find(u"...");
  if (dots != WideString::npos && dots + 3 == result.size()) {
    result.erase(dots, 3);
  } else {
    dots = result.find(u"..");
    if (dots != WideString::npos && dots + 2 == result.size()) result.erase(dots, 2);
  }
  return WideTrimInPlace(result);
}

WideString AddHotkey(const WideString& text) {
  std::size_t open = text.find(u'(');
  if (open != WideString::npos && open + 2 < text.size() && text[open + 2] == u')') {
    WideString result = text;
    result.insert(open + 1, 1, u'&');
    return result;
  }
  return u"&" + text;
}

WideString RestoreTextMarks(const WideString& native, const WideString& found) {
  if (found.empty()) return found;
  WideString result = found;
  if (Contains(native, u"&") && !Contains(result, u"&")) result = AddHotkey(result);
  if (Contains(native, u":") && !Contains(result, u":")) result += u':';
  if (Contains(native, u"...")) {
    if (!Contains(result, u"...")) result += u"...";
  } else if (Contains(native, u"..") && !Contains(result, u"..")) {
    result += u"..";
  }
  WideString leading = WideLeadingSpaces(native);
  if (!leading.empty() && !IsWideSpace(result.front())) result = leading + result;
  WideString trailing = WideTrailingSpaces(native);
  if (!trailing.empty() && !IsWideSpace(result.back())) result += trailing;
  return result;
}

void TMachineTranslators::Clear() {
  selected_ = nullptr;
  items_.clear();
}

int TMachineTranslators::SelectPair(const AnsiString& nativeCode, const AnsiString& targetCode) {
  selected_ = nullptr;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    IMachineTranslator& translator = *items_[i];
    if (!translator.IsEnabled() || !translator.SupportsPair(nativeCode, targetCode)) continue;
    translator.PreparePair(nativeCode, targetCode);
    selected_ = &translator;
    return static_cast<int>(i);
  }
  return -1;
}

WideString TMachineTranslators::Translate(const WideString& text) {
  if (!selected_) return WideString();
  WideString result = selected_->Translate(text);
  if (!result.empty()) ++count_;
  return result;
}

namespace {
TMachineTranslators* globalTranslators = nullptr;
}

TMachineTranslators* GlobalMachineTranslators() { return globalTranslators; }
void SetGlobalMachineTranslators(TMachineTranslators* translators) { globalTranslators = translators; }

}  // namespace gs

#include "targets/other/java/java_list_bundle.h"

#include <vector>

#include "foundation/locales.h"
#include "foundation/text_file.h"
#include "project/document/document.h"
#include "project/model/rows.h"
#include "project/document/task.h"
#include "targets/other/java/java_strings.h"
#include "platform/unicode.h"

namespace gs {

namespace {

bool IsBlank(WideChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool IsJavaIdentifierChar(WideChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c > 127;
}
bool IsJavaHex(WideChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
int JavaHexValue(WideChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return c - u'A' + 10;
}

// The Java escapes of a key or value in the localized source; every
// character above U+007F as \uXXXX, so the output holds ASCII only.
WideString JavaEscape(const WideString& text) {
  return Utf8ToWide(TGsTextFile::UnicodeEscape(text, u"\\\"'\b\t\n\f\r"));
}

}  // namespace

void TJavaListScanner::ConsumeLineComment(bool copy) {
  const std::u16string_view buffer = LineView();
  std::size_t end = buffer.find_first_of(u"\r\n");
  if (end == std::u16string_view::npos) {
    end = buffer.size();
  } else if (buffer[end] == u'\r' && end + 1 < buffer.size() && buffer[end + 1] == u'\n') {
    end += 2;
  } else {
    ++end;
  }
  Take(end, copy);
}

void TJavaListScanner::ConsumeBlockComment(bool copy) {
  // The opening "/*" cannot close the comment: "/*/" is still open.
  while (LineView().find(u"*/", 2) == std::u16string_view::npos && !Eof()) AppendNextLine();
  const std::size_t close = LineView().find(u"*/", 2);
  Take(close == std::u16string_view::npos ? LineView().size() : close + 2, copy);
}

WideString TJavaListScanner::ReadDeclarationWord() {
  WideString word;
  while (!LineEmpty()) {
    const WideChar c = LineView().front();
    if (IsBlank(c) || c == u'{' || c == u'}') break;
    word += Take(1, true);
  }
  return word;
}

void TJavaListScanner::CopyBlanks() {
  while (!LineEmpty() && IsBlank(LineView().front())) Take(1, true);
}

WideString TJavaListScanner::ParseStringLiteral(bool copy) {
  WideString text;
  while (!LineEmpty() && LineView().front() == u'"') {
    Take(1, copy);
    for (;;) {
      if (LineEmpty()) break;
      const WideChar c = LineView().front();
      if (c == u'"') break;
      if (c != u'\\') {
        text += Take(1, copy);
        continue;
      }
      if (LineView().size() == 1) {
        // A backslash that ends the buffer: the escape goes on in the next
        // line, or the literal ends with the input.
        if (Eof()) {
          Take(1, copy);
          break;
        }
        AppendNextLine();
        continue;
      }
      const WideChar e = LineView()[1];
      switch (e) {
        case u'"':
        case u'\'':
        case u'\\': text.push_back(e); Take(2, copy); break;
        case u'b': text.push_back(8); Take(2, copy); break;
        case u'f': text.push_back(12); Take(2, copy); break;
        case u'n': text.push_back(10); Take(2, copy); break;
        case u'r': text.push_back(13); Take(2, copy); break;
        case u't': text.push_back(9); Take(2, copy); break;
        case u'u': {
          // Java allows several u's after the backslash.
          std::size_t at = 2;
          while (PeekChar(static_cast<int>(at) + 1) == u'u') ++at;
          WideString digits;
          for (int k = 0; k < 4; ++k) {
            const WideChar d = PeekChar(static_cast<int>(at + k) + 1);
            if (d == 0) break;
            digits.push_back(d);
          }
          unsigned code = 0;
          bool valid = digits.size() == 4;
          for (WideChar d : digits) {
            if (!IsJavaHex(d)) valid = false;
            code = code * 16 + (IsJavaHex(d) ? static_cast<unsigned>(JavaHexValue(d)) : 0);
          }
          if (!valid) throw Exception(SJavaBadUnicodeEscape, {u"$" + digits});
          text.push_back(static_cast<WideChar>(code));
          Take(at + 4, copy);
          break;
        }
        default:
          if (e >= u'0' && e <= u'9') {
            unsigned code = static_cast<unsigned>(e - u'0');
            std::size_t taken = 2;
            for (int k = 0; k < 2; ++k) {
              const WideChar d = PeekChar(static_cast<int>(taken) + 1);
              if (d < u'0' || d > u'9') break;
              code = code * 8 + static_cast<unsigned>(d - u'0');
              ++taken;
            }
            text.push_back(static_cast<WideChar>(code));
            Take(taken, copy);
          } else {
            // Not an escape Java knows: the character itself.
            text.push_back(e);
            Take(2, copy);
          }
          break;
      }
    }
    if (!LineEmpty() && LineView().front() == u'"') Take(1, copy);
    // Blanks and at most one "+" up to the next literal join it.
    int i = 1;
    int pluses = 0;
    for (;;) {
      const WideChar c = PeekChar(i);
      if (c == u'+') {
        ++pluses;
      } else if (!IsBlank(c)) {
        break;
      }
      ++i;
    }
    if (pluses <= 1 && PeekChar(i) == u'"') {
      Take(static_cast<std::size_t>(i - 1), copy);
      continue;
    }
    break;
  }
  return text;
}

WideChar TJavaListScanner::PeekSignificant() {
  std::size_t i = 0;
  for (;;) {
    std::u16string_view buffer = LineView();
    if (i >= buffer.size()) {
      if (Eof()) return 0;
      AppendNextLine();
      continue;
    }
    const WideChar c = buffer[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == u'/' && i + 1 < buffer.size() && buffer[i + 1] == u'/') {
      const std::size_t end = buffer.find_first_of(u"\r\n", i);
      i = end == std::u16string_view::npos ? buffer.size() : end;
      continue;
    }
    if (c == u'/' && i + 1 < buffer.size() && buffer[i + 1] == u'*') {
      std::size_t close = buffer.find(u"*/", i + 2);
      while (close == std::u16string_view::npos && !Eof()) {
        AppendNextLine();
        buffer = LineView();
        close = buffer.find(u"*/", i + 2);
      }
      if (close == std::u16string_view::npos) return 0;
      i = close + 2;
      continue;
    }
    return c;
  }
}

void TJavaListScanner::ConsumeCharLiteral(bool copy) {
  std::size_t end = 1;
  const std::u16string_view buffer = LineView();
  while (end < buffer.size() && buffer[end] != u'\'' && buffer[end] != u'\n') end += buffer[end] == u'\\' ? 2 : 1;
  Take(std::min(end + 1, buffer.size()), copy);
}

void TJavaListScanner::CannotRewrite(const ResourceString& reason, int line) const {
  throw Exception(SJavaListCannotRewrite, {Utf8ToWide(FileName), line, LoadResString(reason)});
}

void TJavaListScanner::DoScan() {
  Input->SetKeepLineBreaks(true);
  TTask* task = GlobalTask();
  TDocument* doc = Node ? Node->GetDocument() : nullptr;
  const TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  const bool building = IsBuilding();
  int depth = 0;
  // The depth of the entry array's brace, found when a brace opens another
  // brace directly ("Object[][] {" "{"): a field's initializer, or the
  // one a getContents method returns. Its entries lie one deeper.
  int arrayDepth = -1;
  // Braces inside an entry (an array or object value): the entry is no text.
  int nested = 0;
  bool textEntry = true;
  bool renamed = false;
  // The lines of the braces still open.
  std::vector<int> openLines;
  WideChar previous = u' ';
  WideString key;
  WideString value;
  bool keyIsExpression = false;
  int entriesWritten = 0;
  bool arrayClosed = false;

  while (!task->IsCancelled()) {
    const std::u16string_view buffer = GetLine();
    if (buffer.empty()) break;
    const WideChar c = buffer.front();
    const bool inArray = arrayDepth >= 0 && !arrayClosed && depth >= arrayDepth;
    const bool inEntry = inArray && depth == arrayDepth + 1;
    // What lies outside the entry array is copied as it stands; inside it
    // the entries are written anew, so its blanks and comments are not.
    const bool outsideArray = !inArray;
    if (buffer.substr(0, 2) == u"//") {
      ConsumeLineComment(outsideArray);
      previous = u' ';
    } else if (buffer.substr(0, 2) == u"/*") {
      ConsumeBlockComment(outsideArray);
      previous = u' ';
    } else if (c == u'"') {
      const WideString literal = ParseStringLiteral(outsideArray);
      if (inEntry && nested == 0) {
        if (key.empty()) {
          key = literal;
        } else if (value.empty()) {
          value = literal;
        }
      }
      previous = u'"';
    } else if (c == u'\'') {
      ConsumeCharLiteral(outsideArray);
      previous = u'\'';
    } else if (IsBlank(c)) {
      Take(1, outsideArray);
      previous = u' ';
    } else if (!inEntry) {
      // The top-level class takes the locale suffix, whatever modifiers
      // stand before "class".
      if (depth == 0 && !renamed && !IsJavaIdentifierChar(previous) && buffer.substr(0, 5) == u"class" &&
          buffer.size() > 5 && IsBlank(buffer[5])) {
        ReadDeclarationWord();
        CopyBlanks();
        if (LineEmpty() && !Eof()) {
          GetLine();
          CopyBlanks();
        }
        ReadDeclarationWord();
        if (building && language) Emit(u"_" + Utf8ToWide(GetCultureBaseCode(*language)));
        renamed = true;
        previous = u'x';
        continue;
      }
      const WideString taken = Take(1, false);
      const WideChar ch = taken.empty() ? WideChar(0) : taken[0];
      previous = ch;
      if (ch == u'{') {
        ++depth;
        openLines.push_back(Position().Line);
        if (arrayDepth < 0 && PeekSignificant() == u'{') arrayDepth = depth;
        if (arrayDepth >= 0 && !arrayClosed && depth == arrayDepth + 1) {
          key.clear();
          value.clear();
          keyIsExpression = false;
          textEntry = true;
          nested = 0;
          ClearTagInfo();
          FindCommentTag();
        } else {
          Emit(u"{");
        }
      } else if (ch == u'}') {
        if (depth == arrayDepth && !arrayClosed) arrayClosed = true;
        --depth;
        if (!openLines.empty()) openLines.pop_back();
        Emit(u"}");
      } else if (ch) {
        Emit(taken);
      }
    } else if (c == u'{') {
      // An array or object as the value: not a text, so not a row.
      Take(1, false);
      ++nested;
      textEntry = false;
    } else if (c == u'}' && nested > 0) {
      Take(1, false);
      --nested;
    } else if (c == u'}') {
      --depth;
      if (!openLines.empty()) openLines.pop_back();
      Take(1, false);
      if (!LineEmpty() && LineView().front() == u',') Take(1, false);
      // Entries whose value is no text are left to the native class, whose
      // values a lookup reaches through the bundle's parent.
      const WideString text =
          textEntry ? UpdateBundleEntry(*Node, key, value, true, MaxPixels, MaxChars, Comment) : WideString();
      if (building && !text.empty()) {
        if (entriesWritten >= 1) Emit(u",");
        Emit(Input->GetLineBreak());
        Emit(u"      {");
        Emit(keyIsExpression ? key : u"\"" + JavaEscape(key) + u"\"");
        Emit(u", \"");
        Emit(JavaEscape(text));
        Emit(u"\"}");
        ++entriesWritten;
      }
    } else if (key.empty() && nested == 0) {
      while (!LineEmpty()) {
        const WideChar k = LineView().front();
        if (IsBlank(k) || k == u',' || k == u'}') break;
        key += Take(1, false);
      }
      // A comma where the key should be ("{, ...}"): passed over, so the
      // scan always moves on.
      if (key.empty())
        Take(1, false);
      else
        keyIsExpression = true;
    } else {
      // The comma between key and value, or a value that is no literal
      // (a constant, "new ..."): the entry is then no text.
      const WideChar taken = LineView().front();
      Take(1, false);
      if (nested == 0 && taken != u',' && !key.empty()) textEntry = false;
    }
  }
  // A localized source that would not compile is never written.
  if (building) {
    if (!renamed) CannotRewrite(SJavaListNoClass, 1);
    if (depth != 0) CannotRewrite(SJavaListUnbalanced, openLines.empty() ? Position().Line : openLines.back());
  }
  FlushOutput(false);
}

void ScanListBundleFile(TNode& node, const std::string& fileName, std::uint8_t copyFlags, bool stepStyle) {
  auto* target = dynamic_cast<TFileTarget*>(node.GetTarget());
  if (!target) return;
  TDocument* doc = node.GetDocument();
  const bool building = doc && doc->IsBuilding();
  TTask* task = GlobalTask();
  std::string output;
  if (building) {
    const TLanguage* language = doc->GetCurrentLanguage();
    output = target->LocalizedFile().GetFileNameForKind(fileName, language, false, lfkBundle);
    const WideString languageName = language ? language->GetDisplayName(false) : WideString();
    if (stepStyle)
      task->WriteCreatingVersionStep(fileName, output, languageName);
    else
      task->WriteCreatingVersion(fileName, output, false, languageName);
  } else if (stepStyle) {
    task->WriteFileStep(fileName);
  } else {
    task->WriteScanning(fileName, false);
  }
  TJavaListScanner scanner;
  scanner.FileName = fileName;
  scanner.CopyFlags = copyFlags;
  scanner.Node = &node;
  // The localized source holds ASCII only; a byte order mark is written
  // only after one in the input, since javac refuses a UTF-8 mark.
  const int bomMode = TGsTextFile::DetectFileBom(fileName) != 0 ? 1 : 2;
  scanner.Open(target, fileName, bomMode, output);
  scanner.Scan();
  task->Ok();
}

}  // namespace gs

// A VCL text form that can be read into the form model and written back: it
// keeps every line as it was read and, after a pass over the components
// (a scan or a build), writes again only the values a component changed.
// It knows what the control tests need: objects, plain values (numbers,
// 'strings' with #nn characters, identifiers, booleans, [sets]), string and
// number lists ( ... ), collections < item ... end > and binary { hex }.
#pragma once

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control_form_readers.h"
#include "formmodel/components/platform_properties.h"
#include "foundation/code_pages.h"
#include "platform/unicode.h"

namespace gs::formmodel_testing {

// Apply walks the lines with a stack of open objects and hands each value to its component, which
// may alter it in place. A value that renders differently afterwards is recorded under its line
// index, and Write puts the recorded texts in place of the original lines. The components are not
// owned here and have to outlive the passes that use them.
class TVclTextForm {
 public:
  using TMake = TVclTextFormReader::TMake;

  explicit TVclTextForm(std::string text) : text_(std::move(text)) {
    // getline drops the line feed, and Write adds one after every line, so a text without a final
    // line feed gains one.
    std::istringstream in(text_);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
  }

  // Reads every property into the components; the first pass makes them
  // through make, later passes find them again by their names.
  void Apply(TRadComponent& form, const TMake& make) {
    form_ = &form;
    make_ = make;
    // Changes belong to one pass. The lines themselves are not updated, so each pass reads the
    // original values again; made_ is kept, so the components are reused.
    changed_.clear();
    std::vector<TRadComponent*> stack;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::string t = Trim(lines_[i]);
      if (t.rfind("object ", 0) == 0 || t.rfind("inherited ", 0) == 0) {
        const std::size_t space = t.find(' ');
        const std::size_t colon = t.find(':');
        // For "object Label1: TLabel" the space is at 6 and the colon at 13, which gives the 6
        // characters "Label1" as the name and "TLabel" as the class.
        const std::string name = Trim(t.substr(space + 1, colon - space - 1));
        const std::string platformClass = Trim(t.substr(colon + 1));
        // The outermost object is the caller's form, so nothing is made for it.
        if (stack.empty()) {
          stack.push_back(&form);
          continue;
        }
        // A reference into the map: the first sight of a name inserts null, and the assignment
        // below fills that entry. Names have to be unique in the whole text, since a repeated one
        // would find the earlier component.
        TRadComponent*& component = made_[name];
        if (!component) {
          TVclOptions options;
          const AnsiString modelClass = ModelClassOf(options, platformClass);
          EXPECT_FALSE(modelClass.empty()) << platformClass;
          component = make_(stack.back(), Utf8ToWide(name), modelClass);
          component->SetTypeName(platformClass);
        }
        stack.push_back(component);
      } else if (t == "end") {
        // Closes an object. The "end" lines of collection items do not get here, because
        // ReadProperty consumes them.
        stack.pop_back();
      } else {
        // Moves to the last line of the property; the loop's own increment then steps past it.
        i = ReadProperty(i, *stack.back(), nullptr);
      }
    }
  }

  // The text with the values the last pass changed.
  std::string Write() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size();) {
      auto it = changed_.find(i);
      if (it != changed_.end()) {
        out += it->second.Text;
        // End is exclusive, so this skips the original lines that the recorded text replaces.
        i = it->second.End;
        continue;
      }
      out += lines_[i] + "\n";
      ++i;
    }
    return out;
  }
  bool Changed() const { return !changed_.empty(); }

  // A VCL string literal: 'text' parts and #nn characters.
  static WideString ParseString(const std::string& s) {
    // Reads 'It''s'#13#10 as It's followed by a carriage return and a line feed. The work is done
    // on UTF-16 units, so a quoted character beyond ASCII is kept whole.
    WideString out;
    const std::u16string wide = Utf8ToWide(s);
    for (std::size_t i = 0; i < wide.size();) {
      if (wide[i] == u'\'') {
        ++i;
        while (i < wide.size()) {
          // A doubled quote stands for one quote; it is tested before the single one, which would
          // end the part.
          if (wide[i] == u'\'' && i + 1 < wide.size() && wide[i + 1] == u'\'') {
            out += u'\'';
            i += 2;
          } else if (wide[i] == u'\'') {
            ++i;
            break;
          } else {
            out += wide[i++];
          }
        }
      } else if (wide[i] == u'#') {
        ++i;
        unsigned v = 0;
        while (i < wide.size() && wide[i] >= u'0' && wide[i] <= u'9') v = v * 10 + (wide[i++] - u'0');
        out += static_cast<char16_t>(v);
      } else {
        // Anything between the parts, such as a blank, is skipped.
        ++i;
      }
    }
    return out;
  }
  // The reverse of ParseString. Quotes open at the first printable ASCII character and close
  // before a #nn, so the text a, line feed, quote becomes 'a'#10''''. Empty text becomes a pair of
  // quotes.
  static std::string RenderString(const WideString& text) {
    std::string out;
    bool quoted = false;
    for (char16_t c : text) {
      if (c >= 0x20 && c < 0x7F) {
        if (!quoted) out += '\'';
        quoted = true;
        if (c == u'\'') out += '\'';
        out += static_cast<char>(c);
      } else {
        if (quoted) out += '\'';
        quoted = false;
        out += "#" + std::to_string(static_cast<unsigned>(c));
      }
    }
    if (quoted) out += '\'';
    return out.empty() ? "''" : out;
  }

 private:
  // One replacement: Text, line feeds included, stands for the lines from the map key up to but
  // not including End.
  struct TChange {
    std::size_t End;
    std::string Text;
  };

  static std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r");
    const std::size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  }
  static std::string Indent(const std::string& line) { return line.substr(0, line.find_first_not_of(' ')); }

  static bool IsStringLiteral(const std::string& v) { return !v.empty() && (v[0] == '\'' || v[0] == '#'); }

  // The kind follows from the look of the value, so the order counts: strings go first because
  // they may contain dots or digits, and floats go before integers because -1.5 also starts like
  // an integer. The value must not be empty, since its first character is read.
  static void Fill(TVclProperty& p, const std::string& value) {
    if (IsStringLiteral(value)) {
      p.Kind = vkText;
      p.Text = ParseString(value);
    } else if (value.front() == '[') {
      p.BeginSet();
      // Drops the brackets and splits at the commas: [akLeft, akTop] gives two members, [] gives
      // none.
      std::stringstream list(value.substr(1, value.size() - 2));
      for (std::string m; std::getline(list, m, ',');)
        if (!Trim(m).empty()) p.Members->push_back(Utf8ToWide(Trim(m)));
    } else if (value == "True" || value == "False") {
      p.Kind = vkBoolean;
      p.Boolean = value == "True";
    } else if (value.find('.') != std::string::npos && (std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '-')) {
      p.Kind = vkFloat;
      p.Float = std::stold(value);
    } else if (std::isdigit(static_cast<unsigned char>(value.front())) || value.front() == '-') {
      p.Kind = vkInteger;
      p.Integer = std::stoi(value);
    } else {
      p.Kind = vkIdent;
      p.Text = Utf8ToWide(value);
    }
  }
  // Called before and after a component sees the value, so a source spelling such as 1.500000000
  // does not count as a change; both calls give 1.5.
  static std::string Render(const TVclProperty& p) {
    switch (p.Kind) {
      case vkText:
        return RenderString(p.Text);
      case vkInteger:
        return std::to_string(p.Integer);
      case vkFloat: {
        char buffer[64];
        // The loop below trims zeros but leaves one after the point: 2.500000 becomes 2.5 and
        // 3.000000 becomes 3.0, which Fill again reads as a float.
        std::snprintf(buffer, sizeof buffer, "%.6Lf", p.Float);
        std::string s = buffer;
        while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
        return s;
      }
      case vkBoolean:
        return p.Boolean ? "True" : "False";
      default:
        return WideToUtf8(p.Text);
    }
  }

  // Form and component are set before the call, so they are in place while the component handles
  // the property.
  void Hand(TRadComponent& component, TVclProperty& p) {
    p.SetForm(form_);
    p.SetComponent(&component);
    component.ApplyVclProperty(p);
  }

  // Reads the property that starts at line i; the index of its last line.
  std::size_t ReadProperty(std::size_t i, TRadComponent& component, TVclProperty* parent) {
    const std::string line = lines_[i];
    const std::string t = Trim(line);
    // The first separator ends the name, so a string value may itself contain " = ".
    const std::size_t equals = t.find(" = ");
    EXPECT_NE(equals, std::string::npos) << t;
    const std::string name = t.substr(0, equals);
    const std::string value = t.substr(equals + 3);
    TVclProperty p(name, vkInteger);
    // Null for a property of the object itself; inside a collection it points to the collection's
    // property.
    p.Parent = parent;
    if (value == "{") {
      // Binary: hex lines up to the one that ends with '}'.
      std::string hex;
      std::size_t j = i + 1;
      for (;; ++j) {
        std::string h = Trim(lines_[j]);
        // The brace may follow the last digits or stand on a line of its own.
        const bool last = !h.empty() && h.back() == '}';
        if (last) h.pop_back();
        hex += h;
        if (last) break;
      }
      p.Kind = vkBinary;
      // Two hex digits make one byte.
      for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        p.Data.push_back(static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16)));
      const AnsiString before = p.Data;
      Hand(component, p);
      if (p.Data != before) {
        std::string text = line + "\n";
        static const char* digits = "0123456789ABCDEF";
        std::string row;
        for (std::size_t k = 0; k < p.Data.size(); ++k) {
          const auto b = static_cast<unsigned char>(p.Data[k]);
          row += digits[b >> 4];
          row += digits[b & 15];
          // A row holds 64 digits, that is 32 bytes: 40 bytes give one full row and one of 16
          // digits that ends with the brace.
          if (row.size() == 64 || k + 1 == p.Data.size()) {
            text += Indent(line) + "  " + row + (k + 1 == p.Data.size() ? "}" : "") + "\n";
            row.clear();
          }
        }
        // A changed binary value is replaced as a whole, from the name line to the closing brace.
        changed_[i] = {j + 1, text};
      }
      return j;
    }
    if (value == "(") {
      // A list: one value a line, the last one closed by ')'.
      p.BeginList();
      std::size_t j = i + 1;
      bool first = true;
      for (;; ++j) {
        std::string v = Trim(lines_[j]);
        // A string item that ends in a parenthesis is not mistaken for the end, because its last
        // character is the quote.
        const bool last = !v.empty() && v.back() == ')';
        if (last) v = Trim(v.substr(0, v.size() - 1));
        // One property object serves the whole list and moves on before each item but the first.
        if (!first) p.NextItem();
        first = false;
        Fill(p, v);
        const std::string before = Render(p);
        Hand(component, p);
        if (Render(p) != before) {
          const std::string indent = Indent(lines_[j]);
          // Replaces this item's line alone and puts back the parenthesis that was cut off the
          // last one.
          changed_[j] = {j + 1, indent + Render(p) + (last ? ")" : "") + "\n"};
        }
        if (last) break;
      }
      p.EndList();
      return j;
    }
    if (value == "<" || value == "<>") {
      p.BeginCollection();
      // The component sees the collection once before its items, then once at each item, and then
      // the item's properties through the recursion below.
      Hand(component, p);
      if (value == "<>") return i;
      std::size_t j = i + 1;
      bool first = true;
      for (;; ++j) {
        const std::string item = Trim(lines_[j]);
        if (item == "item") {
          if (!first) p.NextItem();
          first = false;
          Hand(component, p);
          continue;
        }
        // "end" closes an item and the loop goes on; "end>" closes the item and the collection
        // together.
        if (item == "end" || item == "end>") {
          if (item == "end>") break;
          continue;
        }
        // The nested property goes to the same component, with this collection as its parent, and
        // may span several lines.
        j = ReadProperty(j, component, &p);
      }
      p.EndCollection();
      return j;
    }
    Fill(p, value);
    const std::string before = Render(p);
    Hand(component, p);
    // Keeps indent and name as they were read: "  Width = 75" becomes "  Width = 80". The position
    // is searched in the untrimmed line.
    if (Render(p) != before) changed_[i] = {i + 1, line.substr(0, line.find(" = ") + 3) + Render(p) + "\n"};
    return i;
  }

  std::string text_;
  std::vector<std::string> lines_;
  std::map<std::size_t, TChange> changed_;
  // Components by object name, kept from pass to pass; plain pointers without ownership.
  std::map<std::string, TRadComponent*> made_;
  TRadComponent* form_ = nullptr;
  TMake make_;
};

}  // namespace gs::formmodel_testing

// Small readers of the two source forms the control-model tests feed: a
// VCL text form (object ... end, "Name = value" with numbers, 'strings',
// identifiers, booleans, [sets] and ( lists )), and the property lines of
// a .NET designer file ("this.name.Property = value;"). Each creates the
// components under the form by the built-in mapping (or by a model class
// named directly) and hands every property (the lines of a multi-line
// text joined into one, as form streams keep them) to ApplyVclProperty or
// ApplyNetProperty, as the form readers of the targets do.
#pragma once

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formmodel/components/platform_properties.h"
#include "platform/unicode.h"
#include "project/options/rad_options.h"

namespace gs::formmodel_testing {

// The model class of a platform class: the built-in mapping's, or the name
// itself when it is a model class.
inline AnsiString ModelClassOf(const TRadOptions& options, const AnsiString& platformClass) {
  // Registered model classes are tried first, so a form can name one that has no mapping entry. An
  // empty result means neither lookup knew the class, and both readers report that as a test
  // failure.
  if (TRadComponentFactory::Instance().IsRegistered(platformClass)) return platformClass;
  if (const TMapComponent* entry = options.DefaultMappings().Components.Find(platformClass)) return entry->ComponentClass;
  return {};
}

// Reads the text in one pass with a stack of open objects. The top of the stack receives the
// property lines and is the parent of the next nested object. The reader owns no component: make_
// creates each one and decides who keeps it, and form_ is a reference that must outlive the
// reader.
class TVclTextFormReader {
 public:
  using TMake = std::function<TRadComponent*(TRadComponent* parent, const WideString& name, const AnsiString& modelClass)>;
  TVclTextFormReader(TRadComponent& form, TMake make) : form_(form), make_(std::move(make)) {}

  void Read(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::vector<TRadComponent*> stack;
    while (std::getline(in, line)) {
      // Trimming drops the indentation and a trailing \r, so the exact comparison with "end" also
      // holds for files with CRLF line ends.
      const std::string t = Trim(line);
      if (t.empty()) continue;
      if (t.rfind("object ", 0) == 0) {
        const std::size_t colon = t.find(':');
        // In "object Label1: TLabel" the colon is at 13, so substr(7, 6) gives "Label1"; 7 is the
        // length of "object ".
        const std::string name = Trim(t.substr(7, colon - 7));
        const std::string platformClass = Trim(t.substr(colon + 1));
        // The outermost object stands for the form the caller has already made. Its name and class
        // are not used, and it goes on the stack so that its own property lines and children find
        // it.
        if (stack.empty()) {
          stack.push_back(&form_);
          continue;
        }
        TVclOptions options;
        const AnsiString modelClass = ModelClassOf(options, platformClass);
        EXPECT_FALSE(modelClass.empty()) << platformClass;
        TRadComponent* component = make_(stack.back(), Utf8ToWide(name), modelClass);
        // Several platform classes can share one model class, so the platform name is stored too.
        // It is set before the following property lines are applied because a model may depend on
        // it, as TRadComboBox does for TwwDBComboBox.
        component->SetTypeName(platformClass);
        stack.push_back(component);
      } else if (t == "end") {
        stack.pop_back();
      } else {
        // The first " = " splits the line, so "Caption = 'a = b'" keeps 'a = b' whole as the
        // value. As the line is trimmed, a match always has at least one character after it, which
        // Fill relies on.
        const std::size_t equals = t.find(" = ");
        ASSERT_NE(equals, std::string::npos) << t;
        const std::string name = t.substr(0, equals);
        std::string value = t.substr(equals + 3);
        TRadComponent* component = stack.back();
        // The size test keeps name.size() - 13 from wrapping below zero. Only the end of the name
        // is compared, so a prefixed name that ends in Lines.Strings is joined into one text as
        // well.
        if (value == "(" && name.size() >= 13 && name.compare(name.size() - 13, 13, "Lines.Strings") == 0) {
          ReadLines(in, *component, name);
        } else if (value == "(") {
          ReadList(in, *component, name);
        } else {
          // The kind given here is provisional; Fill chooses the real one from the value.
          TVclProperty property(name, vkInteger);
          Fill(property, value);
          Apply(*component, property);
        }
      }
    }
  }

 private:
  static std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r");
    const std::size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  }

  // The value must not be empty, since its first character is examined. True and False are tested
  // before the identifier branch, which would otherwise take them.
  static void Fill(TVclProperty& property, const std::string& value) {
    if (value.front() == '\'') {
      property.Kind = vkText;
      // Only the outer quotes come off: 'OK' has four characters with its quotes, and substr(1, 2)
      // leaves OK.
      property.Text = Utf8ToWide(value.substr(1, value.size() - 2));
    } else if (value.front() == '[') {
      property.BeginSet();
      // The brackets are cut off before splitting at the commas. For "[]" nothing is left to
      // split, so the set stays empty.
      std::string members = value.substr(1, value.size() - 2);
      std::stringstream list(members);
      std::string member;
      while (std::getline(list, member, ','))
        if (!Trim(member).empty()) property.Members->push_back(Utf8ToWide(Trim(member)));
    } else if (value == "True" || value == "False") {
      property.Kind = vkBoolean;
      property.Boolean = value == "True";
    } else if (std::isdigit(static_cast<unsigned char>(value.front())) || value.front() == '-') {
      property.Kind = vkInteger;
      property.Integer = std::stoi(value);
    } else {
      property.Kind = vkIdent;
      property.Text = Utf8ToWide(value);
    }
  }

  // A multi-line text comes as one property whose lines are joined.
  void ReadLines(std::istream& in, TRadComponent& component, const std::string& name) {
    // Reads on from the same stream as Read, which continues after the closing line.
    TVclProperty property(name, vkText);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
      std::string t = Trim(line);
      // The closing bracket may stand alone or follow the last string. A bracket inside the quotes
      // does not end the text, because such a line ends with a quote.
      const bool last = !t.empty() && t.back() == ')';
      if (last) t = Trim(t.substr(0, t.size() - 1));
      if (!t.empty()) {
        // A flag is used rather than a test for empty Text, so an empty first line still gets its
        // separator: '' followed by 'x' gives "\r\nx".
        if (!first) property.Text += u"\r\n";
        first = false;
        property.Text += Utf8ToWide(t.substr(1, t.size() - 2));
      }
      if (last) break;
    }
    Apply(component, property);
  }

  void ReadList(std::istream& in, TRadComponent& component, const std::string& name) {
    TVclProperty property(name, vkText);
    // One property object serves the whole list and is applied once per item. For A, B the calls
    // are BeginList, apply A, NextItem, apply B, EndList; an empty list applies nothing.
    property.BeginList();
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
      std::string t = Trim(line);
      const bool last = !t.empty() && t.back() == ')';
      if (last) t = Trim(t.substr(0, t.size() - 1));
      if (!t.empty()) {
        // An empty string '' still has its two quotes here, so it counts as an item and the items
        // after it keep their source positions.
        if (!first) property.NextItem();
        first = false;
        Fill(property, t);
        Apply(component, property);
      }
      if (last) break;
    }
    property.EndList();
  }

  void Apply(TRadComponent& component, TVclProperty& property) {
    // The form and component are set first because ApplyVclProperty receives nothing but the
    // property.
    property.SetForm(&form_);
    property.SetComponent(&component);
    component.ApplyVclProperty(property);
  }

  TRadComponent& form_;
  TMake make_;
};

// "this.<name> = new System.Windows.Forms.<Class>();" makes a component of
// the class the mapping gives the full name;
// "this.<name>.<Property> = <value>;" applies a property; the items of
// "this.<name>.Items.AddRange(new object[] { "a", "b" });" become the .resx
// item properties Items, Items1, ...
class TNetDesignerReader {
 public:
  using TMake = TVclTextFormReader::TMake;
  TNetDesignerReader(TRadComponent& form, TMake make) : form_(form), make_(std::move(make)) {}

  void Read(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    TNetOptions options;
    while (std::getline(in, line)) {
      const std::size_t start = line.find("this.");
      if (start == std::string::npos) continue;
      std::string t = line.substr(start + 5);
      if (!t.empty() && t.back() == ';') t.pop_back();
      const std::size_t dot = t.find('.');
      const std::size_t equals = t.find(" = ");
      // A creation line has no dot before " = ": in "label1 = new System.Windows.Forms.Label()"
      // the first dot comes later, while in "label1.Text = ..." it comes earlier. A missing dot
      // covers a model class named without a namespace.
      if (equals != std::string::npos && (dot == std::string::npos || dot > equals)) {
        const std::string name = t.substr(0, equals);
        std::string cls = t.substr(equals + 3);
        cls = cls.substr(4, cls.find('(') - 4);  // after "new "
        const AnsiString modelClass = ModelClassOf(options, cls);
        EXPECT_FALSE(modelClass.empty()) << cls;
        // A parent's creation line must come before its children's, because components_ yields
        // null for a name it does not hold yet. Children without an entry in parents_ go directly
        // on the form.
        TRadComponent* parent = parents_.count(name) ? components_[parents_[name]] : &form_;
        TRadComponent* c = make_(parent, Utf8ToWide(name), modelClass);
        c->SetTypeName(cls);
        components_[name] = c;
        continue;
      }
      const std::string name = t.substr(0, dot);
      // An unknown name gets a null entry here, which the assertion turns into a failure that ends
      // the reading.
      TRadComponent* component = components_[name];
      ASSERT_NE(component, nullptr) << line;
      const std::string rest = t.substr(dot + 1);
      if (rest.rfind("Items.AddRange(", 0) == 0) {
        int index = 0;
        // q is on an opening quote. The inner find reaches its closing quote and the outer one
        // starts behind it, so the separators between items are skipped.
        for (std::size_t q = rest.find('"'); q != std::string::npos; q = rest.find('"', rest.find('"', q + 1) + 1)) {
          const std::size_t end = rest.find('"', q + 1);
          TNetProperty property(index == 0 ? "Items" : "Items" + std::to_string(index));
          property.Kind = nkText;
          property.Value = Utf8ToWide(rest.substr(q + 1, end - q - 1));
          Apply(*component, property);
          ++index;
        }
        continue;
      }
      const std::size_t e = rest.find(" = ");
      TNetProperty property(rest.substr(0, e));
      Fill(property, rest.substr(e + 3));
      Apply(*component, property);
    }
  }

  // The parent a child is made in: "tabPage1" on "tabControl1".
  void SetParent(const std::string& child, const std::string& parent) { parents_[child] = parent; }
  TRadComponent* Find(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second;
  }

 private:
  // The position in the list is the value handed to the setter, so the order of the names in Fill
  // matters. ADD_FAILURE is used because ASSERT macros cannot return from a function with a
  // result.
  static std::uint8_t IndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<std::uint8_t>(i);
    ADD_FAILURE() << "unknown value " << name;
    return 0;
  }

  static void Fill(TNetProperty& property, const std::string& value) {
    // The part after the last dot: "System.Drawing.ContentAlignment.MiddleRight" gives
    // "MiddleRight", which is index 5 in the list below.
    auto tail = [&value] { return value.substr(value.rfind('.') + 1); };
    // Quoted text is recognised first, so a caption that happens to contain "TabAlignment." stays
    // text.
    if (value.front() == '"') {
      property.Kind = nkText;
      property.Value = Utf8ToWide(value.substr(1, value.size() - 2));
    } else if (value == "true" || value == "false") {
      property.SetBoolean(value == "true");
    } else if (value.find("ContentAlignment.") != std::string::npos) {
      property.SetContentAlignment(IndexOf({"BottomCenter", "BottomLeft", "BottomRight", "MiddleCenter", "MiddleLeft",
                                            "MiddleRight", "TopCenter", "TopLeft", "TopRight"},
                                           tail()));
    } else if (value.find("TabAlignment.") != std::string::npos) {
      property.SetTabAlignment(IndexOf({"Bottom", "Left", "Right", "Top"}, tail()));
    } else if (value.find("PictureBoxSizeMode.") != std::string::npos) {
      property.SetSizeMode(IndexOf({"AutoSize", "CenterImage", "Normal", "StretchImage"}, tail()));
    } else if (value.rfind("new System.Drawing.Point(", 0) == 0 || value.rfind("new System.Drawing.Size(", 0) == 0) {
      const std::size_t open = value.find('(');
      // std::stoi skips leading blanks and stops at the first character that is not a digit, so
      // "(12, 34)" gives 12 here and 34 after the comma.
      const int a = std::stoi(value.substr(open + 1));
      const int b = std::stoi(value.substr(value.find(',') + 1));
      if (value.find("Point") != std::string::npos)
        property.SetPoint(TGsPoint{a, b});
      else
        property.SetSize(TGsSize{a, b});
    } else {
      // Anything left must start with a number; std::stoll throws for other text, such as an
      // enumeration not handled above.
      property.SetInteger(std::stoll(value));
    }
  }

  void Apply(TRadComponent& component, TNetProperty& property) {
    property.SetForm(&form_);
    property.SetComponent(&component);
    component.ApplyNetProperty(property);
  }

  TRadComponent& form_;
  TMake make_;
  // Plain pointers by designer name; the components belong to whoever make_ gave them to.
  std::map<std::string, TRadComponent*> components_;
  // Child name to parent name. Entries must be set before Read, which consults them when it
  // creates the child.
  std::map<std::string, std::string> parents_;
};

}  // namespace gs::formmodel_testing

// Designer-code scanners: a light, line-oriented reading of the statements
// that Windows Forms designers generate in C#, J#, Visual Basic .NET and
// Delphi .NET, giving the component tree of a form (which components exist,
// of which .NET types, and which contains which) and a few property
// assignments the .resx does not carry. Without a designer source the tree
// comes from the designer metadata of the .resx. In namespace-only mode a
// scanner stops at the namespace statement. Lines that match no pattern are
// ignored: nothing here is a compiler.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formmodel/components/platform_properties.h"
#include "platform/text_types.h"

namespace gs {

class TGsXmlTag;

class TNetComponent {
 public:
  TNetComponent(WideString name, WideString typeName) : Name(std::move(name)), TypeName(std::move(typeName)) {}

  WideString Name;
  WideString TypeName;  // the .NET class name as written
  TNetComponent* Parent = nullptr;
  std::vector<std::unique_ptr<TNetComponent>> Items;  // the child components, owned
};

// A property assignment found in the source; ComponentName is empty for the
// form itself.
class TNetSourceProperty : public TNetProperty {
 public:
  WideString ComponentName;
};

class TNetScanner {
 public:
  virtual ~TNetScanner();

  // Reads the designer source; resxRoot is the root element of the form's
  // (neutral) .resx for type lookups, and may be nil in namespace-only mode.
  virtual void Scan(const std::string& fileName, TGsXmlTag* resxRoot) = 0;

  TNetComponent* AddComponent(const WideString& name, const WideString& typeName);
  // Depth-first through the top-level components in order.
  TNetComponent* FindComponent(const WideString& name) const;
  void SetComponentParent(const WideString& childName, TNetComponent* parent);
  TNetComponent* GetComponent(int index) const;
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  void AddProperty(std::unique_ptr<TNetSourceProperty> property) { properties_.push_back(std::move(property)); }
  const std::vector<std::unique_ptr<TNetSourceProperty>>& Properties() const { return properties_; }
  TNetComponent* CurrentComponent() const { return current_; }
  bool SameName(const WideString& a, const WideString& b) const;
  static bool IsCollectionAdd(std::u16string_view line);

  bool CaseSensitive = true;
  WideString Namespace;
  bool NamespaceOnly = false;

 protected:
  // The designer metadata of the .resx (">>name.Type" and the like with a value).
  void ReadMetadata(TGsXmlTag* resxRoot);
  const WideString* Metadata(const WideString& name) const;
  // Re-parents as the statement says; thisWord is "this" (C#) or "Self"
  // (Delphi); Delphi's AddRange lists its items in parentheses.
  void ParseCollectionAdd(const WideString& statement, const char16_t* thisWord, bool parenthesisedRange);
  void ParseAddArguments(const WideString& rest, TNetComponent* container, bool parenthesisedRange);
  bool IsThisWord(const WideString& word, const char16_t* thisWord) const;
  TNetComponent* FindIn(TNetComponent& component, const WideString& name) const;

  std::map<WideString, WideString> metadata_;
  bool haveResx_ = false;

 private:
  TNetComponent* FindComponentIn(const std::vector<std::unique_ptr<TNetComponent>>& list,
                                 const WideString& name) const;
  std::vector<std::unique_ptr<TNetComponent>> components_;
  std::vector<std::unique_ptr<TNetSourceProperty>> properties_;
  TNetComponent* current_ = nullptr;
};

class TResxNetScanner : public TNetScanner {
 public:
  void Scan(const std::string& fileName, TGsXmlTag* resxRoot) override;
};

class TCSharpAndJavaScanner : public TNetScanner {
 public:
  void Scan(const std::string& fileName, TGsXmlTag* resxRoot) override;

 private:
  void ParseMainView(const WideString& statement);
  void ParseAssignment(const WideString& text);
};

class TVisualBasicNetScanner : public TNetScanner {
 public:
  void Scan(const std::string& fileName, TGsXmlTag* resxRoot) override;
};

class TDelphiNetScanner : public TNetScanner {
 public:
  TDelphiNetScanner() { CaseSensitive = false; }
  void Scan(const std::string& fileName, TGsXmlTag* resxRoot) override;
};

// The Windows colour value (red in the low byte) of a System.Drawing colour
// name, white for an unknown one; and of a system colour name
// (0x80000000 + index, Control for an unknown one).
std::int64_t NetNamedColor(std::u16string_view name);
std::int64_t NetSystemColor(std::u16string_view name);

// The text before the first character of set, removed with that character
// from text; the whole text (leaving it empty) when none occurs.
WideString CutAt(WideString& text, std::u16string_view set);
// The second "."-separated part of a dotted name, or the first when there
// is only one.
WideString SecondPart(const WideString& dotted);

}  // namespace gs

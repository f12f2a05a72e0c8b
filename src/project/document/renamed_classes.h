// The table of class names that older project files use and the current
// system calls otherwise, the project's summary (author, organization,
// description) and one per-language output-encoding choice of a target.
#pragma once

#include <memory>
#include <string>

#include "foundation/code_pages.h"
#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "platform/text_types.h"

namespace gs {

class TClassItem : public TGsObject {
  GS_OBJECT(TClassItem)
 public:
  TClassItem() = default;
  TClassItem(AnsiString oldName, AnsiString newName)
      : OldName(std::move(oldName)), NewName(std::move(newName)) {}
  // Copied and compared through the table; not written.
  const TGsFieldTable* GetFieldTable() const override;
  // By OldName, ordinal and with letter case.
  int Compare(const TGsObject& other) const override;

  AnsiString OldName;
  AnsiString NewName;
};

class TClassList {
 public:
  TClassList();
  virtual ~TClassList();
  TClassList(const TClassList&) = delete;
  TClassList& operator=(const TClassList&) = delete;

  void Add(const AnsiString& oldName, const AnsiString& newName);
  int Count() const { return items_.Count(); }
  TClassItem* GetItem(int index) const { return items_.ItemAs<TClassItem>(index); }
  TClassItem* Find(const AnsiString& name) const;
  // One lookup: a name not in the table passes unchanged.
  AnsiString MapClassName(const AnsiString& name) const;

 private:
  TMyList items_{true};
};

// The table of renamed classes of the project files.
class TDocumentClassList : public TClassList {
 public:
  TDocumentClassList();
};

class TDocumentSummary : public TGsXmlObject {
  GS_OBJECT(TDocumentSummary)
 public:
  WideString GetTagName() const override { return u"summary"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  const TGsFieldTable* GetFieldTable() const override;
  bool IsEmpty() const { return Author.empty() && Organization.empty() && Description.empty(); }

  WideString Author;
  WideString Organization;
  WideString Description;
};

class TEncodingItem : public TGsObject {
  GS_OBJECT(TEncodingItem)
 public:
  TEncodingItem() = default;
  TEncodingItem(AnsiString languageCode, AnsiString encodingName)
      : LanguageCode(std::move(languageCode)), EncodingName(std::move(encodingName)) {}
  // Copied and compared through the table; not written.
  const TGsFieldTable* GetFieldTable() const override;
  // The family of the encoding in the code-page table; efAnsi (family 4)
  // for a name the table does not hold.
  TGsEncodingFamily GetEncodingFamily() const;

  AnsiString LanguageCode;
  AnsiString EncodingName;
};

}  // namespace gs

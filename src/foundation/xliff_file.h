// XLIFF 1.0 to 1.2: a reader that reports every translation unit through an
// event while it streams the file, and the writer: the exchange export opens
// the file and its "file" element, the project tree writes its nodes as
// groups and its rows as translation units. Also the table of the
// standard's datatype values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/project_languages.h"
#include "foundation/xml_document.h"

namespace gs {

class TXliffFile : public TGsXmlFileObject {
 public:
  static constexpr std::uint8_t kWriteEmptyTarget = 1;
  static constexpr std::uint8_t kWriteNotes = 2;
  static constexpr int kDataTypeCount = 54;

  TXliffFile();
  ~TXliffFile() override;

  // version 0 "1.0" (with the standard's DTD), 1 "1.1" (with its namespace).
  void BeginWrite(const std::string& fileName, int version, TGsTextFileFormat format = tffUtf8);
  void EndWrite();
  bool CancelWrite() { return Xml->CancelWrite(); }
  // dataType is an index into the datatype table.
  void BeginFile(const WideString& sourceFile, int dataType, const WideString& sourceLanguage,
                 const WideString& targetLanguage);
  void EndFile() { Xml->WriteEndTag(); }
  void BeginBody() { Xml->WriteStartTag(u"body"); }
  void EndBody() { Xml->WriteEndTag(); }
  void BeginGroup(TGsXmlAttributes& attributes) { Xml->WriteStartTag(u"group", &attributes); }
  void BeginGroupWithId(const WideString& id, int dataType);
  void EndGroup() { Xml->WriteEndTag(); }
  void WriteTransUnit(const WideString& id, const WideString& source, const WideString& note,
                      const WideString& target);

  // The exactly equal entry of the datatype table, 0 when none.
  static int DataTypeIndex(std::u16string_view name);
  static const char16_t* DataTypeName(int index);
  static const char16_t* VersionText(int version);

  std::uint8_t Options = kWriteEmptyTarget | kWriteNotes;

  // One translation unit as Read reports it. Texts leave inline codes out
  // (the text of "g" and "mrk" stays); languages are locale codes ("de_DE")
  // of the unit's "file" element, the target's own xml:lang first.
  struct TUnit {
    WideString Id, ResName, ResType;
    WideString Source, Target;
    bool HasTarget = false;
    WideString State;        // of the target; empty when it has none
    bool Approved = false;   // the unit's approved="yes"
    WideString Note;         // the unit's notes, one a line
    WideString TargetNote;   // the notes that annotate the target
    AnsiString SourceLanguage, TargetLanguage;
  };
  using UnitEvent = std::function<void(const TUnit& unit, int percent, bool& cancel)>;

  // Streams the file (a strict read) and reports each unit; a handler that
  // sets cancel stops the reading.
  void Read(const std::string& fileName);
  UnitEvent OnUnit;
  // The languages of the "file" elements, each once, in order.
  TGsProjectLanguages SourceLanguages, TargetLanguages;
  // What the units held.
  bool FoundNotes = false;
  bool FoundStates = false;
};

}  // namespace gs

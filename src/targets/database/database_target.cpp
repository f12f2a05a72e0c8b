/*
 * Keeps the settings of a database whose texts are to be localized, and runs the scan and build
 * over its tables. A target owns one connection and a list of table descriptions, and a table
 * description owns its columns and, for some methods, nested language tables. These are read from
 * and written to the project file, with separate readers for the older tag form. Process opens the
 * connection, pairs a description with its node by table name and lets the node do the work that
 * the table's method calls for. The setters compare first, so the project is marked modified only
 * by a real change.
 */
#include "targets/database/database_target.h"

#include <filesystem>

#include "foundation/scope_exit.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "project/model/data_nodes.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "project/targets/localized_file.h"
#include "project/document/task.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "targets/database/database_target_strings.h"
#include "db/database.h"
#include "db/db_helpers.h"
#include "db/sqlite_provider.h"

namespace gs {

namespace fs = std::filesystem;

namespace {

// Tag trees also hold nodes that are not elements, so the readers filter with this before they
// look at a name. An element without content, such as <field/>, has its own kind and must pass
// too.
bool IsTableElement(const TGsXmlTag& tag) { return tag.Kind == xnElement || tag.Kind == xnEmptyElement; }

// Table and column names are matched without regard to case. Language codes are not: the lookups
// by language compare them exactly.
bool TargetSameName(std::u16string_view a, std::u16string_view b) { return CompareTextNoCase(a, b) == 0; }

// The project-file names of the field types. Names of the older field-type
// list that this layer folds into one type read as that type.
struct TFieldTypeName {
  const char16_t* Name;
  std::uint8_t Type;
};
// The first entry of a type supplies the name that is written back, so a type's own name must
// stand before the older names folded into it. For example, ftCurrency is read as ftFloat and
// saved as ftFloat.
constexpr TFieldTypeName kFieldTypeNames[] = {
    {u"ftUnknown", ftUnknown},     {u"ftString", ftString},       {u"ftSmallint", ftSmallint},
    {u"ftInteger", ftInteger},     {u"ftBoolean", ftBoolean},     {u"ftFloat", ftFloat},
    {u"ftDateTime", ftDateTime},   {u"ftBlob", ftBlob},           {u"ftMemo", ftMemo},
    {u"ftWideString", ftWideString}, {u"ftLargeint", ftLargeint}, {u"ftWord", ftInteger},
    {u"ftAutoInc", ftInteger},     {u"ftCurrency", ftFloat},      {u"ftBCD", ftFloat},
    {u"ftFMTBcd", ftFloat},        {u"ftDate", ftDateTime},       {u"ftTime", ftDateTime},
    {u"ftTimeStamp", ftDateTime},  {u"ftFixedChar", ftString},    {u"ftFmtMemo", ftMemo},
    {u"ftGraphic", ftBlob},        {u"ftBytes", ftBlob},          {u"ftVarBytes", ftBlob},
};

// The connection's attribute form as the target's "connection" element.
class TConnectionElement : public TGsXmlObject {
 public:
  explicit TConnectionElement(const TGsDatabase& db) : db_(db) {}
  WideString GetTagName() const override { return u"connection"; }
  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  void WriteAttributes(TGsXmlAttributes& attributes) const override { db_.WriteToAttributes(attributes); }
  const char* ClassName() const override { return "TConnectionElement"; }
  // The wrapper is built around an existing connection just to be written, so there is nothing to
  // create an empty one from.
  std::unique_ptr<TGsObject> CreateSameClass() const override { return nullptr; }

 private:
  // Not owned. The connection must outlive the wrapper, which holds in WriteChildren because the
  // wrapper is a temporary there.
  const TGsDatabase& db_;
};

bool SameConnection(const TGsDatabase& a, const TGsDatabase& b) {
  // The connection's own comparison leaves out the credentials; a changed
  // user name or password is a changed setting all the same.
  return a.IsEqual(b) && a.GetUserName() == b.GetUserName() && a.GetPassword() == b.GetPassword();
}

// Gives an empty name when the target has no document or the document has no current language, so
// callers need no check of their own.
WideString CurrentLanguageName(const TTarget& target) {
  TDocument* doc = target.GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  return language ? language->GetDisplayName(false) : WideString();
}

}  // namespace

// ---------------------------------------------------------------------------
// Field types

WideString FieldTypeName(std::uint8_t type) {
  for (const TFieldTypeName& entry : kFieldTypeNames)
    if (entry.Type == type) return entry.Name;
  // A type that is not in the list has no name, and the result is empty.
  return {};
}

// The match is exact, including case. An empty result means the name is unknown, which lets the
// caller tell it from a type that was read.
std::optional<std::uint8_t> FieldTypeFromName(std::u16string_view name) {
  for (const TFieldTypeName& entry : kFieldTypeNames)
    if (name == entry.Name) return entry.Type;
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// TGsDatabaseObject

TGsDatabaseObject::~TGsDatabaseObject() = default;

// Takes ownership. The returned pointer stays good while the child remains in this object, even
// when the list grows, because growth moves the owning pointers and not the children.
TGsDatabaseObject* TGsDatabaseObject::AddChild(std::unique_ptr<TGsDatabaseObject> child) {
  children_.push_back(std::move(child));
  return children_.back().get();
}

const TGsFieldTable* TGsDatabaseObject::GetFieldTable() const {
  // Static, because the field table is handed out by address and must outlive the call. Derived
  // classes pass this table as the parent of their own, which is how name and lang reach them.
  static const TGsPersistentField fields[] = {GsField(u"name", &TGsDatabaseObject::Name),
                                              GsField(u"lang", &TGsDatabaseObject::Lang)};
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

// The declared fields, then a copy of every child.
void TGsDatabaseObject::Assign(const TGsObject& source) {
  const auto& other = GsCast<TGsDatabaseObject>(source);
  // Without this check, assigning an object to itself would clear the very children that are about
  // to be copied.
  if (&other == this) return;
  TGsXmlObject::Assign(source);
  children_.clear();
  for (const auto& child : other.children_) {
    // The copy is created through the child itself, so a field stays a field and a nested table
    // stays a table. The cast below relies on a child creating an object of its own family.
    std::unique_ptr<TGsObject> copy = child->CreateSameClass();
    copy->Assign(*child);
    children_.emplace_back(static_cast<TGsDatabaseObject*>(copy.release()));
  }
}

// Children are compared pairwise by position, so the same columns in another order count as a
// difference.
bool TGsDatabaseObject::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TGsDatabaseObject*>(&other);
  if (!o || !TGsXmlObject::IsEqual(other) || o->children_.size() != children_.size()) return false;
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (!children_[i]->IsEqual(*o->children_[i])) return false;
  return true;
}

void TGsDatabaseObject::WriteChildren(TGsXmlFile& file) const {
  for (const auto& child : children_) child->WriteAsChild(file);
}

// In the older form an EXCLUDED tag carries the name as its text, while the other tags passed here
// carry it in the NAME attribute.
WideString TGsDatabaseObject::OldName(TGsXmlTag& tag) {
  if (tag.Name == u"EXCLUDED") return tag.Value;
  return tag.ReadString(u"NAME");
}

// ---------------------------------------------------------------------------
// TGsDatabaseField

TGsDatabaseField* TGsDatabaseField::FindLanguageColumn(const WideString& code) const {
  // An empty code would otherwise match the first child without a language, which is not a
  // language column.
  if (code.empty()) return nullptr;
  for (int i = 0; i < ChildCount(); ++i)
    if (GetField(i)->Lang == code) return GetField(i);
  return nullptr;
}

const TGsFieldTable* TGsDatabaseField::GetFieldTable() const {
  // By the type's name; a missing or unknown name keeps the type in hand.
  static const TGsFieldHooks type{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& f = static_cast<const TGsDatabaseField&>(o);
        // A type of zero is left out of the file.
        if (f.Type != 0) a.WriteString(u"type", FieldTypeName(f.Type));
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        if (auto type = FieldTypeFromName(a.ReadString(u"type"))) static_cast<TGsDatabaseField&>(o).Type = *type;
      },
      GsCopyMember<&TGsDatabaseField::Type>,
      GsEqualMember<&TGsDatabaseField::Type>,
      [](TGsObject& o) { static_cast<TGsDatabaseField&>(o).Type = 0; },
      [](TGsObject& o) { static_cast<TGsDatabaseField&>(o).Type = ftMemo; },
  };
  static const TGsPersistentField fields[] = {GsField(u"tagged", &TGsDatabaseField::Tagged, false),
                                              GsHookField(u"type", &type)};
  // Chaining to the base table adds the name and lang fields to those declared here.
  static const TGsFieldTable table{TGsDatabaseObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// Clears first, so reading into an object that was already filled does not pile up columns. A
// nested field element becomes a child column through the same method, to whatever depth the file
// has.
void TGsDatabaseField::ReadFromTag(TGsXmlTag& tag) {
  ClearChildren();
  GsReadFields(*this, tag.Attributes);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsTableElement(*child) || child->Name != u"field") continue;
    auto field = std::make_unique<TGsDatabaseField>();
    field->ReadFromTag(*child);
    AddChild(std::move(field));
  }
}

void TGsDatabaseField::ReadOldTag(TGsXmlTag& tag) {
  // These two tags hold just a column name as their text, with no attributes or nested columns to
  // read.
  if (tag.Name == u"COMMENTFIELD" || tag.Name == u"LANGIDFIELD") {
    Name = tag.Value;
    return;
  }
  Name = OldName(tag);
  if (tag.Name == u"TAGFIELD") Tagged = true;
  // Nested columns are read for FIELD tags alone; the other kinds are complete with their name and
  // the tagged flag.
  if (tag.Name != u"FIELD") return;
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsTableElement(*child) || child->Name != u"FIELD") continue;
    auto field = std::make_unique<TGsDatabaseField>();
    field->ReadOldTag(*child);
    AddChild(std::move(field));
  }
}

// ---------------------------------------------------------------------------
// TGsDatabaseTable

void TGsDatabaseTable::SetKey(const WideString& key) {
  // The split list always belongs to the current key_, so an unchanged key needs no new split.
  // Change key_ through this method, or keyList_ goes stale.
  if (key == key_) return;
  key_ = key;
  keyList_.clear();
  WideString item;
  // Inside quotes, separators are ordinary characters. The any flag records that a quote was seen,
  // so that "" still yields an empty item, while a run of separators yields none. For example, id;
  // "second key" gives id and then second key: the semicolon ends id, the space after it finds
  // nothing to add, and the quoted space is kept.
  bool quoted = false, any = false;
  for (char16_t c : key) {
    if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == u';' || c == u' ')) {
      if (any || !item.empty()) keyList_.push_back(item);
      item.clear();
      any = false;
    } else {
      item += c;
    }
  }
  // The last item has no separator after it and is added here.
  if (any || !item.empty()) keyList_.push_back(item);
}

// The children may also include language tables, so the cast picks out the columns. Their order is
// kept, and the pointers remain owned by this table.
std::vector<TGsDatabaseField*> TGsDatabaseTable::Fields() const {
  std::vector<TGsDatabaseField*> out;
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* field = dynamic_cast<TGsDatabaseField*>(GetChild(i))) out.push_back(field);
  return out;
}

std::vector<TGsDatabaseField*> TGsDatabaseTable::TaggedFields() const {
  std::vector<TGsDatabaseField*> out;
  for (TGsDatabaseField* field : Fields())
    if (field->Tagged) out.push_back(field);
  return out;
}

// Searches the direct columns; language columns nested under a field are not looked at.
TGsDatabaseField* TGsDatabaseTable::FindField(const WideString& name) const {
  for (TGsDatabaseField* field : Fields())
    if (TargetSameName(field->Name, name)) return field;
  return nullptr;
}

// Columns carry a language too, so a child must be a table as well as match the code. An empty
// code finds nothing, as it would otherwise match a table without a language.
TGsDatabaseTable* TGsDatabaseTable::FindLanguageTable(const WideString& code) const {
  if (code.empty()) return nullptr;
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* table = dynamic_cast<TGsDatabaseTable*>(GetChild(i)); table && table->Lang == code) return table;
  return nullptr;
}

const TGsFieldTable* TGsDatabaseTable::GetFieldTable() const {
  // Setting the key splits it into its column names.
  static const TGsFieldHooks key{
      [](const TGsObject& o, TGsXmlAttributes& a) { a.WriteString(u"key", static_cast<const TGsDatabaseTable&>(o).key_); },
      [](TGsObject& o, const TGsXmlAttributes& a) { static_cast<TGsDatabaseTable&>(o).SetKey(a.ReadString(u"key")); },
      [](TGsObject& o, const TGsObject& s) {
        // Copying goes through SetKey so that the split column list is rebuilt along with the
        // text.
        static_cast<TGsDatabaseTable&>(o).SetKey(static_cast<const TGsDatabaseTable&>(s).key_);
      },
      GsEqualMember<&TGsDatabaseTable::key_>,
      [](TGsObject& o) { static_cast<TGsDatabaseTable&>(o).SetKey({}); },
      [](TGsObject& o) { static_cast<TGsDatabaseTable&>(o).SetKey(u"id,\"second key\""); },
  };
  static const TGsPersistentField fields[] = {
      GsEnumField<&TGsDatabaseTable::Method>(u"method", nullptr, 0),
      GsHookField(u"key", &key),
      GsField(u"comment", &TGsDatabaseTable::Comment),
      GsField(u"langid", &TGsDatabaseTable::LangId),
  };
  static const TGsFieldTable table{TGsDatabaseObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// Attributes are read first, then the children in file order. Elements with other names are
// ignored, and a nested table is read by this same method.
void TGsDatabaseTable::ReadFromTag(TGsXmlTag& tag) {
  ClearChildren();
  GsReadFields(*this, tag.Attributes);
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsTableElement(*child)) continue;
    if (child->Name == u"field") {
      auto field = std::make_unique<TGsDatabaseField>();
      field->ReadFromTag(*child);
      AddChild(std::move(field));
    } else if (child->Name == u"table") {
      auto table = std::make_unique<TGsDatabaseTable>();
      table->ReadFromTag(*child);
      AddChild(std::move(table));
    }
  }
}

void TGsDatabaseTable::ReadOldTag(TGsXmlTag& tag) {
  ClearChildren();
  Name = OldName(tag);
  // The method is derived from the children that follow. A FIELD means localized columns, a
  // TAGFIELD language rows and a TABLE language tables. With none of these the table stays
  // excluded, so an EXCLUDED column on its own does not bring it into processing. If several kinds
  // occur, the last one read decides.
  Method = dmExcluded;
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsTableElement(*child)) continue;
    const WideString& n = child->Name;
    if (n == u"TABLE") {
      auto table = std::make_unique<TGsDatabaseTable>();
      table->ReadOldTag(*child);
      AddChild(std::move(table));
      Method = dmLanguageTable;
    } else if (n == u"FIELD" || n == u"TAGFIELD" || n == u"EXCLUDED") {
      auto field = std::make_unique<TGsDatabaseField>();
      field->ReadOldTag(*child);
      AddChild(std::move(field));
      if (n == u"FIELD") Method = dmLocalizedColumns;
      if (n == u"TAGFIELD") Method = dmLanguageRows;
    } else if (n == u"COMMENTFIELD" || n == u"LANGIDFIELD") {
      auto field = std::make_unique<TGsDatabaseField>();
      // The column name goes into the table's own setting, and the column is also kept as a child,
      // so it still turns up in Fields and FindField.
      field->ReadOldTag(*child);
      (n == u"COMMENTFIELD" ? Comment : LangId) = field->Name;
      AddChild(std::move(field));
    } else if (n == u"IDXFIELDS") {
      SetKey(child->Value);
    }
  }
}

// ---------------------------------------------------------------------------
// TGsDatabaseTables

bool TGsDatabaseTables::Add(std::unique_ptr<TGsDatabaseTable> table) {
  // Keeps the list sorted by name without regard to case, and free of duplicates. With Alpha and
  // Gamma present, beta stops at Gamma and is inserted before it, while GAMMA stops at the same
  // place and is refused. A refused table is destroyed, since ownership was already passed in.
  auto it = tables_.begin();
  while (it != tables_.end() && CompareTextNoCase((*it)->Name, table->Name) < 0) ++it;
  if (it != tables_.end() && TargetSameName((*it)->Name, table->Name)) return false;
  tables_.insert(it, std::move(table));
  return true;
}

// Adds to what is already here. Where both lists have a name, the table already present stays and
// the copy is dropped; call Assign to replace the contents.
void TGsDatabaseTables::CopyFrom(const TGsDatabaseTables& other) {
  for (const auto& table : other.tables_) {
    auto copy = std::make_unique<TGsDatabaseTable>();
    copy->Assign(*table);
    Add(std::move(copy));
  }
}

void TGsDatabaseTables::Assign(const TGsDatabaseTables& other) {
  // Clearing would empty the source as well if both are the same list.
  if (&other == this) return;
  Clear();
  CopyFrom(other);
}

// Both lists are sorted, so comparing by position is enough. Names are compared exactly here, so a
// change of case alone counts as a difference although the lookup would not notice it.
bool TGsDatabaseTables::IsEqualTo(const TGsDatabaseTables& other) const {
  if (other.Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (GetTable(i)->Name != other.GetTable(i)->Name || !GetTable(i)->IsEqual(*other.GetTable(i))) return false;
  return true;
}

TGsDatabaseTable* TGsDatabaseTables::FindTable(std::u16string_view name) const {
  for (const auto& table : tables_)
    if (TargetSameName(table->Name, name)) return table.get();
  return nullptr;
}

// Tables are added to the current list, and a second tag with the same name is dropped by Add.
void TGsDatabaseTables::ReadOldTag(TGsXmlTag& tag) {
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsTableElement(*child)) continue;
    auto table = std::make_unique<TGsDatabaseTable>();
    table->ReadOldTag(*child);
    Add(std::move(table));
  }
}

// ---------------------------------------------------------------------------
// Nodes

TStringLink* TDatabaseNode::FindOrCreateLink(const WideString& name) {
  // The cast holds because the link class passed to the base lookup is the one cast to.
  return static_cast<TStringLink*>(TNode::FindOrCreateLink(name, LinkClassOf<TStringLink>()));
}

TDatabaseFieldNode::~TDatabaseFieldNode() { FreeLinks(); }

const TBitmap* TDatabaseFieldNode::GetBitmap() const { return DataFormatBitmap("Field"); }

TDatabaseTableNode::~TDatabaseTableNode() { FreeLinks(); }

const TBitmap* TDatabaseTableNode::GetBitmap() const { return DataFormatBitmap("Table"); }

TDatabaseTarget* TDatabaseTableNode::GetDatabaseTarget() const { return dynamic_cast<TDatabaseTarget*>(GetTarget()); }

// Looked up by name at each call and not stored, because replacing the target's tables destroys
// the old descriptions. Null when the node is not under a database target or the target no longer
// has the table.
TGsDatabaseTable* TDatabaseTableNode::GetTable() const {
  TDatabaseTarget* target = GetDatabaseTarget();
  return target ? target->FindTable(GetName()) : nullptr;
}

// An existing node is marked used and returned, so scanning again reuses it together with its
// links. A new node is owned by this table node, and the caller gets a plain pointer.
TDatabaseFieldNode* TDatabaseTableNode::FindOrCreateFieldNode(const WideString& name) {
  if (auto* node = dynamic_cast<TDatabaseFieldNode*>(FindNode(name, NodeClassOf<TDatabaseFieldNode>()))) {
    node->MarkUsed();
    return node;
  }
  auto node = std::make_unique<TDatabaseFieldNode>();
  node->SetName(name);
  return static_cast<TDatabaseFieldNode*>(AddChild(std::move(node)));
}

// Covers exactly three levels: the table node, its child nodes and their links.
void TDatabaseTableNode::MarkAllUsed() {
  MarkUsed();
  for (int i = 0; i < GetNodeCount(); ++i) {
    TNode* field = GetChild(i);
    field->MarkUsed();
    for (int j = 0; j < field->LinkCount(); ++j) field->GetLink(j)->MarkUsed();
  }
}

// ---------------------------------------------------------------------------
// TDatabaseTarget

TDatabaseTarget::TDatabaseTarget() : connection_(std::make_unique<TGsDatabase>()) {}

// The links are freed in the destructor body, before the connection and the table list are
// destroyed as members.
TDatabaseTarget::~TDatabaseTarget() { FreeLinks(); }

const TGsFieldTable* TDatabaseTarget::GetFieldTable() const {
  // The "table" and "connection" child elements: copied (marking the
  // project modified) and compared only.
  static const TGsFieldHooks tables{
      nullptr,
      nullptr,
      [](TGsObject& o, const TGsObject& s) {
        // Goes through SetTables, so copying equal tables leaves the project unmodified.
        static_cast<TDatabaseTarget&>(o).SetTables(static_cast<const TDatabaseTarget&>(s).tables_);
      },
      [](const TGsObject& a, const TGsObject& b) {
        return static_cast<const TDatabaseTarget&>(a).tables_.IsEqualTo(static_cast<const TDatabaseTarget&>(b).tables_);
      },
      nullptr,
      [](TGsObject& o) {
        auto table = std::make_unique<TGsDatabaseTable>();
        table->Name = u"Texts";
        static_cast<TDatabaseTarget&>(o).tables_.Add(std::move(table));
      },
  };
  static const TGsFieldHooks connection{
      nullptr,
      nullptr,
      [](TGsObject& o, const TGsObject& s) {
        static_cast<TDatabaseTarget&>(o).SetDatabase(*static_cast<const TDatabaseTarget&>(s).connection_);
      },
      [](const TGsObject& a, const TGsObject& b) {
        return SameConnection(*static_cast<const TDatabaseTarget&>(a).connection_,
                              *static_cast<const TDatabaseTarget&>(b).connection_);
      },
      nullptr,
      [](TGsObject& o) { static_cast<TDatabaseTarget&>(o).connection_->SetUserName(u"translator"); },
  };
  static const TGsPersistentField fields[] = {
      GsHookField(u"tables", &tables),
      GsUtf8Field(u"filename", &TDatabaseTarget::fileName_),
      GsHookField(u"connection", &connection),
      GsEnumField<&TDatabaseTarget::rescanAction_>(u"rescan_a", nullptr, 0),
      GsEnumField<&TDatabaseTarget::incompleteRowAction_>(u"incomplete_row_a", nullptr, 0),
  };
  static const TGsFieldTable table{TTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TDatabaseTarget::WriteChildren(TGsXmlFile& file) const {
  TConnectionElement(*connection_).WriteToXml(file);
  for (int i = 0; i < tables_.Count(); ++i) tables_.GetTable(i)->WriteAsChild(file);
  TTarget::WriteChildren(file);
}

void TDatabaseTarget::ReadFromTag(TGsXmlTag& tag) {
  // The declared fields are read with the target's own.
  tables_.Clear();
  for (int i = 0; i < tag.ChildCount(); ++i) {
    TGsXmlTag* child = tag.GetChild(i);
    if (!IsTableElement(*child)) continue;
    if (child->Name == u"connection") {
      connection_->ReadFromAttributes(child->Attributes);
    } else if (child->Name == u"table") {
      auto table = std::make_unique<TGsDatabaseTable>();
      table->ReadFromTag(*child);
      // Goes through Add, so the order in the file does not matter and a repeated table name keeps
      // its first entry.
      tables_.Add(std::move(table));
    }
  }
  TTarget::ReadFromTag(tag);
}

void TDatabaseTarget::ReadDatabase(TGsXmlTag& element) {
  if (TGsXmlTag* db = element.FindTag(u"DATABASE")) {
    connection_->ReadFromOldTag(*db);
    // Must follow the reading of the connection, since the display name comes from it.
    SetName(connection_->GetDisplayName());
  }
  if (TGsXmlTag* tables = element.FindTag(u"TABLES")) tables_.ReadOldTag(*tables);
}

const TBitmap* TDatabaseTarget::GetBitmap() const { return DataFormatBitmap("Database"); }

WideString TDatabaseTarget::GetKindName() const { return LoadResString(SDatabaseKind); }

const TFileData& TDatabaseTarget::GetFileType(int index) const {
  // This target has no list of file types, so every index is out of range.
  throw Exception(WideString(u"No file type of index ") + Utf8ToWide(std::to_string(index)));
}

std::string TDatabaseTarget::GetDefaultProjectFileName() const {
  // Without a file name there is nothing to derive from, and the result is empty. Otherwise the
  // extension is replaced and the folder kept: data/shop.db gives data/shop.gpr.
  if (fileName_.empty()) return {};
  return fs::path(fileName_).replace_extension(".gpr").string();
}

bool TDatabaseTarget::HasCopyTables() const {
  for (int i = 0; i < tables_.Count(); ++i)
    if (tables_.GetTable(i)->Method == dmDatabaseCopy) return true;
  return false;
}

void TDatabaseTarget::SetDatabase(const TGsDatabase& connection) {
  // The credentials are part of this comparison, so a new password alone is taken over and marks
  // the project modified.
  if (SameConnection(*connection_, connection)) return;
  connection_->Assign(connection);
  Modified();
}

void TDatabaseTarget::SetTables(const TGsDatabaseTables& tables) {
  if (tables_.IsEqualTo(tables)) return;
  tables_.Assign(tables);
  Modified();
}

// An equal value returns early, so setting the same option again does not mark the project
// modified. SetIncompleteRowAction works the same way.
void TDatabaseTarget::SetRescanAction(std::uint8_t value) {
  if (value == rescanAction_) return;
  rescanAction_ = value;
  Modified();
}

void TDatabaseTarget::SetIncompleteRowAction(std::uint8_t value) {
  if (value == incompleteRowAction_) return;
  incompleteRowAction_ = value;
  Modified();
}

// Derives a language code from what follows the base name in a column name. Callers must go by the
// result: the early exits leave code as it was, and the last one clears it.
bool TDatabaseTarget::GetColumnLanguage(const WideString& baseName, const WideString& columnName, AnsiString& code) {
  if (baseName.empty() || columnName.find(baseName) == WideString::npos) return false;
  if (columnName.size() <= baseName.size()) return false;
  // Lower case first, so that only the country part has to be raised again. For base Text, the
  // column Text_ENus gives the suffix enus and the code en_US; Text_en_us also gives en_US, and
  // TextDE gives de. The length and the place of the underscore choose the branch.
  std::string suffix = AsciiLowerCase(WideToUtf8(columnName.substr(baseName.size())));
  if (!suffix.empty() && suffix.front() == '_') suffix.erase(0, 1);
  auto upper = [](std::string s) { return AsciiUpperCase(std::move(s)); };
  if (suffix.size() == 4) {
    code = suffix.substr(0, 2) + "_" + upper(suffix.substr(2, 2));
    return true;
  }
  if (suffix.size() == 5 && suffix[2] == '_') {
    code = suffix.substr(0, 3) + upper(suffix.substr(3, 2));
    return true;
  }
  if (suffix.size() == 2) {
    code = suffix;
    return true;
  }
  code.clear();
  return false;
}

// A table that is excluded or no longer listed gets no new node. If it already has one, that node
// is returned but not marked used here, so callers must expect null as well as a node for a table
// that is not processed.
TDatabaseTableNode* TDatabaseTarget::FindOrCreateTableNode(const WideString& tableName) {
  TGsDatabaseTable* table = FindTable(tableName);
  const bool processed = table && table->Method != dmExcluded;
  auto* node = dynamic_cast<TDatabaseTableNode*>(FindNode(tableName, NodeClassOf<TDatabaseTableNode>()));
  if (node) {
    if (processed) node->MarkUsed();
    return node;
  }
  if (!processed) return nullptr;
  auto created = std::make_unique<TDatabaseTableNode>();
  created->SetName(tableName);
  return static_cast<TDatabaseTableNode*>(AddChild(std::move(created)));
}

bool TDatabaseTarget::CountWork(int& count) {
  count = 0;
  // Set up before opening, so the connection is closed on every way out, including an exception
  // from Open.
  TGsScopeExit closer([this] { connection_->Close(); });
  connection_->Open();
  if (!connection_->IsConnected()) return false;
  for (int i = 0; i < tables_.Count(); ++i) {
    const TGsDatabaseTable* table = tables_.GetTable(i);
    if (table->Method != dmLocalizedColumns && table->Method != dmLanguageTable && table->Method != dmDatabaseCopy)
      continue;
    try {
      auto dataset = connection_->CreateTableDataSet(WideToUtf8(table->Name), true);
      if (!dataset->Active()) dataset->Open();
      // The work is the sum of the rows: counted tables of 10 and 5 rows give 15. A table that
      // cannot be opened adds nothing and does not stop the count.
      count += dataset->RecordCount();
    } catch (const GsDBException&) {
      // A table the database lacks is reported when it is processed.
    }
  }
  return true;
}

// Describes the connection to the current language's copy and, when build is set, also copies the
// data file. Without build no file is touched here.
std::unique_ptr<TGsDatabase> TDatabaseTarget::CreateLocalizedDatabase(bool build) {
  TDocument* doc = GetDocument();
  TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  const std::string displayName = WideToUtf8(connection_->GetDisplayName());
  const std::string fileName = TLocalizedFile::MakeFileName(displayName, language, "all", true, {}, {}, "_", "_",
                                                            lfcGlossant, lfkDirectory);
  WideString newName = Utf8ToWide(fileName);
  if (connection_->GetDatabaseType() == dtADO) {
    newName = connection_->GetDatabaseName();
    const WideString display = Utf8ToWide(displayName);
    // For this type the database name can hold more than the display name, so just the first
    // occurrence of it is exchanged and the rest kept. With display name shop and new name
    // shop_de, a=shop;b=1 becomes a=shop_de;b=1.
    const std::size_t at = newName.find(display);
    if (at != WideString::npos) newName.replace(at, display.size(), Utf8ToWide(fileName));
  }
  auto copy = std::make_unique<TGsDatabase>(connection_->GetDatabaseType(), connection_->GetProtocol(), newName,
                                            connection_->GetDatabaseAddress(), connection_->GetUserName(),
                                            connection_->GetPassword(), connection_->GetSchema(), false);
  if (!build) return copy;
  // The data source file: the database file of a file database; the local
  // engine keeps its tables in one file inside the database's folder.
  std::string source = WideToUtf8(connection_->GetDataSourceName());
  std::string destination = WideToUtf8(copy->GetDataSourceName());
  if (auto* local = dynamic_cast<TGsSqliteProvider*>(&connection_->Provider())) {
    source = local->DatabaseFile();
    // The unchecked cast relies on the copy having the same type and protocol as the source, and
    // thus the same provider class.
    destination = static_cast<TGsSqliteProvider&>(copy->Provider()).DatabaseFile();
  }
  if (!source.empty() && !destination.empty()) {
    // The folder of the copy may not exist yet and must be there before the file is written.
    fs::create_directories(fs::path(destination).parent_path());
    CopyFileOver(source, destination);
  }
  return copy;
}

// Scans the tables, or writes the translations when build is set. A failing table is logged and
// the next one goes on, while failures before the loop end the run.
void TDatabaseTarget::Process(bool build) {
  TTask* task = GlobalTask();
  if (tables_.Count() == 0) return;
  std::unique_ptr<TGsDatabase> localized;
  if (build && HasCopyTables()) {
    // The copy is made before this method opens the source connection, and opened only after its
    // file has been found on disk.
    localized = CreateLocalizedDatabase(true);
    std::error_code ec;
    if (!fs::exists(WideToUtf8(localized->GetDisplayName()), ec)) throw Exception(SDatabaseCopyFailed);
    localized->Open();
  }
  // Takes localized by reference, as it is null unless a copy was made. It is declared after
  // localized, so it runs before that object is destroyed.
  TGsScopeExit closer([this, &localized] {
    connection_->Close();
    if (localized) localized->Close();
  });
  connection_->Open();
  if (!connection_->IsConnected()) return;
  const WideString languageName = CurrentLanguageName(*this);
  if (build && localized)
    task->WriteCreatingVersion(WideToUtf8(connection_->GetDisplayName()), WideToUtf8(localized->GetDisplayName()),
                               false, languageName);
  else if (build)
    task->WriteLineFmt(LoadResString(SDatabaseUpdatingVersion), {languageName, connection_->GetDisplayName()});
  for (int i = 0; i < tables_.Count(); ++i) {
    TGsDatabaseTable& table = *tables_.GetTable(i);
    TDatabaseTableNode* node = FindOrCreateTableNode(table.Name);
    if (!node) continue;
    if (!build) task->WriteScanning(WideToUtf8(table.Name), false);
    try {
      // A configured action wins; with none, the first scan counts as action 1. So 0 gives 1 on
      // the first scan and 0 later, while 2 gives 2 both times.
      const int rescan = rescanAction_ != 0 ? rescanAction_ : (firstScan_ ? 1 : 0);
      switch (table.Method) {
        case dmLocalizedColumns:
          // Here the first scan comes before the configured action: with action 2 it passes 1 the
          // first time and 2 afterwards.
          node->UpdateLocalizedColumns(*connection_, table, build, firstScan_ ? 1 : rescanAction_);
          break;
        case dmLanguageTable:
          node->UpdateLanguageTable(*connection_, table, build);
          // Importing belongs to scanning, so a build skips it here and for language rows.
          if (!build) node->ImportLanguageTables(*connection_, table, rescan);
          break;
        case dmLanguageRows:
          node->UpdateLanguageRows(*connection_, table, build);
          if (!build) node->ImportLanguageRows(*connection_, table, rescan);
          break;
        // The copy is null on a scan. On a build it is present, because this very table made
        // HasCopyTables return true.
        case dmDatabaseCopy: node->UpdateDatabaseCopy(*connection_, table, build, localized.get()); break;
        default: break;
      }
    } catch (const ECancelException&) {
      // Stands before the general handler so that a cancel leaves the whole loop and is not logged
      // as the failure of one table.
      throw;
    } catch (const std::exception& e) {
      task->LogException(e);
      task->WriteLine(LoadResString(SDatabaseInterrupted));
    }
  }
  // Reached even if single tables failed. A cancel, a missing connection or an empty table list
  // leaves the flag set, so the next run still counts as the first.
  firstScan_ = false;
}

void RegisterDatabaseTarget() {
  // The initializer of a static local runs once, so repeated calls register nothing twice.
  static const bool once = [] {
    RegisterNode<TDatabaseTableNode>();
    RegisterNode<TDatabaseFieldNode>();
    RegisterTarget<TDatabaseTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs

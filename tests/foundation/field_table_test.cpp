// The declared fields of a class chain: written in chain order, read back
// with the descriptors' rules (older names, values kept when an attribute is
// missing, numbers for enumerations), and copied and compared as each
// descriptor says, hooks included.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>

#include "foundation/objects.h"
#include "foundation/xml_object.h"
#include "platform/unicode.h"

namespace gs {
namespace {

const TGsTypeInfo kShadeType{u"TShade", TGsTypeInfo::kEnumeration, {u"shLight", u"shDark", u"shBlack"}};

class TBaseThing : public TGsXmlObject {
  GS_OBJECT(TBaseThing)
 public:
  const TGsFieldTable* GetFieldTable() const override {
    static const TGsPersistentField fields[] = {
        GsField(u"title", &TBaseThing::Title),
        GsOldName(GsField(u"caption", &TBaseThing::Caption), u"text", true),
        GsOldName(GsField(u"tags", &TBaseThing::Tags, u"gsz"), u"includetags"),
    };
    static const TGsFieldTable table{nullptr, fields, std::size(fields)};
    return &table;
  }
  WideString Title;
  WideString Caption;
  WideString Tags = u"gsz";
};

class TDerivedThing : public TBaseThing {
  GS_OBJECT(TDerivedThing)
 public:
  const TGsFieldTable* GetFieldTable() const override {
    // The unit follows the size: written only when it differs from the
    // size's own default unit.
    static const TGsFieldHooks unit{
        [](const TGsObject& o, TGsXmlAttributes& a) {
          const auto& t = static_cast<const TDerivedThing&>(o);
          a.WriteString(u"unit", t.Unit, t.DefaultUnit());
        },
        [](TGsObject& o, const TGsXmlAttributes& a) {
          auto& t = static_cast<TDerivedThing&>(o);
          t.Unit = a.ReadString(u"unit", t.DefaultUnit());
        },
        GsCopyMember<&TDerivedThing::Unit>,
        GsEqualMember<&TDerivedThing::Unit>,
        [](TGsObject& o) { static_cast<TDerivedThing&>(o).Unit = u"px"; },
        [](TGsObject& o) { static_cast<TDerivedThing&>(o).Unit = u"em"; },
    };
    static const TGsPersistentField fields[] = {
        GsField(u"size", &TDerivedThing::Size, 0),
        GsHookField(u"unit", &unit),
        GsNumberWritten(GsEnumField<&TDerivedThing::Shade>(u"shade", &kShadeType, 0)),
        GsKeptWhenMissing(GsUtf8Field(u"tool", &TDerivedThing::Tool)),
        GsUses(GsDateTimeField(u"seen", &TDerivedThing::Seen), 0),
        GsUses(GsField(u"limit", &TDerivedThing::Limit, 0), fuCompare),
    };
    static const TGsFieldTable table{TBaseThing::GetFieldTable(), fields, std::size(fields)};
    return &table;
  }
  WideString DefaultUnit() const { return Size > 100 ? u"pt" : u"px"; }

  int Size = 0;
  WideString Unit = u"px";
  int Shade = 0;
  std::string Tool;
  double Seen = 0;
  int Limit = 0;
};

std::string Attributes(const TGsXmlObject& object) {
  TGsXmlAttributes attributes;
  object.WriteAttributes(attributes);
  std::string text;
  for (int i = 0; i < attributes.Count(); ++i)
    text += WideToUtf8(attributes.GetItem(i)->Name) + "=" + WideToUtf8(attributes.GetItem(i)->Value) + ";";
  return text;
}

void Read(TGsXmlObject& object, const std::string& element) {
  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromString(element)) << element;
  object.LoadFromTag(xml.Root);
}

TEST(FieldTables, AttributesFollowTheClassChainAndLeaveDefaultsOut) {
  TDerivedThing thing;
  EXPECT_EQ(Attributes(thing), "");
  thing.Title = u"T";
  thing.Size = 200;
  thing.Unit = u"px";  // not the default of a size above 100
  thing.Shade = 2;
  thing.Tool = "al.exe";
  EXPECT_EQ(Attributes(thing), "title=T;size=200;unit=px;shade=2;tool=al.exe;");
  thing.Unit = u"pt";
  EXPECT_EQ(Attributes(thing), "title=T;size=200;shade=2;tool=al.exe;");
}

TEST(FieldTables, ReadingTakesOlderNamesAndDependentDefaults) {
  struct Case {
    const char* element;
    const char16_t* caption;
    const char16_t* tags;
    const char16_t* unit;
    int shade;
  };
  const Case cases[] = {
      {"<t/>", u"", u"gsz", u"px", 0},
      // The old caption name wins when present; the old tags name only
      // stands in for a missing new one.
      {"<t text=\"old\" caption=\"new\"/>", u"old", u"gsz", u"px", 0},
      {"<t caption=\"new\" includetags=\"a\"/>", u"new", u"a", u"px", 0},
      {"<t includetags=\"a\" tags=\"b\"/>", u"", u"b", u"px", 0},
      // A missing unit is the default of the size read before it.
      {"<t size=\"300\"/>", u"", u"gsz", u"pt", 0},
      // A number-written enumeration also reads its identifier, ignoring
      // case; an unknown one reads as the default.
      {"<t shade=\"SHDARK\"/>", u"", u"gsz", u"px", 1},
      {"<t shade=\"2\"/>", u"", u"gsz", u"px", 2},
      {"<t shade=\"shGrey\"/>", u"", u"gsz", u"px", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    TDerivedThing thing;
    Read(thing, c.element);
    EXPECT_EQ(thing.Caption, c.caption);
    EXPECT_EQ(thing.Tags, c.tags);
    EXPECT_EQ(thing.Unit, c.unit);
    EXPECT_EQ(thing.Shade, c.shade);
  }
}

TEST(FieldTables, AMissingKeptAttributeLeavesTheValueInHand) {
  TDerivedThing thing;
  thing.Tool = "detected.exe";
  thing.Limit = 9;
  Read(thing, "<t/>");
  EXPECT_EQ(thing.Tool, "detected.exe");
  EXPECT_EQ(thing.Limit, 0);  // an ordinary field reads its default
  Read(thing, "<t tool=\"\"/>");
  EXPECT_EQ(thing.Tool, "");
}

TEST(FieldTables, CopyAndCompareTakeOnlyWhatEachFieldAllows) {
  TDerivedThing source;
  GsSetFieldsNonDefault(source.GetFieldTable(), source);
  EXPECT_EQ(source.Unit, u"em");

  TDerivedThing copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Title, source.Title);
  EXPECT_EQ(copy.Unit, u"em");  // through the hook
  EXPECT_EQ(copy.Seen, 0);      // state: not copied
  EXPECT_EQ(copy.Limit, 0);     // compared, but not copied
  EXPECT_FALSE(copy.IsEqual(source)) << "the limit is compared";
  copy.Limit = source.Limit;
  EXPECT_TRUE(copy.IsEqual(source)) << "the date seen is not compared";
  copy.Unit = u"pt";
  EXPECT_FALSE(copy.IsEqual(source)) << "the hook compares";

  // A stop table leaves it and the tables above it out.
  TDerivedThing other;
  other.Assign(source);
  other.Title = u"different";
  other.Limit = source.Limit;
  EXPECT_FALSE(GsFieldsEqual(other.GetFieldTable(), other, source));
  EXPECT_TRUE(GsFieldsEqual(other.GetFieldTable(), other, source, other.TBaseThing::GetFieldTable()));

  GsSetFieldDefaults(source.GetFieldTable(), source);
  EXPECT_TRUE(source.IsEqual(TDerivedThing()));
}

TEST(FieldTables, ABaseObjectComparesOnlyTheTablesBothHold) {
  TBaseThing base;
  TDerivedThing derived;
  derived.Size = 5;
  EXPECT_TRUE(base.IsEqual(derived));
  EXPECT_FALSE(derived.IsEqual(base)) << "the base object lacks the derived table";
  derived.Title = u"x";
  EXPECT_FALSE(base.IsEqual(derived));
}

// One character of the code page and the bits of an integer mask, each bit
// an attribute of its own; bits outside the declared ones are left alone.
class TMaskThing : public TGsXmlObject {
  GS_OBJECT(TMaskThing)
 public:
  static constexpr std::uint8_t kLoud = 1, kWide = 4;
  const TGsFieldTable* GetFieldTable() const override {
    static const TGsPersistentField fields[] = {
        GsField(u"delimiter", &TMaskThing::Delimiter, '\t'),
        GsBitField<&TMaskThing::Flags, kLoud>(u"loud", false),
        GsBitField<&TMaskThing::Flags, kWide>(u"wide", true),
    };
    static const TGsFieldTable table{nullptr, fields, std::size(fields)};
    return &table;
  }
  char Delimiter = '\t';
  std::uint8_t Flags = kWide;
};

TEST(FieldTables, ACharacterAndTheBitsOfAMaskAreFieldsOfTheirOwn) {
  TMaskThing thing;
  EXPECT_EQ(Attributes(thing), "");
  thing.Delimiter = ';';
  thing.Flags = TMaskThing::kLoud | 2;
  EXPECT_EQ(Attributes(thing), "delimiter=;;loud=1;wide=0;");

  TMaskThing read;
  read.Flags = 2 | TMaskThing::kLoud;
  Read(read, "<object delimiter=\",\" wide=\"1\"/>");
  EXPECT_EQ(read.Delimiter, ',');
  EXPECT_EQ(read.Flags, 2 | TMaskThing::kWide) << "a missing bit takes its default, an undeclared bit stays";

  TMaskThing copy;
  copy.Assign(thing);
  EXPECT_TRUE(copy.IsEqual(thing));
  copy.Flags ^= TMaskThing::kWide;
  EXPECT_FALSE(copy.IsEqual(thing));
  copy.Flags ^= TMaskThing::kWide;
  copy.Delimiter = ',';
  EXPECT_FALSE(copy.IsEqual(thing));

  GsSetFieldsNonDefault(copy.GetFieldTable(), copy);
  EXPECT_NE(copy.Delimiter, '\t');
  EXPECT_EQ(copy.Flags & (TMaskThing::kLoud | TMaskThing::kWide), TMaskThing::kLoud);
  GsSetFieldDefaults(copy.GetFieldTable(), copy);
  EXPECT_EQ(copy.Delimiter, '\t');
  EXPECT_EQ(copy.Flags & (TMaskThing::kLoud | TMaskThing::kWide), TMaskThing::kWide);
}

}  // namespace
}  // namespace gs

/*
 * Keeps a .NET target's option flags, parameter texts, fonts, IME modes and excluded properties,
 * and moves them to and from the project file. Each setter compares first and calls
 * NetSettingsChanged only on a real difference, while copying, loading and the field hooks write
 * the settings directly without that call. Flags and texts travel as attributes through hook
 * tables that NetSettingsField picks by index. Fonts, IME modes and exclusions travel as child
 * tags through WriteNetChildren and ReadNetChildren, whose switches have to agree for a round
 * trip.
 */
#include "targets/windows/dotnet/net_target_settings.h"

#include "foundation/xml_document.h"
#include "project/document/document.h"
#include "project/options/options.h"
#include "project/options/rad_options.h"

namespace gs {

TNetTargetSettings::TNetTargetSettings(TFontPurpose purpose) {
  // The same defaults that WriteNetChildren compares with, so untouched modes produce no ime tag.
  ImeModes.SetDefaults();
  ResetFonts(purpose);
}

// Replaces the font object itself, so pointers taken earlier from GetFontReplacement are dead
// after this call. The global options add their fonts for fpNet only; if there are none, the new
// object stays as constructed.
void TNetTargetSettings::ResetFonts(TFontPurpose purpose) {
  Fonts = std::make_unique<TChangeFonts>(purpose);
  if (purpose == fpNet)
    if (const TOptions* options = GlobalOptions()) options->Net.LoadFontsInto(*Fonts);
}

TNetSettingsHolder::~TNetSettingsHolder() = default;

void TNetSettingsHolder::SetOptions(std::uint8_t options) {
  if (options == settings_.Options) return;
  settings_.Options = options;
  NetSettingsChanged();
}

void TNetSettingsHolder::SetAlParameters(const WideString& parameters) {
  if (parameters == settings_.AlParameters) return;
  settings_.AlParameters = parameters;
  NetSettingsChanged();
}

void TNetSettingsHolder::SetLanguageParameter(const WideString& parameter) {
  if (parameter == settings_.LanguageParameter) return;
  settings_.LanguageParameter = parameter;
  NetSettingsChanged();
}

void TNetSettingsHolder::SetFonts(const TChangeFonts& fonts) {
  if (settings_.Fonts->IsEqual(fonts)) return;
  // Fills the existing object, so pointers given out by GetFontReplacement stay valid, unlike
  // after ResetFonts.
  settings_.Fonts->Assign(fonts);
  NetSettingsChanged();
}

void TNetSettingsHolder::SetImeModes(const TImeModes& modes) {
  if (settings_.ImeModes.IsEqual(modes)) return;
  settings_.ImeModes.Assign(modes);
  NetSettingsChanged();
}

void TNetSettingsHolder::SetExcludeProperties(const TTargetExcludeProperties& excludes) {
  if (settings_.Excludes.IsEqual(excludes)) return;
  settings_.Excludes.Assign(excludes);
  NetSettingsChanged();
}

// The option flags are copied whatever the switches say. Fonts are assigned by content, so the two
// holders never share one font object.
void TNetSettingsHolder::CopyNetSettings(const TNetSettingsHolder& source, bool texts, bool fontsAndIme,
                                         bool excludes) {
  settings_.Options = source.settings_.Options;
  if (texts) {
    settings_.AlParameters = source.settings_.AlParameters;
    settings_.LanguageParameter = source.settings_.LanguageParameter;
  }
  if (fontsAndIme) {
    settings_.Fonts->Assign(*source.settings_.Fonts);
    settings_.ImeModes.Assign(source.settings_.ImeModes);
  }
  if (excludes) settings_.Excludes.Assign(source.settings_.Excludes);
}

// A part whose switch is off counts as equal. With the switches given to CopyNetSettings, this
// compares exactly the parts that were copied.
bool TNetSettingsHolder::SameNetSettings(const TNetSettingsHolder& other, bool texts, bool fontsAndIme,
                                         bool excludes) const {
  const TNetTargetSettings& a = settings_;
  const TNetTargetSettings& b = other.settings_;
  if (a.Options != b.Options) return false;
  if (texts && (a.AlParameters != b.AlParameters || a.LanguageParameter != b.LanguageParameter)) return false;
  if (fontsAndIme && (!a.Fonts->IsEqual(*b.Fonts) || !a.ImeModes.IsEqual(b.ImeModes))) return false;
  return !excludes || a.Excludes.IsEqual(b.Excludes);
}

void TNetSettingsHolder::WriteNetChildren(TGsXmlFile& file, const TDocument* document, bool fontsAndIme,
                                          bool excludes) const {
  if (fontsAndIme) {
    if (document) document->MarkChangedFonts(*settings_.Fonts);
    settings_.Fonts->WriteToXml(file, u"fonts");
    TImeModes defaults;
    defaults.SetDefaults();
    if (!settings_.ImeModes.IsEqual(defaults)) settings_.ImeModes.WriteToXml(file, u"ime");
  }
  if (excludes) settings_.Excludes.WriteToXml(file, u"excludes");
}

// A missing fonts or ime tag leaves the current values alone, so the IME defaults left out on
// writing come back only if the holder still has them, as a new one does.
void TNetSettingsHolder::ReadNetChildren(TGsXmlTag& tag, bool fontsAndIme, bool excludes) {
  if (fontsAndIme) {
    if (TGsXmlTag* fonts = tag.FindTag(u"fonts")) settings_.Fonts->LoadFromTag(fonts);
    if (TGsXmlTag* ime = tag.FindTag(u"ime")) settings_.ImeModes.LoadFromTag(ime);
  }
  if (excludes) {
    // Cleared before the search, so a file without the tag means no exclusions and old entries do
    // not survive a second read.
    settings_.Excludes.Clear();
    if (TGsXmlTag* list = tag.FindTag(u"excludes")) settings_.Excludes.LoadFromTag(list);
  }
}

// --- the attributes ---------------------------------------------------------------

namespace net_target_settings {

// The position of a name is its bit number in Options: entry 3 belongs to the bit with value 8.
// Reordering the names would attach them to other flags.
constexpr const char16_t* kFlagNames[kNetFlagFieldCount] = {
    u"scanimages", u"setrighttoleft",   u"mirrorforms", u"compileresource",
    u"createassemblies", u"privateresource", u"deleteresx",  u"deleteresources"};

// The cast is to a reference, so an object of another class raises std::bad_cast.
TNetTargetSettings& SettingsOf(TGsObject& object) {
  return dynamic_cast<TNetSettingsHolder&>(object).NetSettings();
}
const TNetTargetSettings& SettingsOf(const TGsObject& object) {
  return dynamic_cast<const TNetSettingsHolder&>(object).NetSettings();
}

// With defaults of 155, bit 3 gives 155 & 8 = 8, so true, and bit 2 gives 155 & 4 = 0, so false.
constexpr bool DefaultBit(int bit) { return (TNetTargetSettings::kDefaultOptions & (1u << bit)) != 0; }

// Changes one bit and keeps the other seven: clearing bit 3 of 155 gives 147, setting bit 2 gives
// 159.
void SetBit(TNetTargetSettings& s, int bit, bool on) {
  s.Options = static_cast<std::uint8_t>(on ? (s.Options | (1u << bit)) : (s.Options & ~(1u << bit)));
}

// Bit is a template parameter so that the lambdas need no capture. Writer and reader must use the
// same DefaultBit, because a flag equal to its default is left out of the file and has to come
// back from the reader's default.
template <int Bit>
const TGsFieldHooks* FlagHooks() {
  static const TGsFieldHooks hooks{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        a.WriteBoolean(kFlagNames[Bit], SettingsOf(o).Has(static_cast<TNetFormOption>(Bit)), DefaultBit(Bit), true);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        SetBit(SettingsOf(o), Bit, a.ReadBoolean(kFlagNames[Bit], DefaultBit(Bit)));
      },
      [](TGsObject& o, const TGsObject& s) {
        SetBit(SettingsOf(o), Bit, SettingsOf(s).Has(static_cast<TNetFormOption>(Bit)));
      },
      [](const TGsObject& a, const TGsObject& b) {
        return SettingsOf(a).Has(static_cast<TNetFormOption>(Bit)) ==
               SettingsOf(b).Has(static_cast<TNetFormOption>(Bit));
      },
      [](TGsObject& o) { SetBit(SettingsOf(o), Bit, DefaultBit(Bit)); },
      [](TGsObject& o) { SetBit(SettingsOf(o), Bit, !DefaultBit(Bit)); },
  };
  return &hooks;
}

template <WideString TNetTargetSettings::*Member>
const TGsFieldHooks* TextHooks(const char16_t* name) {
  // Set by the first call for each Member and kept from then on, so one member cannot serve two
  // attribute names. Being static, it is usable in the lambdas without a capture.
  static const char16_t* const attribute = name;
  static const TGsFieldHooks hooks{
      [](const TGsObject& o, TGsXmlAttributes& a) { a.WriteString(attribute, SettingsOf(o).*Member, u"", true); },
      [](TGsObject& o, const TGsXmlAttributes& a) { SettingsOf(o).*Member = a.ReadString(attribute); },
      [](TGsObject& o, const TGsObject& s) { SettingsOf(o).*Member = SettingsOf(s).*Member; },
      [](const TGsObject& a, const TGsObject& b) { return SettingsOf(a).*Member == SettingsOf(b).*Member; },
      [](TGsObject& o) { (SettingsOf(o).*Member).clear(); },
      [](TGsObject& o) { SettingsOf(o).*Member = u"x"; },
  };
  return &hooks;
}

// Turns a run-time index into a template argument by listing FlagHooks<0> to FlagHooks<7> in a
// table. The index is not checked here; NetSettingsField does that first.
template <std::size_t... Bits>
const TGsFieldHooks* FlagHooksOf(int bit, std::index_sequence<Bits...>) {
  static const TGsFieldHooks* const table[] = {FlagHooks<static_cast<int>(Bits)>()...};
  return table[bit];
}

}  // namespace net_target_settings

TGsPersistentField NetSettingsField(int index) {
  using namespace net_target_settings;
  if (index >= 0 && index < kNetFlagFieldCount)
    return GsHookField(kFlagNames[index],
                       FlagHooksOf(index, std::make_index_sequence<static_cast<std::size_t>(kNetFlagFieldCount)>()));
  if (index == kNetFlagFieldCount)
    return GsHookField(u"alparameters", TextHooks<&TNetTargetSettings::AlParameters>(u"alparameters"));
  // Every index outside 0 to 8 ends up here, so callers have to stay below kNetSettingsFieldCount.
  return GsHookField(u"languageparameter", TextHooks<&TNetTargetSettings::LanguageParameter>(u"languageparameter"));
}

}  // namespace gs

#include "project/options_import.h"

#include "project/options_strings.h"

namespace gs {

namespace {

const TGsTypeInfo& MethodInfo() {
  static const TGsTypeInfo info{u"TImportMethod", TGsTypeInfo::kEnumeration, {u"imContext", u"imValue", u"imContextFirstThenValue"}};
  return info;
}
const TGsTypeInfo& OverwriteInfo() {
  static const TGsTypeInfo info{u"TImportOverwrite", TGsTypeInfo::kEnumeration, {u"ioNever", u"ioAtLeastEqualStatus", u"ioGreaterStatus", u"ioAlways"}};
  return info;
}
const TGsTypeInfo& StatusInfo() {
  static const TGsTypeInfo info{u"TImportStatus", TGsTypeInfo::kEnumeration, {u"isNo", u"isYes", u"isSet"}};
  return info;
}
const TGsTypeInfo& CommentInfo() {
  static const TGsTypeInfo info{u"TImportComment", TGsTypeInfo::kEnumeration, {u"icNo", u"icEmpty", u"icAll"}};
  return info;
}

template <typename E>
E ReadEnumValue(const TGsXmlAttributes& a, std::u16string_view name, E def, const TGsTypeInfo& info) {
  int value = a.ReadEnum(name, def, &info);
  return value >= 0 && value < static_cast<int>(info.Identifiers.size()) ? static_cast<E>(value) : def;
}

}  // namespace

const TGsTypeInfo& TranslationStatusTypeInfo() {
  static const TGsTypeInfo info{
      u"TTranslationStatus",
      TGsTypeInfo::kEnumeration,
      {u"tsNotReady", u"tsBestGuess", u"tsAutoTranslated", u"tsTranslated", u"tsQAed", u"tsReady"}};
  return info;
}

// --- entries -----------------------------------------------------------------------

TImportData::TImportData(int count) {
  for (int i = 0; i < count; ++i) translations_.push_back(std::make_unique<TImportTranslation>());
}

TImportData* TImportDatas::Add(std::unique_ptr<TImportData> entry) {
  items_.push_back(std::move(entry));
  return items_.back().get();
}

TImportData* TImportDatas::FindByNative(const WideString& text) const {
  for (const auto& item : items_)
    if (item->Native == text) return item.get();
  return nullptr;
}

TImportData* TImportDatas::FindByContext(const WideString& text) const {
  for (const auto& item : items_)
    if (item->Context == text) return item.get();
  return nullptr;
}

TImportLanguage& TImportLanguages::Add(TGsObject* language, const WideString& code) {
  auto item = std::make_unique<TImportLanguage>();
  item->Language = language;
  item->Code = code;
  items_.push_back(std::move(item));
  return *items_.back();
}

TImportLanguage& TImportLanguages::AddColumn(TGsObject* language, const WideString& code, int column) {
  TImportLanguage& item = Add(language, code);
  item.Column = column;
  item.HasColumn = true;
  return item;
}

int TImportLanguages::IndexOfLanguage(const WideString& code) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Code == code) return static_cast<int>(i);
  return -1;
}

// --- settings ------------------------------------------------------------------------

WideString ImportMethodName(TImportMethod method) {
  static const ResourceString* names[] = {&SImportByContext, &SImportByValue, &SImportByContextThenValue};
  return LoadResString(*names[method]);
}

WideString ImportOverwriteName(TImportOverwrite mode) {
  static const ResourceString* names[] = {&SImportOverwriteNever, &SImportOverwriteEqualOrGreater,
                                          &SImportOverwriteGreater, &SImportOverwriteAlways};
  return LoadResString(*names[mode]);
}

void TImportOptions::SetDefaults() {
  Method = imContext;
  ContextAndNativeMatch = true;
  Overwrite = ioAtLeastEqualStatus;
  Flags = TImportFlags{ifNotEmpty, ifDiffers};
  Status = isYes;
  TranslationStatus = 5;
  RowFlags = TImportRowFlags();
  Comment = icEmpty;
  Upgrade = false;
  OnlyStrings = false;
}

void TImportOptions::Assign(const TGsObject& source) {
  const auto& o = GsCast<TImportOptions>(source);
  Method = o.Method;
  ContextAndNativeMatch = o.ContextAndNativeMatch;
  Overwrite = o.Overwrite;
  Flags = o.Flags;
  Status = o.Status;
  TranslationStatus = o.TranslationStatus;
  RowFlags = o.RowFlags;
  Comment = o.Comment;
  Upgrade = o.Upgrade;
  OnlyStrings = o.OnlyStrings;
}

bool TImportOptions::IsEqual(const TGsObject& other) const {
  const auto* o = dynamic_cast<const TImportOptions*>(&other);
  return o && Method == o->Method && ContextAndNativeMatch == o->ContextAndNativeMatch &&
         Overwrite == o->Overwrite && Flags == o->Flags && Status == o->Status &&
         TranslationStatus == o->TranslationStatus && RowFlags == o->RowFlags && Comment == o->Comment &&
         Upgrade == o->Upgrade && OnlyStrings == o->OnlyStrings;
}

void TImportOptions::WriteAttributes(TGsXmlAttributes& a) const {
  a.WriteEnum(u"method", Method, &MethodInfo(), imContext);
  a.WriteBoolean(u"contextandnativematch", ContextAndNativeMatch, true);
  a.WriteEnum(u"overwrite", Overwrite, &OverwriteInfo(), ioAtLeastEqualStatus);
  a.WriteBoolean(u"notempty", Flags.Has(ifNotEmpty), true);
  a.WriteBoolean(u"differs", Flags.Has(ifDiffers), true);
  a.WriteBoolean(u"promptoverwrite", Flags.Has(ifPromptOverwrite), false);
  a.WriteEnum(u"status", Status, &StatusInfo(), isYes);
  a.WriteEnum(u"translationstatus", TranslationStatus, &TranslationStatusTypeInfo(), 5);
  a.WriteBoolean(u"donottranslate", RowFlags.Has(irDoNotTranslate), false);
  a.WriteBoolean(u"maxlength", RowFlags.Has(irMaxLength), false);
  a.WriteEnum(u"comment", Comment, &CommentInfo(), icEmpty);
  a.WriteBoolean(u"upgrade", Upgrade, false);
  a.WriteBoolean(u"onlystrings", OnlyStrings, false);
}

void TImportOptions::ReadFromTag(TGsXmlTag& tag) {
  const TGsXmlAttributes& a = tag.Attributes;
  Method = ReadEnumValue(a, u"method", imContext, MethodInfo());
  ContextAndNativeMatch = a.ReadBoolean(u"contextandnativematch", true);
  Overwrite = ReadEnumValue(a, u"overwrite", ioAtLeastEqualStatus, OverwriteInfo());
  Flags = TImportFlags();
  if (a.ReadBoolean(u"notempty", true)) Flags.Include(ifNotEmpty);
  if (a.ReadBoolean(u"differs", true)) Flags.Include(ifDiffers);
  if (a.ReadBoolean(u"promptoverwrite", false)) Flags.Include(ifPromptOverwrite);
  Status = ReadEnumValue(a, u"status", isYes, StatusInfo());
  TranslationStatus = a.ReadEnum(u"translationstatus", 5, &TranslationStatusTypeInfo());
  if (TranslationStatus < 0 || TranslationStatus > 5) TranslationStatus = 5;
  RowFlags = TImportRowFlags();
  if (a.ReadBoolean(u"donottranslate", false)) RowFlags.Include(irDoNotTranslate);
  if (a.ReadBoolean(u"maxlength", false)) RowFlags.Include(irMaxLength);
  Comment = ReadEnumValue(a, u"comment", icEmpty, CommentInfo());
  Upgrade = a.ReadBoolean(u"upgrade", false);
  OnlyStrings = a.ReadBoolean(u"onlystrings", false);
}

TImportOptions TImportOptions::ForUpgrade() {
  TImportOptions options;
  options.Method = imContextFirstThenValue;
  options.Overwrite = ioAlways;
  options.Flags = TImportFlags{ifNotEmpty};
  options.RowFlags = TImportRowFlags();
  options.Comment = icEmpty;
  options.Upgrade = true;
  return options;
}

}  // namespace gs

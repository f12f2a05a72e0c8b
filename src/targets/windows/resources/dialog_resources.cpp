/*
 * Parses binary dialog templates into plain structures, loads them into a form of controls, and
 * writes them back with the values of the language being built. Process parses the whole template
 * first; a variant pass then only reports its values to the stream, while a plain read or a build
 * fills the form. A build next overwrites the parsed structure with what the form's links yield
 * and serializes it in one go at the end. Fields that no step touches therefore come out with the
 * values they were read with.
 */
#include "targets/windows/resources/dialog_resources.h"

#include "formmodel/components/controls.h"
#include "formmodel/components/platform_properties.h"
#include "formmodel/graph/form_model.h"
#include "project/document/task.h"
#include "project/model/typed_links.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "targets/windows/resources/binary_target_strings.h"
#include "targets/windows/resources/resource_variants.h"
#include "targets/windows/resources/string_tables.h"
#include "targets/windows/resources/windows_target.h"

namespace gs {

namespace {

// As the first unit of a name-or-ordinal field this says that an ordinal follows instead of text,
// so Read and Write must agree on it.
constexpr std::uint16_t kOrdinalMark = 0xFFFF;

// Rounds the position up to the next multiple of four: 30 becomes 32, while 32 stays. The result
// is capped at the data size, so a template that ends inside its padding does not cause a seek
// past the end.
void AlignInput(ByteReader& input) {
  const std::size_t aligned = (input.Position() + 3) & ~std::size_t{3};
  input.Seek(aligned < input.Size() ? aligned : input.Size(), "dialog item alignment");
}

// Template coordinates are 16-bit, while the form's values are int. Limiting first keeps the sign:
// 40000 becomes 32767, where a bare cast would give -25536.
std::int16_t ClampToShort(int v) {
  return static_cast<std::int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Variant values are handed to the stream as text, so positions and sizes are turned into decimal
// strings first.
WideString DialogDecimal(int v) { return Format(u"%d", {v}); }

}  // namespace

// The first unit decides the form of the field, and by then it has already been consumed.
TWinNameOrOrdinal TWinNameOrOrdinal::Read(ByteReader& input, const char* what) {
  TWinNameOrOrdinal field;
  const std::uint16_t first = input.ReadU16LE(what);
  if (first == kOrdinalMark) {
    field.IsOrdinal = true;
    field.Ordinal = input.ReadU16LE(what);
  } else if (first != 0) {
    // The unit already read is the first character and has to be put back in front: for "OK" the O
    // is in first and ReadZWideLE delivers only the K. A first unit of zero is itself the
    // terminator, so nothing more may be read then.
    field.Name = WideString(1, static_cast<char16_t>(first)) + input.ReadZWideLE(what);
  }
  return field;
}

// An empty name writes just its terminator, the same lone zero unit that Read takes as an empty
// name.
void TWinNameOrOrdinal::Write(ByteWriter& output) const {
  if (IsOrdinal) {
    output.WriteU16LE(kOrdinalMark);
    output.WriteU16LE(Ordinal);
  } else {
    output.WriteZWideLE(Name);
  }
}

// The two forms stay distinguishable in the dump: ordinal 5 prints as #5, a name of "5" prints in
// quotes.
std::string TWinNameOrOrdinal::Dump() const {
  return IsOrdinal ? "#" + std::to_string(Ordinal) : "\"" + WideToUtf8(Name) + "\"";
}

TWinDialogTemplate TWinDialogTemplate::Read(ByteReader& input) {
  TWinDialogTemplate d;
  // The word is looked at without moving the position, because in a standard template it is the
  // low half of the style, which is read again below as part of 32 bits.
  d.Extended = input.U16LEAt(input.Position(), "dialog version") == 1;
  if (d.Extended) {
    d.Version = input.ReadU16LE("dialog version");
    d.Signature = input.ReadU16LE("dialog signature");
    // The layout for writing is chosen by the signature and not by Extended, so the two flags can
    // differ. Code that writes must test WriteExtended, code that interprets what was read must
    // test Extended.
    d.WriteExtended = d.Signature == 0xFFFF;
    d.HelpId = input.ReadU32LE("dialog help identifier");
    d.ExStyle = input.ReadU32LE("dialog extended style");
    d.Style = input.ReadU32LE("dialog style");
  } else {
    // The standard layout has the style before the extended style, the reverse of the extended
    // layout. The items below follow the same rule.
    d.Style = input.ReadU32LE("dialog style");
    d.ExStyle = input.ReadU32LE("dialog extended style");
  }
  const std::uint16_t count = input.ReadU16LE("dialog item count");
  d.X = input.ReadI16LE("dialog x");
  d.Y = input.ReadI16LE("dialog y");
  d.Cx = input.ReadI16LE("dialog width");
  d.Cy = input.ReadI16LE("dialog height");
  d.Menu = TWinNameOrOrdinal::Read(input, "dialog menu");
  d.Class = TWinNameOrOrdinal::Read(input, "dialog class");
  d.Title = TWinNameOrOrdinal::Read(input, "dialog title");
  // The font block has no marker of its own; only the style bits tell whether it is present. A
  // wrong answer here would shift the reading of the items that follow.
  d.HasFont = d.Extended ? (d.Style & (winstyle::kDsSetFont | winstyle::kDsFixedSys)) != 0
                         : (d.Style & winstyle::kDsSetFont) != 0;
  if (d.HasFont) {
    d.PointSize = input.ReadU16LE("dialog font size");
    // Weight, italic and character set exist only in the extended layout and stay 0 for a standard
    // template.
    if (d.Extended) {
      d.Weight = input.ReadU16LE("dialog font weight");
      d.Italic = input.ReadU8("dialog font italic");
      d.Charset = input.ReadU8("dialog font character set");
    }
    d.Face = input.ReadZWideLE("dialog font face");
  }
  // Every item takes at least 18 bytes: a count the data cannot hold is a
  // damaged template, not a reason to reserve memory.
  input.CheckCount(count, 18, "dialog items");
  d.Items.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    // Items start on a four-byte boundary, and the texts and creation data before them can end
    // anywhere. The padding is skipped before an item and not after it, so the last item needs
    // none.
    AlignInput(input);
    TWinDialogItem item;
    if (d.Extended) {
      item.HelpId = input.ReadU32LE("dialog item help identifier");
      item.ExStyle = input.ReadU32LE("dialog item extended style");
      item.Style = input.ReadU32LE("dialog item style");
    } else {
      item.Style = input.ReadU32LE("dialog item style");
      item.ExStyle = input.ReadU32LE("dialog item extended style");
    }
    item.X = input.ReadI16LE("dialog item x");
    item.Y = input.ReadI16LE("dialog item y");
    item.Cx = input.ReadI16LE("dialog item width");
    item.Cy = input.ReadI16LE("dialog item height");
    // The identifier is the one item number whose width depends on the layout: 32 bits extended,
    // 16 bits standard. ItemIdentifier later restores its sign accordingly.
    item.Id = d.Extended ? input.ReadU32LE("dialog item identifier") : input.ReadU16LE("dialog item identifier");
    item.Class = TWinNameOrOrdinal::Read(input, "dialog item class");
    item.Title = TWinNameOrOrdinal::Read(input, "dialog item title");
    // The size prefix counts only the bytes after it, and a size of 0 gives an empty vector.
    const std::uint16_t extra = input.ReadU16LE("dialog item creation data size");
    item.CreationData = input.ReadBytes(extra, "dialog item creation data");
    d.Items.push_back(std::move(item));
  }
  return d;
}

// Mirrors Read field by field, including the swapped order of the two styles. A field added to one
// must be added to the other at the same place.
void TWinDialogTemplate::Write(ByteWriter& output) const {
  if (WriteExtended) {
    output.WriteU16LE(1);
    output.WriteU16LE(0xFFFF);
    output.WriteU32LE(HelpId);
    output.WriteU32LE(ExStyle);
    output.WriteU32LE(Style);
  } else {
    output.WriteU32LE(Style);
    output.WriteU32LE(ExStyle);
  }
  // Read takes the count from 16 bits, so the cast loses nothing as long as items are not added
  // beyond 65535.
  output.WriteU16LE(static_cast<std::uint16_t>(Items.size()));
  output.WriteU16LE(static_cast<std::uint16_t>(X));
  output.WriteU16LE(static_cast<std::uint16_t>(Y));
  output.WriteU16LE(static_cast<std::uint16_t>(Cx));
  output.WriteU16LE(static_cast<std::uint16_t>(Cy));
  Menu.Write(output);
  Class.Write(output);
  Title.Write(output);
  // Worked out from the style and the layout being written, because a reader of the output will
  // use the same bits to decide whether a font block follows.
  const bool font = WriteExtended ? (Style & (winstyle::kDsSetFont | winstyle::kDsFixedSys)) != 0
                                  : (Style & winstyle::kDsSetFont) != 0;
  if (font) {
    output.WriteU16LE(PointSize);
    if (WriteExtended) {
      output.WriteU16LE(Weight);
      output.WriteU8(Italic);
      output.WriteU8(Charset);
    }
    output.WriteZWideLE(Face);
  }
  for (const TWinDialogItem& item : Items) {
    // Pads before the item, matching AlignInput on the reading side, so no padding is added after
    // the last item.
    output.Align(4);
    if (WriteExtended) {
      output.WriteU32LE(item.HelpId);
      output.WriteU32LE(item.ExStyle);
      output.WriteU32LE(item.Style);
    } else {
      output.WriteU32LE(item.Style);
      output.WriteU32LE(item.ExStyle);
    }
    output.WriteU16LE(static_cast<std::uint16_t>(item.X));
    output.WriteU16LE(static_cast<std::uint16_t>(item.Y));
    output.WriteU16LE(static_cast<std::uint16_t>(item.Cx));
    output.WriteU16LE(static_cast<std::uint16_t>(item.Cy));
    // A standard template keeps the low 16 bits: an identifier of 65535 read from one is written
    // as 0xFFFF again.
    if (WriteExtended)
      output.WriteU32LE(item.Id);
    else
      output.WriteU16LE(static_cast<std::uint16_t>(item.Id));
    item.Class.Write(output);
    item.Title.Write(output);
    output.WriteU16LE(static_cast<std::uint16_t>(item.CreationData.size()));
    output.WriteBytes(item.CreationData);
  }
}

std::string TWinDialogTemplate::Dump() const {
  std::string out = std::string(Extended ? "DIALOGEX" : "DIALOG") + " style " + ResourceHex(Style) + " exstyle " +
                    ResourceHex(ExStyle) + " help " + std::to_string(HelpId) + " at " + std::to_string(X) + "," +
                    std::to_string(Y) + " size " + std::to_string(Cx) + "x" + std::to_string(Cy) + " menu " +
                    Menu.Dump() + " class " + Class.Dump() + " title " + Title.Dump();
  if (HasFont)
    out += " font " + std::to_string(PointSize) + " \"" + WideToUtf8(Face) + "\" weight " + std::to_string(Weight) +
           " italic " + std::to_string(Italic) + " charset " + std::to_string(Charset);
  out += "\n";
  for (const TWinDialogItem& item : Items) {
    // The cast makes 0xFFFFFFFF of an extended item print as -1. The 0xFFFF of a standard item
    // prints as 65535, as no sign is restored from 16 bits here.
    out += "  item " + std::to_string(static_cast<std::int32_t>(item.Id)) + " class " + item.Class.Dump() +
           " title " + item.Title.Dump() + " style " + ResourceHex(item.Style) + " exstyle " + ResourceHex(item.ExStyle) +
           " help " + std::to_string(item.HelpId) + " at " + std::to_string(item.X) + "," + std::to_string(item.Y) +
           " size " + std::to_string(item.Cx) + "x" + std::to_string(item.Cy) + " data " +
           std::to_string(item.CreationData.size()) + "\n";
  }
  return out;
}

WideString DialogItemClassName(const TWinDialogItem& item) {
  if (!item.Class.IsOrdinal) return item.Class.Name;
  switch (item.Class.Ordinal) {
    case 0x80: return u"button";
    case 0x81: return u"edit";
    case 0x82: return u"static";
    case 0x83: return u"listbox";
    case 0x84: return u"scrollbar";
    case 0x85: return u"combobox";
    // The empty result is a signal as well: Process logs a warning when it comes with an ordinal
    // class, while an item with a class name of its own never raises it.
    default: return {};
  }
}

// ---------------------------------------------------------------------------
// The dialog node

std::unique_ptr<TNodeEditor> TWinBinaryFormNode::CreateEditor(INodeEditorHost& host) {
  auto* form = dynamic_cast<TRadForm*>(GetDataObject());
  if (!form) return nullptr;
  return CreateFormEditor(*this, *form, host);
}

// The form is created with the node and lives as long as it does, which is why Form() and Process
// dereference it without a test.
TWinBinaryDialogNode::TWinBinaryDialogNode() : form_(std::make_unique<TWinForm>()) { form_->SetNode(this); }

TWinBinaryDialogNode::~TWinBinaryDialogNode() {
  // The form's rows are listed by this node: free them while it is whole.
  form_.reset();
  FreeLinks();
}

namespace {

// The identifier of an item as a signed number: -1 for the 0xFFFF of a
// standard template as for the 0xFFFFFFFF of an extended one.
std::int32_t ItemIdentifier(const TWinDialogTemplate& dialog, const TWinDialogItem& item) {
  // Id was read without a sign, so 0xFFFF of a standard template is 65535 in 32 bits and only the
  // cast through 16 bits turns it into -1. Both layouts then give the same identifier for looking
  // up controls.
  return dialog.Extended ? static_cast<std::int32_t>(item.Id) : static_cast<std::int16_t>(item.Id);
}

}  // namespace

// Matches a template in another language with the controls the native template created. The values
// go to the stream together with the link they belong to and are not set on the form here. It adds
// no controls, so the native resource has to be processed first.
void TWinBinaryDialogNode::ReadVariant(TWinBinaryStream& stream, const TWinDialogTemplate& dialog) {
  TWinForm& form = *form_;
  form.BeginLoading(true);
  auto give = [&stream](TLink* link, const WideString& value) {
    // An empty text is not reported, so a blank title in the variant never counts as a
    // translation.
    if (link && !value.empty()) stream.OnVariantValue(*link, value);
  };
  if (!dialog.Title.IsOrdinal) give(form.GetCaptionLink(), dialog.Title.Name);
  give(form.ClientWidthLink(), DialogDecimal(dialog.Cx));
  give(form.ClientHeightLink(), DialogDecimal(dialog.Cy));
  for (const TWinDialogItem& item : dialog.Items) {
    // Class, identifier, text ordinal and style are passed together, as several items may share an
    // identifier such as -1. An item without a counterpart is skipped.
    TRadControl* control = form.FindVariantControl(DialogItemClassName(item), ItemIdentifier(dialog, item),
                                                   item.Title.IsOrdinal ? item.Title.Ordinal : 0, item.Style);
    if (!control) continue;
    if (!item.Title.IsOrdinal) give(control->GetCaptionLink(), item.Title.Name);
    give(control->LeftLink(), DialogDecimal(item.X));
    give(control->TopLink(), DialogDecimal(item.Y));
    give(control->WidthLink(), DialogDecimal(item.Cx));
    give(control->HeightLink(), DialogDecimal(item.Cy));
  }
}

// Serves three passes: a variant only reports values, a read fills the form, and a build fills the
// form in the same way and then writes. The build repeats the loading because the output values
// are taken from the links set here.
void TWinBinaryDialogNode::Process(TWinBinaryStream& stream) {
  ByteReader input = ResourceDataReader(stream);
  TWinDialogTemplate dialog = TWinDialogTemplate::Read(input);
  // This has to come before the form is filled, otherwise the variant's values would replace the
  // native ones.
  if (stream.IsVariant()) {
    ReadVariant(stream, dialog);
    return;
  }
  const bool writing = stream.IsWriting();
  TWinForm& form = *form_;
  form.BeginLoading(false);
  if (form.GetName() != GetName()) form.SetName(GetName());
  form.MarkUsed();
  form.SetNativeLeft(dialog.X);
  form.SetNativeTop(dialog.Y);
  form.SetNativeClientWidth(dialog.Cx);
  form.SetNativeClientHeight(dialog.Cy);
  // Ordinal and empty titles give the caption no native text, and the same test guards the caption
  // when writing.
  if (!dialog.Title.IsOrdinal && !dialog.Title.Name.empty()) form.GetCaptionLink()->SetNative(dialog.Title.Name);
  form.HelpContextProperty()->SetValue(static_cast<int>(dialog.HelpId));
  form.SetStyles(dialog.Style, dialog.ExStyle);
  // A font block with neither a face nor a size has nothing to offer as a native font and leaves
  // the font link alone.
  if (dialog.HasFont && (!dialog.Face.empty() || dialog.PointSize != 0)) {
    TValueFont font;
    font.Name = dialog.Face;
    font.Size = dialog.PointSize;
    form.FontLink()->SetNative(font);
  }
  for (std::size_t i = 0; i < dialog.Items.size(); ++i) {
    TWinDialogItem& item = dialog.Items[i];
    WideString className = DialogItemClassName(item);
    const int textNumber = item.Title.IsOrdinal ? item.Title.Ordinal : 0;
    // An unknown class ordinal is logged only when there is a task to log to. The item is still
    // passed to AddControl with an empty class name, so loading goes on.
    if (className.empty() && item.Class.IsOrdinal) {
      if (TTask* task = GlobalTask())
        task->Warning(Format(SWinBinUnknownControl,
                             {static_cast<int>(ItemIdentifier(dialog, item)), static_cast<int>(item.Class.Ordinal),
                              className, textNumber, item.Title.Name, static_cast<long long>(item.Style)}));
    }
    TRadControl* control =
        form.AddControl(static_cast<int>(i), className, WideString(), ItemIdentifier(dialog, item),
                        item.Title.IsOrdinal ? WideString() : item.Title.Name, textNumber, item.Style, item.ExStyle,
                        item.X, item.Y, item.Cx, item.Cy);
    // An item for which no control came back keeps the values read from the template and is still
    // written with them.
    if (!writing || !control) continue;
    item.X = ClampToShort(VariantOutputInteger(stream, *control->LeftLink()));
    item.Y = ClampToShort(VariantOutputInteger(stream, *control->TopLink()));
    // A size the model measures itself stays as the template has it.
    if (!control->IsWidthForced()) item.Cx = ClampToShort(VariantOutputInteger(stream, *control->WidthLink()));
    if (!control->IsHeightForced()) item.Cy = ClampToShort(VariantOutputInteger(stream, *control->HeightLink()));
    // Only a title that held text is replaced. An ordinal refers to another resource and an empty
    // title stays empty, so neither asks the link for a value.
    if (!item.Title.IsOrdinal && !item.Title.Name.empty())
      item.Title.Name = VariantOutputText(stream, *control->GetCaptionLink());
  }
  form.EndLoading();
  // A plain read ends here with the form filled; the rest changes only the local template, not the
  // form.
  if (!writing) return;
  dialog.Cx = ClampToShort(VariantOutputInteger(stream, *form.ClientWidthLink()));
  dialog.Cy = ClampToShort(VariantOutputInteger(stream, *form.ClientHeightLink()));
  if (!dialog.Title.IsOrdinal && !dialog.Title.Name.empty())
    dialog.Title.Name = VariantOutputText(stream, *form.GetCaptionLink());
  // The language's font: the font row's translation, else the font of the
  // language's own variant.
  bool variantFont = false;
  // A translated font row takes precedence, so the variant is not even parsed then. The variant's
  // five font fields are taken together, so that a face is not combined with another font's weight
  // or character set.
  if (dialog.HasFont && !form.FontLink()->IsTranslated() && stream.BuiltVariantResource && stream.Module) {
    std::vector<std::uint8_t> bytes;
    ByteReader variantInput(stream.Module->DataOf(*stream.BuiltVariantResource, bytes), stream.Module->FileName());
    const TWinDialogTemplate variant = TWinDialogTemplate::Read(variantInput);
    if (variant.HasFont) {
      variantFont = true;
      dialog.PointSize = variant.PointSize;
      dialog.Weight = variant.Weight;
      dialog.Italic = variant.Italic;
      dialog.Charset = variant.Charset;
      dialog.Face = variant.Face;
    }
  }
  // Without either, the target's font replacement for the script of the
  // language being built (a font of another script than the native's).
  if (dialog.HasFont && !variantFont && !form.FontLink()->IsTranslated())
    if (const auto* windows = dynamic_cast<const TWindowsTarget*>(GetTarget()))
      if (const TValueFont* font = GetFontForLink(*form.FontLink(), &windows->FontChanges());
          font && font != form.FontLink()->GetNative()) {
        // Face and size are replaced independently, and only where the template had a value and
        // the new font offers one. A size of 0 in the template stays 0.
        if (!dialog.Face.empty() && !font->Name.empty()) dialog.Face = font->Name;
        if (dialog.PointSize != 0 && font->Size > 0) dialog.PointSize = static_cast<std::uint16_t>(font->GetRoundedSize());
      }
  // Cannot apply together with the two cases above, as both require an untranslated font link.
  // Weight, italic and character set stay as read here; only face and size come from the
  // translation.
  if (dialog.HasFont && form.FontLink()->IsTranslated())
    if (auto* field = dynamic_cast<TFontField*>(form.FontLink()->GetCurrentField()))
      if (const TValueFont* font = field->GetAsFont()) {
        if (!dialog.Face.empty() && !font->Name.empty()) dialog.Face = font->Name;
        if (dialog.PointSize != 0 && font->Size > 0) dialog.PointSize = static_cast<std::uint16_t>(font->GetRoundedSize());
      }
  // Written only now because the font and size changes above affect fields that come before the
  // items in the output.
  dialog.Write(stream.Output().Writer());
}

WideString TWinBinaryDialogFolder::GetFolderCaption() const { return LoadResString(SWinBinDialogsCaption); }
// Ties the folder to the dialog node class, as the caption above does to its text.
TNodeClass TWinBinaryDialogFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryDialogNode>(); }

}  // namespace gs

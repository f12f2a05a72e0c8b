/*
 * Implements the two target kinds that share a 32-bit or CE platform setting, and enters them and
 * the node classes in the registries. The shared base adds the platform to the stored fields and
 * carries the processor file list through copying and comparing. When a file is looked up, the
 * pass number decides which kind may answer: Visual Basic inspects the file in pass 0, and the
 * general kind goes by folder, masks and name in pass 1.
 */
#include "targets/windows/resources/platform_binary_targets.h"

#include <iterator>

#include "foundation/format_items.h"
#include "foundation/xml_object.h"
#include "platform/unicode.h"
#include "project/model/items.h"
#include "project/model/typed_links.h"
#include "project/options/options.h"
#include "formmodel/graph/windows_look.h"
#include "targets/windows/resources/binary_folders.h"
#include "targets/windows/resources/dialog_resources.h"
#include "targets/windows/resources/menu_resources.h"
#include "targets/windows/resources/binary_nodes.h"
#include "targets/windows/resources/binary_target_strings.h"
#include "targets/windows/resources/pe_probes.h"
#include "targets/windows/vcl/vcl_form_nodes.h"

namespace gs {


// ---------------------------------------------------------------------------
// TPlatformBinaryTarget

const char* TPlatformBinaryTarget::PlatformName(TBinaryPlatform platform) { return platform == bpCe ? "CE" : "32"; }

// Only CE is looked for, so "ce" gives bpCe, while "32", an empty name and "64" all give bp32.
TBinaryPlatform TPlatformBinaryTarget::PlatformFromName(const WideString& name) {
  return WideCompareText(name, u"CE") == 0 ? bpCe : bp32;
}

void TPlatformBinaryTarget::SetPlatform(TBinaryPlatform platform) {
  // Setting the same platform again must not reach Modified, which would report a change where
  // there is none.
  if (platform == platform_) return;
  platform_ = platform;
  Modified();
}

// The platform is stored by name; names other than these read as 32-bit
// Windows.
const TGsTypeInfo kBinaryPlatformType{u"TBinaryPlatform", TGsTypeInfo::kEnumeration, {u"32", u"CE"}};

const TGsFieldTable* TPlatformBinaryTarget::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsEnumField<&TPlatformBinaryTarget::platform_>(u"platform", &kBinaryPlatformType, bp32),
  };
  // Chains to the base table through a qualified call, which is not dispatched back to this
  // override. Both statics live until the program ends, so the returned pointer stays valid.
  static const TGsFieldTable table{TWindowsBinaryTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

void TPlatformBinaryTarget::Assign(const TGsObject& source) {
  TWindowsBinaryTarget::Assign(source);
  // CpuFiles is not in the field table, so it is copied by hand. A source of another class leaves
  // the present list alone.
  if (const auto* s = dynamic_cast<const TPlatformBinaryTarget*>(&source)) CpuFiles = s->CpuFiles;
}

bool TPlatformBinaryTarget::HasSameSettings(const TNode& other) const {
  if (!TWindowsBinaryTarget::HasSameSettings(other)) return false;
  const auto* o = dynamic_cast<const TPlatformBinaryTarget*>(&other);
  // The cast alone would let the two kinds pass as equal, since both derive from this class, so
  // the class names must match as well. The file lists must agree in order too.
  return o && std::string_view(o->ClassName()) == ClassName() && o->CpuFiles == CpuFiles;
}

// ---------------------------------------------------------------------------
// The two kinds

TWindowsResourceBinaryTarget::TWindowsResourceBinaryTarget() { RecreateFontChanges(); }

// The font list is set up in this constructor's body, where virtual calls already reach this
// class's CreateFontChanges; from a base constructor they would not. Passing bp32 changes nothing
// in SetPlatform, as that is the initial value.
TWindowsResourceBinaryTarget::TWindowsResourceBinaryTarget(TBinaryPlatform platform) {
  RecreateFontChanges();
  SetPlatform(platform);
}

std::unique_ptr<TChangeFonts> TWindowsResourceBinaryTarget::CreateFontChanges() const {
  std::unique_ptr<TChangeFonts> fonts = TPlatformBinaryTarget::CreateFontChanges();
  // The options are loaded into the list the base made. Where there are no global options, the
  // base list is returned as it is.
  if (const TOptions* options = GlobalOptions()) options->Windows.LoadFontsInto(*fonts);
  return fonts;
}

WideString TWindowsResourceBinaryTarget::GetKindName() const {
  return LoadResString(GetPlatform() == bpCe ? SWinBinKindWindowsCe : SWinBinKindWindows);
}

bool TWindowsResourceBinaryTarget::IsMessageString(const WideString& native) const { return HasCFormat(native); }

void TWindowsResourceBinaryTarget::GetFormatItems(const WideString& text, TGsFormatItems& items) const {
  ParseCFormat(text, items);
}

std::string TWindowsResourceBinaryTarget::LocateFile(const std::string& folder, const std::string& fileName,
                                                     int pass) {
  // An empty answer means the file is not taken. Staying silent in pass 0 leaves the Visual Basic
  // kind the first say on a file both could accept.
  if (pass != 1) return {};
  return FindInputFile(folder, GetFileMasks(), {}, fileName);
}

WideString TVisualBasicBinaryTarget::GetKindName() const { return LoadResString(SWinBinKindVisualBasic); }

// Matching the masks is not enough here: the file found is also opened to a content check, and any
// standard exception from that check counts as a refusal instead of ending the search.
std::string TVisualBasicBinaryTarget::LocateFile(const std::string& folder, const std::string& fileName, int pass) {
  if (pass != 0) return {};
  std::string found = FindInputFile(folder, GetFileMasks(), {}, fileName);
  if (found.empty()) return {};
  try {
    return IsVisualBasic6Binary(found) ? found : std::string();
  } catch (const std::exception&) {
    return {};  // not a PE file, or not there: another kind may take it
  }
}

// ---------------------------------------------------------------------------
// Registration

void RegisterWindowsBinaryClasses() {
  // The initializer of a local static runs once, even with several threads calling. Should a
  // registration throw, the static stays unset and the next call starts the list again from the
  // top.
  static const bool once = [] {
    RegisterTypedLinks();
    RegisterFormModelClasses();
    // The component and look factories are shared instances that may hold these classes already,
    // so both are asked first.
    if (!TRadComponentFactory::Instance().IsRegistered(TWinForm::StaticClassName()))
      RegisterRadComponent(RadComponentClassOf<TWinForm>());
    if (!TLookFactory::Instance().IsRegistered(TWindowsLook::StaticClassName()))
      TLookFactory::Instance().Register(LookClassOf<TWindowsLook>());
    // A new node or folder class needs its own line in this list.
    RegisterNode<TWinBinaryAcceleratorNode>();
    RegisterNode<TWinBinaryDialogNode>();
    RegisterNode<TWinBinaryMenuNode>();
    RegisterNode<TWinBinaryAcceleratorFolder>();
    RegisterNode<TWinBinaryDialogFolder>();
    RegisterNode<TWinBinaryMenuFolder>();
    RegisterNode<TWinBinaryBitmapNode>();
    RegisterNode<TWinBinaryCursorNode>();
    RegisterNode<TWinBinaryCustomNode>();
    RegisterNode<TWinBinaryIconNode>();
    RegisterNode<TWinBinaryMessageNode>();
    RegisterNode<TWinBinaryStringNode>();
    RegisterNode<TWinBinaryVersionNode>();
    RegisterNode<TWinBinaryBitmapFolder>();
    RegisterNode<TWinBinaryCursorFolder>();
    RegisterNode<TWinBinaryCustomFolder>();
    RegisterNode<TWinBinaryIconFolder>();
    RegisterNode<TWinBinaryManifestFolder>();
    RegisterNode<TWinBinaryMessageFolder>();
    RegisterNode<TWinBinaryStringFolder>();
    RegisterNode<TWinBinaryVersionFolder>();
    RegisterVclFormClasses();
    RegisterTarget<TVisualBasicBinaryTarget>();
    RegisterTarget<TWindowsResourceBinaryTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs

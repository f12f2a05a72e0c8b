#include "targets/windows/vb/mobilevb_target.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "formmodel/components/controls.h"
#include "formmodel/controls/button_image_controls.h"
#include "foundation/byte_stream_strings.h"
#include "foundation/code_pages.h"
#include "foundation/file_strings.h"
#include "foundation/file_utils.h"
#include "foundation/format_limits.h"
#include "foundation/picture.h"
#include "foundation/system_info.h"
#include "foundation/xml_document.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/format.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/data_nodes.h"
#include "project/model/links.h"
#include "project/model/typed_links.h"
#include "project/options/options.h"
#include "project/options/options_palm.h"
#include "targets/windows/vb/vb_form_file.h"
#include "targets/windows/vb/vb_strings.h"

namespace gs {

namespace mobilevb_target {

namespace fs = std::filesystem;

constexpr int kVbProjectFileType = 20;  // vbp
constexpr std::uint32_t kEndMark = 0xAFDECADE;
// Kinds from this one on have no known block layout.
constexpr int kFirstUnreadKind = 18;

TStringLink* StringLinkOf(TItem& item, const WideString& name) {
  return static_cast<TStringLink*>(item.FindOrCreateLink(name, LinkClassOf<TStringLink>()));
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& file) {
  std::string bytes;
  if (const int error = ReadFileContents(file, bytes); error != 0)
    throw EInOutError(SCannotOpenFile, {file, SystemErrorMessage(error)});
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void WriteWholeFile(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  ForceDirectoryPath(fs::path(file).parent_path().string());
  WriteFileAtomic(file, std::string(bytes.begin(), bytes.end()));
}

// The fields of a form file, read in order; while building each is copied
// to the output as read, except strings, which are written for the
// language being built.
class TRppStream {
 public:
  TRppStream(ByteSpan data, std::string source, bool building, std::uint32_t outputCodePage)
      : in_(data, std::move(source)), building_(building), outputCodePage_(outputCodePage) {}

  std::int16_t I16(const char* what) {
    const std::size_t at = in_.Position();
    const auto value = static_cast<std::int16_t>(in_.ReadU16BE(what));
    Copy(at);
    return value;
  }
  std::int32_t I32(const char* what) {
    const std::size_t at = in_.Position();
    const auto value = static_cast<std::int32_t>(in_.ReadU32BE(what));
    Copy(at);
    return value;
  }
  std::uint32_t C(const char* what) { return static_cast<std::uint32_t>(I32(what)) & 0x7FFFFFFFu; }
  std::uint8_t B(const char* what) {
    const std::size_t at = in_.Position();
    const std::uint8_t value = in_.ReadU8(what);
    Copy(at);
    return value;
  }
  bool M(const char* what) {
    const std::uint8_t value = B(what);
    if (value == 0xFF) return true;
    if (value == 0x00) return false;
    throw Exception(SMobileVbInvalidRpp);
  }
  void Bytes(std::size_t count, const char* what) {
    const std::size_t at = in_.Position();
    in_.Skip(count, what);
    Copy(at);
  }
  void I32s(int count, const char* what) {
    for (int i = 0; i < count; ++i) I32(what);
  }
  std::string G(const char* what) {
    const std::uint32_t a = static_cast<std::uint32_t>(I32(what));
    const auto b = static_cast<std::uint16_t>(I16(what));
    const auto c = static_cast<std::uint16_t>(I16(what));
    const auto d = static_cast<std::uint16_t>(I16(what));
    std::uint8_t e[6];
    for (std::uint8_t& byte : e) byte = B(what);
    char text[40];
    std::snprintf(text, sizeof text, "%.8X-%.4X-%.4X-%.4X-%.2X%.2X%.2X%.2X%.2X%.2X", a, b, c, d, e[0], e[1], e[2], e[3],
                  e[4], e[5]);
    return text;
  }
  // A string; with a link the link takes it as its native text and a build
  // writes the link's output text.
  WideString S(const char* what, TStringLink* link = nullptr) {
    const std::int32_t length = static_cast<std::int32_t>(in_.ReadU32BE(what));
    WideString text;
    if (length < 0) {
      const std::size_t units = static_cast<std::uint32_t>(length) & 0x7FFFFFFFu;
      in_.CheckCount(units, 2, what, limits::kMaxStringBytes / 2);
      text.reserve(units);
      for (std::size_t i = 0; i < units; ++i) text += static_cast<char16_t>(in_.ReadU16BE(what));
      in_.Skip(2, what);
    } else {
      const auto bytes = static_cast<std::size_t>(length);
      if (bytes > limits::kMaxStringBytes)
        in_.Fail(in_.Position(), what, Format(SFormatStringTooLong, {limits::kMaxStringBytes}));
      text = AnsiToWideCP(in_.ReadString(bytes, what), 0);
      in_.Skip(1, what);
    }
    if (link) link->SetNative(text);
    WriteS(link ? link->GetOutputText() : text);
    return text;
  }
  // A font into the control's native font (nothing without a control).
  void F(int layout, TRadControl* control, const char* what) {
    WideString name;
    if (layout == 1) I32(what);
    if (layout == 0) name = S(what);
    const std::int16_t size = I16(what);
    const std::int16_t style = I16(what);
    if (layout == 1) name = S(what);
    if (!control) return;
    TValueFont font;
    font.SetName(name);
    font.SetSize(size);
    if (style == 1) font.SetStyle(TFontStyles{fsBold});
    if (style == 2) font.SetStyle(TFontStyles{fsItalic});
    if (style == 3) font.SetStyle(TFontStyles{fsBold, fsItalic});
    control->SetFont(font);
  }
  // A picture reference: the file name of the picture.
  WideString P(const char* what) { return S(what); }
  void Color(TRadComponent& component, const char* what) {
    const std::uint32_t color = C(what);
    if (auto* control = dynamic_cast<TRadControl*>(&component)) control->SetNativeColor(static_cast<TColor>(color));
  }
  void EndMark() {
    if (static_cast<std::uint32_t>(I32("end mark")) != kEndMark) throw Exception(SMobileVbInvalidRpp);
  }
  std::vector<std::uint8_t> TakeOutput() { return out_.Take(); }

 private:
  void Copy(std::size_t from) {
    if (building_) out_.WriteBytes(in_.Data().subspan(from, in_.Position() - from));
  }
  void WriteS(const WideString& text) {
    if (!building_) return;
    if (outputCodePage_ == 1252) {
      const AnsiString bytes = WideToAnsiCP(text, 1252);
      out_.WriteU32BE(static_cast<std::uint32_t>(bytes.size()));
      out_.WriteString(bytes);
      out_.WriteU8(0);
    } else {
      out_.WriteU32BE(static_cast<std::uint32_t>(text.size()) | 0x80000000u);
      for (char16_t unit : text) out_.WriteU16BE(unit);
      out_.WriteU16BE(0);
    }
  }

  ByteReader in_;
  ByteWriter out_;
  bool building_;
  std::uint32_t outputCodePage_;
};

// A picture file a form names, relative to the project's folder, as the
// native picture of the link (nothing for an empty name or a file that is
// no picture).
void LoadPicture(TPictureLink* link, const WideString& name, const std::string& folder) {
  if (!link || name.empty()) return;
  const std::string path = ::gs::MakeAbsolutePath(NormalizePathSeparators(WideToUtf8(name)), folder, false);
  TGsPicture picture;
  if (IsVbFile(path) && picture.LoadFromFile(path)) link->SetNative(picture);
}

// The block of a control's kind after its common fields; pictures are
// loaded from folder when it is not empty.
void ReadKindBlock(TRppStream& s, int kind, TRadComponent& c, const char* name, const std::string& folder) {
  auto* control = dynamic_cast<TRadControl*>(&c);
  auto text = [&c]() -> TStringLink* { return c.GetTextLink(); };
  auto link = [&c](const char16_t* linkName) { return StringLinkOf(c, linkName); };
  if (kind >= kFirstUnreadKind) throw Exception(SMobileVbNotImplemented, {Utf8ToWide(name)});
  const std::int32_t v = s.I32("version");
  switch (kind) {
    case 0:  // AFButton
      if (v < 5) return;
      s.S("Caption", text());
      s.Color(c, "BackColor");
      s.C("color");
      s.M("flag");
      s.I32s(2, "value");
      s.F(0, control, "font");
      s.I32("value");
      return;
    case 1:  // AFCheckBox
      if (v < 3) return;
      s.S("Caption", text());
      s.Color(c, "BackColor");
      s.C("color");
      s.M("flag");
      s.I32s(2, "value");
      s.F(0, control, "font");
      s.I32("value");
      s.M("flag");
      s.I32("value");
      return;
    case 2:  // AFComboBox
      s.S("Text", text());
      s.M("flag");
      for (int i = 0; i < 3; ++i) s.I16("value");
      s.F(1, control, "font");
      s.C("color");
      s.Color(c, "BackColor");
      s.M("flag");
      if (v > 1) s.M("flag");
      if (v > 2) s.I32("value");
      return;
    case 3:  // AFLabel
      if (v > 1) {
        s.S("Caption", text());
        s.C("color");
        s.I32("value");
        s.C("color");
        s.M("flag");
        s.I32("value");
        s.F(0, control, "font");
      }
      if (v > 2) s.I32("value");
      return;
    case 4:  // AFListBox
      if (v < 2) return;
      s.M("flag");
      for (int i = 0; i < 3; ++i) s.I16("value");
      s.C("color");
      s.Color(c, "BackColor");
      s.F(1, control, "font");
      s.M("flag");
      s.M("flag");
      if (v > 2) s.I32("value");
      if (v > 3) s.I32("value");
      return;
    case 5:  // AFRadioButton
      if (v > 1) {
        s.Color(c, "BackColor");
        s.C("color");
        s.M("flag");
        s.M("flag");
        for (int i = 0; i < 3; ++i) s.I16("value");
        s.F(0, control, "font");
        s.S("Caption", text());
      }
      return;
    case 6:  // AFShape
      if (v < 3) return;
      s.Color(c, "BackColor");
      s.C("color");
      s.I32s(2, "value");
      s.C("color");
      s.I32s(2, "value");
      s.M("flag");
      return;
    case 7: {  // AFTextBox
      s.I32("value");
      s.Color(c, "BackColor");
      s.I32("value");
      s.M("flag");
      s.F(0, control, "font");
      s.C("color");
      s.M("flag");
      s.I32("value");
      s.M("flag");
      s.S("string");
      s.I32("value");
      // The text is a row only when there is one; an empty text keeps no
      // link of its own.
      TStringLink* textLink = c.GetTextLink();
      const WideString before = textLink->GetNative();
      const WideString read = s.S("Text", textLink);
      if (read.empty()) textLink->SetNative(before);
      s.I32("value");
      if (v > 1) s.I32("value");
      if (v > 2) s.S("Tag", link(u"Tag"));
      return;
    }
    case 8:  // AFTimer
      if (v > 0) {
        s.M("flag");
        s.I32("value");
      }
      return;
    case 9:  // AFINetHTTP
      if (v <= 0) return;
      s.I16("value");
      s.I16("value");
      s.I32("value");
      s.S("ContentType", link(u"ContentType"));
      s.S("Document", link(u"Document"));
      s.S("URL", link(u"URL"));
      return;
    case 10:  // AFScanner: no version check
      s.I32("value");
      s.Bytes(16, "bytes");
      s.Bytes(9, "bytes");
      s.M("flag");
      s.M("flag");
      return;
    case 11:  // AFSerial
      if (v < 1) return;
      s.I32s(8, "value");
      s.I16("value");
      return;
    case 12:  // AFSignatureCapture
      if (v < 2) return;
      s.I32s(3, "value");
      s.I16("value");
      s.I16("value");
      s.M("flag");
      s.I16("value");
      s.P("picture");
      return;
    case 13:  // AFClientSocket
      if (v > 0) {
        s.I16("value");
        s.S("RemoteHostIP", link(u"RemoteHostIP"));
        s.I32("value");
      }
      if (v > 1) s.I32("value");
      return;
    case 14:  // AFAlarm
      if (v > 0) s.M("flag");
      if (v > 1) {
        s.M("flag");
        s.M("flag");
        s.S("Decription", link(u"Decription"));
      }
      return;
    case 15:  // AFDatePicker
      if (v < 1) return;
      s.I32s(2, "value");
      s.Color(c, "BackColor");
      for (int i = 0; i < 4; ++i) s.C("color");
      s.M("flag");
      s.I32s(21, "value");
      s.F(0, control, "font");
      s.F(0, control, "font");
      return;
    case 16:  // AFGraphic
      if (v > 2) {
        s.Color(c, "BackColor");
        s.M("flag");
        const WideString picture = s.P("Picture");
        if (!folder.empty())
          if (auto* image = dynamic_cast<TRadImage*>(&c)) LoadPicture(image->GetPictureLink(), picture, folder);
      }
      if (v == 3) s.M("flag");
      return;
    case 17:  // AFGraphicButton
      if (v < 2) return;
      s.Color(c, "BackColor");
      s.M("flag");
      s.I32("value");
      s.P("DisabledPicture");
      s.P("DownPicture");
      if (const WideString focus = s.P("FocusPicture"); !folder.empty())
        if (auto* button = dynamic_cast<TRadPictureButton*>(&c)) LoadPicture(button->GetImageLink(), focus, folder);
      s.P("NoFocusPicture");
      return;
    default:
      return;
  }
}

// The lines of an INI file's section: key and value of each.
std::vector<std::pair<std::string, std::string>> IniSection(const std::string& file, std::string_view section,
                                                            bool& found) {
  found = false;
  std::vector<std::pair<std::string, std::string>> values;
  std::string bytes;
  if (ReadFileContents(file, bytes) != 0) return values;
  bool inside = false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    line = line.substr(first);
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      inside = close != std::string::npos && SameAsciiText(std::string_view(line).substr(1, close - 1), section);
      found = found || inside;
      continue;
    }
    if (!inside) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    std::string value = line.substr(equals + 1);
    const std::size_t v = value.find_first_not_of(" \t");
    value = v == std::string::npos ? std::string() : value.substr(v);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    values.emplace_back(key, value);
  }
  return values;
}

}  // namespace mobilevb_target

// --- tables ----------------------------------------------------------------------------------

const std::vector<TMobileVbDevice>& MobileVbDevices() {
  static const std::vector<TMobileVbDevice> devices = {
      {"", &SMobileVbDeviceUnknown, mfPalm, {}, ""},
      {"PalmOS", &SMobileVbDevicePalm, mfPalm, {"DragonBall"}, "DragonBall"},
      {"PocketPC", &SMobileVbDevicePocketPc, mfPocketPc, {"ARM", "SH3", "MIPS"}, "ARM"},
      {"NokiaSeries60", &SMobileVbDeviceSeries60, mfSymbian, {"ARMI"}, "ARMI"},
      {"NokiaSeries80", &SMobileVbDeviceSeries80, mfSymbian, {"ARMI"}, "ARMI"},
      {"UIQ208", &SMobileVbDeviceUiq, mfSymbian, {"ARMI"}, "ARMI"},
  };
  return devices;
}

const std::vector<TMobileVbControlKind>& MobileVbControlKinds() {
  static const std::vector<TMobileVbControlKind> kinds = {
      {"AFButton", "20D10CDA-2019-4DE3-93A3-C3EA875F6831", "TRadButton"},
      {"AFCheckBox", "6CD1EE33-6B8B-469E-876D-AC1E83EEDA68", "TRadCheckBox"},
      {"AFComboBox", "10962B66-EAB8-4B07-9EEF-C7F7CE8324C6", "TRadComboBox"},
      {"AFLabel", "D2F13EE0-7D3A-4609-864B-F4AEAAD2A9A5", "TRadLabel"},
      {"AFListBox", "22BCDD72-60DC-4D64-97C1-44EBBA1A5550", "TRadListBox"},
      {"AFRadioButton", "D24182AB-26A4-4E90-A1C0-84DF0C66BAB1", "TRadRadioButton"},
      {"AFShape", "82BE98D7-7CEA-4E8F-AA75-6435DEAF7D23", "TRadShape"},
      {"AFTextBox", "0731D15C-2B1C-413C-A690-8EB2382F6C8F", "TRadEdit"},
      {"AFTimer", "D76C0F10-BA5F-4FB7-9980-78689DBA8890", "TRadTimer"},
      {"AFINetHTTP", "B505429C-AED3-4E51-A9CF-9F2ACBC0BCA7", "TRadHiddenComponent"},
      {"AFScanner", "A7A10085-E0B7-4CAF-9D09-67DD5B987238", "TRadHiddenComponent"},
      {"AFSerial", "AE54D6CF-7FBF-4D81-813D-99D9829D1977", "TRadHiddenComponent"},
      {"AFSignatureCapture", "D567CD52-48B6-4BD2-92CA-14910F4FC944", "TRadHiddenComponent"},
      {"AFClientSocket", "D627BEEE-F20A-4628-9537-685DD160A7D7", "TRadHiddenComponent"},
      {"AFAlarm", "C08F0302-006A-4900-80D1-E11DFF88D843", "TRadHiddenComponent"},
      {"AFDatePicker", "6458A9ED-89B5-467F-87FF-FAD0F99373E5", "TRadDateTimePicker"},
      {"AFGraphic", "0EB5CA45-28EE-4537-A762-A746C9DE9CB4", "TRadImage"},
      {"AFGraphicButton", "002A7879-5900-4015-9807-DEF16B156AA0", "TRadPictureButton"},
      {"AFGrid", "93BA7B4F-1BDE-44AA-9B25-AD6CB2865F86", "TRadGrid"},
      {"AFSlider", "D3FB90B3-2D5C-4801-842F-E94432C14EE5", "TRadTrackBar"},
      {"AFTimePicker", "26422FB0-F5D5-4CA5-883B-1681539EB6D1", "TRadDateTimePicker"},
      {"AFUpDown", "97FEA50A-6795-4C05-A7AA-7D3D38CD8BE7", "TRadUpDown"},
      {"AFHScrollBar", "11E9B784-FF68-441F-9265-D1061C22D1A4", "TRadScrollBar"},
      {"AFVScrollBar", "956D788A-4DE9-4737-8D55-CC401EB5FE10", "TRadScrollBar"},
      {"AFCamera", "A5BA6581-3390-4837-9E1F-48C6762A5693", "TRadHiddenComponent"},
      {"AFMovie", "FEF16CC1-27C8-4F61-9298-67F77F3A4B0F", "TRadHiddenComponent"},
      {"AFTone", "5B887480-57A5-4A61-9CD0-1D7E5799C9A4", "TRadHiddenComponent"},
      {"AFNaviPaneNS60", "354070C8-F56A-45CB-8970-42061CC4E50E", "TRadHiddenComponent"},
      {"AFScrollNS60", "8BFC04A7-89D6-4A2B-8D8B-1C1B9935E9E8", "TRadScrollBar"},
      {"AFCommandBtnAreaNS80", "9FE64C7A-7B21-46F0-B49B-79A66B4D457A", "TRadScrollBar"},
      {"AFTitleBarNS80", "E1BAFA59-6751-4C67-B882-09AE5D023CE1", "TRadHiddenComponent"},
      {"AFWindowBkgNS80", "30C14005-D661-466B-AC5D-AD83A9930EF2", "TRadHiddenComponent"},
      {"AFFormScroller", "FD8FD046-72EB-4B42-A43C-B5DF0672210F", "TRadHiddenComponent"},
      {"AFSoundFX", "B89F3382-D596-48EE-AF35-373BA58F2A55", "TRadHiddenComponent"},
      {"AFSoundtrack", "75F8A379-B0C4-465D-BB90-C4893378A2C7", "TRadHiddenComponent"},
      {"AFSpriteField", "47BBDEBD-72D6-4AA6-83DB-CFE69BBDD1D2", "TRadHiddenComponent"},
      {"AFSpriteTemplate", "6A98900C-379E-471F-B1F7-0A2F18F08D7E", "TRadHiddenComponent"},
      {"AFSpriteFilmstrip", "B2356500-7D35-4DE8-91BB-E7226C7E2E88", "TRadHiddenComponent"},
      {"AFOwnerDrawGrid", "EA3A69AD-C6EA-49F0-B171-F76CC45A96CE", "TRadHiddenComponent"},
      {"AFWidget", "1B3B61BE-5E3A-4C4D-8C9C-D4BB8841EFBB", "TRadHiddenComponent"},
  };
  return kinds;
}

int FindMobileVbControlKind(const std::string& guid) {
  const auto& kinds = MobileVbControlKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (guid == kinds[i].ClassGuid) return static_cast<int>(i);
  return -1;
}

// --- nodes -----------------------------------------------------------------------------------

WideString TMobileVbFolder::GetFolderCaption() const { return LoadResString(SMobileVbFormsFolder); }

TMobileVbMenuNode::TMobileVbMenuNode() : menu_(std::make_unique<TRadMainMenu>()) {
  SetName(u"Menu");
  menu_->SetName(u"Menu");
  menu_->SetNode(this);
}

TMobileVbMenuNode::~TMobileVbMenuNode() { menu_.reset(); }

const TBitmap* TMobileVbMenuNode::GetBitmap() const { return DataFormatBitmap("Menu"); }

TMobileVbFormNode::TMobileVbFormNode() : form_(std::make_unique<TRadForm>()) { form_->SetNode(this); }

TMobileVbFormNode::~TMobileVbFormNode() { form_.reset(); }

const TBitmap* TMobileVbFormNode::GetBitmap() const { return DataFormatBitmap("Form"); }

WideString TMobileVbFormNode::FormNameOf(const std::string& fileName) {
  const std::string name = std::filesystem::path(fileName).filename().string();
  const std::size_t first = name.find('.');
  if (first == std::string::npos) return Utf8ToWide(name);
  std::size_t second = name.find('.', first + 1);
  if (second == std::string::npos) second = name.size();
  const std::string part = name.substr(first + 1, second - first - 1);
  if (!part.empty() && part.size() < 9 &&
      std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Utf8ToWide("Form" + std::to_string(std::stoi(part) + 1));
  return Utf8ToWide(part);
}

void TMobileVbFormNode::ProcessFile(const std::string& fileName, bool build) {
  TTask* task = GlobalTask();
  std::string output;
  if (build) {
    auto* target = dynamic_cast<TFileTarget*>(GetTarget());
    output = target ? target->LocalizedFile().GetFileNameFor(fileName, true) : std::string();
    if (task) task->Write(Format(SMobileVbCreatingForm, {output, VbCurrentLanguageName(*this), fileName}));
  } else if (task) {
    task->Write(Format(SMobileVbScanning, {fileName}));
  }
  const std::vector<std::uint8_t> data = mobilevb_target::ReadWholeFile(fileName);
  const std::vector<std::uint8_t> localized = ProcessBytes(data, fileName, build);
  if (build && !output.empty()) mobilevb_target::WriteWholeFile(output, localized);
  if (task) task->Ok();
}

std::vector<std::uint8_t> TMobileVbFormNode::ProcessBytes(ByteSpan data, const std::string& source, bool build) {
  const TTarget* target = GetTarget();
  const std::uint32_t codePage = build && target ? target->GetCurrentCodePage() : 1252;
  mobilevb_target::TRppStream s(data, source, build, codePage);
  TRadForm& form = *form_;
  const WideString name = FormNameOf(source);
  if (GetName() != name) SetName(name);
  form.SetName(name);
  form.MarkUsed();

  s.I32("header");
  s.M("flag");
  s.M("flag");
  form.LeftLink()->SetNative(s.I16("Left"));
  form.TopLink()->SetNative(s.I16("Top"));
  form.ClientWidthLink()->SetNative(s.I16("Width"));
  form.ClientHeightLink()->SetNative(s.I16("Height"));
  form.SetNativeColor(static_cast<TColor>(s.C("BackColor")));
  s.C("color");
  for (int i = 0; i < 3; ++i) s.M("flag");
  for (int i = 0; i < 3; ++i) s.B("byte");
  s.S("Title", form.GetTextLink());
  s.S("Tag", mobilevb_target::StringLinkOf(form, u"Tag"));
  const int controls = s.I16("control count");
  s.I16("value");
  const auto& kinds = MobileVbControlKinds();
  // Pictures are read while scanning, when the target scans images.
  const auto* projectTarget = dynamic_cast<const TStorageTarget*>(target);
  const std::string pictureFolder =
      !build && projectTarget && projectTarget->ScanImages() ? projectTarget->GetDirectory() : std::string();
  for (int i = 0; i < controls; ++i) {
    const int number = s.I16("control number");
    const int index = s.I16("array index");
    const std::string guid = s.G("class GUID");
    s.G("GUID");
    const int kind = FindMobileVbControlKind(guid);
    if (kind < 0) throw Exception(SMobileVbUnknownControl, {Utf8ToWide(guid)});
    const TMobileVbControlKind& info = kinds[static_cast<std::size_t>(kind)];
    WideString controlName = Utf8ToWide(info.Name + std::to_string(number + 1));
    if (index >= 0) controlName += Utf8ToWide("[" + std::to_string(index) + "]");
    TRadComponent* component = form.FindComponent(controlName);
    if (component && std::string_view(component->ClassName()) != info.ModelClass) {
      component->SetReplaced(true);
      component = nullptr;
    }
    if (component) {
      component->MarkUsed();
    } else {
      std::unique_ptr<TRadComponent> created = CreateRadComponent(info.ModelClass);
      created->SetNode(this);
      created->SetName(controlName);
      created->SetTypeName(info.Name);
      component = form.Adopt(std::move(created));
    }
    auto* control = dynamic_cast<TRadControl*>(component);
    if (control) {
      control->SetParentFont(false);
      control->LeftLink()->SetNative(s.I16("Left"));
      control->TopLink()->SetNative(s.I16("Top"));
      control->WidthLink()->SetNative(s.I16("Width"));
      control->HeightLink()->SetNative(s.I16("Height"));
    }
    s.M("flag");
    s.B("byte");
    s.S("Tag", mobilevb_target::StringLinkOf(*component, u"Tag"));
    s.I16("value");
    mobilevb_target::ReadKindBlock(s, kind, *component, info.Name, pictureFolder);
  }
  s.EndMark();

  const int items = s.I16("menu item count");
  s.I16("value");
  if (items > 0) {
    auto* menuNode = FindOrCreateNodeOf<TMobileVbMenuNode>(u"Menu");
    TRadMainMenu& menu = menuNode->Menu();
    menu.MarkUsed();
    for (int i = 0; i < items; ++i) {
      const int number = s.I16("menu item number");
      s.I16("value");
      const int parent = s.I16("parent number");
      s.I16("value");
      s.B("byte");
      const WideString itemName = Utf8ToWide("Item" + std::to_string(number));
      TRadComponent* parentItem =
          parent >= 0 ? menu.FindComponent(Utf8ToWide("Item" + std::to_string(parent))) : nullptr;
      if (!parentItem) {
        // Items are searched through the whole menu.
        parentItem = parent >= 0
                         ? dynamic_cast<TRadComponent*>(menu.FindGraphDeep(Utf8ToWide("Item" + std::to_string(parent))))
                         : nullptr;
      }
      TRadComponent* container = parentItem ? parentItem : &menu;
      auto* item = dynamic_cast<TRadMenuItem*>(container->FindComponent(itemName));
      if (item) {
        item->MarkUsed();
      } else {
        auto created = std::make_unique<TRadMenuItem>();
        created->SetNode(menuNode);
        created->SetName(itemName);
        item = container->Adopt(std::move(created));
      }
      s.S("Caption", item->GetCaptionLink());
      s.S("Tag", mobilevb_target::StringLinkOf(*item, u"Tag"));
    }
  }
  s.EndMark();
  if (!build) form.ResolveReplaced();
  return s.TakeOutput();
}

TMobileVbStringNode::TMobileVbStringNode() { SetName(u"Strings"); }

const TBitmap* TMobileVbStringNode::GetBitmap() const { return DataFormatBitmap("String"); }

void TMobileVbStringNode::ProcessFile(const std::string& fileName, bool build) {
  TTask* task = GlobalTask();
  std::string output;
  if (build) {
    auto* target = dynamic_cast<TFileTarget*>(GetTarget());
    output = target ? target->LocalizedFile().GetFileNameFor(fileName, true) : std::string();
    if (task) task->Write(Format(SMobileVbCreatingForm, {output, VbCurrentLanguageName(*this), fileName}));
  } else if (task) {
    task->Write(Format(SMobileVbScanning, {fileName}));
  }
  const std::vector<std::uint8_t> data = mobilevb_target::ReadWholeFile(fileName);
  const std::vector<std::uint8_t> localized = ProcessBytes(data, fileName, build);
  if (build && !output.empty()) mobilevb_target::WriteWholeFile(output, localized);
  if (task) task->Ok();
}

std::vector<std::uint8_t> TMobileVbStringNode::ProcessBytes(ByteSpan data, const std::string& source, bool build) {
  ByteReader in(data, source);
  const std::uint32_t count = in.ReadU32BE("string count");
  in.CheckCount(count, 4, "string offsets");
  std::vector<std::uint32_t> offsets;
  offsets.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) offsets.push_back(in.ReadU32BE("string offset"));
  const TTarget* target = GetTarget();
  const std::uint32_t codePage = build && target ? target->GetCurrentCodePage() : 0;
  std::vector<AnsiString> strings;
  for (std::uint32_t i = 0; i < count; ++i) {
    in.Seek(offsets[i], "string");
    const WideString text = AnsiToWideCP(in.ReadZString("string"), 0);
    TStringLink* link = AddStringLink(Utf8ToWide(std::to_string(i)), text);
    if (build) strings.push_back(WideToAnsiCP(link->GetOutputText(), codePage));
  }
  ByteWriter out;
  if (!build) return out.Take();
  out.WriteU32BE(count);
  std::uint32_t offset = 4 + 4 * count;
  for (const AnsiString& text : strings) {
    out.WriteU32BE(offset);
    offset += static_cast<std::uint32_t>(text.size() + 1);
  }
  for (const AnsiString& text : strings) out.WriteZString(text);
  return out.Take();
}

// --- the target ----------------------------------------------------------------------------------

TMobileVbTarget::TMobileVbTarget() : TMobileVbTarget(mfPalm) {}

TMobileVbTarget::TMobileVbTarget(TMobileVbFamily family) {
  const auto& devices = MobileVbDevices();
  for (std::size_t row = 1; row < devices.size(); ++row)
    if (devices[row].Family == family) {
      deviceId_ = devices[row].Id;
      cpu_ = devices[row].DefaultCpu;
      break;
    }
}

TMobileVbTarget::~TMobileVbTarget() { FreeLinks(); }

const TGsFieldTable* TMobileVbTarget::GetFieldTable() const {
  static const TGsFieldHooks cpu{
      [](const TGsObject& o, TGsXmlAttributes& a) {
        const auto& t = static_cast<const TMobileVbTarget&>(o);
        const char* def = MobileVbDevices()[static_cast<std::size_t>(t.GetDeviceRow())].DefaultCpu;
        a.WriteString(u"cpu", Utf8ToWide(t.cpu_), Utf8ToWide(def), true);
      },
      [](TGsObject& o, const TGsXmlAttributes& a) {
        auto& t = static_cast<TMobileVbTarget&>(o);
        const char* def = MobileVbDevices()[static_cast<std::size_t>(t.GetDeviceRow())].DefaultCpu;
        t.cpu_ = WideToUtf8(a.ReadString(u"cpu", Utf8ToWide(def)));
      },
      GsCopyMember<&TMobileVbTarget::cpu_>,
      GsEqualMember<&TMobileVbTarget::cpu_>,
      [](TGsObject& o) { static_cast<TMobileVbTarget&>(o).cpu_ = "DragonBall"; },
      [](TGsObject& o) { static_cast<TMobileVbTarget&>(o).cpu_ = "SH3"; },
  };
  static const TGsPersistentField fields[] = {
      GsUtf8Field(u"device", &TMobileVbTarget::deviceId_),
      GsHookField(u"cpu", &cpu),
      GsField(u"scanimages", &TMobileVbTarget::scanImages_, true),
  };
  static const TGsFieldTable table{TProjectTarget::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

const TBitmap* TMobileVbTarget::GetBitmap() const {
  // The program's picture of targets until it has one of MobileVB.
  if (const TBitmap* picture = DataFormatBitmap("MobileVb")) return picture;
  return TNode::GetBitmap();
}

WideString TMobileVbTarget::GetKindName() const { return LoadResString(SMobileVbProjectKind); }

std::uint16_t TMobileVbTarget::GetFileCategories() const {
  switch (GetFamily()) {
    case mfPocketPc:
      return 1u << 3;
    case mfSymbian:
      return 1u << 4;
    default:
      return 1u << 5;
  }
}

const TFileData& TMobileVbTarget::GetFileType(int) const { return FileTypeTable[mobilevb_target::kVbProjectFileType]; }

int TMobileVbTarget::GetDeviceRow() const {
  const auto& devices = MobileVbDevices();
  for (std::size_t row = 0; row < devices.size(); ++row)
    if (SameAsciiText(deviceId_, devices[row].Id)) return static_cast<int>(row);
  return 0;
}

TMobileVbFamily TMobileVbTarget::GetFamily() const {
  return MobileVbDevices()[static_cast<std::size_t>(GetDeviceRow())].Family;
}

void TMobileVbTarget::SetDeviceId(const std::string& id) {
  if (id == deviceId_) return;
  deviceId_ = id;
  Modified();
}

void TMobileVbTarget::SetCpu(const std::string& cpu) {
  if (cpu == cpu_) return;
  cpu_ = cpu;
  Modified();
}

void TMobileVbTarget::SetScanImages(bool scan) {
  if (scan == scanImages_) return;
  scanImages_ = scan;
  Modified();
}

bool TMobileVbTarget::IsMobileVbProject(const std::string& fileName) {
  if (!IsVbFile(fileName)) return false;
  bool found = false;
  (void)mobilevb_target::IniSection(fileName, "AppForge Global", found);
  return found;
}

std::string TMobileVbTarget::ReadTargetDevice(const std::string& fileName) {
  bool found = false;
  for (const auto& [key, value] : mobilevb_target::IniSection(fileName, "AppForge Global", found))
    if (SameAsciiText(key, "TargetDevice")) return value;
  return {};
}

void TMobileVbTarget::FileNameAssigned() {
  TProjectTarget::FileNameAssigned();
  const std::string device = ReadTargetDevice(GetFileName());
  if (device.empty()) return;
  const std::size_t hyphen = device.find('-');
  SetDeviceId(device.substr(0, hyphen));
  SetCpu(hyphen == std::string::npos ? std::string() : device.substr(hyphen + 1));
}

std::string TMobileVbTarget::LocateFile(const std::string& folder, const std::string& fileName, int kind) {
  if (kind != 0) return {};
  std::vector<std::string> names;
  std::error_code ec;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError) && SameAsciiText(entry.path().extension().string(), ".vbp"))
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The folder holds the string file of a MobileVB project.
  bool hasStrings = false;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError) && SameAsciiText(entry.path().extension().string(), ".rsp")) hasStrings = true;
  }
  for (const std::string& name : names) {
    if (!fileName.empty() && !SameAsciiText(name, fileName)) continue;
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (!IsMobileVbProject(path) || !hasStrings) continue;
    TMobileVbTarget probe;
    const std::string device = ReadTargetDevice(path);
    probe.deviceId_ = device.substr(0, device.find('-'));
    if (probe.GetFamily() == GetFamily()) return path;
  }
  return {};
}

bool TMobileVbTarget::CanRunLocalized() const {
  const TOptions* options = GlobalOptions();
  if (!options || !options->Palm.HasTester()) return false;
  return IsVbFile(GetPrcFileName());
}

void TMobileVbTarget::RunLocalized() {
  TOptions* options = GlobalOptions();
  if (GetFamily() != mfPalm || !options) return;
  TPalmOptions& palm = options->Palm;
  const bool emulator = palm.Emulator.Exists(), simulator = palm.Simulator.Exists();
  TPalmTester* tester = nullptr;
  if (emulator != simulator)
    tester = emulator ? static_cast<TPalmTester*>(&palm.Emulator) : &palm.Simulator;
  else
    tester = palm.EmulatorChosen ? static_cast<TPalmTester*>(&palm.Emulator) : &palm.Simulator;
  TDocument* doc = GetDocument();
  const TLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  tester->Run(GetPrcFileName(), Utf8ToWide(ExtractFileBaseName(GetFileName())),
              language ? Utf8ToWide(language->GetFullLocaleCode()) : WideString());
}

std::string TMobileVbTarget::GetPrcFileName() const {
  if (GetFamily() != mfPalm) return {};
  return RemoveFileExt(GetOutputFileName()) + ".prc";
}

bool TMobileVbTarget::Prepare(bool, int& subSteps) {
  // The files are read in one step.
  subSteps = 1;
  return true;
}

void TMobileVbTarget::Process(bool build) {
  TTask* task = GlobalTask();
  if (task) task->WriteLine({});
  const std::string rsp = RemoveFileExt(GetFileName()) + ".rsp";
  if (IsVbFile(rsp)) FindOrCreateNodeOf<TMobileVbStringNode>(u"Strings")->ProcessFile(rsp, build);

  std::vector<std::string> forms;
  std::error_code ec;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(GetDirectory(), ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError) && SameAsciiText(entry.path().extension().string(), ".rpp") &&
        !IsLocalizedFileName(entry.path().string()))
      forms.push_back(entry.path().string());
  }
  std::sort(forms.begin(), forms.end());
  if (!forms.empty()) {
    auto* folder = FindOrCreateNodeOf<TMobileVbFolder>(u"Forms");
    for (const std::string& form : forms) {
      // A rescan finds the node of a form again by the form's name, so its
      // translations stay with it.
      auto* node = folder->FindOrCreateNodeOf<TMobileVbFormNode>(TMobileVbFormNode::FormNameOf(form));
      node->ProcessFile(form, build);
    }
  }
  if (TTask* task = GlobalTask()) task->Step();
  if (build) CompileAndLink();
}

bool TMobileVbTarget::RunCompiler(const std::string& compiler, const std::vector<std::string>& arguments,
                                  const ResourceString& failure) {
  TTask* task = GlobalTask();
  const TProcessResult result = ExecuteProcess(compiler, arguments, GetDirectory(), rpWait | rpHidden, true);
  if (!result.started) {
    if (task) task->Error(Utf8ToWide(SystemErrorMessage(result.startError)));
    return false;
  }
  if (result.exitCode == 0) {
    if (task) task->Ok();
    return true;
  }
  const std::string output = result.standardError.empty() ? result.standardOutput : result.standardError;
  if (task) task->Error(Format(failure, {result.exitCode, Utf8ToWide(output)}));
  return false;
}

void TMobileVbTarget::CompileAndLink() {
  TTask* task = GlobalTask();
  TOptions* options = GlobalOptions();
  const std::string compiler = options ? options->MobileVb.CompilerPath : std::string();
  if (compiler.empty()) {
    if (task) task->WriteLine(LoadResString(SMobileVbNoCompiler));
  } else if (!IsVbFile(compiler)) {
    if (task) task->WriteLine(Format(SMobileVbCompilerNotFound, {compiler}));
  }
  const std::string project = GetFileName();
  const std::string hsx = RemoveFileExt(std::filesystem::path(project).filename().string()) + ".hsx";
  if (task) task->Write(Format(SMobileVbCompiling, {VbCurrentLanguageName(*this)}));
  if (!RunCompiler(compiler, {"/vbp", project, "/platform", deviceId_, "/cpu", cpu_, "/hsx", hsx, "/nopackage"},
                   SMobileVbCompileFailed))
    return;
  std::string localizedHsx;
  try {
    localizedHsx = LocalizeBundle((std::filesystem::path(GetDirectory()) / hsx).string());
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception& e) {
    if (task) task->Error(e.Message());
    return;
  }
  if (task) task->Write(Format(SMobileVbLinking, {VbCurrentLanguageName(*this)}));
  RunCompiler(compiler, {"/hs", localizedHsx}, SMobileVbLinkFailed);
}

std::string TMobileVbTarget::LocalizeBundle(const std::string& hsx) {
  TDocument* doc = GetDocument();
  const TGsProjectLanguage* language = doc ? doc->GetCurrentLanguage() : nullptr;
  TGsXmlFile xml;
  if (!xml.LoadFromFile(hsx)) throw EInOutError(SCannotOpenFile, {hsx, SystemErrorMessage(ENOENT)});
  const std::string folder = GetDirectory();
  auto localized = [&](const WideString& value) {
    return Utf8ToWide(LocalizedFile().GetFileNameForLanguage(WideToUtf8(value), language, false));
  };
  auto replace = [](TGsXmlTag& tag, std::u16string_view name, const WideString& value) {
    for (int i = 0; i < tag.Attributes.Count(); ++i)
      if (TGsXmlAttribute* attribute = tag.Attributes.GetItem(i); attribute->Name == name) attribute->SetValue(value);
  };
  auto has = [](const TGsXmlTag& tag, std::u16string_view name, WideString& value) {
    for (int i = 0; i < tag.Attributes.Count(); ++i)
      if (TGsXmlAttribute* attribute = tag.Attributes.GetItem(i); attribute->Name == name) {
        value = attribute->Value;
        return true;
      }
    return false;
  };
  TGsXmlTag* root = xml.Root;
  for (int i = 0; root && i < root->ChildCount(); ++i) {
    if (root->ChildKind(i) != xnElement && root->ChildKind(i) != xnEmptyElement) continue;
    TGsXmlTag& element = *root->GetChild(i);
    const WideString& kind = element.Name;
    if (kind != u"palmbinary" && kind != u"winbinary" && kind != u"palmbundle" && kind != u"winbundle") continue;
    WideString value;
    if (has(element, u"outputpath", value)) replace(element, u"outputpath", localized(value));
    for (int j = 0; j < element.ChildCount(); ++j) {
      if (element.ChildKind(j) != xnElement && element.ChildKind(j) != xnEmptyElement) continue;
      TGsXmlTag& child = *element.GetChild(j);
      if (!has(child, u"sourcepath", value)) continue;
      const WideString name = localized(value);
      const std::string absolute = ::gs::MakeAbsolutePath(WideToUtf8(name), folder, false);
      const bool prcOfBundle = kind == u"palmbundle" && child.Name == u"file" && name.size() >= 4 &&
                               SameAsciiText(WideToUtf8(name.substr(name.size() - 4)), ".prc");
      if (IsVbFile(absolute) || prcOfBundle) replace(child, u"sourcepath", name);
    }
  }
  const std::string saved = LocalizedFile().GetFileNameForKind(hsx, language, true, lfkBundle);
  xml.SaveToFile(saved);
  return saved;
}

void RegisterMobileVbTarget() {
  static const bool once = [] {
    RegisterNode<TMobileVbFolder>();
    RegisterNode<TMobileVbFormNode>();
    RegisterNode<TMobileVbMenuNode>();
    RegisterNode<TMobileVbStringNode>();
    RegisterTarget<TMobileVbTarget>();
    return true;
  }();
  (void)once;
}

}  // namespace gs

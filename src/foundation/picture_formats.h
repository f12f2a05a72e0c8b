// The picture file formats known by their extension: the graphic classes
// that the file dialogs and a picture control's Load command read a file
// with when its first bytes name no format of the picture container (an
// RGX picture). RGX is registered from the start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/picture.h"
#include "platform/text_types.h"

namespace gs {

struct TPictureFileFormat {
  std::string Extension;  // lower case, without the dot
  WideString Description;
  std::function<std::unique_ptr<TGraphic>()> Create;
};

// Replaces a registration of the same extension (compared ignoring case).
void RegisterPictureFileFormat(TPictureFileFormat format);
void UnregisterPictureFileFormat(std::string_view extension);
// Nullptr when the extension is not registered.
const TPictureFileFormat* FindPictureFileFormat(std::string_view extension);
std::vector<TPictureFileFormat> PictureFileFormats();

// The file by the graphic class its extension is registered with, else by
// its first bytes (TGsPicture::LoadFromFile). True when it loaded. A file of
// a registered extension whose bytes are damaged raises EFormatError; a file
// that cannot be read raises EInOutError; the picture is unchanged on error.
bool LoadPictureFile(TGsPicture& picture, const std::string& fileName);

}  // namespace gs

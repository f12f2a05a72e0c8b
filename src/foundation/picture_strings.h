// User-visible texts of the picture container and the picture decoders.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SGraphicFormatNotSupported;
extern const ResourceString SInvalidGraphicFormat;
extern const ResourceString SPictureTooLarge;        // %0:d x %1:d, %2:u: width, height, the pixel limit
extern const ResourceString SPictureBadSignature;    // %s: the format ("PNG", "GIF", ...)
extern const ResourceString SPictureBadHeader;       // %s: the structure (IHDR, JPEG marker)
extern const ResourceString SPictureBadHeaderSize;   // %u
extern const ResourceString SPictureBadDimensions;   // %0:d x %1:d
extern const ResourceString SPictureBadBitCount;     // %d
extern const ResourceString SPictureBadCompression;  // %0:u, %1:d: compression code, bits per pixel
extern const ResourceString SPictureNoImage;
extern const ResourceString SPictureNoColorMap;
extern const ResourceString SPictureDecodeError;     // %0:s, %1:s: the format, the library's message
extern const ResourceString SPictureTooManyScans;    // %u: the limit
extern const ResourceString SPictureDataSizeTooLarge;

}  // namespace gs

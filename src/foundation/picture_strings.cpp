/*
 * Defines the message texts of the picture code, each as a key equal to its variable's name and a
 * UTF-16 text.
 */
#include "foundation/picture_strings.h"

namespace gs {

// picture.h quotes this text and the next one word for word as the messages of EInvalidGraphic, so
// a new wording has to be carried over there.
const ResourceString SGraphicFormatNotSupported{"SGraphicFormatNotSupported",
                                                u"This graphic format is currently not supported"};
const ResourceString SInvalidGraphicFormat{"SInvalidGraphicFormat", u"Invalid graphic format"};
// The number before the colon picks the argument, so a wording may reorder the placeholders, but
// the callers' argument order is fixed: width, height, limit.
const ResourceString SPictureTooLarge{"SPictureTooLarge",
                                      u"picture of %0:d x %1:d pixels exceeds the limit of %2:u pixels"};
const ResourceString SPictureBadSignature{"SPictureBadSignature", u"no %s signature"};
const ResourceString SPictureBadHeader{"SPictureBadHeader", u"invalid header: %s"};
const ResourceString SPictureBadHeaderSize{"SPictureBadHeaderSize", u"unsupported bitmap header of %u bytes"};
const ResourceString SPictureBadDimensions{"SPictureBadDimensions", u"invalid picture size %0:d x %1:d"};
const ResourceString SPictureBadBitCount{"SPictureBadBitCount", u"unsupported number of bits per pixel: %d"};
const ResourceString SPictureBadCompression{"SPictureBadCompression",
                                            u"unsupported compression %0:u with %1:d bits per pixel"};
const ResourceString SPictureNoImage{"SPictureNoImage", u"the file holds no image"};
const ResourceString SPictureNoColorMap{"SPictureNoColorMap", u"the image has no colour table"};
// Both arguments are strings: for example "PNG" and the library's message.
const ResourceString SPictureDecodeError{"SPictureDecodeError", u"%0:s data damaged: %1:s"};
const ResourceString SPictureTooManyScans{"SPictureTooManyScans", u"more than %u progressive scans"};
const ResourceString SPictureDataSizeTooLarge{"SPictureDataSizeTooLarge",
                                              u"picture data too large for the picture property"};

}  // namespace gs

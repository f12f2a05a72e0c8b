// Translator packages are ZIP archives (foundation/zip_archive.h). A failure
// of the archiver, a malformed or refused package and the packager's own
// failures are one error class.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/zip_archive.h"

namespace gs {

using EPackageError = EZipError;

// The fuzz entry point of the package reader: any bytes as a package,
// checked against the limits, every entry checked and read. A malformed
// input ends in EPackageError or EFormatError, nothing else.
int FuzzPackageReader(const std::uint8_t* data, std::size_t size);

}  // namespace gs

// Image-list streams: read, written back, and every image extracted.
#include <cstddef>
#include <cstdint>

#include "formmodel/graph/image_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gs::ByteSpan bytes(data, size);
  if (!gs::TImageListStream::IsImageListStream(bytes)) return 0;
  gs::TImageListStream stream;
  try {
    stream.Read(bytes, "fuzz");
    (void)stream.Write();
    // Stopping at 16 images bounds the work when a stream has a large count. The images are
    // dropped, since only a crash or a foreign exception matters here.
    for (int i = 0; i < stream.GetCount() && i < 16; ++i) (void)stream.ExtractImage(i, 16, 16, 0x008080);
  } catch (const gs::Exception&) {
  }
  return 0;
}

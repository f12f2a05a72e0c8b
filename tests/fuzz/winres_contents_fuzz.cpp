// The contents of Windows resources from hostile bytes, each kind read as
// its own node does (rows made through the context), built with every text
// translated (longer, so every size is computed again) and the build read
// back. The first byte picks the kind: string table, message table or
// version information; the rest is the resource's data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_reader.h"
#include "foundation/byte_writer.h"
#include "targets/windows/resources/message_tables.h"
#include "targets/windows/resources/string_tables.h"
#include "targets/windows/resources/version_info.h"

namespace {

gs::WideString Translated(const gs::WideString& native) { return u"DE \u00e4" + native; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs;
  if (size < 2) return 0;
  const std::uint8_t kind = data[0];
  const ByteSpan bytes(data + 1, size - 1);
  try {
    switch (kind % 3) {
      case 0: {
        ByteReader input(bytes, "fuzz.res");
        TWinStringTableBlock block = TWinStringTableBlock::Read(input, static_cast<std::uint16_t>(1 + (kind >> 2)));
        block.Dump();
        for (WideString& entry : block.Entries)
          if (!entry.empty()) entry = Translated(entry);
        ByteWriter output;
        block.Write(output);
        ByteReader again(output.Data(), "built.res");
        TWinStringTableBlock::Read(again, block.Block).Dump();
        break;
      }
      case 1: {
        TWinMessageContext context;
        context.OutputCodePage = (kind & 4) ? 65001 : 1252;
        context.Text = [](std::uint32_t, const WideString& native) { return Translated(native); };
        ByteReader input(bytes, "fuzz.res");
        ByteWriter output;
        ProcessMessageTable(input, context, true, output);
        TWinMessageContext reread;
        reread.NativeCodePage = context.OutputCodePage;
        reread.Text = [](std::uint32_t, const WideString& native) { return native; };
        ByteReader again(output.Data(), "built.res");
        ByteWriter ignored;
        ProcessMessageTable(again, reread, false, ignored);
        break;
      }
      case 2: {
        TWinVersionContext context;
        context.LanguageId = (kind & 4) ? 0x0407 : 0x0409;
        context.Text = [](const WideString&, const WideString& native) { return Translated(native); };
        ByteReader input(bytes, "fuzz.res");
        ByteWriter output;
        ProcessVersionInfo(input, context, true, output);
        TWinVersionContext reread;
        reread.Text = [](const WideString&, const WideString& native) { return native; };
        ByteReader again(output.Data(), "built.res");
        ByteWriter ignored;
        ProcessVersionInfo(again, reread, false, ignored);
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}

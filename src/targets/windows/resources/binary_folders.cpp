/*
 * Routes the resources of a Windows binary to the project nodes that hold their translatable rows.
 * The base Process finds or makes a node by resource name and hands it the stream, while a variant
 * stream, which carries another language's copy, only reaches a node that exists. The string
 * folder parses its blocks itself and may spread one block over several nodes. The image folder
 * passes groups to nodes and single images to the picture rows those groups made, so groups have
 * to come before their images. When the stream is writing, the same pass also produces the rebuilt
 * resource.
 */
#include "targets/windows/resources/binary_folders.h"

#include <iterator>

#include "foundation/picture.h"
#include "foundation/xml_object.h"
#include "project/document/task.h"
#include "project/model/typed_links.h"
#include "platform/format.h"
#include "targets/windows/resources/binary_nodes.h"
#include "targets/windows/resources/binary_target.h"
#include "targets/windows/resources/binary_target_strings.h"
#include "targets/windows/resources/resource_variants.h"
#include "targets/windows/resources/string_tables.h"

namespace gs {

namespace {
// The name of a block or string row: its number in decimal.
WideString FolderDecimalName(std::uint32_t id) {
  // Ten digits are enough for the largest 32-bit number, 4294967295. They are filled from the end:
  // 407 puts 7 in slot 9, 0 in slot 8 and 4 in slot 7, and the text starts at slot 10 - 3 = 7. The
  // loop body runs once even for 0, which gives "0".
  char16_t digits[10];
  std::size_t n = 0;
  do {
    digits[sizeof digits / sizeof *digits - ++n] = static_cast<char16_t>(u'0' + id % 10);
    id /= 10;
  } while (id != 0);
  return WideString(digits + sizeof digits / sizeof *digits - n, n);
}
}  // namespace

void TWinBinaryFolder::Process(TWinBinaryStream& stream) {
  if (stream.IsVariant()) {
    // Another language's variant finds the node the native variant made.
    if (auto* node = dynamic_cast<TWinBinaryNode*>(FindNode(stream.GetResourceName()))) node->Process(stream);
    return;
  }
  TNode* child = FindOrCreateNode(stream.GetResourceName(), GetNodeClass());
  auto* node = dynamic_cast<TWinBinaryNode*>(child);
  // The cast also gives null when a node of that name exists but is of an unrelated class; loading
  // stops with an exception then.
  if (!node) throw Exception(SWinBinNodeClassMismatch, {stream.GetResourceName(), GetName()});
  node->Load(stream);
}

// ---------------------------------------------------------------------------
// Strings: one node per block, named after the block number.

WideString TWinBinaryStringFolder::GetFolderCaption() const { return LoadResString(SWinBinStringsCaption); }
TNodeClass TWinBinaryStringFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryStringNode>(); }

// Works in one of three ways: a variant hands its texts to existing rows, a scan makes the rows,
// and a build makes or finds the rows and writes the table from the texts its callback returns.
// All three choose the row through placeOf, so they agree on where a string lives.
void TWinBinaryStringFolder::Process(TWinBinaryStream& stream) {
  const std::uint16_t block = StringTableBlockNumber(stream);
  const WideString nodeName = FolderDecimalName(block);
  ByteReader input = ResourceDataReader(stream);
  // A Delphi program's resource strings go under their units, named as the
  // compiler's symbol file names them; the others under their block.
  const auto* target = dynamic_cast<const TWindowsBinaryTarget*>(GetTarget());
  struct TPlace {
    WideString Node, Row;
  };
  // A string known to the target goes to its unit's node under its symbol name, any other to the
  // block's node under its decimal number. A repeated name gets its index, so "SError" with
  // duplicate 2 becomes the row "SError[2]" and stays apart from the first. Only the scan asks for
  // warnings; a build or a variant would repeat them.
  auto placeOf = [&](std::uint32_t id, bool warn) {
    WideString unit, name;
    int duplicate = 0;
    if (target && target->LookupResourceString(id, unit, name, duplicate)) {
      if (duplicate > 0) {
        if (warn)
          if (TTask* task = GlobalTask()) task->Warning(Format(SWinBinDuplicateResourceString, {name, unit}));
        return TPlace{unit, Format(u"%s[%d]", {name, duplicate})};
      }
      return TPlace{unit, name};
    }
    return TPlace{nodeName, FolderDecimalName(id)};
  };
  TWinBinaryStringNode* node = nullptr;  // the node of the last string
  // Keeps the node of the previous string and searches again only when the name changes, which can
  // happen inside a block because its strings may belong to different units.
  auto nodeFor = [&](const WideString& name) {
    if (!node || node->GetName() != name) node = FindOrCreateNodeOf<TWinBinaryStringNode>(name);
    return node;
  };
  if (stream.IsVariant()) {
    ScanStringTable(input, block, [&](std::uint32_t id, const WideString& text) {
      const TPlace place = placeOf(id, false);
      auto* variantNode = dynamic_cast<TWinBinaryStringNode*>(FindNode(place.Node));
      // A variant adds no nodes or rows: a string the native table did not have is passed over.
      if (!variantNode) return;
      if (auto* link = variantNode->FindLinkOf<TStringLink>(place.Row)) stream.OnVariantValue(*link, text);
    });
    return;
  }
  if (!stream.IsWriting()) {
    // A scan only meets the strings: nothing reads an output of it.
    ScanStringTable(input, block, [&](std::uint32_t id, const WideString& native) {
      const TPlace place = placeOf(id, true);
      nodeFor(place.Node)->AddStringLink(place.Row, native);
    });
    return;
  }
  ProcessStringTable(input, block, stream.Output().Writer(), [&](std::uint32_t id, const WideString& native) {
    const TPlace place = placeOf(id, false);
    return VariantOutputText(stream, *nodeFor(place.Node)->AddStringLink(place.Row, native));
  });
}

WideString TWinBinaryMessageFolder::GetFolderCaption() const { return LoadResString(SWinBinMessagesCaption); }
TNodeClass TWinBinaryMessageFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryMessageNode>(); }

WideString TWinBinaryVersionFolder::GetFolderCaption() const { return LoadResString(SWinBinVersionsCaption); }
TNodeClass TWinBinaryVersionFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryVersionNode>(); }

WideString TWinBinaryBitmapFolder::GetFolderCaption() const { return LoadResString(SWinBinBitmapsCaption); }
TNodeClass TWinBinaryBitmapFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryBitmapNode>(); }

// ---------------------------------------------------------------------------
// Icons and cursors

void TWinBinaryImageFolder::Process(TWinBinaryStream& stream) {
  const bool cursor = IsCursorFolder();
  // Among the standard Windows resource types 1 is a single cursor image and 3 a single icon
  // image. Whatever else reaches this folder is handled as a group and gets a node.
  const std::uint16_t imageType = cursor ? 1 : 3;
  if (stream.ResType.IsName() || stream.ResType.Id() != imageType) {
    // Processing a group can add picture rows, so the index is dropped here and made again when
    // the next image asks for its row.
    imagesIndexed_ = false;
    TWinBinaryFolder::Process(stream);
    return;
  }
  // The reader hands the groups over first, so their rows exist by now.
  const WideString name = stream.GetResourceName();
  TPictureLink* link = FindImageLink(name);
  // An image no group names gets no output, so the build leaves it alone.
  if (!link) return;
  ByteReader input = ResourceDataReader(stream);
  TGsPicture picture;
  int hotX = 0;
  int hotY = 0;
  if (cursor)
    picture.LoadFromCursorData(input, hotX, hotY);
  else
    picture.LoadFromIconData(input);
  link->SetNative(picture);
  if (!stream.IsWriting()) return;
  const TGsPicture* shown = link->GetPicture();
  // Without a picture to show, the input bytes are copied unchanged, so the image that the group
  // names still gets its data.
  if (!shown || IsEmptyPicture(*shown)) {
    ByteSpan data = stream.Input().Data();
    stream.Output().Write(data.data(), data.size());
  } else if (cursor) {
    // The hot spot is the one just read from the native cursor, also when another picture replaces
    // it.
    WriteCursorAsResource(*shown, stream.Output().Writer(), hotX, hotY);
  } else {
    WriteIconAsResource(*shown, stream.Output().Writer());
  }
}

TPictureLink* TWinBinaryImageFolder::FindImageLink(const WideString& name) {
  if (!imagesIndexed_) {
    // emplace keeps the first value for a key, so an image named by two groups belongs to the one
    // that comes first among the nodes. If groups A and B both have a row "5", the index sends
    // image 5 to A.
    imageGroups_.clear();
    for (int i = 0; i < GetNodeCount(); ++i) {
      auto* node = dynamic_cast<TWinBinaryPictureNode*>(GetChild(i));
      if (!node) continue;
      for (int k = 0; k < node->LinkCount(); ++k)
        if (auto* link = dynamic_cast<TPictureLink*>(node->GetLink(k)))
          imageGroups_.emplace(link->GetName(), node->GetName());
    }
    imagesIndexed_ = true;
  }
  auto it = imageGroups_.find(name);
  // A name the index lacks ends the search at once. The full pass further down serves only a name
  // that is indexed but whose group no longer has the row.
  if (it == imageGroups_.end()) return nullptr;
  if (auto* node = dynamic_cast<TWinBinaryPictureNode*>(FindNode(it->second)))
    if (TPictureLink* link = node->FindPictureLink(name)) return link;
  // The group changed since (its rows were removed): look through them all.
  for (int i = 0; i < GetNodeCount(); ++i)
    if (auto* node = dynamic_cast<TWinBinaryPictureNode*>(GetChild(i)))
      if (TPictureLink* link = node->FindPictureLink(name)) return link;
  return nullptr;
}

WideString TWinBinaryIconFolder::GetFolderCaption() const { return LoadResString(SWinBinIconsCaption); }
TNodeClass TWinBinaryIconFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryIconNode>(); }

WideString TWinBinaryCursorFolder::GetFolderCaption() const { return LoadResString(SWinBinCursorsCaption); }
TNodeClass TWinBinaryCursorFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryCursorNode>(); }

// ---------------------------------------------------------------------------
// Custom types and manifests

const TGsFieldTable* TWinBinaryCustomFolder::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsField(u"resourceid", &TWinBinaryCustomFolder::resourceId_, std::int64_t{0}),
      GsField(u"resourcetype", &TWinBinaryCustomFolder::resourceType_),
  };
  // The table links to the base folder's table, so the inherited fields are handled too. Both
  // statics are made on the first call and live on, which keeps the returned pointer valid.
  static const TGsFieldTable table{TWinBinaryFolder::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The base call comes first because it reads the name and type fields that the fallback needs. A
// type known by number has an empty resourceType_, so a nameless folder for type 300 becomes
// "300".
void TWinBinaryCustomFolder::ReadFromTag(TGsXmlTag& tag) {
  TWinBinaryFolder::ReadFromTag(tag);
  if (GetName().empty()) SetName(!resourceType_.empty() ? resourceType_ : FolderDecimalName(GetResourceId()));
}

TNodeClass TWinBinaryCustomFolder::GetNodeClass() const { return NodeClassOf<TWinBinaryCustomNode>(); }

void TWinBinaryCustomFolder::Process(TWinBinaryStream& stream) {
  // Both fields are set again for each resource. The text is cleared for a numbered type, since an
  // empty resourceType_ is what marks the type as numbered when the folder is named.
  resourceId_ = stream.ResType.Id();
  resourceType_ = stream.ResType.IsName() ? stream.ResType.Name() : WideString();
  TWinBinaryFolder::Process(stream);
}

WideString TWinBinaryManifestFolder::GetFolderCaption() const { return LoadResString(SWinBinManifestsCaption); }

}  // namespace gs

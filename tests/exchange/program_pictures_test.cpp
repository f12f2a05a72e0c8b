// Every node and target class the programs register is shown with one of
// the program's pictures, and every picture the code asks for by name is
// there; the whole set goes into one gallery PNG for a reviewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/program_classes.h"
#include "foundation/text_renderers.h"
#include "platform/canvas.h"
#include "platform/qt_canvas.h"
#include "project/model/nodes.h"
#include "project/options/component_mapping.h"

namespace gs {
namespace {

// The names the code asks ProgramBitmap for directly (not through a node).
const char* const kNamedPictures[] = {
    "Key",        "String",       "Menu",          "Form",           "Version",        "Resource",
    "Ini",        "Xml",          "Xliff",         "Table",          "Field",          "Database",
    "Bitmap",     "Hotkey",       "Palm",          "Symbian",        "VisualCpp",      "TrueTypeFont",
    "CmfFont",    "PalmGraffiti16", "PalmFormHelp16", "PalmInfo16",   "PalmConf16",     "PalmWarn16",
    "PalmErr16",  "TGsWizard_NEXT", "TGsWizard_BACK", "TGsWizard_FINISH", kAutoMappingBitmap,
    kCustomMappingBitmap, kModifiedMappingBitmap, kUnusedMappingBitmap,
};

TEST(ProgramPictures, EveryRegisteredNodeClassAndEveryNamedPictureHasOne) {
  RegisterProgramClasses();
  std::vector<std::pair<std::string, const TBitmap*>> shown;
  for (const std::string& name : TGsObject::ClassRegistry().Names()) {
    std::unique_ptr<TGsObject> object = TGsObject::ClassRegistry().Create(name);
    const auto* node = dynamic_cast<const TNode*>(object.get());
    if (!node) continue;
    SCOPED_TRACE(name);
    const TBitmap* picture = node->GetBitmap();
    ASSERT_NE(picture, nullptr) << "no picture (" << NodePictureName(name) << ")";
    EXPECT_EQ(picture->Width(), 16);
    EXPECT_EQ(picture->Height(), 16);
    shown.emplace_back(name, picture);
  }
  EXPECT_GT(shown.size(), 40u) << "the registry holds the program's node classes";
  for (const char* name : kNamedPictures) {
    SCOPED_TRACE(name);
    const TBitmap* picture = ProgramBitmap(name);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->Empty());
    shown.emplace_back(name, picture);
  }

  // The gallery: each picture beside the class or name it stands for.
  EnsureGuiApplication();
  const int rowHeight = 20;
  const int columns = 3;
  const int columnWidth = 260;
  const int rows = static_cast<int>((shown.size() + columns - 1) / columns);
  TQtImageCanvas canvas(columns * columnWidth, rows * rowHeight + 4);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const int x = static_cast<int>(i % columns) * columnWidth + 4;
    const int y = static_cast<int>(i / columns) * rowHeight + 2;
    canvas.Draw(x, y, *shown[i].second);
    canvas.TextOut(x + 22, y + 2, std::u16string(shown[i].first.begin(), shown[i].first.end()));
  }
  const char* artifacts = std::getenv("GS_TEST_ARTIFACTS");
  const std::filesystem::path folder =
      std::filesystem::path(artifacts && *artifacts ? artifacts : "test-artifacts") / "pictures";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(canvas.SavePng((folder / "program_pictures.png").string()));
}

}  // namespace
}  // namespace gs

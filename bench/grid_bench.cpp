// The translation grid on large nodes: INI projects of 100,000 and
// 1,000,000 rows and, where mingw-w64 is installed, a Windows DLL of 60,000
// strings (a string table's identifiers stop at 65,535), all generated here.
// For each: the time from binding the node to the first painted frame, a
// Page Down step (painted), a full sort by the native column and the memory
// the grid adds per row. In the same run the same rows go into a plain
// QTableView with fixed row heights (a table model over the rows, three
// columns), the peer. Goals: first paint of 100k rows within 1.5x the
// peer's, a scroll step under 16 ms; 1M rows opens. Then 10,000 cells of a
// translation column are pasted from the grid's clipboard format, undone and
// redone: the three together under 1 s. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise; "--quick" leaves out the million.
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_memory.h"
#include "editor/grid/grid_selection.h"
#include "editor/grid/translation_grid.h"
#include "platform/dialog_registry.h"
#include "project/document/undo.h"
#include "exchange/program_classes.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "project/targets/targets.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSteps = 50;

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1.0e6; }

std::string MakeIni(const fs::path& dir, int rows) {
  const fs::path file = dir / ("rows" + std::to_string(rows) + ".ini");
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < rows; ++i) {
    if (i % 1000 == 0) out << "[Section" << i / 1000 << "]\n";
    out << "Key" << i << "=Native text number " << ((i * 7919) % rows) << " of the benchmark\n";
  }
  return file.string();
}

std::string MakeDll(const fs::path& dir) {
  const fs::path dll = dir / "strings60k.dll";
  {
    std::ofstream rc(dir / "strings.rc", std::ios::binary);
    rc << "LANGUAGE 0x09, 0x01\nSTRINGTABLE\nBEGIN\n";
    for (int id = 1; id <= 60000; ++id) rc << "  " << id << " \"String number " << (id * 7919) % 60000 << "\"\n";
    rc << "END\n";
    std::ofstream(dir / "dll.c") << "int BenchValue(void) { return 1; }\n";
  }
  const std::string d = dir.string();
  gs::TProcessResult r = gs::ExecuteProcess("x86_64-w64-mingw32-windres", {"-i", "strings.rc", "-o", "strings.res.o"},
                                            d, gs::rpWait, true);
  if (!r.started || r.exitCode != 0) return {};
  r = gs::ExecuteProcess("x86_64-w64-mingw32-gcc", {"-shared", "-o", dll.string(), "dll.c", "strings.res.o"}, d,
                         gs::rpWait, true);
  return r.started && r.exitCode == 0 ? dll.string() : std::string();
}

// The rows of a node as the grid collects them (no filter, no transients).
void CollectRows(gs::TNode& node, std::vector<gs::TRow*>& rows) {
  for (int i = 0; i < node.GetRowCount(); ++i)
    if (node.GetRow(i)->GetNative()) rows.push_back(node.GetRow(i));
  for (int i = 0; i < node.GetNodeCount(); ++i) CollectRows(*node.GetChild(i), rows);
}

// The peer's model: context, native and German translation of each row.
class TRowsModel : public QAbstractTableModel {
 public:
  TRowsModel(const std::vector<gs::TRow*>& rows, gs::TNode* node) : rows_(rows), node_(node) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const gs::TRow& row = *rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
      case 0: return QString::fromStdU16String(row.GetLocalContext());
      case 1: return QString::fromStdU16String(row.GetNative()->GetDisplayText());
      default: {
        gs::TTranslation* t = row.GetTranslationCount() > 0 ? row.FindTranslation(0) : nullptr;
        return t && t->GetValue() ? QString::fromStdU16String(t->GetValue()->GetDisplayText()) : QString();
      }
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return section == 0 ? QStringLiteral("Context") : section == 1 ? QStringLiteral("Native") : QStringLiteral("German");
  }

 private:
  const std::vector<gs::TRow*>& rows_;
  gs::TNode* node_;
};

struct TFigures {
  double firstPaint = 0, stepMean = 0, stepWorst = 0, sort = 0, bytesPerRow = 0;
};

void PageDownSteps(QWidget& target, QWidget& surface, TFigures& f) {
  QImage image(surface.size(), QImage::Format_ARGB32_Premultiplied);
  f.stepMean = f.stepWorst = 0;
  for (int i = 0; i < kSteps; ++i) {
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    surface.render(&image);
    const double ms = Ms(timer);
    f.stepMean += ms / kSteps;
    f.stepWorst = std::max(f.stepWorst, ms);
  }
}

TFigures BenchGrid(gs::TDocument& doc, gs::TNode& node) {
  TFigures f;
  const double before = gs_bench::ResidentBytes();
  gs::TGrid grid;
  grid.resize(1000, 700);
  grid.show();
  QCoreApplication::processEvents();
  grid.SetDocument(&doc);
  QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer timer;
  timer.start();
  grid.SetNode(&node);
  grid.viewport()->render(&image);
  f.firstPaint = Ms(timer);
  f.bytesPerRow = grid.GetRowCount() ? (gs_bench::ResidentBytes() - before) / grid.GetRowCount() : 0;
  grid.setFocus();
  PageDownSteps(grid, *grid.viewport(), f);
  timer.restart();
  grid.FindColumnKind(gs::gkNative)->SortAscending();
  grid.viewport()->render(&image);
  f.sort = Ms(timer);
  return f;
}

TFigures BenchTable(gs::TNode& node) {
  TFigures f;
  std::vector<gs::TRow*> rows;
  const double before = gs_bench::ResidentBytes();
  QElapsedTimer timer;
  timer.start();
  CollectRows(node, rows);
  TRowsModel model(rows, &node);
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  QTableView table;
  table.resize(1000, 700);
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.verticalHeader()->setDefaultSectionSize(20);
  table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table.setModel(&proxy);
  table.show();
  QCoreApplication::processEvents();
  QImage image(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  table.viewport()->render(&image);
  f.firstPaint = Ms(timer);
  f.bytesPerRow = rows.empty() ? 0 : (gs_bench::ResidentBytes() - before) / static_cast<double>(rows.size());
  table.setFocus();
  table.setCurrentIndex(proxy.index(0, 1));
  PageDownSteps(table, *table.viewport(), f);
  timer.restart();
  proxy.sort(1);
  table.viewport()->render(&image);
  f.sort = Ms(timer);
  return f;
}

void Report(const char* what, int rows, const TFigures& grid, const TFigures& table, bool goals) {
  std::printf("%s, %d rows\n", what, rows);
  std::printf("  %-26s first paint %9.1f ms  page down %7.2f ms (worst %7.2f)  sort %9.1f ms  %7.1f bytes/row\n",
              "TGrid", grid.firstPaint, grid.stepMean, grid.stepWorst, grid.sort, grid.bytesPerRow);
  std::printf("  %-26s first paint %9.1f ms  page down %7.2f ms (worst %7.2f)  sort %9.1f ms  %7.1f bytes/row\n",
              "QTableView, fixed rows", table.firstPaint, table.stepMean, table.stepWorst, table.sort,
              table.bytesPerRow);
  const double ratio = table.firstPaint > 0 ? grid.firstPaint / table.firstPaint : 0;
  std::printf("  first paint / peer %5.2f", ratio);
  if (goals)
    std::printf(" (goal <= 1.5: %s)  scroll step (goal < 16 ms: %s)", ratio <= 1.5 ? "met" : "NOT met",
                grid.stepMean < 16 ? "met" : "NOT met");
  std::printf("\n");
  std::fflush(stdout);
}

void RunProject(const fs::path& dir, const std::string& file, const char* what, bool goals) {
  auto doc = std::make_unique<gs::TDocument>();
  doc->SetFileName((dir / "bench.gpr").string());
  doc->AddLanguageCode("de");
  doc->SetCurrentLanguageIndex(0);
  gs::TTarget* target = doc->AddTargetFile(file, nullptr);
  if (!target) {
    std::printf("%s: no target for %s\n", what, file.c_str());
    return;
  }
  QElapsedTimer timer;
  timer.start();
  doc->Scan();
  const int rows = target->TotalRowCount();
  std::printf("%s: scanned %d rows in %.1f s\n", what, rows, Ms(timer) / 1000);
  const TFigures grid = BenchGrid(*doc, *target);
  const TFigures table = BenchTable(*target);
  Report(what, rows, grid, table, goals);
  gs::TDocument::Release(std::move(doc));
}

// 10,000 translations copied, cleared, then pasted, undone and redone.
void RunPaste(const fs::path& dir) {
  constexpr int kCells = 10000;
  auto doc = std::make_unique<gs::TDocument>();
  doc->SetFileName((dir / "paste.gpr").string());
  doc->AddLanguageCode("de");
  doc->SetCurrentLanguageIndex(0);
  gs::TTarget* target = doc->AddTargetFile(MakeIni(dir, kCells), nullptr);
  if (!target) return;
  doc->Scan();
  gs::TMemoryClipboard clipboard;
  gs::SetClipboard(&clipboard);
  {
    gs::TGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();
    grid.SetDocument(doc.get());
    grid.SetNode(target);
    gs::TGridCol* german = grid.FindLanguageColumn(doc->GetLanguage(0));
    for (int i = 0; i < grid.GetRowCount(); ++i) {
      gs::TTranslation* translation = grid.GetRow(i).Row()->GetTranslation(0);
      translation->CreateValue();
      translation->GetValue()->SetAsText(u"Übersetzung " + gs::Utf8ToWide(std::to_string(i)));
    }
    grid.SelectColumn(*german);
    grid.CopySelection();
    grid.ClearCells();
    grid.Selection().SetArea(german->GetIndex(), 0, german->GetIndex(), 0);
    QElapsedTimer timer;
    timer.start();
    grid.PasteSelection();
    const double paste = Ms(timer);
    timer.restart();
    doc->UndoStack().Undo();
    const double undo = Ms(timer);
    timer.restart();
    doc->UndoStack().Redo();
    const double redo = Ms(timer);
    const double total = paste + undo + redo;
    std::printf("Paste of %d cells: paste %.1f ms  undo %.1f ms  redo %.1f ms  together %.1f ms (goal < 1000 ms: %s)\n",
                grid.GetRowCount(), paste, undo, redo, total, total < 1000 ? "met" : "NOT met");
  }
  gs::SetClipboard(nullptr);
  gs::TDocument::Release(std::move(doc));
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  gs::RegisterProgramClasses();
  gs::TTask task;
  task.SetConsoleEcho(false);
  gs::TScriptedUserInterface ui;
  gs::TOptions options(gs::omEditor);
  options.Settings.UseBackup = false;
  gs::SetGlobalTask(&task);
  gs::SetUserInterface(&ui);
  gs::SetGlobalOptions(&options);

  const fs::path dir = fs::temp_directory_path() / ("gs_grid_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  RunPaste(dir);
  RunProject(dir, MakeIni(dir, 100000), "INI project", true);
  const std::string dll = MakeDll(dir);
  if (dll.empty())
    std::printf("PE project: skipped (mingw-w64's windres and gcc are needed to make the DLL)\n");
  else
    RunProject(dir, dll, "PE project", false);
  if (!quick) RunProject(dir, MakeIni(dir, 1000000), "INI project", false);

  gs::SetGlobalOptions(nullptr);
  gs::SetUserInterface(nullptr);
  gs::SetGlobalTask(nullptr);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}

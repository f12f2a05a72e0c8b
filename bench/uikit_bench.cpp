// First paint and scroll step of the toolkit's tree and list views with
// 100,000 items, beside a plain QTreeView on the same model (Qt's defaults,
// its own delegate). Goals on this machine: first paint under 50 ms, a
// scroll step under 16 ms. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects.h"
#include "uikit/list_view.h"
#include "uikit/tree_view.h"
#include "uikit/wide_edit.h"

namespace {

constexpr int kItems = 100000;
constexpr int kSteps = 200;

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1.0e6; }

// Shown, laid out and painted once, as a user first sees it.
double FirstPaint(QAbstractItemView& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer timer;
  timer.start();
  view.show();
  QCoreApplication::processEvents();
  view.render(&image);
  return Ms(timer);
}

struct TSteps {
  double mean = 0;
  double worst = 0;
};

// One row down at a time from the middle of the list, each step painted.
TSteps ScrollSteps(QAbstractItemView& view) {
  QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = view.verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  view.viewport()->render(&image);
  TSteps steps;
  for (int i = 0; i < kSteps; ++i) {
    QElapsedTimer timer;
    timer.start();
    bar->setValue(bar->value() + 1);
    QCoreApplication::processEvents();
    view.viewport()->render(&image);
    const double ms = Ms(timer);
    steps.mean += ms / kSteps;
    steps.worst = std::max(steps.worst, ms);
  }
  return steps;
}

void Report(const char* what, double fill, double first, const TSteps& steps) {
  std::printf("%-44s fill %8.1f ms   first paint %7.1f ms   scroll step %6.2f ms (worst %6.2f)\n", what, fill, first,
              steps.mean, steps.worst);
}

void Measure(const char* what, QAbstractItemView& view, double fill) {
  view.resize(500, 700);
  const double first = FirstPaint(view);
  const TSteps steps = ScrollSteps(view);
  Report(what, fill, first, steps);
  view.hide();
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::printf("%d items; goals: first paint < 50 ms, scroll step < 16 ms\n", kItems);

  // The tree: 1,000 nodes of 100 children each, all expanded.
  {
    QElapsedTimer timer;
    timer.start();
    gs::TMyTreeView tree;
    for (int i = 0; i < kItems / 100; ++i) {
      gs::TMyTreeNode* parent = tree.Root().AddChild(u"Form " + std::u16string(std::to_string(i).begin(), std::to_string(i).end()));
      for (int j = 0; j < 100; ++j)
        parent->AddChild(u"Component " + std::u16string(std::to_string(j).begin(), std::to_string(j).end()));
    }
    tree.ExpandAll();
    const double fill = Ms(timer);
    Measure("TMyTreeView (1,000 x 100, expanded)", tree, fill);

    QTreeView plain;
    plain.setModel(tree.model());
    timer.restart();
    plain.expandAll();
    Measure("plain QTreeView, same model", plain, Ms(timer));
  }

  // The list: 100,000 rows of three columns asked from the owner.
  {
    std::vector<std::unique_ptr<gs::TGsObject>> objects;
    objects.reserve(kItems);
    for (int i = 0; i < kItems; ++i) objects.push_back(std::make_unique<gs::TGsObject>());
    QElapsedTimer timer;
    timer.start();
    gs::TMyListView list;
    list.OnText = [](int col, int row, gs::TGsObject*, gs::WideString& text) {
      const std::string number = std::to_string(row);
      text = (col == 0 ? u"Item " : col == 1 ? u"Native text of row " : u"Translation of row ") +
             std::u16string(number.begin(), number.end());
    };
    for (int weight : {2, 3, 3}) list.AddColumn()->Weight = weight;
    for (auto& object : objects) list.AddItem(object.get());
    list.Changed();
    const double fill = Ms(timer);
    Measure("TMyListView (3 columns)", list, fill);

    QTreeView plain;
    plain.setRootIsDecorated(false);
    plain.setModel(list.model());
    Measure("plain QTreeView, same model", plain, 0);
  }

  // The editor: a keystroke into a long translation, wrapped and not, in
  // Latin and in mixed Hebrew and Latin text (every keystroke lays the
  // whole text out again).
  for (bool wrap : {true, false}) {
    for (const char16_t* word : {u"translation ", u"\u05EA\u05E8\u05D2\u05D5\u05DD text "}) {
      gs::TWideEdit edit;
      edit.resize(500, 300);
      edit.TextArea().SetWordWrap(wrap);
      gs::WideString text;
      while (text.size() < 2000) text += word;
      edit.SetText(text);
      edit.show();
      QCoreApplication::processEvents();
      edit.SetCaretIndex(1000);
      QImage image(edit.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
      TSteps steps;
      for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        edit.TypeText(u"x");
        edit.viewport()->render(&image);
        const double ms = Ms(timer);
        steps.mean += ms / 50;
        steps.worst = std::max(steps.worst, ms);
      }
      std::printf("TWideEdit keystroke, 2,000 units, %-7s %-8s %6.2f ms (worst %6.2f)\n", wrap ? "wrapped" : "one line",
                  word[0] == u't' ? "Latin" : "mixed", steps.mean, steps.worst);
    }
  }
  return 0;
}

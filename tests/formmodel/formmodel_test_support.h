// Shared pieces of the form-model tests: a host that gives a view a canvas
// and ignores repaint requests, and figures that record what the layout and
// paint passes ask of them.
#pragma once

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formmodel/graph/graph.h"
#include "formmodel/graph/graph_view.h"
#include "formmodel/graph/windows_look.h"
#include "platform/canvas.h"

namespace gs::formmodel_testing {

class TCanvasHost : public INodeEditorHost {
 public:
  explicit TCanvasHost(TCanvas& canvas) : canvas_(canvas) {}
  TCanvas& EditorCanvas() override { return canvas_; }
  void InvalidateEditor(TNodeEditor&) override { ++Repaints; }
  int Repaints = 0;

 private:
  TCanvas& canvas_;
};

// A view on a canvas with a look, sized like the canvas.
struct TViewOnCanvas {
  explicit TViewOnCanvas(TCanvas& canvas, int width = 640, int height = 480,
                         std::unique_ptr<TLook> look = std::make_unique<TWindowsLook>())
      : Host(canvas) {
    View.SetHost(&Host);
    View.SetClientSize(width, height);
    View.SetLook(std::move(look));
  }
  TCanvasHost Host;
  TGraphView View;
};

// A figure whose passes are written to a shared log; its paint can be told
// to fail.
class TLoggingFigure : public TGraphFigure {
 public:
  TLoggingFigure(std::vector<std::string>* log, const char* tag) : log_(log), tag_(tag) {}
  void Measure() override { Note("Measure"); }
  void AlignChildren() override { Note("AlignChildren"); }
  void Arranged() override { Note("Arranged"); }
  void PaintControl() override {
    Note("PaintControl");
    if (FailPaint) throw Exception(WideString(u"paint failed"));
  }
  void PaintForeground() override {
    Note("PaintForeground");
    if (FailForeground) throw Exception(WideString(u"foreground failed"));
  }
  void PaintOverlay() override { Note("PaintOverlay"); }
  void ParentChanged() override { Note("ParentChanged"); }
  bool FailPaint = false;
  bool FailForeground = false;

 private:
  void Note(const char* what) {
    if (log_) log_->push_back(std::string(tag_) + "." + what);
  }
  std::vector<std::string>* log_;
  const char* tag_;
};

// Lines of a recording that start with a prefix.
inline std::vector<std::string> LinesStarting(const TRecordingCanvas& canvas, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : canvas.Lines)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace gs::formmodel_testing

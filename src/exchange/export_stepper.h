// The percent counter that the export and the package build report their
// progress through: units of a whole operation, steps inside it, and a
// cancel flag that a progress handler (or Escape) sets and the operation
// reads after each report.
#pragma once

#include <cstdint>
#include <functional>

namespace gs {

class TExportStepper {
 public:
  using TProgressEvent = std::function<void(int percent, bool& cancel)>;

  // Clears Cancel and begins a new count of Total units.
  void Start(std::int64_t total);
  // Whole steps counted from the current position.
  void Advance(std::int64_t units);
  // A position inside the current step; a later call replaces it.
  void SetSubPosition(std::int64_t units);
  // Closes the current step Units after its beginning.
  void Step(std::int64_t units);

  // Position * 100 / Total; 100 for an empty count.
  int Percent() const;

  bool Cancel = false;
  std::int64_t Total = 0;
  std::int64_t Position = 0;
  std::int64_t Base = 0;
  TProgressEvent OnProgress;

 private:
  void Update();
};

}  // namespace gs

// The document workers: long operations on one open project (import,
// export, package building, the upgrade of old projects), each created for
// one run, with a percent stepper that keeps the window alive, lets Escape
// cancel and reports to the worker's own progress handlers.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/char_utils.h"
#include "platform/exception.h"

namespace gs {

class TDocument;
class ITaskHost;

class TStepper {
 public:
  using TStartEvent = std::function<void(TStepper& sender)>;
  using TProgressEvent = std::function<void(void* sender, int percent, bool& cancel)>;

  // Messages come from the host (nullptr: the console's, which has none).
  explicit TStepper(ITaskHost* host = nullptr);

  void Start(std::int32_t total);
  void Advance(std::int32_t count);
  void SetSubPosition(std::int32_t count);
  void Step(std::int32_t count);
  void Update();

  // The object passed to OnProgress; the stepper itself unless changed.
  void* Sender;
  bool Cancel = false;
  std::int32_t Total = 0;
  std::int32_t Position = 0;
  std::int32_t Base = 0;
  TStartEvent OnStart;
  TProgressEvent OnProgress;

 private:
  ITaskHost* host_;
};

class TDocumentWorker {
 public:
  TDocumentWorker();
  virtual ~TDocumentWorker();
  TDocumentWorker(const TDocumentWorker&) = delete;
  TDocumentWorker& operator=(const TDocumentWorker&) = delete;

  virtual void Started(TStepper& sender);
  virtual void Progress(void* sender, int percent, bool& cancel);
  // The whole operation; true when it was carried out.
  virtual bool Run() = 0;

  TStepper& Stepper() { return stepper_; }
  TDocument* Document = nullptr;

  // Whether a worker is running on the document. Commands that change a
  // document check it first (CheckDocumentFree): the stepper dispatches
  // window messages in the middle of an operation, and a command run from
  // there must not change or free the document under the worker.
  static bool IsDocumentHeld(const TDocument* document);
  // Raises "The project is busy with another operation" while a worker
  // holds the document.
  static void CheckDocumentFree(const TDocument* document);

 protected:
  // Holds Document for the life of the object; the worker's own run
  // wraps its work in one.
  class THold {
   public:
    explicit THold(const TDocument* document);
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

   private:
    const TDocument* document_;
  };

 private:
  TStepper stepper_;
};

}  // namespace gs

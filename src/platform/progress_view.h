// The controls a progress display binds to and the window message queue it
// pumps. The user-interface toolkit implements them over its widgets; the
// model only sees these small interfaces, so it runs headless.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_types.h"

namespace gs {

// Anything that can be offered to a progress display as its control.
class IProgressControl {
 public:
  virtual ~IProgressControl() = default;
  // The toolkit's class name of the control, for messages.
  virtual std::string ClassName() const = 0;
};

class IProgressBar : public virtual IProgressControl {
 public:
  virtual std::int64_t Max() const = 0;
  virtual void SetMax(std::int64_t max) = 0;
  virtual void SetPosition(std::int64_t position) = 0;
};

// A small form that holds a progress bar.
class IProgressForm : public virtual IProgressControl {
 public:
  virtual void SetCaption(const WideString& caption) = 0;
  virtual void Show() = 0;
  // The first direct child that is a progress bar; nullptr when it has none.
  virtual IProgressBar* FirstProgressBar() = 0;
};

// A status bar whose panels show texts.
class IStatusBar : public virtual IProgressControl {
 public:
  virtual void SetPanelText(int panelIndex, const WideString& text) = 0;
  // Repaints at once, without waiting for the message queue.
  virtual void Repaint() = 0;
};

constexpr int kVkEscape = 0x1B;

// One pending message of the window queue, as far as a progress display
// cares.
struct TPumpMessage {
  bool keyDown = false;  // a key-down message
  int key = 0;           // its virtual key code
  int id = 0;            // the toolkit's own handle of the message
};

class IMessagePump {
 public:
  virtual ~IMessagePump() = default;
  // Takes the next pending message off the queue; false when there is none.
  virtual bool TakeMessage(TPumpMessage& message) = 0;
  // Translates and dispatches a message taken off the queue.
  virtual void DispatchMessage(const TPumpMessage& message) = 0;
};

}  // namespace gs

#include "editor/options/other_pages.h"

#include "editor/options/platform_pages.h"
#include "editor/target_dialogs/java_frames.h"
#include "editor/target_dialogs/palm_frames.h"

namespace gs {

namespace {

// The page's name is its help topic, whatever the frame calls itself
// elsewhere (the run dialogs embed the same frames).
template <class F>
TOptionsPageFactory Named(const char* name) {
  return [name](QWidget* parent) -> TOptionsFrame* {
    auto* frame = new F(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
  };
}

}  // namespace

void RegisterOtherOptionsPages() {
  RegisterOptionsPage("OptionsJ2MeFrame", Named<TOptionsJ2MeFrame>("OptionsJ2MeFrame"));
  RegisterOptionsPage("OptionsJavaFrame", Named<TOptionsJavaFrame>("OptionsJavaFrame"));
  RegisterOptionsPage("OptionsPalmEmulatorFrame", Named<TOptionsPalmEmulatorFrame>("OptionsPalmEmulatorFrame"));
  RegisterOptionsPage("OptionsPalmSimulatorFrame", Named<TOptionsPalmSimulatorFrame>("OptionsPalmSimulatorFrame"));
}

}  // namespace gs

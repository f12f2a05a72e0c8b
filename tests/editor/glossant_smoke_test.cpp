// The program itself on a real X display: glossant opens the demo project,
// its main window appears, a screenshot goes to the artifacts, and the
// window manager's close request ends it without touching the project.
// Runs under xvfb-run (ctest's glossant_xvfb_smoke); elsewhere it is skipped.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/gui_test_support.h"
#include "tools/test_files.h"

// Last: Xlib's macros would rename what the other headers declare. This unit
// is compiled on its own for the same reason.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

extern char** environ;

namespace gs {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(display, window, &name) && name) text = name;
  if (name) XFree(name);
  if (text.empty()) {
    // Qt names its windows in UTF-8 too.
    XTextProperty property;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", 0);
    if (XGetTextProperty(display, window, &property, netName) && property.value) {
      text.assign(reinterpret_cast<char*>(property.value), property.nitems);
      XFree(property.value);
    }
  }
  return text;
}

// The viewable top-level window whose title begins with the prefix; 0 when none.
Window FindWindow(Display* display, const std::string& prefix) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (WindowName(display, children[i]).rfind(prefix, 0) == 0) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

bool SaveScreenshot(Display* display, Window window, const std::string& file) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  QImage out(attributes.width, attributes.height, QImage::Format_RGB32);
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      out.setPixel(x, y, qRgb(static_cast<int>((pixel & image->red_mask) >> 16), static_cast<int>((pixel & image->green_mask) >> 8),
                              static_cast<int>(pixel & image->blue_mask)));
    }
  XDestroyImage(image);
  return out.save(QString::fromStdString(file), "PNG");
}

void SendCloseRequest(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", 0);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", 0));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, 0, NoEventMask, &event);
  XFlush(display);
}

// The exit code, or -1 when the program did not end in time (it is killed).
int WaitForExit(pid_t pid, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

TEST(GlossantSmokeTest, OpensTheDemoShowsItsWindowAndClosesOnRequest) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display)
    GTEST_SKIP() << "needs an X display: ctest runs it as glossant_xvfb_smoke under xvfb-run";
#ifndef GLOSSANT_PATH
  GTEST_SKIP() << "the glossant program is not part of this build";
#else
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr) << "cannot open display " << display;

  const fs::path dir = testing_tools::MakeUniqueTestDir("glossant-smoke");
  const fs::path project = dir / "Demo.gpr";
  fs::copy(fs::path(GS_SOURCE_DIR) / "examples/demo", dir, fs::copy_options::recursive);
  const std::string before = testing_tools::ReadFileBytes(project);

  // The program's own platform on this display; the test's XDG folders.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
  env.emplace_back("QT_QPA_PLATFORM=xcb");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = GLOSSANT_PATH, arg = project.string();
  char* argv[] = {exe.data(), arg.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);

  Window window = 0;
  const std::string title = "Glossant 6.2 - " + project.string();
  for (auto end = Clock::now() + std::chrono::seconds(60); !window && Clock::now() < end;) {
    window = FindWindow(x, title);
    if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!window) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(x);
    FAIL() << "no window titled \"" << title << "\" appeared";
  }
  // Let it paint before the picture is taken.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::string shot = (gui_testing::ArtifactFolder("editor") / "glossant_xvfb.png").string();
  EXPECT_TRUE(SaveScreenshot(x, window, shot)) << shot;

  SendCloseRequest(x, window);
  EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(30)), 0);
  XCloseDisplay(x);
  EXPECT_EQ(testing_tools::ReadFileBytes(project), before);
  // The desktop of the closed project lies beside it.
  EXPECT_TRUE(fs::exists(dir / "Demo.gds"));
#endif
}

}  // namespace
}  // namespace gs

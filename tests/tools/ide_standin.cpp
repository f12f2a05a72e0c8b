// A stand-in for the outside build tools the Visual Basic targets start
// (the Visual Basic IDEs, the MobileVB compiler): it appends its current
// folder and its arguments, one a line, to the file GS_STANDIN_LOG names,
// writes GS_STANDIN_OUTPUT to standard output and exits with
// GS_STANDIN_EXIT (0 without it). Given "/hsx <file>" it writes the text of
// GS_STANDIN_HSX into that file, as the compiler writes its bundle list.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (const char* log = std::getenv("GS_STANDIN_LOG")) {
    std::ofstream out(log, std::ios::app | std::ios::binary);
    char folder[PATH_MAX];
    out << "cwd " << (::getcwd(folder, sizeof folder) ? folder : "?") << "\n";
    for (int i = 1; i < argc; ++i) out << argv[i] << "\n";
    out << "--\n";
  }
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "/hsx") == 0)
      if (const char* hsx = std::getenv("GS_STANDIN_HSX")) std::ofstream(argv[i + 1], std::ios::binary) << hsx;
  if (const char* text = std::getenv("GS_STANDIN_OUTPUT")) std::fputs(text, stdout);
  const char* code = std::getenv("GS_STANDIN_EXIT");
  return code ? std::atoi(code) : 0;
}

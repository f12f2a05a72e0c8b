// glossant: the editor of Glossant projects.
#include "editor/main/startup.h"

int main(int argc, char** argv) { return gs::RunGlossant(argc, argv); }

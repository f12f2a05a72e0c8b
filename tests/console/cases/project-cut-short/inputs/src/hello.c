/* A small command-line greeter. */
#include <stdio.h>

static const char *title = "Welcome";
static const char *farewell = "Good bye";

int main(int argc, char **argv) {
  /* With no argument argc is 1, so argv[1] is not used and "world" is greeted. */
  const char *name = argc > 1 ? argv[1] : "world";
  printf("%s\n", title);
  printf("%s%s!\n", "Hello, ", name);
  printf("%s\n", farewell);
  return 0;
}

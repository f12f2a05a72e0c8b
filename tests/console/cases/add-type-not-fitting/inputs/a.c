/* Holds a single string literal behind a global pointer to const. */
const char *a = "A";

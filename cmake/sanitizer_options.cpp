// Linked into every program of the sanitizer build (VEXO_SANITIZE): the
// undefined-behaviour sanitizer stops the program at the first fault it finds,
// with the stack that led there, so that a test that meets one fails instead of
// printing a line and going on. The address sanitizer stops at its first fault
// by itself. Options given in the environment still take precedence.
extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

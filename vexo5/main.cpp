/*
 * Starts the application, runs its event loop and leaves through ExitInstance on every path.
 */
#include "vexoapp.h"

int main(int argc, char** argv) {
  CVexoApp app(argc, argv);
  if (!app.InitInstance()) return app.ExitInstance(app.terminating() ? 0 : 1);
  if (app.terminating()) return app.ExitInstance(0);
  return app.ExitInstance(app.exec());
}

// The core's File commands, for the modules that do not bind their own.
#include "corekit.h"

int file_init_actions(int id) {
  if (id == 401) {
    save_current_file();
    return 1;
  }
  return 0;
}

// The core's File commands, for the modules that do not bind their own.
#include "corekit.h"

int file_init_actions(int id) {
  switch (id) {
    case 401:
      save_current_file();
      return 1;
    case 406:
      krn_import_drawing();
      return 1;
    case 407:
      krn_export_drawing();
      return 1;
    default:
      return 0;
  }
}

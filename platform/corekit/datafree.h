// Releasing the import, export and information data the program keeps, so
// that they are read again when next needed (end of a lesson, a data folder
// changed in the settings).
#pragma once

// Forgets the state of the last CAD export / import.
void export_reset(void);
void import_reset(void);
// Frees the information record and tables read from the Info folder.
void info_free(void);

// Small widgets and dialogs every module shares: icons of the program's own
// by resource id, combo boxes of icons, the folder browser and the text
// display dialog that corekit's DispASCII opens.
#pragma once
#include <QIcon>
#include <QList>

class QComboBox;
class VexoDlg;

// The icons of a combo box, kept by the dialog that made them.
using VexoImageList = QList<QIcon>;

// The dialog id under which the dialog script answers Browse: the step's
// first field is the chosen path; Cancel keeps the edit.
#define VXW_BROWSE_DIALOG 9990

namespace vxw {
// The icon of a resource id: "icons/<id>.png" of the Program folder (a null
// icon when there is none).
QIcon icon(int id);
}  // namespace vxw

// Fills combo with one entry for each of icons[first..last] (resource ids),
// showing that icon at cx by cy pixels with an empty text ("#<id>" when the
// Program folder has no such icon); the icons also go into *list (which may
// be null). The entry's position is the value the caller reads back. 1 done,
// 0 for a bad range or no combo (nothing changes).
int initComboBoxImList(QComboBox* combo, VexoImageList* list, const int* icons, int first, int last, int cx, int cy);

// Dialog boxes of the user's lists (corekit's entries, see corekit.h): each
// empties the box and fills it; the box keeps no choice. FillAll*: "*" (any)
// first; flag 1 puts the text of message 49 (none chosen) before it.
void FillMaterials(QComboBox* box);
void FillAllMaterials(QComboBox* box, int flag);
void FillThickness(QComboBox* box);
void FillAllThickness(QComboBox* box, int flag);
void FillMachine(QComboBox* box);

// Lets the user choose a folder (flag 0 or 1; flag 2: a file name, which
// need not exist) and puts it into the edit control of dlg. The browser
// starts in the edit's folder, or in the configuration's folder of that index
// when the edit is empty (-1: none). An automatic run chooses nothing. 1 when
// the edit took a new path, 0 otherwise (cancelled, no such edit).
int Browse(VexoDlg* dlg, int edit, int folder, int flag);

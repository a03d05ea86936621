// Small widgets and dialogs every module shares: icons of the program's own
// by resource id, combo boxes of icons, the folder browser and the text
// display dialog that corekit's DispASCII opens.
#pragma once
#include <QIcon>
#include <QList>

#include "vexo_types.h"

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
// The grain box: the names of grains 0 to 7 (messages 17470 to 17477; the
// number when a text is missing). flag is kept for the callers.
void FillGrains(QComboBox* box, int flag);
// The part list of a dialog: the parts of the current model that pass the
// material and thickness filters (see partkit's model_list_parts), one row
// each by name. For each row *values gets the part's thickness and *indices
// its index in the model (arrays from utl_malloc that the caller frees; null
// when there are no rows); *count the rows. flag and part_filters are kept
// for the callers. Answers the number of rows.
class QListWidget;
int Fill_ListParts(QListWidget* list, int flag, const wchar16* material, float thickness, const void* part_filters,
                   float** values, int** indices, int* count);
// The materials (FillComboAllModMaterials) and thicknesses
// (FillComboAllModThickness, in the display unit) the current model's parts
// use, after the text of message 49 (no filter; the thicknesses also "*").
// Fill_ListParts takes the user's part filter as a const krn::StockFilter*
// (null: none).
void FillComboAllModMaterials(QComboBox* box);
void FillComboAllModThickness(QComboBox* box);
// The remnant list of a dialog: the remnants of the plate library in
// memory (repltrem(…, 1, …)) whose material ("", "*" or the text of message
// 49: any) and thickness (a text in the display unit; "*" or the text of
// message 49: any) match, one row each by name. *indices gets each row's
// library entry (an array from utl_malloc that the caller frees; null when
// there are no rows), *count the rows. The two flags are kept for the
// callers. Answers the number of rows.
int Fill_ListPltRemn(QListWidget* list, int flag1, int flag2, const wchar16* material, const wchar16* thickness,
                     int** indices, int* count);
// Every post / every pre by name (corekit's post store).
void FillPosts(QComboBox* box);
void FillPre(QComboBox* box);

// Lets the user choose a folder (flag 0 or 1; flag 2: a file name, which
// need not exist) and puts it into the edit control of dlg. The browser
// starts in the edit's folder, or in the configuration's folder of that index
// when the edit is empty (-1: none). An automatic run chooses nothing. 1 when
// the edit took a new path, 0 otherwise (cancelled, no such edit).
int Browse(VexoDlg* dlg, int edit, int folder, int flag);

// The folder of NC files for an edit of dlg: the browser starts at text (the
// edit's text when null) as Browse does with flag 1; the edit holds the chosen
// folder afterwards. 1 when it took a new path.
int Browse_NC(VexoDlg* dlg, int edit, int folder, int flag, const wchar16* text);

// The list print dialog that the modules share (the Plates module's Info
// List, the batch module's Info List, the order print's Info List) and the
// list output it leads to. The dialog itself is widgetkit's (it registers
// itself when its library loads); its choices are kept here so that they
// outlive the dialog and the output can follow them.
#pragma once
#include <string>
#include <vector>

#include "vexo_types.h"

// The choices of the last list print dialog.
struct KrnPrnListChoices {
  bool first = true;           // the dialog has not been shown yet
  int list = 0;                // 0 plate list, 1 remnant list
  int output = 10;             // 10 display, 11 print, 12 file
  std::u16string file;         // the list file (output 12); "" PLTREM.TXT in the Listings folder
  std::vector<int> selected;   // one flag per row of the chosen list (rows past its end: selected)
  // Rows a caller lists itself (the order's information list) under the
  // title of message title; empty: the plate or remnant list.
  std::vector<std::u16string> rows;
  long title = 0;
  std::u16string default_file = u"PLTREM.TXT";  // the list file when none is typed
};
KrnPrnListChoices& krn_prn_list_choices();

// The dialog over rows of the caller's own (title: a message number; the
// list file when none is typed, in the Listings folder): answers as
// GetPrnListDlg; *file gets the list file for output 12.
int krn_prn_list_of_rows(const std::vector<std::u16string>& rows, long title, const char16_t* default_file,
                         int* selected, int cap, std::u16string* file);
// The list file a typed name stands for: a plain name goes into the
// Listings folder, with ".PRT" when it has no extension of its own.
std::u16string krn_prn_list_file(std::u16string typed);

// A new private file (made with mkstemp, readable by its owner only) in the
// Listings folder, named stem and six characters; "" when none can be made.
// Other users and the print lists use that folder too.
std::u16string krn_private_listing_file(const char* stem);

VX_BEGIN_C
// The dialog: selected (may be null) gets one flag per row of the chosen
// list, at most cap. Answers 10 display, 11 print, 12 file, 2 cancelled
// (also when no dialog is registered).
typedef int (*KrnPrnListDialog)(int* selected, int cap);
void krn_set_prn_list_dialog(KrnPrnListDialog dialog);
int GetPrnListDlg(int* selected, int cap);
// The list file chosen for output 12 (full path).
const wchar16* prn_list_file_name(void);
// The next dialog starts from its first choices (plate list, display).
void prn_list_reset(void);
// Writes the chosen library list (plates or remnants, through the plate
// filter in force, the rows chosen) and shows, prints or files it. mode: 10
// display, 11 print, 12 file, -9 the last dialog's output. name is kept for
// the callers. The list in memory is given back as it was. Print and file
// output are refused while a lesson is recorded or played (message 103110).
// 1 done, 0 nothing was put out.
int estimate(const wchar16* name, int mode);
VX_END_C

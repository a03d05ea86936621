// The list print dialog (5198, "Print") that the modules share: the plate
// or remnant list of the library, its rows, and the output (display, print
// or a list file). It registers itself with corekit (GetPrnListDlg) when the
// library loads; its choices are kept by corekit (printlist.h).
#pragma once

class VexoDlg;

namespace vxw {
// Runs the dialog: 10 display, 11 print, 12 file, 2 cancelled.
int prn_list_dialog(int* selected, int cap);
// Tests: a function that sees the dialog once it is filled (null none).
void set_prn_list_observer(void (*observer)(VexoDlg* dialog));
}  // namespace vxw

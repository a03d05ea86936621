// The information input dialog (5191, "Information"): a field for every
// entry of corekit's information record, filled with its value; OK takes the
// values (corekit keeps, publishes and writes them), Cancel changes nothing.
// It registers itself with corekit (GetInfoInputDlg) when the library loads.
#pragma once

class VexoDlg;

namespace vxw {
constexpr int kInfoInputDialog = 5191;
// The field of entry i has control id kInfoFirstField + i.
constexpr int kInfoFirstField = 12400;
// Runs the dialog: 1 OK, 2 cancelled.
int info_input_dialog();
// Tests: a function that sees the dialog once it is filled (null none).
void set_info_input_observer(void (*observer)(VexoDlg* dialog));
// 1 once the dialog is registered with the core (its runner and its capture).
int info_input_dialog_registered();
}  // namespace vxw

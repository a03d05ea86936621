// The geocut module's Leads dialog (5222) and DXF Layers dialog (5144) as
// the module runs them, and the reset of its dialogs (see gecleads.cpp).
#pragma once
#include <string>
#include <vector>

#include "corekit.h"

namespace gec {

// A length in millimetres as the dialog shows it: millimetres, or inches
// when the user works in inches, four places.
std::u16string lead_shown(float mm);
// A shown length back in millimetres; false (and 0) when it is no number.
bool lead_from_shown(const std::u16string& text, float* mm);

// The dialog's fields from the committed lead values.
void leads_dialog_open(KrnLeadsDialog& d);
// A live change: a kind chosen goes into the working values at once; the
// lead-out kind none clears the lead-out length.
void leads_dialog_changed(KrnLeadsDialog* d, int control);
// OK: 0 when a length is no number (the dialog stays open).
int leads_dialog_accept(KrnLeadsDialog* d);
// After OK: the working values and, unless only one side has kind 5
// (message 1858, nothing changed), the committed values. 1 committed.
int leads_dialog_commit(const KrnLeadsDialog& d);
// The Leads command: the dialog between the saved screen and its restore.
// 1 when the leads were changed.
int leads_dialog();

// The layer names the DXF Layers dialog offers (no reader fills them yet),
// the chosen entry's index and name.
std::vector<std::u16string>& layer_names();
int layer_index();
const std::u16string& layer_name();
// Runs the dialog: 1 when an entry was chosen.
int layers_dialog();

}  // namespace gec

VX_BEGIN_C
// The reset of the module's dialogs: the NC file dialog starts afresh with
// write to folder, the Leads dialog reads the user settings again, the DXF
// Layers dialog's choice is index 0 and no name.
void gec_reset_dialogs(void);
VX_END_C

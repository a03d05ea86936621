// corekit: the application core. Modules and their contract, the command
// table, messages, questions and key-ins through basekit's user-interface
// host, and the hooks of automatic runs. Headless: no screen code here.
#pragma once
#include "basekit.h"
#include "module_ids.h"

VX_BEGIN_C

// ---------------------------------------------------------------- messages
// Message by number: level 0 message line, 1 box.
void krn_cd_message(int level, long number);
// Non-modal, movable message by number.
void cdf_message_movable(int level, long number);
// Yes/no question by number; 1 for yes.
int krn_cdf_question(long number, int kind, int def);
// Shows a fatal text before the program ends (exhausted memory).
void gui_message(const wchar16* text);

// ---------------------------------------------------------------- modules
// Current module id (-1 before any).
int get_module(void);

// ---------------------------------------------------------------- automatic runs
// Nonzero while an automatic (batch) run goes on.
int otordf(int* a, int* b);

VX_END_C

// The host's typed view of the Tcl entry table.
#pragma once
#include "scriptbind.h"
#include "tclslots.h"

namespace scriptbind {

enum TclSlot {
#define VEXO_SLOT_ENUM(name) TS_##name,
  VEXO_TCL_SLOTS(VEXO_SLOT_ENUM, VEXO_SLOT_ENUM)
#undef VEXO_SLOT_ENUM
  TS_Release,
  TS_Count
};
static_assert(TS_Count == TCL_TABLE_SLOTS, "the entry table has 184 slots");

// The table the host bound at its start (through basekit's module loader).
TclTableEntry* bound_table();

}  // namespace scriptbind

// The Tcl function of a slot, with the type of its declaration:
// TCLT(CreateInterp)() calls the slot of Tcl_CreateInterp.
#define TCLT(name) (reinterpret_cast<decltype(&::Tcl_##name)>(::scriptbind::bound_table()[::scriptbind::TS_Tcl_##name]))

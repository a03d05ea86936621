// The Tcl entry table: filled once per process from the Tcl library by the
// names of tclslots.h.
#include "tcltable.h"

#include "basekit.h"

namespace {

// Tcl_Main is a macro over Tcl_MainEx in this Tcl; its slot gets the call
// the macro stands for.
void tcl_main_entry(int argc, char** argv, Tcl_AppInitProc* proc) { Tcl_MainEx(argc, argv, proc, Tcl_CreateInterp()); }

// The last slot: frees a block that the table's user received.
void release_block(void* block) { utl_free(block); }

TclTableEntry g_table[TCL_TABLE_SLOTS];
bool g_filled = false;

#undef Tcl_Main
#define Tcl_Main tcl_main_entry
void fill_table() {
  int k = 0;
#define VEXO_SLOT_FN(name) g_table[k++] = reinterpret_cast<TclTableEntry>(&name);
#define VEXO_SLOT_EMPTY(name) g_table[k++] = nullptr;
  VEXO_TCL_SLOTS(VEXO_SLOT_FN, VEXO_SLOT_EMPTY)
#undef VEXO_SLOT_FN
#undef VEXO_SLOT_EMPTY
  g_table[k++] = reinterpret_cast<TclTableEntry>(&release_block);
}
#undef Tcl_Main

}  // namespace

extern "C" void* tclInitDynamicDll(int* version) {
  if (!g_filled) {
    fill_table();
    g_filled = true;
  }
  if (version) *version = TCL_TABLE_VERSION;
  return g_table;
}

namespace scriptbind {

TclTableEntry* bound_table() {
  static TclTableEntry* table = [] {
    // Through the module loader as every user of the table does; when this
    // library was not loaded from the Program folder, its own entry serves.
    auto* t = static_cast<TclTableEntry*>(dld_load_module("scriptbind", "tclInitDynamicDll", TCL_TABLE_VERSION));
    if (!t) {
      int v = 0;
      t = static_cast<TclTableEntry*>(tclInitDynamicDll(&v));
    }
    return t;
  }();
  return table;
}

}  // namespace scriptbind

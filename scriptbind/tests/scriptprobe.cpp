// Entries that the host's tests call through CTCL_run_function.
#include "tclroot.h"

extern "C" {

// Sets the host variable "probe" and succeeds.
void probe_ok(CTclRoot* host, int* status) {
  host->setString("probe", "called");
  *status = 0;
}

// Fails with status 7.
void probe_fail(CTclRoot*, int* status) { *status = 7; }

}  // extern "C"

// The core's values for the numeric kernels.
#include "kernelvals.h"

#include <cmath>

#include "basekit.h"
#include "ncpost.h"
#include "prefkit.h"

namespace {
int g_intool = 1;
}

extern "C" {
int FGET_MILIM(void) { return get_UserMilim() == 0 ? 2 : 1; }
void FSET_INTOOL(const int* code) {
  if (code) g_intool = *code;
}
int FGET_INTOOL(void) { return g_intool; }
// A real setting for a kernel, a reference resolved as every reader has it.
float GET_DEFREAL(const int* k) { return k ? get_UserRealValue(*k, nullptr) : 0.0f; }
void MESSAGE(const int* n) {
  if (n) cd_message(0, *n);
}
int INQ_COM_INT_VAL(const int* table, const int* item) {
  if (!table || !item) return 0;
  return ncpost::whole_value(std::round(n_inq_com_int_val(*table, *item)));
}
float GET_COM_REAL_VAL(const int* table, const int* item) {
  return table && item ? n_inq_com_int_val(*table, *item) : 0.0f;
}
}

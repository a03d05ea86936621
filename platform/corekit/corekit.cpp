// Messages, questions and the current module of the application core.
#include "corekit.h"

namespace {
int g_module = -1;
int g_auto_run = 0;
}  // namespace

extern "C" {

void krn_cd_message(int level, long number) { cd_message(level, number); }
void cdf_message_movable(int level, long number) { cd_message(level, number); }
int krn_cdf_question(long number, int kind, int def) { return cdf_question(number, kind, def); }
void gui_message(const wchar16* text) { bk::ui_host().message(3, text ? text : u""); }
int get_module(void) { return g_module; }

int otordf(int* a, int* b) {
  if (a) *a = g_auto_run;
  if (b) *b = 0;
  return g_auto_run;
}

}  // extern "C"

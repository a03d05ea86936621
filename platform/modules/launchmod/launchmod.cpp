// The Start module: for now it only becomes current and shows the ready text.
#include "launchmod.h"

#include "corekit.h"

namespace {

class StartModule : public AppModule {
 public:
  StartModule() { krn_add_app_cb(APP_START, [] { changeCurApp(&instance()); }); }
  static StartModule& instance();

  int appEnter(int id) override {
    appFunctionInit(id);
    appArrange();
    return 0;
  }
  void appArrange() override {}
  void appFunctionInit(int) override {
    krn_set_curr_msg(GetVexoMessage(2370));
    gui_buttons(u"", u"", u"");
  }
  int appExit(int* next) override {
    if (next) *next = -1;
    return 0;
  }
  void appRefresh() override {}
  void setRC() override { set_RC("launchmod"); }
  void getAppBars(int[], int* count) override {
    if (count) *count = 0;
  }
  int saveWork() override { return 0; }
  const char* getRC() override { return get_RC(); }
  void appDlgs() override {}
};

StartModule& StartModule::instance() {
  static StartModule m;
  return m;
}

// The module object exists (and has registered its callback) once the
// library is loaded.
const bool g_registered = (StartModule::instance(), true);

}  // namespace

extern "C" void Start(void) { (void)g_registered; }

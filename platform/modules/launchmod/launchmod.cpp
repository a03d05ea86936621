// The Start module: the screen the program opens with. It shows the start
// picture, or the loaded order or model, which the user can zoom and pan.
#include "launchmod.h"

#include "basekit.h"
#include "corekit.h"

namespace {

// The middle button pans here whichever way the preference gives it.
void on_down(float x, float y, int b) { ViewMouseDown(x, y, b == 2 ? 4 : b); }
void on_up(float x, float y, int b) { ViewMouseUp(x, y, b == 2 ? 4 : b); }
void on_move(float x, float y) { ViewMouseMove(x, y); }
void on_key(float x, float y, int k) { ViewMouseChar(x, y, k); }
void on_wheel(float x, float y, int d) { ViewMouseWheel(x, y, d); }

// The shell's pane service 106: kind 1 the models on the left, 0 the orders
// on the right.
void fill_side_lists() {
  auto fill = reinterpret_cast<int (*)(int*)>(utl_get_cb_item(106));
  if (!fill) return;
  for (int kind : {1, 0}) fill(&kind);
}

class StartModule : public AppModule {
 public:
  StartModule() { krn_add_app_cb(APP_START, [] { changeCurApp(&instance()); }); }
  static StartModule& instance();

  int appEnter(int id) override {
    gui_start_dialog(u"", id, on_move, on_down, on_up, nullptr, on_key, on_wheel);
    appFunctionInit(id);
    appArrange();
    // The shell fills the side lists itself only on the program's first
    // entry; coming back from another module they are filled here, so the
    // models and orders made meanwhile show.
    if (krn_get_last_application_id() != 0) fill_side_lists();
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

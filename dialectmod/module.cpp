// The Post module object: entering and leaving, the command table, the post
// and pre bars with their name boxes, and New, Delete and Rename of posts
// and pres.
#include "dialectmod.h"

#include "corekit.h"
#include "ncpost.h"
#include "planekit.h"
#include "postrows.h"

namespace {

// The name in a box (bar 34 posts, 35 pres).
std::u16string box_name(int bar) {
  // Zero-filled, so the name is empty if the call writes nothing. Names are cut to 64 units
  // elsewhere, which leaves room for the terminator.
  wchar16 buf[66] = {0};
  gui_bar_ex_get_combo_sel(buf, bar);
  return buf;
}

void on_key(float, float, int key) {
  if (key == 1113) save_current_file();
}

// Loads the definition now named in a box, so that the dialogs edit and
// write that one.
void load_box(int post) {
  const std::u16string name = box_name(post ? 34 : 35);
  if (name.empty()) return;
  // The kind flag runs opposite to post: get_post_number takes 0 for posts and 1 for pres. A
  // result of 0 or less means there is nothing to load, and the loaded definition stays.
  const int n = get_post_number(post ? 0 : 1, name.c_str());
  wchar16 buf[66] = {0};
  int ignored = 0;
  if (n > 0) (void)(post ? n_repost(n, buf) : n_readpre(n, buf, &ignored));
}

// Makes sure the box's definition is the loaded one (the first one when
// nothing is loaded yet).
void load_first(int post) {
  const std::u16string loaded = post ? get_post_name() : get_pre_name();
  // A loaded name counts only while it still has a number in the list; otherwise definition 1 is
  // loaded, provided there is one.
  if (!loaded.empty() && get_post_number(post ? 0 : 1, loaded.c_str()) > 0) return;
  wchar16 buf[66] = {0};
  int ignored = 0;
  if (get_number_of_posts(post ? "NAME" : "NAMP") > 0) (void)(post ? n_repost(1, buf) : n_readpre(1, buf, &ignored));
}

void post_combo_cb(int bar, int index, const wchar16* text) { GetPost(bar, index, text); }
void pre_combo_cb(int bar, int index, const wchar16* text) { GetPre(bar, index, text); }

// New post (post 1) or pre (post 0).
void new_definition(int post) {
  if (getInfoUserFl()) return;
  const int bar = post ? 34 : 35;
  // A new pre starts from an existing one, so without any pre there is nothing to choose as a
  // base.
  if (!post && get_number_of_posts("NAMP") == 0) {
    dm::say(12523);
    return;
  }
  std::u16string base, name;
  if (dm::run_new_dialog(post, &base, &name) != 1) return;
  name = dm::typed_name(name);
  const int kind = post ? 0 : 1;
  const int number = get_post_number(kind, base.c_str());
  wchar16 buf[66] = {0};
  int ignored = 0;
  // The chosen base is loaded before the save call, which gets the base's number together with the
  // new name.
  if (number > 0) (void)(post ? n_repost(number, buf) : n_readpre(number, buf, &ignored));
  const int saved = post ? post_save(1, number, name.c_str()) : pre_save(1, number, name.c_str());
  if (!saved) {
    // Say why: a name that cannot name a file, or one already taken.
    dm::say(post_name_valid(name.c_str()) && get_post_number(kind, name.c_str()) > 0 ? 12521 : 12520, name);
    return;
  }
  gui_bar_ex_add_combo_str(name.c_str(), bar);
  // The order matters: load_box reads the name out of the box, so the new name must be added and
  // selected before it is called.
  gui_bar_ex_set_combo_sel(name.c_str(), bar);
  load_box(post);
}

// Deletes the definition named in the box, then loads definition 1 and selects it. The last
// remaining one is refused, so there is one left to load afterwards.
void delete_definition(int post) {
  if (getInfoUserFl()) return;
  const int bar = post ? 34 : 35;
  if (get_number_of_posts(post ? "NAME" : "NAMP") <= 1) {
    krn_cd_message(1, post ? 12522 : 12584);
    return;
  }
  std::u16string q = std::u16string(GetVexoMessage(99402)) + u" " + GetVexoMessage(post ? 99756 : 99757);
  if (AreYouSureDlg(q.c_str()) != 1) return;
  const std::u16string name = box_name(bar);
  // Taken before the deletion, because the box entry is later removed by position and not by name.
  const int position = gui_bar_ex_get_combo_sel1(bar);
  const int kind = post ? 0 : 1;
  const int done = post ? delete_post(get_post_number(kind, name.c_str()), name.c_str())
                        : delete_pre(get_post_number(kind, name.c_str()), name.c_str());
  if (!done) {
    dm::say(12524, name);
    return;
  }
  gui_bar_ex_delete_combo_str(position, bar);
  wchar16 buf[66] = {0};
  int ignored = 0;
  (void)(post ? n_repost(1, buf) : n_readpre(1, buf, &ignored));
  // buf now holds the name filled in by loading definition 1, so the box and the loaded definition
  // agree again.
  gui_bar_ex_set_combo_sel(buf, bar);
}

// Renames on disk first and touches the box only on success, so a refused name leaves the box
// entry as it was. An unchanged name ends quietly, without a message.
void rename_definition(int post) {
  if (getInfoUserFl()) return;
  const int bar = post ? 34 : 35;
  const std::u16string old_name = box_name(bar);
  if (old_name.empty()) return;
  std::u16string name;
  if (dm::run_rename_dialog(post, &name) != 1) return;
  name = dm::typed_name(name);
  if (name == old_name) return;
  const int position = gui_bar_ex_get_combo_sel1(bar);
  const int done = post ? rename_post(old_name.c_str(), name.c_str()) : rename_pre(old_name.c_str(), name.c_str());
  if (!done) {
    // Any failure with a valid name is reported as 12521, and an invalid name as 12520.
    dm::say(post_name_valid(name.c_str()) ? 12521 : 12520, name);
    return;
  }
  // The entry is replaced in place, then selected, and only then can load_box find the definition
  // under its new name.
  gui_bar_ex_change_combo_str(name.c_str(), position, bar);
  gui_bar_ex_set_combo_sel(name.c_str(), bar);
  load_box(post);
}

// Adapter between the application framework and the C functions below: entering runs app_post,
// refreshing runs Post and leaving runs PostExit. It holds no state of its own.
class PostModule : public AppModule {
 public:
  int appEnter(int) override { return app_post(); }
  void appArrange() override {}
  void appFunctionInit(int) override { PostFunctionInit(); }
  int appExit(int* next) override {
    PostExit(next);
    return 0;
  }
  void appRefresh() override { Post(); }
  void setRC() override { set_RC("dialectmod"); }
  const char* getRC() override { return "dialectmod"; }
  void getAppBars(int ids[], int* count) override {
    // Either pointer may be null. A caller that passes ids must provide room for two entries.
    if (ids) {
      ids[0] = 34;
      ids[1] = 35;
    }
    if (count) *count = 2;
  }
  int saveWork() override { return 0; }
  void appDlgs() override {
    std::u16string a, b;
    // Opens the module's dialogs one after another. The texts in a and b carry over, so what one
    // dialog returns is handed to the next that takes them.
    dm::run_macro_param_dialog(&a, &b);
    dm::run_attributes_dialog();
    dm::run_bevel_param_dialog();
    dm::run_commands_dialog(1);
    dm::run_macro_dialog();
    dm::run_new_dialog(1, &a, &b);
    dm::run_post_options_dialog();
    dm::run_rename_dialog(1, &a);
    dm::run_stations_dialog();
    dm::run_commands_dialog(0);
    dm::run_pre_options_dialog();
    int m = 0;
    choose_routine(&m);
  }
};

PostModule& module() {
  // Built on first use, so the registration below does not depend on the order in which static
  // objects are initialised.
  static PostModule m;
  return m;
}

// The lambda runs during static initialisation and only registers a callback; the module becomes
// current when that callback is called.
const bool g_registered = [] {
  krn_add_app_cb(APP_POST, [] { changeCurApp(&module()); });
  return true;
}();

}  // namespace

extern "C" {

void Post(void) { (void)g_registered; }
void PostArrangeScreen(void) {}
void PostFunctionInit(void) { krn_set_application_data(0); }
void PostExit(int* next) {
  dummy();
  if (next) *next = -1;
}

// Sets up the screen, the command tables and the two bars, then loads a post and a pre and fills
// the name boxes. Without any post it reports an error and returns APP_START before anything is
// loaded; otherwise it returns 0.
int app_post(void) {
  gui_message(GetVexoMessage(20012));
  clear_gui_buttons();
  gui_start_dialog(GetVexoMessage(212), APP_POST, nullptr, nullptr, nullptr, nullptr, on_key, nullptr);
  // The dialog's title became the session's message: the status line keeps
  // the module's prompt instead (it survives mouse moves as the session's).
  krn_set_curr_msg(GetVexoMessage(20012));
  // A new command needs its id in these ranges, in the matching toolbar call below and as a case
  // in post_init_actions or pre_init_actions.
  for (int id = 10711; id <= 10720; ++id) mbm_add_item_to_table(id, post_init_actions);
  for (int id = 10731; id <= 10737; ++id) mbm_add_item_to_table(id, pre_init_actions);
  for (int id = 9051; id <= 9062; ++id) mbm_add_item_to_table(id, edit_ctrl_init_actions);
  gui_appl_selector(0, 0, APP_POST);
  gui_set_switching(1, 1);
  gui_toolbar_ex(101004, 2370, 101004, 34, 5041, 3, 1, 10711, 10720, 0, 0, 2, -1, post_combo_cb);
  gui_toolbar_ex(101005, 2370, 101005, 35, 5042, 2, 34, 10731, 10737, 0, 0, 2, -1, pre_combo_cb);
  // The first two ids of each bar are no commands: no buttons for them.
  for (int id : {10711, 10712}) gui_hide_button(34, id, 1);
  for (int id : {10731, 10732}) gui_hide_button(35, id, 1);
  if (get_number_of_posts("NAME") == 0) {
    n_xerror(41);
    return APP_START;
  }
  load_first(1);
  load_first(0);
  read_macro();
  FillExPostCombo();
  FillExPreCombo();
  int eleven = 11;
  VALUES(&eleven);
  // Set again because VALUES receives a pointer and may have changed the variable.
  eleven = 11;
  COMMON_VALUES(&eleven);
  krn_update_screen();
  PostFunctionInit();
  Post();
  Menu_creation(APP_POST);
  return 0;
}

// Returns 1 for a command it ran and 0 for an id it does not know, such as the hidden 10711 and
// 10712. The dialogs are modal, so dummy runs after they have closed.
int post_init_actions(int id) {
  appSetupGui(id);
  switch (id) {
    case 10713: dm::run_attributes_dialog(); break;
    case 10714: dm::run_post_options_dialog(); break;
    case 10715: dm::run_commands_dialog(1); break;
    case 10716: dm::run_stations_dialog(); break;
    case 10717: new_definition(1); break;
    case 10718: delete_definition(1); break;
    case 10719: rename_definition(1); break;
    case 10720: dm::run_macro_dialog(); break;
    default: return 0;
  }
  dummy();
  return 1;
}

// The pre bar's counterpart of post_init_actions, with the same return values. The argument 0
// selects pres in the shared functions.
int pre_init_actions(int id) {
  appSetupGui(id);
  switch (id) {
    case 10733: dm::run_pre_options_dialog(); break;
    case 10734: dm::run_commands_dialog(0); break;
    case 10735: new_definition(0); break;
    case 10736: delete_definition(0); break;
    case 10737: rename_definition(0); break;
    default: return 0;
  }
  dummy();
  return 1;
}

}  // extern "C"

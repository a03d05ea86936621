// Data loading and batch hooks, the current model and order names, and the
// services the shell asks of the core.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "corekit_internal.h"

namespace {

// In data, index 0 holds the order hooks and index 1 the model hooks; the kind argument used
// throughout follows this.
struct Hooks {
  KrnDataHooks data[2] = {};
  KrnBatchHooks batch = {};
  std::u16string order_name, model_name;
  int summary_count = 0;
  int summary_ints[32] = {};
  float summary_floats[32] = {};
  int auto_run = 0;
  bool timer = false;
  KrnPrintDialog print_dialog = nullptr;
};

// Built at the first call, so a library may register its hooks even while static objects are still
// being initialised.
Hooks& hooks() {
  static Hooks h;
  return h;
}

// The 65 units are the 64 that cut_name() lets through and the closing zero; the caller's buffer
// must have room for them.
void copy_name(wchar16* out, const std::u16string& name) {
  if (out) u16ncpy0(out, name.c_str(), 65);
}

std::u16string cut_name(const wchar16* name) {
  std::u16string n = name ? name : u"";
  if (n.size() > 64) n.resize(64);
  return n;
}

// The current model and order names outlast the run: a small file of the
// User folder keeps them, so that the program opens on the work of the last
// run.
constexpr const char16_t* kCurrentFile = u"CURRENT.VXO";
// Restoring ignores the whole file when its number differs, so a change of the line layout needs a
// new number here.
constexpr long kCurrentVersion = 20261217;

// A copy of what was last written, which spares a rewrite of the file when neither name has
// changed.
struct KeptNames {
  std::u16string model, order;
  bool known = false;  // what the file holds is known (read or written)
};
KeptNames& kept() {
  static KeptNames k;
  return k;
}

// Called after each change of a name. The text goes to a temporary file that is then renamed, so
// the kept file is not written in place. Until a first write succeeds, known is false and even two
// empty names are written.
void keep_names() {
  Hooks& h = hooks();
  KeptNames& k = kept();
  if (k.known && k.model == h.model_name && k.order == h.order_name) return;
  BkFile* f = open_temp(VXF_USER, u"Current");
  if (!f) return;
  FileWriteBOM(f);
  FileWriteFormat(f, "%ld\r\n", kCurrentVersion);
  // Model before order: krn_restore_current_names() reads the lines by position.
  FileWriteString(f, (h.model_name + u"\r\n").c_str());
  FileWriteString(f, (h.order_name + u"\r\n").c_str());
  const bool closed = FileClose(f) == 0;
  // The copy is updated only when both the rename and the close succeeded; after a failure the
  // next call tries again even with the same names.
  if (rename_temp(kCurrentFile, VXF_USER, u"Current", 1) == 0 && closed) {
    k.model = h.model_name;
    k.order = h.order_name;
    k.known = true;
  }
}

// A kept name whose file is still in its folder (models ".mod", orders
// ".ord", the extension in any case); "" otherwise.
std::u16string still_there(const std::u16string& name, const char16_t* ext, int folder) {
  if (name.empty() || name.size() > 64 || name.find_first_of(u"/\\") != std::u16string::npos) return u"";
  std::u16string base = name;
  // "PART1.MOD" is looked up as "PART1", since the extension is handed over separately. A name
  // that is only ".mod" is not cut to nothing. The answer is the name as it was kept, with its
  // extension.
  if (base.size() > 4 && bk::upper(std::u16string_view(base).substr(base.size() - 4)) == bk::upper(ext))
    base.resize(base.size() - 4);
  wchar16 buf[VX_MAX_PATH];
  return file_name_any_case(base.c_str(), ext, folder, buf) ? name : u"";
}

// Shared path of order (kind 0) and model (kind 1) reading. 0 is success; a missing name or a
// missing reader answers 1, and otherwise the reader's own result is passed on.
int read_data(int kind, const wchar16* name, int mode, int module) {
  const KrnDataHooks& h = hooks().data[kind];
  if (!name || !*name) return 1;
  if (!h.read) {
    printc_f_dbg("no library reads %s files", kind ? "model" : "order");
    return 1;
  }
  // Done before the read, so the arrangement is gone even when the read then fails.
  krn::forget_arrangement();
  int r = h.read(name, mode, module);
  // Only a successful read changes the current name; after a failure the earlier name stays, in
  // memory and in the file.
  if (r == 0) {
    (kind ? hooks().model_name : hooks().order_name) = cut_name(name);
    keep_names();
  }
  return r;
}

}  // namespace

namespace krn {

// Only the order library is asked; -1 means it offers no pick.
int indicate_at(int kind, float x, float y) {
  const KrnDataHooks& h = hooks().data[0];
  return h.indicate ? h.indicate(kind, x, y) : -1;
}

void draw_data(int kind) {
  if (kind < 0 || kind > 1) return;
  if (auto d = hooks().data[kind].draw) d();
}

void reset_hooks() {
  // The data hooks stay: the libraries that set them are loaded once.
  Hooks& h = hooks();
  KrnDataHooks keep[2] = {h.data[0], h.data[1]};
  auto divhed = h.batch.divhed;  // set once by the nesting library, like the data hooks
  // This overwrites every member, so what must survive is copied out above. The names are emptied
  // without keep_names(), which leaves the file of the last run untouched for a later restore.
  h = Hooks{};
  h.data[0] = keep[0];
  h.data[1] = keep[1];
  h.batch.divhed = divhed;
}

}  // namespace krn

extern "C" {

// The struct is copied, so the caller need not keep it; null removes all hooks of that kind.
void krn_set_data_hooks(int kind, const KrnDataHooks* h) {
  if (kind < 0 || kind > 1) return;
  hooks().data[kind] = h ? *h : KrnDataHooks{};
}

int krn_reorder(const wchar16* name, int mode, int module) { return read_data(0, name, mode, module); }
int krn_rmodel(const wchar16* name, int module) { return read_data(1, name, 0, module); }

void krn_set_current_order_name(const wchar16* name) {
  hooks().order_name = cut_name(name);
  keep_names();
}
void krn_get_current_order_name(wchar16* name) { copy_name(name, hooks().order_name); }
void krn_set_current_model_name(const wchar16* name) {
  hooks().model_name = cut_name(name);
  keep_names();
}
void krn_get_current_model_name(wchar16* name) { copy_name(name, hooks().model_name); }

int krn_is_order(void) {
  auto f = hooks().data[0].is_loaded;
  return f ? f() : 0;
}

int krn_is_model(void) {
  auto f = hooks().data[1].is_loaded;
  return f ? f() : 0;
}

// The emptied name is written to the file as well, so the next run does not open an order that was
// freed. krn_free_model() does the same for models.
void krn_free_order(void) {
  krn::forget_arrangement();
  if (auto f = hooks().data[0].free_data) f();
  hooks().order_name.clear();
  keep_names();
}

void krn_free_model(void) {
  krn::forget_arrangement();
  if (auto f = hooks().data[1].free_data) f();
  hooks().model_name.clear();
  keep_names();
}

// Answers how many names were restored, 0 to 2. It fills only names that are still empty, so a
// name set earlier in this run wins over the kept one.
int krn_restore_current_names(void) {
  BkFile* f = open_old(kCurrentFile, VXF_USER, 0);
  if (!f) return 0;
  bk::FileCloser close{f};
  std::u16string version, model, order;
  long v = 0;
  // A missing version or model line ends the restore, but a missing order line only leaves the
  // order empty.
  if (!bk::get_line(f, version) || bk_sscanf(version.c_str(), "%ld", &v) != 1 || v != kCurrentVersion ||
      !bk::get_line(f, model))
    return 0;
  bk::get_line(f, order);
  Hooks& h = hooks();
  int restored = 0;
  // The assignment inside the condition stores the checked name; a file that has since gone gives
  // "" and is not counted.
  if (h.model_name.empty() && !(h.model_name = still_there(model, u".mod", VXF_MODELS)).empty()) ++restored;
  if (h.order_name.empty() && !(h.order_name = still_there(order, u".ord", VXF_ORDERS)).empty()) ++restored;
  return restored;
}

// ---------------------------------------------------------------- batch

void krn_set_batch_hooks(const KrnBatchHooks* h) { hooks().batch = h ? *h : KrnBatchHooks{}; }
// Sets this one member in place; a later krn_set_batch_hooks() replaces it with whatever its
// struct holds.
void krn_set_divhed(void (*divhed)(int* heads, float* distance)) { hooks().batch.divhed = divhed; }

// The outputs are cleared first, so a hook that fills only some of them leaves the others empty or
// 0. Without a hook the core's own batch_autoinf() answers.
int autoinf(wchar16* text, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6) {
  if (text) text[0] = 0;
  for (int* w : {w1, w2, w3, w4, w5, w6})
    if (w) *w = 0;
  auto f = hooks().batch.autoinf;
  return f ? f(text, w1, w2, w3, w4, w5, w6) : krn::batch_autoinf(text, w1, w2, w3, w4, w5, w6);
}

// Arrays that are given must hold 32 entries, whatever count says. A null array is stored as
// zeros, and the hook receives the stored copies, so it need not test for null.
void after_nest(int count, const int* ints, const float* floats) {
  Hooks& h = hooks();
  h.summary_count = count;
  for (int i = 0; i < 32; ++i) {
    h.summary_ints[i] = ints ? ints[i] : 0;
    h.summary_floats[i] = floats ? floats[i] : 0.f;
  }
  if (auto f = h.batch.after_nest) f(count, h.summary_ints, h.summary_floats);
}

namespace {
struct Unplaced {
  int part, count, reason;
};
std::vector<Unplaced>& unplaced_list() {
  static std::vector<Unplaced> v;
  return v;
}
}  // namespace

// Replaces the list of the previous nest; n of 0 or any null array leaves it empty.
void krn_set_nest_unplaced(int n, const int* parts, const int* counts, const int* reasons) {
  std::vector<Unplaced>& v = unplaced_list();
  v.clear();
  for (int i = 0; i < n && parts && counts && reasons; ++i) v.push_back(Unplaced{parts[i], counts[i], reasons[i]});
}

// Answers the number stored, not the number copied: with 5 entries and cap 3, three are copied and
// 5 is returned. A cap of 0 just asks for the size.
int krn_get_nest_unplaced(int cap, int* parts, int* counts, int* reasons) {
  const std::vector<Unplaced>& v = unplaced_list();
  const int n = std::min(int(v.size()), std::max(0, cap));
  for (int i = 0; i < n; ++i) {
    if (parts) parts[i] = v[size_t(i)].part;
    if (counts) counts[i] = v[size_t(i)].count;
    if (reasons) reasons[i] = v[size_t(i)].reason;
  }
  return int(v.size());
}

// Buffers that are given must take all 32 entries; the copy does not stop at the returned count.
int krn_get_nest_summary(int* ints, float* floats) {
  const Hooks& h = hooks();
  if (ints) std::memcpy(ints, h.summary_ints, sizeof h.summary_ints);
  if (floats) std::memcpy(floats, h.summary_floats, sizeof h.summary_floats);
  return h.summary_count;
}

void DIVHED(int* heads, float* distance) {
  if (auto f = hooks().batch.divhed) {
    f(heads, distance);
    return;
  }
  // Without the batch module one head cuts the whole plate.
  if (heads && *heads < 1) *heads = 1;
  if (distance && *distance < 0) *distance = 0;
}

// ---------------------------------------------------------------- services of the core

void krn_set_resource_handle(void) {}
void krn_set_main_resource_handle(void) {}

void krn_app_dlgs(void) {
  if (AppModule* app = sessionMgr::GetCurrSession()->curApp()) app->appDlgs();
}

int set_timer_start(void*, int* timer, int on) {
  hooks().timer = on != 0;
  if (timer) *timer = on ? 1 : 0;
  return hooks().timer ? 1 : 0;
}

int save_current_file(void) {
  AppModule* app = sessionMgr::GetCurrSession()->curApp();
  return app ? app->saveWork() : 0;
}

int GetDirectionsDlg(void) {
  krn_cd_message(1, 9650);
  return 1;
}

int tubes_load_symbols(void) { return 0; }
KrnTubeEntry* tubes_get_vtbl(void) { return nullptr; }

int GetMB(int* number) {
  if (!number) return 0;
  krn_cd_message(1, *number);
  return 1;
}

}  // extern "C"

// Stands in for a module that is absent: it reports this and answers the id of the module to go to
// instead.
int krn::PendingModule::appEnter(int) {
  std::u16string text = GetVexoMessage(120800);
  if (text.empty()) text = u"The %s module is not part of this program.";
  // Only the first "%s" is replaced by text search, so a message without one is shown unchanged.
  if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, name_);
  bk::ui_host().message(1, text);
  const int back = krn_get_last_application_id();
  // The last module is taken only when its id is in range and is not this one; otherwise entering
  // would lead straight back here.
  return back >= APP_START && back <= APP_PRINTORD && back != id_ ? back : APP_START;
}

extern "C" {

void krn_set_print_dialog(KrnPrintDialog dialog) { hooks().print_dialog = dialog; }

int GetPrintDlg(void) { return hooks().print_dialog ? (hooks().print_dialog() ? 1 : 0) : 0; }

}  // extern "C"

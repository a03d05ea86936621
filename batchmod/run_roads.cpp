// The batch run's roads through the program's own modules: orders and plates
// of the order module, automatic nesting, the automatic cut, the remnant
// cut-off, the NC file and the print; and the module's entries of the run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "autocut_run.h"
#include "basekit.h"
#include "batchmod.h"
#include "batchcalls.h"
#include "batchrun.h"
#include "corekit.h"
#include "hardcopymod.h"
#include "lessonkit.h"
#include "leads.h"
#include "nestmod.h"
#include "ncmod.h"
#include "ncpost.h"
#include "order.h"
#include "ordervalues.h"
#include "orddefaults.h"
#include "ordfigures.h"
#include "orddraw.h"
#include "ordflat.h"
#include "ordlife.h"
#include "cutlist.h"
#include "partkit.h"
#include "pathmod.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "planekit.h"
#include "platesel.h"
#include "prefkit.h"
#include "ordplate.h"
#include "remnorient.h"
#include "run_dialogs.h"
#include "run_engine.h"
#include "run_heads.h"
#include "run_state.h"
#include "run_steps.h"
#include "run_stop.h"
#include "viewkit.h"

namespace batchrun {

namespace {

bool load_model(const std::u16string& model) {
  wchar16 cur[70] = {0};
  if (mod_is_model()) get_model_name(cur, 65);
  if (mod_is_model() && bk::upper(cur) == bk::upper(model)) return true;
  return n_rmodel(model.c_str(), 2115) == MOD_READ;
}

// The model part of an entry: at its index with its name, else by name.
ModelPart* entry_part(const BatchEntry& e) {
  if (!load_model(e.model)) return nullptr;
  ModelPart* p = mod_part(e.index);
  if (p && bk::upper(p->getPartName()) == bk::upper(e.name)) return p;
  const int i = mod_part_name(e.name.c_str());
  return i >= 0 ? mod_part(i) : nullptr;
}

}  // namespace

namespace {
// An empty cutting path: the list's own start point (the order's when the
// list has none) and an empty feed block, the prologue every list begins
// with.
void fresh_cut_list() {
  const bool has_start = cut_inq_npct() > 0 && cut_xct(0) < 1e20f;
  ini_cutlst(has_start ? cut_xct(0) : 0, has_start ? cut_yct(0) : 0, has_start ? 0 : -1);
}
}  // namespace

void ao_reset_nest(void) {
  VexoOrder* o = getCurOrder();
  if (!o || o->getNParts() <= 0) return;
  o->deleteAllNest();
  for (int u = 0; u < o->getUParts(); ++u) o->setUPartNumUps(u, o->getUPartNumInOrder(u));
  fresh_cut_list();
  set_order_changed(1);
}

void ao_restart_cut(void) { fresh_cut_list(); }

int ao_parts_left(void) {
  VexoOrder* o = getCurOrder();
  if (!o || !ord_is_order()) return 0;
  // Copies asked for less copies placed, placeholder parts on neither side.
  int left = 0;
  for (int u = 0; u < o->getUParts(); ++u)
    if (ord_if_part_dummy(u) <= 0) left += std::max(0, o->getUPartNumInOrder(u));
  for (int i = 0; i < o->getNParts(); ++i)
    if (ord_if_npart_dummy(i) <= 0) --left;
  return std::max(0, left);
}

bool ao_part_box(ModelPart* p, float* width, float* height) {
  // The outer contour with its arcs broken into points at the arc tolerance.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool has = false;
  if (const PartInternal* outer = p && p->getContourCount() > 0 ? p->getContour(0) : nullptr) {
    const auto& pts = outer->points();
    RealPoint* flat = nullptr;
    const int n = geo_ucrtoor_tol(get_UserReal(40), 2103, pts.data(), int(pts.size()), &flat);
    if (n > 0 && flat) {
      geo_partbox(flat, n, &x0, &y0, &x1, &y1);
      has = x0 <= x1 && y0 <= y1;
    }
    utl_free(flat);
  }
  if (width) *width = has ? std::fabs(x1 - x0) : 0;
  if (height) *height = has ? std::fabs(y1 - y0) : 0;
  return has;
}

namespace {

class ModuleRoads : public Roads {
 public:
  bool read_list(const std::u16string& list, RunList& out) override {
    out = RunList{};
    AoRunLists read;
    if (read_lists(list.c_str(), batchmod::settings(), &read) != 0 || read.status != 1) return false;
    out.settings = read.settings;
    out.base = read.base;
    out.parts = std::move(read.parts);
    out.plates = std::move(read.plates);
    out.part_counts = std::move(read.part_counts);
    out.plate_counts = std::move(read.plate_counts);
    // The core keeps the run's list and settings for the modules (the nest
    // takes its heads, the print module its auto printouts).
    krn_set_au_list(list.c_str());
    set_autoinf(out.settings.remnants, 1, out.settings.run_mode, out.settings.printouts, out.settings.view,
                out.settings.heads);
    kind_ = out.settings.heads[1];
    base_ = out.base;
    return true;
  }
  void clear_panes() override { ao_clear_run_panes(0); }
  bool order_exists(const std::u16string& name) override { return jobmod::order_file_exists(name); }
  bool load_post(const std::u16string& name, int number) override {
    wchar16 buf[70] = {0};
    if (number > 0 && n_repost(number, buf) && bk::upper(buf) == bk::upper(name)) return true;
    const int n = get_post_number(0, name.c_str());
    return n > 0 && n_repost(n, buf) != 0;
  }
  bool new_order(const std::u16string& name, const std::u16string& material, float thickness,
                 const std::u16string& post, const std::u16string& machine) override {
    jobmod::OrderValues v = jobmod::order_defaults(material, thickness);
    v.name = name;
    if (!machine.empty()) v.machine = machine;
    if (!jobmod::make_new_order(v) || !ord_is_order()) return false;
    if (!post.empty()) ord_set_macnam(post.c_str());
    if (!machine.empty()) ord_set_mac_type(machine.c_str());
    first_offset_ = ord_get_offdrv();
    enlargements_ = 0;
    remnant_ = false;
    name_current();
    return true;
  }
  int lead_check() override {
    // The two lengths through the settings' one resolver (a reference names
    // a value in millimetres; one the store does not hold is 0).
    const float a = get_UserRealValue(42, nullptr);
    const float b = get_UserRealValue(41, nullptr);
    aorun::LeadClass cls[3];
    for (int c = 0; c < 3; ++c) {
      cls[c].in_kind = cut_inq_cutinout_type(c + 1, 0, 2108);
      cls[c].out_kind = cut_inq_cutinout_type(c + 1, 1, 2108);
      if (const float* p = cut_get_cutinout_params(c + 1, 0, 2108)) cls[c].in_p1 = p[0], cls[c].in_p2 = p[1];
      if (const float* p = cut_get_cutinout_params(c + 1, 1, 2108)) cls[c].out_p1 = p[0];
    }
    return aorun::lead_check_bits(a, b, cls, [](int in, int out) {
      int refused = 0;
      n_cutmat(in, out, 1, &refused);
      return refused != 0;
    });
  }
  int add_part(const BatchEntry& e) override {
    ModelPart* p = entry_part(e);
    if (!p) return 0;
    const int index = mod_part(e.index) == p ? e.index : mod_part_name(e.name.c_str());
    return ord_putdet(2115, index, e.quantity, e.priority);
  }
  bool part_facts(const BatchEntry& e, OrderFacts::Waiting& w) override {
    ModelPart* p = entry_part(e);
    if (!p) return false;
    w.name = p->getPartName(), w.model = e.model, w.quantity = p->getPartQuantity();
    ao_part_box(p, &w.width, &w.height);
    return true;
  }
  int set_plate(const BatchEntry& e) override {
    jobmod::PlateSelection sel;
    sel.material = e.material;
    sel.thickness = e.thickness;
    if (e.index < 0) {
      sel.chosen = -1, sel.x = e.width, sel.y = e.height, sel.format = e.name;
      remnant_ = false;
      if (!jobmod::apply_plate_selection(sel)) return 0;
      return 1;
    }
    // A library plate: the stock entry of that library and index.
    sel.options = jobmod::plate_options(u"", 0);
    for (size_t i = 0; i < sel.options.size(); ++i)
      if (sel.options[i].kind == e.library && sel.options[i].entry == e.index &&
          bk::upper(sel.options[i].name) == bk::upper(e.name))
        sel.chosen = int(i);
    if (sel.chosen < 0) return 0;
    sel.format = e.name;
    if (!jobmod::apply_plate_selection(sel)) return 0;
    remnant_ = e.library == 1;
    if (remnant_) {
      // A remnant lies as its list entry shows it (the turn kept when it was
      // added): its contour turned for use becomes the order's plate.
      const std::vector<RealPoint>& out = sel.options[size_t(sel.chosen)].outline;
      std::vector<float> buf{float(out.size()), 0};
      for (const RealPoint& p : out) buf.push_back(p.x), buf.push_back(p.y);
      int kind = 0;
      if (check_turn(&e, buf.data(), &kind, 1) < 0 || !order_plt(buf.data(), int(buf.size()))) return 0;
    }
    return remnant_ ? 2 : 1;
  }
  void nest(int heads) override {
    set_current_module(2107);
    take_keys();
    // A plate nested again (after its cut left parts or for another number
    // of heads) starts empty.
    ao_reset_nest();
    // The nest takes the run's heads (the first pass with them, the rest
    // with one head) and leaves its rows of equal placements to the core.
    set_au_hed(heads);
    nestmod::NestAutoNest();
    printc_f_dbg("autord> nest placed %d\n", getCurOrder() ? getCurOrder()->getNParts() : -1);
  }
  std::vector<aorun::CopyRow> nest_rows() override {
    int ints[KRN_OTO_ENTRIES] = {0};
    float floats[KRN_OTO_ENTRIES] = {0};
    int n = 0;
    get_after_nest(&n, ints, floats);
    std::vector<aorun::CopyRow> rows;
    for (int i = 0; i < n; ++i)
      if (ints[i] > 0) rows.push_back({ints[i], floats[i]});
    printc_f_dbg("autord> nest rows %d\n", int(rows.size()));
    for (const aorun::CopyRow& c : rows) printc_f_dbg("autord>   %d copies at %.1f\n", c.copies, double(c.pitch));
    return rows;
  }
  int trial_cut(const std::vector<aorun::HeadEntry>& e, int* not_cut) override { return cut(e, not_cut); }
  float heads_length(int heads) override {
    if (!getCurOrder()) return 0;
    return ao_heads_length(order_placements(), std::max(1, heads), head_distance,
                           [](int u) { return ::ao_outer_perimeter(u); });
  }
  float nest_util() override { return ::ao_nest_util(); }
  int enlarge_offsets() override {
    float offset = first_offset_;
    const int done = inc_offs(&enlargements_, &first_offset_, nullptr, &offset);
    if (done > 0) ord_set_offdrv(offset);
    return done;
  }
  void reset_offsets() override {
    if (enlargements_ == 0) ord_set_offdrv(first_offset_);
  }
  int cut(const std::vector<aorun::HeadEntry>& entries, int* not_cut) override {
    set_current_module(2108);
    hand_head_entries(entries);
    // The trace names the head entries the cut was given.
    std::string heads;
    for (const aorun::HeadEntry& e : entries) {
      char b[48];
      std::snprintf(b, sizeof b, " %dx%.1f", e.heads, double(e.distance));
      heads += b;
    }
    printc_f_dbg("autord> cut heads%s\n", heads.c_str());
    // The cut starts from an empty cutting path (start point and feed
    // block kept); the Cut module's own entry prepares the contours
    // (tolerance, cut values) and, in a batch run, cuts automatically.
    // Cuts made by hand during a stop stay: the automatic cut goes on after
    // them with every contour left uncut.
    if (!keep_cuts_) fresh_cut_list();
    keep_cuts_ = false;
    // One remnant cut-off per plate, the run's own (make_auto_remnant): the
    // Cut module's switch stays off.
    cut_set_auto_remnant(0);
    set_otocut_er(0);
    take_keys();
    const int r = app_cut();
    // The Cut module's entry installed its own handlers: keys go to the run
    // again.
    take_keys();
    // Counted again here: a cut the user stopped may not have counted.
    iscut(1, not_cut);
    printc_f_dbg("autord> cut %d placed %d not cut %d\n", r, getCurOrder() ? getCurOrder()->getNParts() : -1,
                 *not_cut);
    // A cut the user stopped counts as stopped, not failed: what it cut is
    // kept and the run ends after this step.
    return ord_is_order() && (get_otocut_er() >= 0 || stop_asked()) ? 0 : -1;
  }
  void restart_cut() override { ao_restart_cut(); }
  void keep_hand_cuts() override { keep_cuts_ = true; }
  int remnant() override {
    const int n = cut_inq_npct();
    float x = 0, y = 0;
    if (n > 0) cut_before_p(0, n, &x, &y);
    return make_auto_remnant(&x, &y);
  }
  int nc() override {
    set_current_module(2109);
    if (nc_select_post() != 0) return -1;
    wchar16 machine[65] = {0};
    int missing = 0;
    nc_get_order_machine(machine, &missing);
    return nc_create_file(machine) > 0 ? 0 : -1;
  }
  int print() override {
    set_current_module(2110);
    app_print();
    return 0;
  }
  bool continuation(const std::u16string& next) override {
    wchar16 buf[70] = {0};
    u16ncpy0(buf, next.c_str(), 65);
    if (continuation_order(buf, 65) != 0) return false;
    first_offset_ = ord_get_offdrv();
    enlargements_ = 0;
    name_current();
    return true;
  }
  OrderFacts facts() override {
    OrderFacts f;
    VexoOrder* o = getCurOrder();
    if (!o || !ord_is_order()) return f;
    f.name = o->getNamord();
    f.material = o->getOrderMaterial();
    f.thickness = o->getOrderThickness();
    wchar16 plate[70] = {0};
    f.kodfrm = remnant_ ? 1 : 0;
    ord_inq_forma(plate, &f.width, &f.height);
    f.plate_name = plate;
    f.placed = o->getNParts();
    for (int i = 0; i < o->getNParts(); ++i)
      if (NPart* p = o->getNPart(i)) (p->getKutnum() != 0 ? f.cut : f.not_cut) += 1;
    f.waiting = ao_parts_left();
    for (int u = 0; u < o->getUParts(); ++u) {
      const int w = std::max(0, o->getUPartNumUps(u));
      if (w > 0) {
        OrderFacts::Waiting x;
        x.name = o->getUPartName(u), x.model = o->getUPartModel(u), x.quantity = w;
        float x0, y0, x1, y1;
        o->getUPartSizeName(u, &x0, &y0, &x1, &y1);
        x.width = std::fabs(x1 - x0), x.height = std::fabs(y1 - y0);
        f.waiting_parts.push_back(x);
      }
    }
    if (f.placed > 0) n_utilit(2107, &f.util);
    return f;
  }
  void write_order() override {
    if (ord_is_order()) jobmod::write_current_order();
  }
  void remove_order(const std::u16string& name) override {
    const std::u16string path = bk::global_name(name + u".ORD", 4);
    std::error_code ec;
    std::filesystem::remove(bk::path8(path), ec);
  }
  void free_order() override { order_free(); }
  int ask(int after) override {
    // The user judges what is on the screen: the plate with its nest (and
    // its cutting path after the cut).
    show_order();
    show_run_line();
    return GetModifyNestCut(after);
  }
  int choose_heads(const std::vector<aorun::HeadTrial>& rows, int preset) override {
    std::vector<std::u16string> texts;
    for (const aorun::HeadTrial& t : rows) texts.push_back(aorun::head_trial_text(t, get_UserMilim() == 0));
    std::vector<const wchar16*> ptrs;
    for (const std::u16string& t : texts) ptrs.push_back(t.c_str());
    return GetHeadsSel(ptrs.data(), int(ptrs.size()), preset);
  }
  bool stop_requested() override { return stop_asked(); }
  void status(const std::u16string& text) override {
    gui_message(text.c_str());
    set_run_status(text);
  }
  void message(int number) override { krn_cd_message(1, number); }
  std::u16string report_path(const std::u16string& base) override { return bk::global_name(base + u".RPP", 4); }
  bool load_order(const std::u16string& name) override {
    return krn_reorder(name.c_str(), 1, 2115) == 0 && ord_is_order();
  }
  void keep_state(const RunRecord& r) override {
    // When the record cannot be written the run resumes only while the
    // program runs; the user is told which file.
    if (!write_run_state(r, r.stopped_order))
      bk::ui_host().message(1, std::u16string(GetVexoMessage(9645)) + u" " + run_state_path(r.list));
  }
  void forget_state(const std::u16string& list) override { erase_run_state(list); }

 private:
  // The head entries of the next cut to the core, where the automatic cut
  // takes them: a distance not given (kinds 0 and 1) is the plate's division
  // for that number of heads.
  void hand_head_entries(const std::vector<aorun::HeadEntry>& entries) {
    std::vector<int> heads;
    std::vector<float> distances;
    for (const aorun::HeadEntry& e : entries) {
      int h = std::max(1, e.heads);
      float d = e.distance;
      if (h > 1 && !(d > 0)) DIVHED(&h, &d);
      heads.push_back(std::max(1, h));
      distances.push_back(h > 1 ? d : 0.f);
    }
    wchar16 order[70] = {0};
    if (ord_is_order()) get_order_name(order, 65);
    set_for_otoord(kind_, int(heads.size()), heads.data(), distances.data(), base_.c_str(), order);
  }
  // The run's order is the core's current order: the modules the user
  // meets at a stop (their order boxes, Cancel work) know it by name.
  static void name_current() {
    wchar16 name[70] = {0};
    if (ord_is_order()) get_order_name(name, 65);
    if (name[0]) krn_set_current_order_name(name);
  }
  static void show_order() {
    wchar16 name[70] = {0};
    float w = 0, h = 0;
    ord_inq_forma(name, &w, &h);
    if (!ord_is_order() || !(w > 0) || !(h > 0)) return;
    cg_erase_wind(13);
    const float box[4] = {0, 0, w, h};
    cg_align(box, 0.05f);
    ord_draw_order();
    krn_update_screen();
  }
  int kind_ = 0;
  std::u16string base_;
  bool keep_cuts_ = false;
  float first_offset_ = 0;
  int enlargements_ = 0;
  bool remnant_ = false;
};

// The core's ord_putdet: a part of the loaded model into the current order.
int put_model_part(int, int index, int quantity, int priority) {
  ModelPart* p = mod_is_model() ? mod_part(index) : nullptr;
  if (!p || !ord_is_order()) return 0;
  wchar16 buf[70] = {0};
  get_model_name(buf, 65);
  // Orders name a model without its file's extension.
  std::u16string model = buf;
  if (model.size() > 4 && bk::upper(model.substr(model.size() - 4)) == u".MOD") model.resize(model.size() - 4);
  const int i = jobmod::add_model_part(*p, model, quantity);
  if (i < 0) return 0;
  if (VexoOrder* o = getCurOrder()) o->setUPartPriority(i, priority & 0xFF);
  return 1;
}
const bool g_putdet_set = [] {
  krn_set_putdet(put_model_part);
  return true;
}();

Roads* g_test_roads = nullptr;
int g_groups_short = 0, g_succeeded = 0;
std::u16string g_resumed_done;  // a resumed run that ended: its list

}  // namespace

RunRecord& record() {
  static RunRecord r;
  return r;
}
Roads& module_roads() {
  static ModuleRoads roads;
  return g_test_roads ? *g_test_roads : roads;
}
void set_roads_for_tests(Roads* roads) { g_test_roads = roads; }

void cancel_stopped_run_service(const wchar16* where, int* done) {
  RunRecord& r = record();
  const bool ended = cancel_stopped_run(r, module_roads(), where && where[0] ? where : u"Cut");
  if (ended) g_resumed_done = r.list;
  set_semi(0);
  reset_oto();
  if (done) *done = ended ? 1 : 0;
}

bool take_resumed_run_done(std::u16string* list) {
  if (g_resumed_done.empty()) return false;
  if (list) *list = g_resumed_done;
  g_resumed_done.clear();
  return true;
}

}  // namespace batchrun

extern "C" {

void ao_clear_run_panes(int show) {
  // The panes' rows go; the selection itself stays in memory: leaving the
  // module saves it into the list's files and the report's commit reads its
  // plates, so dropping it here would lose the user's list.
  utl_call_cb_int(107, 11);
  utl_call_cb_int(107, 12);
  utl_call_cb_int(117, show ? 1 : 0);
}

void run_au_order(const wchar16* list, int* out_module) {
  using namespace batchrun;
  const std::u16string name = list ? list : u"";
  krn_set_auto_run(1);
  JrnFreezePlay();
  arm_stop_key(true);
  RunRecord& r = record();
  const bool resuming = r.semi && r.step == Step::Stopped && r.list == name;
  // A resumption clears the stop flag in the run and in the core.
  set_semi(0);
  const int out = run(r, module_roads(), name);
  arm_stop_key(false);
  if (r.step == Step::Done) {
    g_groups_short = r.groups_short;
    g_succeeded = r.succeeded ? 1 : 0;
    if (resuming) g_resumed_done = name;
  }
  if (r.step == Step::Stopped) {
    // While the user edits after a stop the modules work as they do by
    // hand; leaving the Nest or Cut module resumes the run. The modules say
    // so by the step the run stopped after.
    set_semi(1);
    set_semi_step(r.resume);
    fre_oto();
    krn_set_auto_run(0);
  } else {
    set_semi(0);
    reset_oto();
  }
  JrnApiUnfreezePlay();
  if (out_module) *out_module = out;
}

int get_notnest(int* succeeded) {
  using namespace batchrun;
  const int n = g_groups_short;
  if (succeeded) *succeeded = g_succeeded;
  g_groups_short = 0, g_succeeded = 0;
  return n;
}

void set_hed(int* heads) {
  if (!heads) return;
  if (heads[0] < 1) heads[0] = 1;
  if (heads[1] != 0 && heads[0] <= 1) heads[0] = 1, heads[1] = 0;
  gui_bar_ex_set_static_text(batchmod::kBarHeads, 0, bk::format("%d", heads[0]).c_str());
  std::u16string kind = GetVexoMessage(17071);
  kind += bk::format(" %d", heads[1]);
  gui_bar_ex_set_static_text(batchmod::kBarHeads, 1, kind.c_str());
}

}  // extern "C"

// The batch module's current part and plate entry, the actions on them, the
// batch settings with their files, the box callbacks and the refresh.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "basekit.h"
#include "batchmod.h"
#include "run_state.h"
#include "corekit.h"
#include "filters.h"
#include "infovalues.h"
#include "lessonkit.h"
#include "ncpost.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "remnorient.h"
#include "viewkit.h"

using namespace batchmod;

namespace {

// The row the user picked: kind 1 left parts, 2 part selection, 3 plate
// selection, 4 left plates.
struct Current {
  // Copies of the entry's fields rather than a pointer into the list, because a list that grows or
  // is filled again would leave such a pointer dangling.
  std::u16string name, material, model, config;
  float thickness = -1;
  // The position in the list of that kind at the moment of the pick. It goes stale when the list
  // changes, which is why the code that removes or refilters entries drops the record.
  int kind = 0, index = -1;
  bool order_loaded = false;
};

// A null pointer means nothing is picked. Both may be set at the same time; corekit's list type
// then tells display_ao which one counts.
std::unique_ptr<Current> g_part, g_plate;
// The one set of batch settings, handed out by reference through settings(), so a change made by a
// caller is in force at once.
AutordSettings g_settings;
std::u16string g_list;  // the current list name

std::u16string msg(long n, const char16_t* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? std::u16string(t) : std::u16string(fallback);
}

// The same text is shown in the boxes and stored as the material in the settings, so
// refilter_plates can recognise "no material" by comparing with it.
std::u16string none_text() { return msg(49, u"None"); }

// Accepts a null target, which spares the getters below a test for each optional output.
void copy_out(const std::u16string& s, wchar16* out, size_t cap = 65) {
  if (out) u16ncpy0(out, s.c_str(), cap);
}

int service(int id, int v) { return utl_call_cb_int(id, v); }

// A record that cannot be had leaves the action undone with a message (the
// program goes on).
bool make_current(std::unique_ptr<Current>& c) {
  // An existing record is reused in place. add_one relies on this: its Current& stays valid while
  // set_ao_plata rewrites the very record it refers to.
  if (c) return true;
  c.reset(new (std::nothrow) Current);
  if (!c) {
    NoMem("autord current entry");
    return false;
  }
  return true;
}

bool inches() { return get_UserMilim() == 0; }

void show_heads() {
  gui_bar_ex_set_static_text(kBarHeads, 0, bk::format("%d", g_settings.heads[0]).c_str());
  gui_bar_ex_set_static_text(kBarHeads, 1, (msg(17071, u"Division ") + bk::format("%d", g_settings.heads[1])).c_str());
}

// The machine into the part values' record ("GEN4" is the plate format name
// the order published and stays so); the post as "GEN5" when one is chosen.
void publish_machine_post() {
  set_info_mac(g_settings.material.c_str(), 0, 0, g_settings.machine.c_str(), g_settings.thickness, 0);
  // Without a post the earlier "GEN5" value is left as it is.
  if (g_settings.post_number > 0) utl_set_ai_char("GEN5", g_settings.post.c_str(), 64);
}

// Leaves list and settings free of any earlier choice and then takes the first post and the first
// machine the system has. post_number counts from 1, so the post at index 0 gets number 1, and 0
// stands for no post.
void set_defaults(AutordSettings& s) {
  s = AutordSettings{};
  s.material = none_text();
  s.thickness_text = none_text();
  if (get_number_of_posts("NAME") > 0) {
    wchar16 name[80] = {0};
    n_get_post_name(0, name);
    s.post = name;
    s.post_number = 1;
  }
  if (get_UserMachu() > 0) s.machine = get_UserMacName(0);
}


// The bounds-checked way to an entry, null for an unknown kind or an index outside the list. The
// pointer leads into the list's own storage and must not be used after that list has grown, shrunk
// or been filled again.
BatchEntry* list_entry(int kind, int index) {
  std::vector<BatchEntry>* l = ao::list(kind);
  return l && index >= 0 && index < int(l->size()) ? &(*l)[size_t(index)] : nullptr;
}

int set_current(std::unique_ptr<Current>& c, int kind, int index, const wchar16* name, const wchar16* model,
                const wchar16* config) {
  const BatchEntry* e = list_entry(kind, index);
  // The row given by the caller is trusted only if its name still agrees, upper and lower case
  // alike; otherwise the entry is searched for. Model and configuration narrow that search for the
  // part kinds, while plates are searched by name.
  if (!e || !name || bk::upper(e->name) != bk::upper(name)) {
    index = find_ao_item(kind, name, kind == 1 || kind == 2 ? model : nullptr, kind == 1 || kind == 2 ? config : nullptr);
    e = list_entry(kind, index);
  }
  if (!e) return 0;
  if (!make_current(c)) return 0;
  // Set only once the entry is found and the record exists, so a failed pick leaves the earlier
  // entry and list type in force. From here on display_ao acts on this kind.
  set_ao_list_type(kind);
  c->name = e->name;
  c->material = e->material;
  c->thickness = e->thickness;
  c->model = e->model;
  c->config = e->config;
  c->kind = kind;
  c->index = index;
  c->order_loaded = krn_is_order() != 0;
  return 1;
}

void clear_selection() {
  g_part.reset();
  g_plate.reset();
}

// The model of a part entry as the current model; false when it cannot be
// read.
bool load_model(const std::u16string& model) {
  // Compares the loaded model's name, cut at its last dot, with the wanted one regardless of case,
  // and reads the model only when they differ. Showing several parts of one model in turn
  // therefore costs a single read.
  wchar16 cur[VX_MAX_PATH] = {0};
  get_model_name(cur, VX_MAX_PATH);
  std::u16string c = cur;
  if (const size_t dot = c.rfind(u'.'); dot != std::u16string::npos) c.resize(dot);
  if (mod_is_model() && bk::upper(c) == bk::upper(model)) return true;
  return n_rmodel(model.c_str(), APP_AUTORD) == MOD_READ;
}

// ------------------------------------------------------------ parts

void draw_part(const Current& c, int action) {
  // A model that cannot be read or a part it lacks just leaves the view alone; act_on_part goes on
  // with the action.
  if (!load_model(c.model)) return;
  const int i = mod_part_number(c.name.c_str());
  if (i < 0) return;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Action 3 works without redrawing: it takes the part's limits for the n_down call alone.
  // Otherwise the limits come first, because the view has to be fitted to them before the part is
  // drawn.
  if (action != 3) {
    cg_erase_wind(13);
    n_modlim(APP_AUTORD, i, &x0, &y0, &x1, &y1, 0, 0);
    const float box[4] = {x0, y0, x1, y1};
    cg_align(box, 0.05f);
    mod_dropal(APP_AUTORD, i, &x0, &y0, &x1, &y1, 0, 1);
  } else {
    n_modlim(APP_AUTORD, i, &x0, &y0, &x1, &y1, 0, 0);
  }
  n_down(c.material.c_str(), c.model.c_str(), c.thickness, x1 - x0, y1 - y0);
}

// list names the selection to fill, and the candidates come from the left list of the same sort.
// They are added without a dialog, each one as it stands in the left list.
void add_all(int list) {
  const int kind = list == AO_RIGHT_PARTS ? AO_LEFT_PARTS : AO_LEFT_PLATES;
  std::vector<BatchEntry>* l = ao::list(kind);
  if (!l) return;
  gui_message(msg(10408, u"Working, please wait...").c_str());
  BeginWait();
  int added = 0;
  for (const BatchEntry& src : *l) {
    // Entries already in the selection are passed over, so repeating the command neither doubles
    // them nor resets the quantities the user gave them.
    if (check_in_rlist(&src, list)) continue;
    BatchEntry e = src;
    // A part is taken as often as its model holds it, a plate once. A model quantity of 4 gives 4,
    // and 0 is raised to 1.
    e.quantity = std::max(1, list == AO_RIGHT_PARTS ? src.model_quantity : 1);
    if (add_ao_info(&e, list) > 0) ++added;
  }
  EndWait();
  // The selection pane is filled once after the loop rather than per entry, and not at all when
  // nothing was new.
  if (added) FillSelected();
}

void edit_entry(int list, Current& c) {
  BatchEntry e;
  // Works on a copy of the entry, which goes back into the list through set_part_ao after OK.
  if (!get_part_ao(list, c.index, &e)) return;
  if (entry_dialog(1, e, list) != 1) return;
  // A quantity of 0 removes the entry. The index in c is used before the reset, because c refers
  // to the record being released and is dead afterwards; hence the return.
  if (e.quantity <= 0) {
    del_ao_itm(c.index, list);
    cg_erase_wind(13);
    (list == AO_RIGHT_PARTS ? g_part : g_plate).reset();
    FillSelected();
    return;
  }
  set_part_ao(list, c.index, &e);
  utl_call_cb_int(112, 2);
  FillSelected();
}

// A remnant is shown before it is added, laid the way the plates lie; the
// entry keeps the turn and the turned size.
void lay_remnant(BatchEntry& e) {
  int kind = 0;
  float* buf = n_getrem(e.index, &kind);
  if (!buf) return;
  // RemnOrient works on the buffer itself, so the points measured below are already turned. The
  // matrix is fetched right after it, as draw_plate later needs the turn that belongs to this
  // remnant. With a negative answer the entry keeps its matrix and size.
  if (RemnOrient(buf) >= 0) {
    getRemnMatr(e.matrix);
    const int n = std::clamp(int(buf[0]), 0, 100000);
    float w = 0, h = 0;
    for (int i = 0; i < n; ++i) {
      const float x = buf[2 + 2 * i], y = buf[3 + 2 * i];
      // Points with an x of -998 or less, or of 1e20 and beyond, do not count as part of the
      // outline's extent. The largest x and y are the size, which takes the turned outline to
      // start at the origin.
      if (std::fabs(x) < 1e20f && x > -998) w = std::max(w, x), h = std::max(h, y);
    }
    // A margin of a tenth of the longer side: a remnant of 2000 x 1000 gets 200 all round and is
    // fitted to a box from -200, -200 to 2200, 1200.
    const float m = 0.1f * std::max(w, h);
    const float box[4] = {-m, -m, w + m, h + m};
    cg_erase_wind(13);
    cg_align(box, 0);
    drw_create_rub_polyline1(buf + 2, n, 1);
    e.width = w, e.height = h;
  }
  // Reached with or without a turn, so the buffer from n_getrem is released in both cases.
  utl_free(buf);
}

void add_one(int list, Current& c) {
  const int kind = list == AO_RIGHT_PARTS ? AO_LEFT_PARTS : AO_LEFT_PLATES;
  const BatchEntry* src = list_entry(kind, c.index);
  // An entry that is already in the selection is not offered a second time; its quantity is
  // changed through edit_entry.
  if (!src || check_in_rlist(src, list)) return;
  BatchEntry e;
  new_clear_ao_item(&e);
  // From here on the copy is used, so src does not matter once the dialog has run and the lists
  // may have changed.
  e = *src;
  e.quantity = list == AO_RIGHT_PARTS ? std::max(1, src->model_quantity) : 1;
  e.priority = 0;
  // Cancel and a quantity of 0 both mean that nothing is added; the status line goes back to
  // "Ready".
  if (entry_dialog(0, e, kind) != 1 || e.quantity == 0) {
    gui_message(msg(2370, u"Ready").c_str());
    return;
  }
  // Has to come before add_ao_info, so that the turn and the turned size are in the entry when it
  // enters the selection.
  if (list == AO_RIGHT_PLATES && e.library == 1 && e.index >= 0) lay_remnant(e);
  // The answer is the entry's place counted from 1, with 0 or less for a failure. A place of 3 is
  // therefore index 2 in the call below.
  const int n = add_ao_info(&e, list);
  if (n <= 0) return;
  FillSelected();
  // For plates the new selection entry becomes the current one, so a further action edits or
  // removes it. For parts the left entry stays current, ready for the next action.
  if (list == AO_RIGHT_PLATES) set_ao_plata(AO_RIGHT_PLATES, n - 1, e.name.c_str(), e.model.c_str(), u"", 0);
}

void act_on_part(int action) {
  // A reference to the record g_part owns. The branches that reset g_part must not touch c
  // afterwards.
  Current& c = *g_part;
  // The entry's configuration is read before the drawing and the action, so both work under it.
  if (!c.config.empty()) ReadConfig(c.config.c_str());
  draw_part(c, action);
  if (action == 0) return;
  if (action == 1 || action == 3) {
    if (c.kind == AO_LEFT_PARTS)
      add_one(AO_RIGHT_PARTS, c);
    else
      edit_entry(AO_RIGHT_PARTS, c);
  } else if (action == 2) {
    // Adding all parts can bring in many entries at once, so the user has to confirm it first.
    if (cdf_question(9295, 4, 0) == 1) add_all(AO_RIGHT_PARTS);
  } else if (action == -1 && c.kind == AO_RIGHT_PARTS) {
    del_ao_itm(c.index, AO_RIGHT_PARTS);
    cg_erase_wind(13);
    g_part.reset();
    FillSelected();
  } else if (action == -2) {
    del_ao_itms(AO_RIGHT_PARTS);
    cg_erase_wind(13);
    g_part.reset();
    FillSelected();
  }
}

// ------------------------------------------------------------ plates

void draw_plate(const BatchEntry& e, bool show) {
  drw_delete_all_unsaved_temp(0);
  cg_erase_wind(13);
  std::vector<RealPoint> xy;
  // A negative index marks a plate that is in no library, so its outline is made from the entry's
  // width and height. Library plates and remnants bring their own outline, turned by the matrix
  // the entry keeps.
  if (e.index < 0) {
    xy = {{0, 0}, {e.width, 0}, {e.width, e.height}, {0, e.height}, {0, 0}};
  } else {
    int kind = 0;
    float* buf = n_getrem(e.index, &kind);
    if (!buf) return;
    xy = ao::turned_outline(buf, e.matrix);
    // The turned outline is a copy of its own, so the buffer can go before the drawing.
    utl_free(buf);
  }
  // The cast relies on RealPoint being exactly two floats, x and y, without padding; the count
  // passed is in points, not floats.
  droremnew(reinterpret_cast<const float*>(xy.data()), int(xy.size()), show ? 1 : 0);
  n_down(e.material.c_str(), e.index < 0 ? u"" : (e.library == 1 ? u"REMNANT" : u"PLATE"), e.thickness, e.width,
         e.height);
}

void act_on_plate(int action) {
  Current& c = *g_plate;
  if (!c.config.empty()) ReadConfig(c.config.c_str());
  // The list may have changed since the pick. An index that no longer exists ends the action
  // before anything is drawn or removed.
  const BatchEntry* e = list_entry(c.kind, c.index);
  if (!e) return;
  // The entry's index counts within its own library, plates or remnants. That library has to be
  // the loaded one before draw_plate and the entry dialog ask for the item by index.
  if (e->index >= 0 && (!plt_is_plate() || inq_plt_kodlib() != e->library)) {
    int err = 0;
    repltrem(APP_AUTORD, e->library, &err);
  }
  // Actions 2 and 3 leave the view as it is; showing, adding or editing with 1 and the removals
  // draw the plate first.
  if (action < 2) draw_plate(*e, true);
  if (action == 1 || action == 3) {
    if (c.kind == AO_LEFT_PLATES)
      add_one(AO_RIGHT_PLATES, c);
    else
      edit_entry(AO_RIGHT_PLATES, c);
  } else if (action == -1 && c.kind == AO_RIGHT_PLATES) {
    del_ao_itm(c.index, AO_RIGHT_PLATES);
    cg_erase_wind(13);
    g_plate.reset();
    FillSelected();
  } else if (action == -2) {
    del_ao_itms(AO_RIGHT_PLATES);
    cg_erase_wind(13);
    g_plate.reset();
    FillSelected();
  } else if (action == 2 && c.kind == AO_LEFT_PLATES) {
    add_all(AO_RIGHT_PLATES);
    // No single plate is meant after a whole list was added, so the pick is dropped.
    g_plate.reset();
  }
}

// The plate lists again through the material and thickness chosen.
void refilter_plates() {
  cg_erase_wind(13);
  // Journal playback is held while the lists are filled again, and must be released after them;
  // nothing may return between the two calls.
  JrnFreezePlay();
  // The text for none goes to the filter as an empty material. Thicknesses of 0 and -1 both go as
  // 0, so "*" and none filter alike.
  setPlateFilter(g_settings.material == none_text() ? u"" : g_settings.material.c_str(),
                 g_settings.thickness > 0 ? g_settings.thickness : 0);
  FillAOLists(getAUTOMode() == 1 ? 13 : 12, getAUTOMode());
  JrnApiUnfreezePlay();
}

}  // namespace

namespace batchmod {

AutordSettings& settings() { return g_settings; }
const std::u16string& current_list() { return g_list; }

// The order counts: run mode 2 is tested against the heads as given, before they are forced into
// range. Run mode 2 with heads {1, 1} sets view to 1, falls to run mode 1, and ends with heads {1,
// 0}, since a single head has no kind. With heads {2, 1} it stays as it is.
void normalise(AutordSettings& s) {
  if (s.run_mode < 0 || s.run_mode > 2) s.run_mode = 1;
  if (s.run_mode == 0 || s.run_mode == 2) s.view = 1;
  if (s.run_mode == 2 && !(s.heads[0] >= 2 && s.heads[1] == 1)) s.run_mode = 1;
  if (s.heads[0] < 1) s.heads[0] = 1;
  if (s.heads[1] < 0 || s.heads[1] > 2) s.heads[1] = 0;
  if (s.heads[1] != 0 && s.heads[0] <= 1) s.heads[1] = 0;
}

std::u16string thickness_text(float mm) {
  if (mm < 0) return none_text();
  if (mm == 0) return u" ";
  const bool in = inches();
  // The format pads to ten characters: 2.5 mm is first "     2.500", then loses its zeros and last
  // its leading blanks and becomes "2.5". In inches the small addition keeps values just under a
  // round figure from printing low.
  std::u16string t = bk::format(in ? "%10.4f" : "%10.3f", in ? mm * PK_INCH_PER_MM + 0.00001 : double(mm));
  std::vector<wchar16> buf(t.begin(), t.end());
  buf.push_back(0);
  skip_trailing_zeros(buf.data());
  t = buf.data();
  const size_t b = t.find_first_not_of(u' ');
  return b == std::u16string::npos ? t : t.substr(b);
}

std::u16string list_box_text() {
  wchar16 t[80] = {0};
  gui_bar_ex_get_combo_sel(t, kBarList);
  std::u16string s = t;
  while (!s.empty() && s.back() == u' ') s.pop_back();
  while (!s.empty() && s.front() == u' ') s.erase(0, 1);
  return s;
}

// Puts the file's state in force from the inside out: settings, then list mode and boxes, then
// candidates and selection. The boxes and panes are filled even when the read fails, showing the
// defaults, so the answer is the caller's sole sign of failure.
int read_settings(const std::u16string& file) {
  AutordSettings& s = g_settings;
  const int r = read_AUTORD(file.c_str(), &s);
  if (r != 0) {
    // Replaces everything in the settings, including whatever a failed read may have left there,
    // and fre_arrs drops the lists with it.
    set_defaults(s);
    fre_arrs();
  } else {
    if (s.post_number > 0) {
      wchar16 name[80] = {0};
      u16ncpy0(name, s.post.c_str(), 65);
      // The post is looked up again, and its number and name are both taken from that lookup
      // rather than from the file. If it is not found, both are cleared, so number and name always
      // agree.
      if (nc_repost_1(&s.post_number, name, 0) == 0)
        s.post = name;
      else
        s.post_number = 0, s.post.clear();
    }
    fill_arrs(s.report, s.list_mode);
    if (s.machine.empty() && get_UserMachu() > 0) s.machine = get_UserMacName(0);
    normalise(s);
  }
  // The list mode must be set before the lists are filled further down.
  setAUTOMode(s.list_mode);
  s.thickness_text = thickness_text(s.thickness);
  gui_bar_combo_set_selection(kBarThickness, 0, s.thickness_text.c_str());
  gui_bar_combo_set_selection(kBarMaterial, 0, s.material.c_str());
  gui_bar_ex_set_combo_sel(s.post.c_str(), kBarPost);
  gui_bar_ex_set_combo_sel(s.machine.c_str(), kBarMachine);
  publish_machine_post();
  FillAOCutCombo();
  const std::u16string list = r == 0 ? s.list : std::u16string();
  g_list = list;
  if (!list.empty()) {
    // A list name the box does not offer is put in as if typed, so that the box still shows what
    // is loaded.
    if (gui_bar_ex_set_combo_sel(list.c_str(), kBarList) < 0) gui_bar_combo_typed(kBarList, list.c_str());
    utl_set_ai_Gen(7, list.c_str());
  } else {
    gui_bar_ex_set_combo_sel1(-1, kBarList);
    gui_bar_combo_typed(kBarList, u"");
  }
  FillExModelCombo(0);
  // The model box shows the model of the list's first part when it shows
  // none, so that its candidates come back with the list.
  {
    const std::vector<BatchEntry>* parts = nullptr;
    get_arrs(&parts, nullptr);
    wchar16 shown[80] = {0};
    gui_bar_ex_get_combo_sel(shown, kBarModel);
    if (!*shown && parts && !parts->empty() &&
        gui_bar_ex_set_combo_sel(parts->front().model.c_str(), kBarModel) >= 0)
      inf_rmodel(parts->front().model.c_str(), APP_AUTORD);
  }
  // The candidates of the list mode and the selection.
  FillAOLists(s.list_mode == 1 ? 13 : 12, s.list_mode);
  ao_verify();
  FillSelected();
  show_heads();
  return r;
}

int save_settings(const std::u16string& list) {
  // An empty name is allowed and means the general file alone; any other has to be fit for a file
  // name before something is written.
  if (!list.empty() && !ao_list_name_ok(list.c_str())) {
    bk::ui_host().message(1, msg(17521, u"A batch list name holds letters, digits, blanks, '-' and '_' only, at most 64."));
    return -1;
  }
  AutordSettings& s = g_settings;
  wchar16 t[80] = {0};
  // The post and machine boxes are read at this point, so the file gets what the user sees. An
  // empty box leaves the setting unchanged instead of clearing it.
  if (gui_bar_ex_get_combo_sel(t, kBarPost) >= 0 && *t) {
    s.post = t;
    s.post_number = get_post_number(0, t);
  }
  t[0] = 0;
  if (gui_bar_ex_get_combo_sel(t, kBarMachine) >= 0 && *t) s.machine = t;
  s.list_mode = getAUTOMode();
  const int r = save_AUTORD(list.c_str(), &s);
  // The run state and the current list name follow a successful save only; after a failure the
  // module stays with the list it had.
  if (r == 0) batchrun::keep_run_state(list);
  if (r == 0) {
    g_list = list;
    if (!list.empty()) {
      // The box is filled again first, so that a newly saved name is there to be selected.
      FillAOCutCombo();
      gui_bar_ex_set_combo_sel(list.c_str(), kBarList);
      utl_set_ai_Gen(7, list.c_str());
    }
  }
  return r;
}

int pane_rows(int request, void* rows) {
  // rows has to point to a vector of rows, each a vector of texts, as the cast below takes it on
  // trust. A null pointer or a request outside 1 to 4 answers 0 and leaves the vector alone.
  if (!rows || request < 1 || request > 4) return 0;
  auto* out = static_cast<std::vector<std::vector<std::u16string>>*>(rows);
  *out = ao::pane_rows(request);
  return int(out->size());
}

void clear_current_entries() {
  // With type 0 and both records gone, display_ao finds nothing to act on until the next pick.
  set_ao_list_type(0);
  clear_selection();
}

void reset_for_tests() {
  clear_selection();
  // Plain initial values, not set_defaults, so no post or machine of the system gets into a test.
  g_settings = AutordSettings{};
  g_list.clear();
  clear_ao_lists();
}

}  // namespace batchmod

extern "C" {

int set_ao_part(int kind, int index, const wchar16* name, const wchar16* model, const wchar16* config, int) {
  // The kinds are kept apart here, so g_part never holds a plate entry, nor g_plate a part entry.
  if (kind != 1 && kind != 2) return 0;
  return set_current(g_part, kind, index, name, model, config);
}

int set_ao_plata(int kind, int index, const wchar16* name, const wchar16* library, const wchar16* config, int) {
  if (kind != 3 && kind != 4) return 0;
  return set_current(g_plate, kind, index, name, library, config);
}

wchar16* get_ao_part_name(wchar16* name, int* kind, int* index) {
  // With nothing picked the outputs are left unwritten, so a caller has to look at the answer
  // before using them.
  if (!g_part) return nullptr;
  copy_out(g_part->name, name);
  if (kind) *kind = g_part->kind;
  if (index) *index = g_part->index;
  return name;
}

wchar16* get_ao_plata_name(wchar16* name, int* kind, int* index) {
  if (!g_plate) return nullptr;
  copy_out(g_plate->name, name);
  if (kind) *kind = g_plate->kind;
  if (index) *index = g_plate->index;
  return name;
}

void get_ao_part_mod_ord_conf(wchar16* model, wchar16*, wchar16* config) {
  // Unlike the name getters, this writes empty texts when no part is picked, so the caller's
  // buffers are always defined.
  copy_out(g_part ? g_part->model : u"", model);
  copy_out(g_part ? g_part->config : u"", config);
}

void get_ao_plata_conf(wchar16* library, wchar16* config) {
  copy_out(g_plate ? g_plate->model : u"", library);
  copy_out(g_plate ? g_plate->config : u"", config);
}

int is_ao_part(void) { return g_part ? 1 : 0; }
int is_ao_plata(void) { return g_plate ? 1 : 0; }

void display_ao(int action, int) {
  // The entry is shown in place of the model's parts.
  set_ao_display_model(0);
  // The entry picked last decides: the pane makes one of the two current.
  const int kind = get_ao_list_type();
  if ((kind == 1 || kind == 2) && g_part)
    act_on_part(action);
  else if ((kind == 3 || kind == 4) && g_plate)
    act_on_plate(action);
  else if (g_part)
    act_on_part(action);
  else if (g_plate)
    act_on_plate(action);
}

// Lists, picks, filters, model and order are released first, then settings and boxes go back to
// their defaults. AutordListCombo calls this before reading another list, so that nothing of the
// old one is left in it.
void ResetAOLists(void) {
  krn_set_application_data(nullptr);
  fre_arrs();
  clear_selection();
  ResetModFilters();
  inf_model_free();
  krn_free_order();
  model_free();
  set_defaults(g_settings);
  g_settings.post.clear();
  g_settings.post_number = 0;
  g_list.clear();
  // Back to the part list as the list mode.
  setAUTOMode(2);
  service(106, 11);
  service(106, 12);
  // The selection -1 leaves a box without a choice. The post box is then set to the first post
  // again if there is one.
  gui_bar_ex_set_combo_sel1(-1, kBarThickness);
  gui_bar_ex_set_combo_sel1(-1, kBarMaterial);
  gui_bar_ex_set_combo_sel1(-1, kBarPost);
  if (get_number_of_posts("NAME") > 0) {
    wchar16 name[80] = {0};
    n_get_post_name(0, name);
    g_settings.post = name;
    g_settings.post_number = 1;
    gui_bar_ex_set_combo_sel(name, kBarPost);
  }
  show_heads();
  publish_machine_post();
  gui_bar_ex_set_combo_sel1(-1, kBarList);
  gui_bar_combo_typed(kBarList, u"");
  utl_set_ai_Gen(7, u"");
}

void autord_rfs(void) {
  // Three pictures are tried in turn: the verified group, the loaded model's parts, and last the
  // current entry.
  save_screen(1);
  if (get_ao_view_mode()) {
    // The verified group again as the user zoomed it; a group no longer
    // there ends the view.
    if (batchmod::view_group(batchmod::view_group_shown(), 0) < 0) batchmod::end_view_mode();
    return;
  }
  // The model's parts again as the user zoomed them (a pick among them made
  // one of them the current entry, which is not drawn in their place).
  if (get_ao_display_model() && mod_is_model() && model_ndets() > 0 && disp_ao_filtered_mod_parts(0) == 0) return;
  // Action 0 only shows the entry, so a refresh changes neither list.
  display_ao(0, 1);
}

void AutordMaterialCombo(int, int, const wchar16* text) {
  // The left plates are about to be listed anew, and an index picked before would point to another
  // row.
  clear_selection();
  g_settings.material = text && *text ? text : none_text();
  refilter_plates();
}

void AutordThicknessCombo(int, int, const wchar16* text) {
  clear_selection();
  const std::u16string t = text ? text : u"";
  if (t.empty() || t == none_text())
    g_settings.thickness = -1;
  else if (t == u"*")
    g_settings.thickness = 0;
  else
    g_settings.thickness = std::max(-1.f, krn::thickness_of_text(t));
  g_settings.thickness_text = thickness_text(g_settings.thickness);
  refilter_plates();
}

void AutordListCombo(int, int, const wchar16* text) {
  const std::u16string name = text ? text : u"";
  // Choosing the current list again does nothing; otherwise its lists would be thrown away and
  // read back from the file.
  if (name == g_list) return;
  // The list worked on keeps its settings before another is read.
  save_settings(g_list);
  if (!ao_list_name_ok(name.c_str())) return;
  // A name the box knows is an existing list: everything is reset and its file read, "Week 3"
  // being "Autord_Week 3.vxo". A new name reads nothing, so the present entries and settings stay
  // and go under that name at the next save.
  if (gui_bar_ex_find_combo_string(name.c_str(), kBarList) >= 0) {
    ResetAOLists();
    cg_erase_wind(13);
    read_settings(u"Autord_" + name + u".vxo");
  }
  // Set last, because ResetAOLists clears the name and read_settings replaces it with the one in
  // the file.
  g_list = name;
}

void AutordModelCombo(int, int, const wchar16* text) {
  const std::u16string name = text ? text : u"";
  // The box can be typed into, so a name it does not list is refused before the current pick and
  // the view are cleared.
  if (gui_bar_ex_find_combo_string(name.c_str(), kBarModel) < 0) {
    utl_message_boxS(5, msg(99631, u"The name is not in the list.").c_str());
    return;
  }
  clear_selection();
  cg_erase_wind(13);
  krn_set_current_model_name(name.c_str());
  // The model has to be read before the lists are filled, since the candidates are its parts.
  inf_rmodel(name.c_str(), APP_AUTORD);
  FillAOLists(12, 2);
}

}  // extern "C"

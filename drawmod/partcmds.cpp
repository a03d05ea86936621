// The part commands (701-703, 2203-2208, the V key) and the remnant commands
// (408, 409) of the geometry module, and what they do with their dialogs'
// answers.
#include "partcmds.h"

#include <cmath>
#include <cstring>

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "geoedit.h"
#include "krngeo.h"
#include "ordflat.h"
#include "partfilters.h"
#include "partattrs.h"
#include "partgeo.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "savepart.h"
#include "shapestore.h"
#include "viewkit.h"

namespace drawmod {

namespace {

// The three runners stay null until a setter below installs them; a command whose runner is null
// skips its dialog and the work after it, but still makes its opening and closing calls.
SaveRemnantRunner g_save_remnant = nullptr;
RetrieveRemnantRunner g_retrieve_remnant = nullptr;
RetrievePartRunner g_retrieve_part = nullptr;

// Strips blanks only, so a tab stays. "  A 1 " gives a = 2 and b = 4, hence the three characters
// "A 1"; a text of blanks alone finds no start and gives an empty string.
std::u16string trimmed(std::u16string_view s) {
  const size_t a = s.find_first_not_of(u' '), b = s.find_last_not_of(u' ');
  return a == std::u16string_view::npos ? std::u16string() : std::u16string(s.substr(a, b - a + 1));
}

// The drawing's limits taken anew and the view fitted to them.
void fit_view() {
  float l[4];
  n_limgeo(&l[0], &l[1], &l[2], &l[3]);
  // Drawn first: the fit takes the box of what the view shows, which until
  // then is the drawing before the command.
  n_drogeo_w();
  FULL_Func();
}

// Tests geometry, model and name in that order, each refusal with its own message. The answer is
// true on every path, so it does not tell whether a part was saved.
bool save_part_command() {
  wchar16 name[65] = {0};
  get_part_nameTB(name);
  if (npgeo() == 0) {
    const std::u16string t = std::u16string(GetVexoMessage(99609)) + u"\n" + GetVexoMessage(99610);
    utl_message_boxS(5, t.c_str());
    return true;
  }
  if (!mod_is_model()) {
    krn_cd_message(1, 99605);
    return true;
  }
  if (!name[0]) {
    krn_cd_message(1, 99608);
    return true;
  }
  save_screen(0);
  const int r = run_save_part_dialog();
  save_screen(2);
  int caller = 0;
  // Only an answer of 1 saves. The 0 for ask means no question about clearing the drawing, and the
  // first argument is replaced there by the open mode of the save state.
  if (r == 1)
    save_part_in_model(0, 1, 0, &caller);
  else
    reset_bev1();
  return true;
}

}  // namespace

void set_save_remnant_runner(SaveRemnantRunner runner) { g_save_remnant = runner; }
void set_retrieve_remnant_runner(RetrieveRemnantRunner runner) { g_retrieve_remnant = runner; }
void set_retrieve_part_runner(RetrievePartRunner runner) { g_retrieve_part = runner; }

// Upper case serves the comparison only; the text handed back keeps its own case and loses its
// outer blanks.
std::u16string remnant_material(std::u16string_view text) {
  const std::u16string t = trimmed(text);
  if (t.empty() || bk::upper(t) == bk::upper(GetVexoMessage(49))) return u"*";
  return t;
}

// The factor is display units per mm, so 0.5 at a factor of 0.03937 gives about 12.7. The limits
// of 0 and 9999 apply to the typed number, before the division.
float remnant_thickness(std::u16string_view text, int entry, double factor) {
  if (entry <= 0) return 0;
  const std::u16string t = trimmed(text);
  double v = 0;
  if (t == u"*" || bk_sscanf(t.c_str(), "%lf", &v) != 1 || !std::isfinite(v) || v <= 0 || v >= 9999) return 0;
  return float(v / (factor > 0 ? factor : 1));
}

// The name is tested before anything touches the drawing; the clean-up calls and the store come
// after it.
int save_remnant(const RemnantSaveData& d) {
  const std::u16string name = trimmed(d.name);
  if (name.empty()) {
    krn_cd_message(1, 9760);
    return REM_NO_NAME;
  }
  wchar16 order[80] = {0};
  if (ord_is_order()) get_order_name(order, 80);
  n_dubdel();
  n_sqzgeo();
  float area = 0;
  // Starts as a failure, so a store that leaves the status untouched does not count as stored.
  int status = -1, contours = 0;
  const std::u16string material = d.material.empty() ? std::u16string(u"*") : d.material;
  c_merg_rem(material.c_str(), d.thickness, d.number, &area, 0, name.c_str(), &status, &contours, order,
             d.loc[0].c_str(), d.loc[1].c_str(), d.loc[2].c_str());
  // REM_NO_LIST has a message of its own; another status is itself the number of the message
  // shown.
  if (status != REM_STORED) {
    // Nothing was stored: say why and keep the drawing.
    krn_cd_message(1, status == REM_NO_LIST ? 9764 : status);
    return status;
  }
  utl_set_ai_Gen(4, name.c_str());
  // The length passed counts the terminator too: "*" gives 2.
  utl_set_ai_char("GEN3", material.c_str(), int(material.size()) + 1);
  utl_set_ai_float("GEN14", d.thickness);
  // Only an answer of 1 empties the drawing; the remnant's name goes into the tool bar below
  // whichever way the question is answered.
  if (krn_cdf_question(1055, 4, 0) == 1) {
    n_geomet_free();
    set_part_nameTB(u" ");
  }
  gui_message(u"  ");
  n_drogeo_w();
  set_part_nameTB(name.c_str());
  return REM_STORED;
}

// The remnant is fetched once as a trial before the drawing is emptied, so a pick that cannot be
// read leaves the drawing as it was.
int retrieve_remnant(const RemnantPick& pick) {
  float* pairs = nullptr;
  int count = 0;
  if (pick.index < 0 || inq_plt_kodlib() != 1 || n_getrem(pick.index, &pairs, &count, nullptr) != 0) return 0;
  // Only the status of the trial mattered; the pairs belong to the caller and are released at
  // once.
  utl_free(pairs);
  n_geomet_free();
  if (n_remgeo(pick.index) <= 0) return 0;
  fit_view();
  // The name comes from the library entry, not from the pick.
  wchar16 name[65] = {0};
  inq_plat_name(pick.index, name, 65);
  set_part_nameTB(name);
  utl_set_ai_Gen(4, name);
  return 1;
}

// Select (10) loads nothing, so it answers 0 even when it sets the name.
int retrieve_part(int r, const PartPick& pick) {
  if (r == 10) {
    wchar16 shown[65] = {0};
    get_part_nameTB(shown);
    // A tool bar holding blanks alone counts as empty, since clearing it elsewhere sets a single
    // blank.
    if (pick.index >= 0 && !trimmed(shown).size()) set_part_nameTB(pick.name.c_str());
    return 0;
  }
  // The index is checked before Replace empties the drawing; an index past the model's last part
  // changes nothing.
  if (r != 1 || pick.index < 0 || pick.index >= model_ndets()) return 0;
  if (pick.replace) n_geomet_free();
  if (n_modgeo(pick.index, 0, 1) < 0) return 0;
  fit_view();
  set_part_nameTB(pick.name.c_str());
  return 1;
}

unsigned due_date_of(std::u16string_view text) {
  const long d = get_full_date_from_format(trimmed(text), getUserDateFormat());
  return d > 0 ? unsigned(d) : n_inq_date();
}

}  // namespace drawmod

extern "C" {

// Answers 1 for a command it knows, even when that command was refused with a message, and 0 for
// one it does not know.
int menu_init_actions(int command) {
  switch (command) {
    case 701:
    case 2204:
      appSetupGui(command);
      drawmod::save_part_command();
      dummy();
      return 1;
    case 702:
    case 2205: {
      appSetupGui(command);
      if (!mod_is_model()) {
        krn_cd_message(1, 99605);
      } else if (drawmod::g_retrieve_part) {
        // The index starts at -1, so a dialog that fills in nothing makes retrieve_part load
        // nothing.
        drawmod::PartPick pick;
        save_screen(0);
        const int r = drawmod::g_retrieve_part(pick);
        save_screen(2);
        drawmod::retrieve_part(r, pick);
      }
      dummy();
      return 1;
    }
    case 703:
    case 2206: {
      appSetupGui(command);
      if (!mod_is_model()) {
        krn_cd_message(1, 99605);
      } else {
        wchar16 name[65] = {0};
        get_part_nameTB(name);
        GetPartAttr1(name);
      }
      dummy();
      return 1;
    }
    case 2203: {
      appSetupGui(command);
      wchar16 text[80] = {0};
      if (krn_get_text(99608, text, 65) == 1) {
        std::u16string t = drawmod::trimmed(text);
        if (get_UserInt(53)) t = bk::upper(t);
        if (!t.empty()) {
          // Cut to 64 characters, what the 65-element name buffers hold beside the terminator.
          set_part_nameTB(t.substr(0, 64).c_str());
          // A new part: the name given takes the place of the drawing's one.
          n_delnam();
        }
      }
      dummy();
      return 1;
    }
    case 2207:
      appSetupGui(command);
      reset_bev1();
      gui_set_current_fun_id(2207);
      gui_exec_msg(704);
      return 1;
    case 2208:
      appSetupGui(command);
      if (!mod_is_model()) {
        krn_cd_message(1, 99605);
      } else if (GetFilterDlg() == 1) {
        gui_change_button_bitmap(27, 7, GetPartFiltersCount() ? 8 : 7);
      }
      dummy();
      return 1;
    default:
      return 0;
  }
}

// Tests the model itself although command 701 does so again: without a model the key answers 0,
// where the menu command would answer 1.
int geo_char(int code) {
  if (code != 701) return 0;
  if (!mod_is_model()) {
    krn_cd_message(1, 99605);
    return 0;
  }
  return menu_init_actions(701);
}

int remnant_init_actions(int command) {
  if (command != 408 && command != 409) return 0;
  appSetupGui(command);
  int error = 0;
  repltrem(APP_GEOMETRY, 1, &error);
  // An error from repltrem skips the dialog, yet the command still counts as handled and answers
  // 1.
  if (error == 0) {
    if (command == 408 && drawmod::g_retrieve_remnant) {
      drawmod::RemnantPick pick;
      save_screen(0);
      const int r = drawmod::g_retrieve_remnant(pick);
      save_screen(2);
      if (r == 1) drawmod::retrieve_remnant(pick);
    } else if (command == 409 && drawmod::g_save_remnant) {
      drawmod::RemnantSaveData data;
      if (drawmod::g_save_remnant(data) == 1) drawmod::save_remnant(data);
    }
  }
  dummy();
  return 1;
}

}  // extern "C"

// The user's materials, thicknesses and machines and the posts, as the
// entries of the boxes that offer them.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "corekit_internal.h"
#include "ncpost.h"
#include "plates.h"
#include "prefkit.h"

namespace {

constexpr long kNoneMessage = 49;

std::u16string trimmed(std::u16string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && (t[a] == u' ' || t[a] == u'\t')) ++a;
  while (b > a && (t[b - 1] == u' ' || t[b - 1] == u'\t')) --b;
  return std::u16string(t.substr(a, b - a));
}

// "*", "" and the text of message 49 (any letter case) stand for any.
bool means_any(std::u16string_view text) {
  const std::u16string t = trimmed(text);
  const std::u16string none = GetVexoMessage(kNoneMessage);
  return t.empty() || t == u"*" || (!none.empty() && bk::upper(t) == bk::upper(none));
}

std::vector<std::u16string> with_first(int first, std::vector<std::u16string> list) {
  std::vector<std::u16string> r;
  if (first >= 2) r.push_back(GetVexoMessage(kNoneMessage));
  if (first >= 1) r.push_back(u"*");
  r.insert(r.end(), list.begin(), list.end());
  return r;
}

void fill_bar(int bar, const std::vector<std::u16string>& entries) {
  gui_bar_ex_clear_combo(bar);
  for (const std::u16string& e : entries) gui_bar_ex_add_combo_string(bar, e.c_str());
  if (!entries.empty()) gui_bar_ex_set_combo_sel1(0, bar);
}

// The filter of the plate library as the bars set it.
std::u16string g_material;
float g_thickness = 0;

void refilter() {
  setPlateFilter(g_material.c_str(), g_thickness);
  if (plt_is_plate()) utl_call_cb_int(106, 3);
}

void fill_posts(int bar) {
  fill_bar(bar, krn::post_entries());
  const std::u16string loaded = get_post_name();
  if (loaded.empty() || gui_bar_ex_set_combo_sel(loaded.c_str(), bar) < 0) gui_bar_ex_set_combo_sel1(-1, bar);
}

}  // namespace

namespace krn {

std::vector<std::u16string> material_entries(int first) {
  std::vector<std::u16string> list;
  for (int i = 0; i < get_UserMaterial_Num(); ++i) list.push_back(get_UserMaterial(i));
  return with_first(first, std::move(list));
}

std::vector<std::u16string> thickness_entries(int first) {
  std::vector<std::u16string> list;
  for (int i = 0; i < get_UserThick_Num(); ++i) list.push_back(thickness_text(get_UserThick(i)));
  return with_first(first, std::move(list));
}

std::vector<std::u16string> machine_entries() {
  std::vector<std::u16string> list;
  for (int i = 0; i < get_UserMachu(); ++i) list.push_back(get_UserMacName(i));
  return list;
}

std::vector<std::u16string> post_entries() {
  std::vector<std::u16string> list;
  const int n = get_number_of_posts("NAME");
  for (int i = 0; i < n; ++i) {
    wchar16 name[65] = {0};
    if (n_get_post_name(i, name)) list.push_back(name);
  }
  return list;
}

std::u16string thickness_text(float mm) {
  if (!(mm > 0) || mm >= 9999) return u"*";
  wchar16 buf[64];
  if (get_UserMilim() == 0)
    bk_sprintf(buf, 64, "%10.4f", WriteConvertUnits(mm) + 0.000001);
  else
    bk_sprintf(buf, 64, "%10.3f", double(mm));
  skip_trailing_zeros(buf);
  return trimmed(buf);
}

float thickness_of_text(std::u16string_view text) {
  if (means_any(text)) return 0;
  double v = 0;
  char extra = 0;
  if (std::sscanf(bk::to_utf8(trimmed(text)).c_str(), "%lf %c", &v, &extra) != 1 || !std::isfinite(v)) return -1;
  return float(ReadConvertUnits(v));
}

}  // namespace krn

extern "C" {

void FillBarMaterial(int bar, int) { fill_bar(bar, krn::material_entries(2)); }
void FillBarThickness(int bar, int) { fill_bar(bar, krn::thickness_entries(2)); }

void GetMaterial(int, int, const wchar16* text) {
  g_material = text && !means_any(text) ? trimmed(text) : u"";
  refilter();
}

void GetThickness(int, int, const wchar16* text) {
  const float t = krn::thickness_of_text(text ? text : u"");
  g_thickness = t > 0 ? t : 0;
  refilter();
}

void FillPostCombo(void) { fill_posts(24); }
void FillExPostCombo(void) { fill_posts(34); }

void GetPost(int bar, int, const wchar16* text) {
  const int number = text ? get_post_number(0, text) : 0;
  wchar16 name[65] = {0};
  if (number <= 0 || !n_repost(number, name)) {
    const std::u16string loaded = get_post_name();
    if (loaded.empty() || gui_bar_ex_set_combo_sel(loaded.c_str(), bar) < 0) gui_bar_ex_set_combo_sel1(-1, bar);
  }
}

}  // extern "C"

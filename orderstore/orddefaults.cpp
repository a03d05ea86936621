// New-order defaults, information references, machine options, plate format,
// change date and the job attributes the order publishes.
#include "orddefaults.h"

#include <cstdio>
#include <string>

#include "basekit.h"
#include "cutlist.h"
#include "leads.h"
#include "order.h"
#include "ordflat.h"
#include "prefkit.h"

namespace {

long ref_kind(float v) {
  int k = 0;
  pk_ref_decode(v, &k, nullptr);
  return k;
}

VexoOrder* cur() { return getCurOrder(); }

// Copies at most max characters of text into a terminated string.
std::u16string cut_text(const wchar16* text, size_t max) {
  std::u16string t;
  if (text)
    for (size_t k = 0; k < max && text[k]; ++k) t += text[k];
  return t;
}

// Writes at most 64 characters of s into buf and terminates it.
void copy64(wchar16* buf, const std::u16string& s) {
  if (!buf) return;
  size_t n = std::min<size_t>(s.size(), 64);
  for (size_t k = 0; k < n; ++k) buf[k] = s[k];
  buf[n] = 0;
}

// Left-justified field of exactly w characters taken from s at pos.
std::u16string field(const std::u16string& s, size_t pos, size_t w) {
  std::u16string f = pos < s.size() ? s.substr(pos, w) : std::u16string();
  f.resize(w, u' ');
  return f;
}

// " ddd mm  yy ttttt" (two blanks before the third field) of the date pieces.
std::u16string gen2_text(const std::u16string& date, const std::u16string& time, const std::u16string& third) {
  return u" " + field(date, 0, 3) + u" " + field(date, 3, 2) + u"  " + field(third, 0, 2) + u" " + field(time, 0, 5);
}

// A setting that is a reference, resolved by the settings' one resolver
// (modes other than 1 to 3 resolve nothing); *found 1 when a reference was
// looked up, 0 for a plain value.
float resolved_setting(int index, int mode, int* found) {
  *found = 0;
  if (mode < 1 || mode > 3) return get_UserReal(index);
  return get_UserRealValue(index, found);
}

void set_plate_margin(VexoOrder* o, float v) {
  o->setPloff(v);
  o->setPloffm(v);
  o->setOffplt(v);
}

void set_part_distance(VexoOrder* o, float v) {
  o->setOffplm(v);
  o->setOffdrv(v);
}

// Copies the four lead descriptors of machine set k into the order; the
// user's defaults when there is no such set.
void take_machine_leads(int k) {
  CUTSETDSC ext{}, in{}, hol{}, xtr{};
  wchar16 name[65];
  if (k >= 0 && ord_getMac(k, name, &ext, &in, &hol, &xtr) == 0) {
    ord_setExtern(&ext);
    ord_setIntern(&in);
    ord_setExtra(&xtr);
    ord_setHoles(&hol);
  } else {
    ord_setExtern(get_UserExtern());
    ord_setIntern(get_UserIntern());
    ord_setExtra(get_UserExtra());
    ord_setHoles(get_UserHoles());
  }
}

// The lead descriptors of the order's machine.
void ord_machine_leads() {
  VexoOrder* o = cur();
  if (!o) return;
  take_machine_leads(get_UserMacNumber(o->getMac_type().c_str()));
}

// Re-evaluates the references among the used values of the order's lead
// descriptors (see the rules on storing below).
void ord_resolve_lead_refs(int mode) {
  VexoOrder* o = cur();
  if (!o) return;
  CUTSETDSC* d[4] = {o->getExternLead(), o->getInternLead(), o->getHolesLead(), o->getExtraLead()};
  int n_in = 0, n_out = 0;
  o->getKc(&n_in, &n_out);
  n_in = std::min(std::max(n_in, 0), 4);
  n_out = std::min(std::max(n_out, 0), 4);
  const int in_mode = mode == -1 ? 3 : mode;
  const std::u16string& mat = o->getOrderMaterial();
  const bool material_set = !mat.empty() && mat[0] != u' ';
  const float thickness = o->getOrderThickness();
  auto store = [&](float raw) {
    switch (ref_kind(raw)) {
      case 8:
        return material_set || mode == -1;
      case 9:
      case 10:
        if (thickness >= 0) return material_set || mode == -1;
        return mode == -1;
      case 1:
      case 7:
      case 15:
      case 17:
        return mode == -1;
      default:
        return false;
    }
  };
  auto resolve_words = [&](float* words, int count, int res_mode) {
    for (int k = 0; k < count; ++k) {
      float raw = words[k];
      if (raw < 10000.0f) continue;
      float v = raw;
      int found = 0;
      get_info_def(&v, res_mode, &found, 0);  // lengths are kept in millimetres
      if (store(raw)) words[k] = v;
    }
  };
  int labels[8], digits[8];
  for (int j = 0; j < n_in; ++j) {
    int n = cut_cutext(0, d[j]->kin, labels, digits);
    resolve_words(d[j]->pin, std::min(n, 3), in_mode);
  }
  for (int j = 0; j < n_out; ++j) {
    int n = cut_cutext(1, d[j]->kout, labels, digits);
    resolve_words(d[j]->pout, std::min(n, 4), mode);
  }
}

// Offsets, plate size and grain angle of a new order.
void ord_user_defaults(const wchar16* material, const float* thickness) {
  VexoOrder* o = cur();
  if (!o) return;
  ord_par(material, thickness ? *thickness : 0.0f);
  int found = 0;
  set_plate_margin(o, resolved_setting(5, 3, &found));
  set_part_distance(o, resolved_setting(4, 3, &found));
  o->setFloff(resolved_setting(3, 3, &found));
  o->setFrm(get_UserReal(29), get_UserReal(30));
  o->setAgrain(get_UserReal(32));
  ini_cutlst(0, 0, 4);
}

}  // namespace

extern "C" {

int get_info_def(float* v, int mode, int* found, int inch) {
  if (found) *found = 0;
  if (!v) return 1;
  int kind = 0;
  long number = 0;
  if (!pk_ref_decode(*v, &kind, &number)) {
    *v = 0;
    return 1;
  }
  if (mode < 1 || mode > 3) return 1;
  char key[32];
  std::snprintf(key, sizeof key, "%s%ld", pk_ref_prefix(kind), number);
  double d = 0;
  int r = GET_VAL_INFO(key, 0, &d);
  *v = float(inch && get_UserMilim() == 0 ? d * 25.4001 : d);
  if (found) *found = 1;
  return r == 0 ? 1 : 0;
}

void ord_par(const wchar16* material, float thickness) {
  VexoOrder* o = cur();
  if (!o) return;
  wchar16 buf[33];
  std::u16string m = cut_text(material, 32);
  for (size_t k = 0; k < m.size(); ++k) buf[k] = m[k];
  buf[m.size()] = 0;
  c_zero_sl(buf, 33);
  if (!buf[0]) {
    buf[0] = u'*';
    buf[1] = 0;
  }
  o->setOrderMaterial(buf);
  o->setOrderThickness(thickness);
  // Published again with the stored text (the material given may be longer).
  utl_set_ai_char("GEN3", buf, int(u16len(buf)) + 1);
  utl_set_ai_float("GEN14", thickness);
}

void n_initor(const wchar16* name, const wchar16* material, const float* thickness) {
  std::u16string n = name ? name : u"";
  order_init(n.data());
  VexoOrder* o = cur();
  if (!o) return;
  o->setGrain(get_UserInt(0));
  if (get_UserMachu() < 0) {
    wchar16 text[65];
    if (c_get_mess(9500, 65, text) < 0) text[0] = 0;
    put_UserMachine(text, nullptr, nullptr, nullptr, nullptr);
  }
  std::u16string mac = cut_text(get_UserMacName(0), 64);
  o->setMac_type(mac);
  ord_user_defaults(material, thickness);
  utl_set_ai_char("GEN6", mac.c_str(), int(mac.size()) + 1);
  take_machine_leads(0);
  std::u16string date = cut_text(ss_get_date(), 8), time = cut_text(ss_get_time(), 8);
  ord_setDateTime(date.c_str(), time.c_str());
  std::u16string g2 = gen2_text(date, time, date.size() > 5 ? date.substr(5) : std::u16string());
  utl_set_ai_char("GEN2", g2.c_str(), 18);
}

void setdfn(const wchar16* material, float thickness, int mode) {
  VexoOrder* o = cur();
  if (!o) return;
  if (mode >= 1) {
    ord_par(material, thickness);
    // Only a reference that was looked up changes the order (a plain
    // setting answers found 0).
    int found = 0;
    float v = resolved_setting(5, mode, &found);
    if (found == 1) set_plate_margin(o, v);
    v = resolved_setting(4, mode, &found);
    if (found == 1) set_part_distance(o, v);
    v = resolved_setting(3, mode, &found);
    if (found == 1) o->setFloff(v);
  }
  ord_machine_leads();
  ini_cutlst(0, 0, mode);
  ord_resolve_lead_refs(mode);
}

void ord_def(float* plateMargin, float* plateMarginRef, float* plateMarginNest, float* partDistRef, float* partDist,
             float* cutOffset, float* plateX, float* plateY, float* grainAngle, int mode) {
  int any = 0;
  // A setting that is a reference is resolved; a plain one is taken, unless
  // the caller's own value is kept (mode not 0).
  auto pick = [&](int index, const float* held) {
    float v = get_UserReal(index);
    if (v > 10000.0f) {
      int found = 0;
      v = get_UserRealValue(index, &found);
      if (found == 1) any = 1;
    } else if (mode != 0 && held) {
      v = *held;
    }
    return v;
  };
  float margin = pick(5, plateMargin);
  if (plateMargin) *plateMargin = margin;
  if (plateMarginRef) *plateMarginRef = margin;
  if (plateMarginNest) *plateMarginNest = margin;
  float dist = pick(4, partDistRef);
  if (partDistRef) *partDistRef = dist;
  if (partDist) *partDist = dist;
  float off = pick(3, cutOffset);
  if (cutOffset) *cutOffset = off;
  if (plateX) *plateX = get_UserReal(29);
  if (plateY) *plateY = get_UserReal(30);
  if (grainAngle) *grainAngle = get_UserReal(32);
  if (mode != 0 && any) {
    ini_cutlst(0, 0, mode);
    ord_resolve_lead_refs(mode);
  }
}

// ---------------------------------------------------------------- machine options

void ord_set_mac_opt(int mafram, int maentr, int mamark, int macomp, int masens, const wchar16* macnam, int madril) {
  VexoOrder* o = cur();
  if (!o) return;
  o->setMafram(mafram);
  o->setMaentr(maentr);
  o->setMamark(mamark);
  o->setMacomp(macomp);
  o->setMasens(masens);
  o->setMacnam(cut_text(macnam, 64));
  o->setMadril(madril);
}

void ord_get_mac_opt(int* mafram, int* maentr, int* mamark, int* macomp, int* masens, int* madril) {
  VexoOrder* o = cur();
  if (!o) return;
  if (mafram) *mafram = o->getMafram();
  if (maentr) *maentr = o->getMaentr();
  if (mamark) *mamark = o->getMamark();
  if (macomp) *macomp = o->getMacomp();
  if (masens) *masens = o->getMasens();
  if (madril) *madril = o->getMadril();
}

int ord_inq_mafram(void) { return cur() ? cur()->getMafram() : 0; }
int ord_inq_maentr(void) { return cur() ? cur()->getMaentr() : 0; }
int ord_inq_mamark(void) { return cur() ? cur()->getMamark() : 0; }
int ord_inq_macomp(void) { return cur() ? cur()->getMacomp() : 0; }
int ord_inq_masens(void) { return cur() ? cur()->getMasens() : 0; }
int ord_inq_madril(void) { return cur() ? cur()->getMadril() : 0; }
int ord_inq_macrun(void) { return cur() ? cur()->getMacrun() : 0; }

void ord_set_macrun(int value) {
  if (cur()) cur()->setMacrun(value);
}

void ord_set_mac_type(const wchar16* text) {
  if (cur()) cur()->setMac_type(cut_text(text, 64));
}

void ord_set_macnam(const wchar16* text) {
  if (cur()) cur()->setMacnam(cut_text(text, 64));
}

void ord_inq_ncmash(wchar16* buf) {
  if (cur()) copy64(buf, cur()->getMac_type());
}

void ord_inq_macnam(wchar16* buf) {
  if (!buf) return;
  if (!cur()) {
    buf[0] = 0;
    return;
  }
  copy64(buf, cur()->getMacnam());
  c_zero_sl(buf, 65);
}

// ---------------------------------------------------------------- plate format

void ord_set_forma(int kodfrm, const wchar16* name) {
  VexoOrder* o = cur();
  if (!o) return;
  std::u16string n = name ? name : u"";
  o->setKodfrm(kodfrm);
  o->setNamfrm(n);
  utl_set_ai_char("GEN4", n.c_str(), int(n.size()) + 1);
}

int ord_inq_forma(wchar16* buf, float* x, float* y) {
  VexoOrder* o = cur();
  if (!o) {
    if (buf) {
      buf[0] = u'?';
      buf[1] = 0;
    }
    if (x) *x = 0;
    if (y) *y = 0;
    return -1;
  }
  copy64(buf, o->getNamfrm());
  o->getFrm(x, y);
  return o->getKodfrm();
}

void ord_get_namfrm(wchar16* buf) {
  // Always terminated: a buffer of 65 units takes the 64 characters kept.
  if (cur()) copy64(buf, cur()->getNamfrm());
}

// ---------------------------------------------------------------- date and time

void ord_setDateTime(const wchar16* date, const wchar16* time) {
  if (cur()) cur()->setDateTime(date ? date : u"", time ? time : u"");
}

void ord_getDateTimeBuf(wchar16* buf) {
  if (!buf) return;
  VexoOrder* o = cur();
  if (!o) {
    buf[0] = 0;
    return;
  }
  std::u16string date, time;
  o->getDateTime(date, time);
  std::u16string t = u" " + field(date, 0, 3) + u" " + field(date, 3, 2) + u" " + field(date, 5, 2) + u" " +
                     field(time, 0, 5);
  for (size_t k = 0; k < t.size(); ++k) buf[k] = t[k];
  buf[t.size()] = 0;
}

}  // extern "C"

// The library's order summary and the flat functions over it.
#include "ordsummary.h"

#include <memory>
#include <string>
#include <vector>

#include "corekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "ordfile_old.h"
#include "ordflat.h"
#include "ordlife.h"
#include "ordrecords.h"
#include "prefkit.h"

namespace {

constexpr long kNewestVersion = 20080601;
constexpr long kFirstSummaryVersion = 20030819;  // files from here on hold a summary
constexpr int kLockKind = 22;

std::unique_ptr<infOrder> g_summary;

infOrder* sum() { return g_summary.get(); }
infUPart* upart(int i) { return sum() ? sum()->getUPart(i) : nullptr; }
infNPart* npart(int i) { return sum() ? sum()->getNPart(i) : nullptr; }

// At most 64 characters of s, then element 64 is 0.
void copy64(const std::u16string& s, wchar16* buf) {
  u16ncpy0(buf, s.c_str(), 65);
  buf[64] = 0;
}

bool same_name(const std::u16string& a, const std::u16string& b) { return bk::upper(a) == bk::upper(b); }

// The first line's version of an order file; 0 when it holds none.
long version_of(const std::u16string& path) {
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) return -1;
  bk::FileCloser closer{f};
  std::u16string line;
  long v = 0;
  if (!bk::get_line(f, line) || bk_sscanf(line.c_str(), " %ld", &v) != 1) return 0;
  v = n_get_full_date(v);
  return v == 19942606 ? 19940626 : v;
}

// The records of the cutting list, kept while another order is read.
struct SavedList {
  bool had = false;
  std::vector<RealPoint> recs;
  SavedList() {
    const RealPoint* r = cut_get_ct_list();
    had = r != nullptr;
    if (r) recs.assign(r, r + cut_inq_npct());
  }
  void restore() const {
    cut_freect();
    if (!had) return;
    cut_reloc_npct(int(recs.size()));
    RealPoint* r = cut_get_ct_list();
    for (size_t i = 0; r && i < recs.size() && int(i) < cut_inq_npct(); ++i) r[i] = recs[i];
  }
};

// Converts the order file (an older version) to the current layout without
// touching the current order: it is read into an order of its own and
// written when no other workstation holds it. True when written.
bool convert(const std::u16string& name, const std::u16string& local, const std::u16string& path, long v, int mode) {
  VexoOrder* cur = getCurOrder();
  int state = 0;
  bool locked = false;
  if (cur && same_name(cur->getNamord(), name)) {
    // The current order's own file: this workstation holds it already.
    int shared = 0;
    if (get_order_readonly(&shared) == 1) return false;
  } else {
    wchar16 computer[128] = {0};
    get_computer_name(computer, 128);
    const int enable = get_UserInt(41);
    if (use_check(0, enable, local.c_str(), kLockKind, &state, computer, mode) < 0) return false;
    locked = enable != 0 && state == 0;
    if (state == 1) return false;
  }
  const SavedList list;
  bool written = false;
  {
    VexoOrder o;
    const int r = ordold::is_older_layout(v) ? ordold::read_older_order(o, path.c_str(), mode)
                                             : o.Read(path.c_str(), mode);
    if (r == 0 && o.getNopl() > 3 &&
        FileCopy(path.c_str(), bk::global_name(local + u".BAK", VXF_ORDERS).c_str(), 1) == 0)
      written = o.Write(local.c_str(), mode) == 0;
  }
  list.restore();
  if (VexoOrder* c = getCurOrder()) {
    utl_set_ai_Gen(2, c->getNamord().c_str());
    c->setInfo(1);
  }
  if (locked) delete_use(local.c_str(), kLockKind, &state);
  return written;
}

void too_old(const std::u16string& local) {
  if (get_module() == APP_QUERY) return;
  std::u16string text = std::u16string(GetVexoMessage(6202)) + u" " + local;
  n_warn_mess3(5, text.c_str(), GetVexoMessage(6201), 0);
}

}  // namespace

extern "C" {

int inf_ord_is_order(void) { return sum() ? 1 : 0; }
infOrder* inf_get_order(void) { return sum(); }

void inf_get_order_name(wchar16* buf) {
  if (!buf) return;
  buf[0] = 0;
  if (sum()) copy64(sum()->getNamord(), buf);
}

const wchar16* inf_ord_config(void) { return sum() ? sum()->getConfig().c_str() : u""; }

void inf_ord_inq_ncmash(wchar16* buf) {
  if (buf && sum()) copy64(sum()->getMac_type(), buf);
}

void inf_ord_set_mac_type(const wchar16* text) {
  if (!sum()) return;
  std::u16string t = text ? text : u"";
  if (t.size() > 64) t.resize(64);
  sum()->setMac_type(t);
}

void inf_ord_get_ord_mater(wchar16* buf) {
  if (!buf) return;
  buf[0] = 0;
  if (sum()) copy64(sum()->getOrderMaterial(), buf);
}

float inf_ord_get_ord_thickness(void) { return sum() ? sum()->getOrderThickness() : 0.0f; }
int inf_ord_inq_nesplt(void) { return sum() ? sum()->getNesplt() : 0; }
void inf_ord_set_nesplt(int v) {
  if (sum()) sum()->setNesplt(v);
}

int inf_ord_inq_forma(wchar16* buf, float* x, float* y) {
  if (buf) buf[0] = 0;
  if (!sum()) return 0;
  std::u16string name;
  const int r = sum()->getPlateInfo(&name, x, y);
  if (buf) copy64(name, buf);
  return r;
}

float inf_ord_inq_areplt(void) { return sum() ? sum()->getAreplt() : 0.0f; }
float inf_ord_nest_util(void) { return sum() ? sum()->getNestUtil() : 0.0f; }
float inf_ord_get_discut(void) { return sum() ? sum()->getDiscut() : 0.0f; }
int inf_ord_get_ord_attr_count(void) { return sum() ? sum()->getOrderAttrCount() : 0; }
VexoAttribute* inf_ord_get_ord_attr(int j) { return sum() ? sum()->getOrderAttr(j) : nullptr; }
int inf_ord_inq_npart(void) { return sum() ? sum()->getUParts() : 0; }
int inf_ord_inq_nparts(void) { return sum() ? sum()->getNParts() : 0; }
infUPart* inf_ord_spart(int n) { return upart(n - 1); }
infNPart* inf_ord_nest(int n) { return npart(n - 1); }

int inf_ord_inq_locin(int i) {
  if (!sum() || i < 0) return -1;
  return sum()->getNPartLocin(i);
}

int inf_ord_inq_locgin(int i) {
  if (!sum() || i < 0) return -1;
  return sum()->getNPartLocgin(i);
}

int inf_ord_get_detpa(int i, wchar16* buf) {
  if (buf) {
    if (infUPart* p = upart(i)) copy64(p->getUPartName(), buf);
    buf[64] = 0;
  }
  return inf_ord_inq_npart();
}

int inf_ord_get_modlpa(int i, wchar16* buf) {
  if (buf) {
    if (infUPart* p = upart(i)) copy64(p->getUPartModel(), buf);
    buf[64] = 0;
  }
  return inf_ord_inq_npart();
}

int inf_ord_numpa(int i) { return sum() ? sum()->getUPartNumInOrder(i) : 0; }
int inf_ord_nopam(int i) { return sum() ? sum()->getUPartNoPerModel(i) : 0; }
int inf_ord_numups(int i) { return sum() ? sum()->getUPartNumUps(i) : 0; }

int inf_ord_get_detparts(wchar16*** names) {
  if (names) *names = nullptr;
  const int n = inf_ord_inq_npart();
  if (!names || n <= 0) return 0;
  auto** a = static_cast<wchar16**>(utl_calloc(size_t(n), sizeof(wchar16*)));
  if (!a) {
    NoMem("inf_ord_get_detparts");
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    a[i] = static_cast<wchar16*>(utl_malloc(65 * sizeof(wchar16)));
    if (!a[i]) {
      NoMem("inf_ord_get_detparts");
      for (int j = 0; j < i; ++j) utl_free(a[j]);
      utl_free(a);
      return 0;
    }
    copy64(sum()->getUPartName(i), a[i]);
  }
  *names = a;
  return n;
}

int inf_ord_UPart_number(const wchar16* name) {
  if (!sum() || sum()->getUParts() == 0) return -1;
  return sum()->getUPartNumber(name ? name : u"");
}

int inf_ord_get_UPart_attr_number(int i) { return sum() ? sum()->getUPartAttrNumber(i) : 0; }
VexoAttribute* inf_ord_get_UPart_attr(int i, int j) { return sum() ? sum()->getUPartAttr(i, j) : nullptr; }

float inf_order_part_holes(int i, float* area, float* perim, float* holesperim) {
  float a = 0, p = 0, ha = 0, hp = 0;
  if (infUPart* u = upart(i)) u->partHoles(&a, &p, &ha, &hp);
  if (area) *area = a;
  if (perim) *perim = p;
  if (holesperim) *holesperim = hp;
  return ha;
}

int inf_ord_nHoles(int i) {
  infUPart* p = upart(i);
  return p ? p->getNHole() : 0;
}

int inf_ord_if_part_dummy(int i, int module) {
  if (module == APP_ORDER) return 0;
  infUPart* p = upart(i);
  return p && ordrec::is_dummy_name(p->getUPartName()) ? 1 : 0;
}

int inf_ord_if_npart_dummy(int i) {
  infNPart* p = npart(i);
  if (!p || p->getLocin() <= 0) return 0;
  infUPart* u = upart(p->getLocin() - 1);
  return u && ordrec::is_dummy_name(u->getUPartName()) ? 1 : 0;
}

void inf_order_init(const wchar16* file) {
  const std::u16string f = file ? file : u"";
  size_t cut = f.rfind(u'.');
  if (cut == std::u16string::npos && get_country() == 86) cut = f.rfind(u'\u3002');
  g_summary.reset();
  g_summary = std::make_unique<infOrder>();
  g_summary->setNamord(cut == std::u16string::npos ? f : f.substr(0, cut));
}

void inf_order_free(void) { g_summary.reset(); }

int inf_reorder(wchar16* name, int mode) {
  wchar16 given[65];
  c_zero_slc(given, name ? name : u"", 64);
  const std::u16string nm = given;
  wchar16 on_disk[VX_MAX_PATH];
  file_name_any_case(nm.c_str(), u".ORD", VXF_ORDERS, on_disk);
  const std::u16string local = on_disk;
  if (!ordlife::safe_file_name(local)) return INF_NOT_FOUND;
  // One conversion at most: a file still old after it is refused.
  for (int attempt = 0;; ++attempt) {
    if (!file_exists(local.c_str(), VXF_ORDERS)) return INF_NOT_FOUND;
    const std::u16string path = bk::global_name(local, VXF_ORDERS);
    const long v = version_of(path);
    if (v < 0) return INF_NOT_FOUND;
    inf_order_init(local.c_str());
    if (v > kNewestVersion) {
      c_xerror(60, local.c_str());
      inf_order_free();
      return INF_REFUSED;
    }
    if (v != 0 && v < ordold::kFirstVersion) {
      too_old(local);
      inf_order_free();
      return INF_TOO_OLD;
    }
    if (v >= kFirstSummaryVersion) {
      if (sum()->Read(path.c_str(), mode) != 0) {
        inf_order_free();
        return INF_REFUSED;
      }
      return INF_READ;
    }
    inf_order_free();
    if (attempt > 0 || v == 0 || !convert(nm, local, path, v, mode)) return INF_REFUSED;
  }
}

int inf_restore_order(InfRestoreFn fn, void* data) {
  if (!fn) return -1;
  return fn(utl_get_ai_char("GEN", 1), data);
}

}  // extern "C"

int inf_get_order_name(wchar16* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  buf[0] = 0;
  return sum() ? int(u16ncpy0(buf, sum()->getNamord().c_str(), size_t(cap))) : 0;
}

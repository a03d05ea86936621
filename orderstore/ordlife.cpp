// The current order's file lifecycle: reading by name with the version
// dispatch and the in-use lock, writing when changed, the nest check of
// orders held read-only, removing order files.
#include "ordlife.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "corekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "ordfile_old.h"
#include "ordflat.h"
#include "prefkit.h"

namespace {

constexpr long kNewestVersion = 20080601;
constexpr int kLockKind = 22;

int g_module = 0;        // module id of the last lifecycle call
int g_lock_enable = 0;   // integer setting 41, taken before each read
int g_shared = 0;        // shared-open flag of the current order
int g_state = 0;         // in-use state word: 1 read-only here
int g_reload = 0;        // 1 while an order is reloaded after a change elsewhere
int g_reading = 0;       // 1 while reorder runs
std::u16string g_locked; // local name whose lock this program took for the current order
int g_check_count = 0;   // nest check: placements and value remembered
double g_check_value = 0;

// The order's file: its name with ".ORD", or the file of the Orders folder
// whose extension differs from that only in case (a copied "job.ord").
std::u16string local_name(std::u16string_view name) {
  const std::u16string n(name);
  wchar16 buf[VX_MAX_PATH];
  file_name_any_case(n.c_str(), u".ORD", VXF_ORDERS, buf);
  return buf;
}

bool shared_module(int m) {
  return m == APP_START || m == APP_GEOMETRY || m == APP_ORDER || m == APP_NEST || m == APP_CUT || m == APP_NC;
}

// The name as the order gets it: cut at its first "." (and, for country 86,
// at an ideographic full stop).
std::u16string order_name_of(const std::u16string& name) {
  const bool ideographic = get_country() == 86;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == u'.' || (ideographic && name[i] == u'\u3002')) return name.substr(0, i);
  return name;
}

double wrap(double v) {
  while (v > 90000) v -= 90000;
  return v;
}

// The nest check: m 0 remembers, m 1 answers whether the nest changed since.
bool nest_check(int m, int module) {
  VexoOrder* o = getCurOrder();
  if (!o) return false;
  const int n = o->getNParts();
  if (m == 1 && module == APP_NEST && g_check_count != n) return true;
  if (n == 0) return false;
  double sx = 0, sy = 0, sa = 0;
  for (int i = 0; i < n; ++i) {
    const NPart* p = o->getNPart(i);
    sx = wrap(sx + p->getIn().x);
    sy = wrap(sy + p->getIn().y);
    sa = wrap(sa + p->getAngin());
  }
  if (o->getNdrive() != 0) sx += 1;
  const double value = wrap(sy + sa + cut_inq_npct() + sx);
  if (m == 0) {
    g_check_count = n;
    g_check_value = value;
    return false;
  }
  return std::fabs(value - g_check_value) > 0.01;
}

// The cutting list's records, kept while another order is read.
struct ListCopy {
  bool had = false;
  std::vector<RealPoint> recs;
  static ListCopy take() {
    ListCopy c;
    const RealPoint* r = cut_get_ct_list();
    c.had = r != nullptr;
    if (r) c.recs.assign(r, r + cut_inq_npct());
    return c;
  }
  void put_back() const {
    cut_freect();
    if (!had) return;
    cut_reloc_npct(int(recs.size()));
    RealPoint* r = cut_get_ct_list();
    if (r && cut_inq_npct() == int(recs.size())) std::memcpy(r, recs.data(), recs.size() * sizeof(RealPoint));
  }
};

void release(const std::u16string& local) {
  int state = 0;
  delete_use(local.c_str(), kLockKind, &state);
}

// Frees the current order and reads it again through reader.
void reload_current(int module, OrderReader reader) {
  VexoOrder* o = getCurOrder();
  if (!o) return;
  std::vector<wchar16> buf(VX_MAX_PATH, 0);
  u16ncpy0(buf.data(), o->getNamord().c_str(), buf.size());
  order_free();
  g_reload = 1;
  if ((reader ? reader : reorder)(buf.data(), 1, module) != 0) g_state = 0;
  g_reload = 0;
}

// An order that can be written: a name, a plate outline and unique parts.
bool writable_content(const VexoOrder& o) { return !o.getNamord().empty() && o.getNopl() > 3 && o.getUParts() > 0; }

struct ReadingFlag {
  ReadingFlag() { g_reading = 1; }
  ~ReadingFlag() { g_reading = 0; }
};

void too_old(const std::u16string& local) {
  if (get_module() == APP_QUERY) return;
  std::u16string text = std::u16string(GetVexoMessage(6202)) + u" " + local;
  n_warn_mess3(5, text.c_str(), GetVexoMessage(6201), 0);
}

// A file of the older layout, just read into the current order, is written
// back at once in the current layout, after a copy of it has been kept
// beside it ("<name>.ORD.BAK"). An order held read-only here is not written.
void convert_older_file(const std::u16string& local, const std::u16string& path, int module) {
  if (g_state == 1) return;
  if (FileCopy(path.c_str(), bk::global_name(local + u".BAK", VXF_ORDERS).c_str(), 1) != 0) {
    printc_f_dbg("order file: no copy of %s kept before its conversion", bk::to_utf8(local).c_str());
    return;
  }
  set_order_changed(1);
  wrorder_full(1, module);
}

}  // namespace

namespace ordlife {

bool safe_file_name(std::u16string_view name) {
  if (name.empty()) return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F) return false;
  return name.find(u"..") == std::u16string_view::npos;
}

void refuse_name(std::u16string_view name) {
  std::u16string t = GetVexoMessage(7441);
  size_t p = t.find(u"%s");
  if (p != std::u16string::npos) t.replace(p, 2, name);
  cd_message_t(1, t.c_str());
}

void damaged_order(std::u16string_view file) {
  std::u16string t = GetVexoMessage(120910);
  size_t p = t.find(u"%s");
  if (p != std::u16string::npos) t.replace(p, 2, file);
  else t += u" " + std::u16string(file);
  cd_message_t(1, t.c_str());
}

void release_lock(const VexoOrder& order) {
  if (!g_locked.empty()) {
    release(g_locked);
    g_locked.clear();
  } else if (!order.getNamord().empty()) {
    release(local_name(order.getNamord()));
  }
  g_state = 0;
}

}  // namespace ordlife

extern "C" {

int reorder(wchar16* name, int flag, int module) {
  if (g_reading) return REORDER_BUSY;
  ReadingFlag reading;
  g_module = module;
  wchar16 given[65];
  c_zero_slc(given, name ? name : u"", 64);
  const std::u16string nm = given;
  VexoOrder* cur = getCurOrder();
  if (cur && cur->getNamord() == nm) return REORDER_READ;

  const std::u16string local = local_name(nm);
  if (!ordlife::safe_file_name(local)) {
    ordlife::refuse_name(nm);
    return REORDER_NOT_READ;
  }
  g_lock_enable = get_UserInt(41);
  if (!file_exists(local.c_str(), VXF_ORDERS)) return REORDER_NOT_READ;
  wchar16 computer[128] = {0};
  get_computer_name(computer, 128);
  const int shared = shared_module(module) && !g_reload ? 1 : 0;
  int state = 0;
  if (use_check(shared, g_lock_enable, local.c_str(), kLockKind, &state, computer, module) < 0) {
    if (name) name[0] = 0;
    g_reload = 0;
    return REORDER_NOT_READ;
  }
  g_reload = 0;
  // A lock this call took is given back when the order is not read.
  const bool locked = g_lock_enable && state == 0;
  auto give_back = [&] {
    if (locked) release(local);
  };

  const std::u16string path = bk::global_name(local, VXF_ORDERS);
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) {
    give_back();
    return REORDER_NOT_READ;
  }
  wchar16 first[261];
  long v = 0;
  const bool got = FileGetString(first, 261, f) && bk_sscanf(first, " %ld\n", &v) == 1;
  FileClose(f);
  if (!got) {
    give_back();
    ordlife::damaged_order(local);
    return REORDER_NO_VERSION;
  }
  v = n_get_full_date(v);
  if (v == 19942606) v = 19940626;
  if (v > n_get_full_date(kNewestVersion)) {
    c_xerror(60, local.c_str());
    give_back();
    return REORDER_BAD;
  }
  if (v < ordold::kFirstVersion) {
    too_old(local);
    give_back();
    return REORDER_TOO_OLD;
  }
  const bool older = ordold::is_older_layout(v);

  // The new order is read beside the current one, which stays current until
  // the read has succeeded.
  const ListCopy current_list = ListCopy::take();
  auto* fresh = new VexoOrder;
  fresh->setIssue(int(v));
  fresh->setNamord(order_name_of(nm));
  const int r = older ? ordold::read_older_order(*fresh, path.c_str(), module) : fresh->Read(path.c_str(), module);
  if (r != 0) {
    delete fresh;  // frees the cutting list it read
    current_list.put_back();
    if (VexoOrder* o = getCurOrder()) {
      utl_set_ai_Gen(2, o->getNamord().c_str());
      o->setInfo(1);
    }
    give_back();
    ordlife::damaged_order(local);
    return r < 0 ? REORDER_NOT_READ : REORDER_BAD;
  }
  const ListCopy read_list = ListCopy::take();
  order_free();
  read_list.put_back();
  setCurOrder(fresh);
  // The caller's name is cut where the order's name was (as order_init does).
  const bool ideographic = get_country() == 86;
  for (wchar16* p = name; p && *p; ++p)
    if (*p == u'.' || (ideographic && *p == u'\u3002')) {
      *p = 0;
      break;
    }
  g_locked = locked ? local : std::u16string();
  g_state = state;
  g_shared = shared;
  set_order_changed(0);
  reset_order_change_count();
  correct_order(flag, module);
  if (older) convert_older_file(local, path, module);
  return REORDER_READ;
}

int check_order_before_read(wchar16* name) {
  wchar16 given[65];
  c_zero_slc(given, name ? name : u"", 64);
  const std::u16string local = local_name(given);
  if (!ordlife::safe_file_name(local)) {
    ordlife::refuse_name(given);
    if (name) name[0] = 0;
    return -1;
  }
  g_lock_enable = get_UserInt(41);
  const int shared = shared_module(g_module) && !g_reload ? 1 : 0;
  int state = 0;
  if (use_check(shared, g_lock_enable, local.c_str(), kLockKind, &state, u"", g_module) < 0) {
    if (name) name[0] = 0;
    g_state = 0;
    order_free();
    return -1;
  }
  g_state = state;
  g_shared = shared;
  return 0;
}

void correct_order(int flag, int module) {
  VexoOrder* o = getCurOrder();
  if (!o) return;
  o->setNBInOut(0, 0);
  o->reline(0);
  o->setInfo(flag);
  if (g_state != 0) nest_check(0, module);
}

int restore_order(OrderReader reader) {
  if (!reader) return REORDER_NOT_READ;
  std::vector<wchar16> buf(VX_MAX_PATH, 0);
  u16ncpy0(buf.data(), utl_get_ai_char("GEN", 1), buf.size());
  return reader(buf.data(), 1, g_module);
}

int wrorder(int, int module) {
  VexoOrder* o = getCurOrder();
  if (!o) return WRORDER_NOT_WRITTEN;
  if (!get_order_changed()) return WRORDER_UNCHANGED;
  g_module = module;
  // An order held by another workstation is never written here; when its
  // holder has changed the nest meanwhile, it is read again.
  if (g_state == 1) {
    if (nest_check(1, module)) {
      ErrMsg(5, "%s", bk::to_utf8(GetVexoMessage(9260)).c_str());
      reload_current(module, reorder);
    }
    return WRORDER_NOT_WRITTEN;
  }
  if (!writable_content(*o)) return WRORDER_NOT_WRITTEN;
  o->n_moment();
  const int r = o->Write(local_name(o->getNamord()).c_str(), module);
  if (r == 0) {
    set_order_changed(0);
    return WRORDER_WRITTEN;
  }
  // The failure has been shown (the rename and the creation by the writer);
  // the order stays marked changed so that a later write tries again.
  if (r == ORD_WRITE_FAILED) n_warn_mess3_mess(1, 197, 198, 0);
  return WRORDER_NOT_WRITTEN;
}

int wrorder_full(int, int module) {
  if (!getCurOrder()) return 0;
  wrorder(0, module);
  reset_order_change_count();
  return 0;
}

int check_order_before_write(int module, OrderReader reload) {
  g_module = module;
  VexoOrder* o = getCurOrder();
  if (!o) return -1;
  if (g_state == 1) {
    if (nest_check(1, module)) reload_current(module, reload);
    return -1;
  }
  if (!writable_content(*o)) return -1;
  o->n_moment();
  return 0;
}

int remove_order(const wchar16* name, int ask) {
  const std::u16string n = name ? name : u"";
  if (!ordlife::safe_file_name(n)) {
    ordlife::refuse_name(n);
    return -1;
  }
  if (ask && cdf_question(9295, 4, 0) != 1) return 1;
  // The file as it is named on disk (its extension's case may differ).
  std::u16string file = n;
  const size_t dot = n.rfind(u'.');
  if (dot != std::u16string::npos) {
    wchar16 buf[VX_MAX_PATH];
    if (file_name_any_case(n.substr(0, dot).c_str(), n.substr(dot).c_str(), VXF_ORDERS, buf)) file = buf;
  }
  return n_remove(file.c_str(), VXF_ORDERS) == 0 ? 0 : -1;
}

int get_order_readonly(int* shared) {
  if (shared) *shared = g_shared;
  return g_state;
}

int get_order_status(int* shared) { return get_order_readonly(shared); }

}  // extern "C"

// The cutting-list store: records, prologue, material mode, heads record,
// feed sets, cut-number recount, undo positions and the list dump.
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "basekit.h"
#include "cutlist.h"
#include "cutlist_internal.h"
#include "corekit.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "prefkit.h"

namespace cutstore {

namespace {
constexpr int kStep = 64;

RecordArray g_list;
RecordArray g_ins;
Heads g_heads;
int g_inmat = 0;
long g_dump_counter = 0;

// Macro parameter texts: every distinct text once, for the life of the
// process. A text record holds (CUTTXT, number of its text), so records can be
// copied, moved and re-inserted freely and still give their text back.
struct TextPool {
  std::vector<std::u16string> texts;
  std::unordered_map<std::u16string, int> index;
  int intern(const std::u16string& t) {
    auto it = index.find(t);
    if (it != index.end()) return it->second;
    int k = int(texts.size());
    texts.push_back(t);
    index.emplace(t, k);
    return k;
  }
};
TextPool& pool() {
  static TextPool p;
  return p;
}
// Text numbers are stored as floats: they stay exact below 2^24.
constexpr int kMaxTexts = 1 << 24;

struct FeedEntry {
  int key;
  float v[10];
};
FeedEntry* g_feeds = nullptr;
int g_nfeeds = 0;

FeedEntry* find_feeds(int key) {
  for (int k = 0; k < g_nfeeds; ++k)
    if (g_feeds[k].key == key) return &g_feeds[k];
  return nullptr;
}
}  // namespace

bool RecordArray::grow_for_one(const char* tag) {
  if (recs && count < cap) return true;
  int ncap = (recs ? cap : 0) + kStep;
  if (!recs) count = 0;
  void* p = utl_realloc(recs, size_t(ncap) * sizeof(RealPoint));
  if (!p) {
    NoMem(tag);
    return false;
  }
  recs = static_cast<RealPoint*>(p);
  cap = ncap;
  return true;
}

bool RecordArray::resize(int n, const char* tag) {
  if (n < 0) return false;
  int ncap = (n / kStep + 1) * kStep;
  void* p = utl_realloc(recs, size_t(ncap) * sizeof(RealPoint));
  if (!p) {
    // A smaller block that cannot be had: the larger one serves as it is.
    if (recs && n <= cap) {
      count = n;
      return true;
    }
    NoMem(tag);
    return false;
  }
  recs = static_cast<RealPoint*>(p);
  int old = recs ? count : 0;
  for (int k = old; k < n; ++k) recs[k] = RealPoint{0, 0};
  cap = ncap;
  count = n;
  return true;
}

bool RecordArray::append(float x, float y, const char* tag) {
  if (count == 0 && recs && cap != kStep) {
    // An emptied list starts again with a fresh array of 64 records.
    release();
  }
  if (!grow_for_one(tag)) return false;
  recs[count++] = RealPoint{x, y};
  return true;
}

void RecordArray::release() {
  utl_free(recs);
  recs = nullptr;
  count = 0;
  cap = 0;
}

RecordArray& list() { return g_list; }
RecordArray& ins_list() { return g_ins; }
Heads& heads() { return g_heads; }

bool check_index(int i) {
  if (g_list.recs && i >= 0 && i < g_list.count) return true;
  printc_f_dbg("Invalid index: NUM=%ld npct=%ld", long(i), long(g_list.count));
  c_trace_err();
  return false;
}

bool is_point(const RealPoint& r) {
  return r.x != CUT23 && r.x != CUTTXT && !vx_is_arc_marker(r.x) && !vx_is_bevel_marker(r.x);
}

int mode_before(const RealPoint* recs, int count, int n) {
  if (!recs) return 0;
  if (n > count) n = count;
  for (int k = n - 1; k >= 1; --k) {
    int c = code(recs[k]);
    if (c == 1 || c == 2) return c - 1;
  }
  return 0;
}

int head_before(const RealPoint* recs, int count, int n, int* heads, int* below, float* distance) {
  int h = 1, b = 0;
  float d = 0;
  int found = 0;
  if (recs) {
    if (n > count) n = count;
    for (int k = n - 2; k >= 0; --k) {
      if (code(recs[k]) != CC_HEAD) continue;
      // A damaged value gives the value of a list without head blocks.
      if (k + 1 < count) {
        h = cutl::heads_in(cutl::as_int(recs[k + 1].x));
        d = std::isfinite(recs[k + 1].y) ? recs[k + 1].y : 0.0f;
      }
      if (k + 2 < count) b = cutl::as_int(recs[k + 2].x);
      if (b < 0 || b > cutl::kMaxHeads) b = 0;
      found = k + 1;
      break;
    }
  }
  if (heads) *heads = h;
  if (below) *below = b;
  if (distance) *distance = d;
  return found;
}

// Text of a text record; -1 when it is none.
int text_of(const RealPoint& r, wchar16* buf) {
  // A negative number is damaged, also one that truncates to 0.
  int i = r.y < 0 ? -1 : cutl::as_int(r.y);
  if (r.x != CUTTXT || i < 0) {
    if (buf) buf[0] = 0;
    return -1;
  }
  size_t k = size_t(i);
  const auto& texts = pool().texts;
  if (k >= texts.size()) {
    if (buf) buf[0] = 0;
    return -1;
  }
  const std::u16string& t = texts[k];
  if (buf) {
    std::memcpy(buf, t.data(), t.size() * sizeof(wchar16));
    buf[t.size()] = 0;
  }
  return int(t.size());
}

}  // namespace cutstore

using namespace cutstore;

namespace {
const char* kGrowTag = "cut_listxy";

bool has_order() { return ord_is_order() != 0; }
}  // namespace

extern "C" {

// ---------------------------------------------------------------- storage

RealPoint* cut_listxy(float x, float y) {
  g_list.append(x, y, kGrowTag);
  return g_list.recs;
}

RealPoint* cut_listxy_text(const wchar16* text) {
  std::u16string t;
  if (text)
    for (int k = 0; k < 8 && text[k]; ++k) t += text[k];
  if (int(pool().texts.size()) >= kMaxTexts && pool().index.find(t) == pool().index.end()) {
    NoMem("cut_listxy_text");
    return g_list.recs;
  }
  int k = pool().intern(t);
  g_list.append(CUTTXT, float(k), kGrowTag);
  return g_list.recs;
}

int cut_get_ct_text(int i, wchar16* buf) {
  if (!check_index(i)) {
    if (buf) buf[0] = 0;
    return -1;
  }
  return text_of(g_list.recs[i], buf);
}

int cut_text_of_record(float x, float y, wchar16* buf) { return text_of(RealPoint{x, y}, buf); }

void cut_insrxy(int i, float x, float y) {
  int n = g_list.recs ? g_list.count : 0;
  if (i < 0 || i > n) {
    printc_f_dbg("Invalid index: NUM=%ld npct=%ld", long(i), long(n));
    c_trace_err();
    return;
  }
  if (i == n) {
    g_list.append(x, y, kGrowTag);
    return;
  }
  if (!g_list.grow_for_one(kGrowTag)) return;
  std::memmove(g_list.recs + i + 1, g_list.recs + i, size_t(n - i) * sizeof(RealPoint));
  g_list.recs[i] = RealPoint{x, y};
  ++g_list.count;
}

void cut_delxy(int a, int b) {
  int n = g_list.recs ? g_list.count : 0;
  if (a < 1 || b < a || b > n) {
    printc_f_dbg("Invalid range: %d..%d npct=%ld", a, b, long(n));
    c_trace_err();
    return;
  }
  int m = b - a + 1;
  for (int k = a - 1; k < n - m; ++k) g_list.recs[k] = g_list.recs[k + m];
  g_list.resize(n - m, "cut_delxy");
}

void cut_reloc_npct(int n) {
  if (n < 0) {
    printc_f_dbg("Invalid count: %d", n);
    c_trace_err();
    return;
  }
  g_list.resize(n, "cut_reloc_npct");
}

RealPoint* cut_cxyct(int i, int which, float v) {
  if (!g_list.recs) return nullptr;
  if (!check_index(i)) return nullptr;
  if (which == 0)
    g_list.recs[i].x = v;
  else
    g_list.recs[i].y = v;
  return g_list.recs;
}

int cut_inq_npct(void) { return g_list.recs ? g_list.count : 0; }

float cut_xct(int i) {
  if (!g_list.recs || !check_index(i)) return -1.0f;
  return g_list.recs[i].x;
}

float cut_yct(int i) {
  if (!g_list.recs || !check_index(i)) return -1.0f;
  return g_list.recs[i].y;
}

uint64_t cut_xyct(int i) {
  if (!g_list.recs || !check_index(i)) return 0;
  uint32_t lo, hi;
  std::memcpy(&lo, &g_list.recs[i].x, 4);
  std::memcpy(&hi, &g_list.recs[i].y, 4);
  return uint64_t(lo) | (uint64_t(hi) << 32);
}

RealPoint* cut_get_ct_par_val(int i) {
  if (!g_list.recs || !check_index(i)) return nullptr;
  if (g_list.recs[i].x == CUT23) return nullptr;
  return &g_list.recs[i];
}

RealPoint* cut_get_ct_list(void) { return g_list.recs; }

void cut_freect(void) { g_list.release(); }

void ini_cutlst(float x, float y, int flag) {
  g_list.release();
  if (flag < 0 && has_order() && ord_get_nopl() > 0) get_startp(&x, &y);
  cut_listxy(x, y);
  cut_listxy(CUT23, CC_FEED);
  for (int k = 0; k < 5; ++k) cut_listxy(0, 0);
  cut_listxy(CUT23, CC_FEED_END);
  if (g_list.count != 8) {
    // Memory ran out part-way: no half prologue stays behind.
    g_list.release();
  }
}

void LISTXY(float* x, float* y) { cut_listxy(x ? *x : 0, y ? *y : 0); }
float XCT(int* i) { return cut_xct(i ? *i - 1 : -1); }
float YCT(int* i) { return cut_yct(i ? *i - 1 : -1); }
int INQ_NPCT(int*) { return cut_inq_npct(); }

void PRINT_CUT_LIST(int* label) {
  if (!has_order()) return;
  ++g_dump_counter;
  int n = cut_inq_npct();
  printc_f_dbg("N  =%d", int(g_dump_counter));
  printc_f_dbg("INDEX  =%d", label ? *label : 0);
  printc_f_dbg("npct  =%d", n);
  for (long k = 0; k < n; ++k) {
    const RealPoint& r = g_list.recs[k];
    if (r.x == CUT23)
      printc_f_dbg("lst[%ld] CUT23,   %d", k, cutl::as_int(r.y));
    else if (vx_is_arc_marker(r.x))
      printc_f_dbg("lst[%ld] FLARC,   %d", k, cutl::as_int(r.y));
    else if (r.x == BEVSTART)
      printc_f_dbg("lst[%ld] BEVSTART,   %d", k, cutl::as_int(r.y));
    else if (r.x == BEVPOS)
      printc_f_dbg("lst[%ld] BEVPOS,   %d", k, cutl::as_int(r.y));
    else if (r.x == BEVEND)
      printc_f_dbg("lst[%ld] BEVEND,   %d", k, cutl::as_int(r.y));
    else if (r.x == CUTTXT) {
      wchar16 t[9];
      text_of(r, t);
      printc_f_dbg("lst[%ld] TEXT,   %s", k, bk::to_utf8(t).c_str());
    } else
      printc_f_dbg("lst[%ld] %7.2f, %7.2f", k, double(r.x), double(r.y));
  }
}

// ---------------------------------------------------------------- material mode

int cut_set_INMAT(int m) {
  g_inmat = m;
  return m;
}

int cut_inq_INMAT(void) { return g_inmat; }

int cut_inmat_before(int flag, int n) {
  if (!has_order()) return 0;
  const RecordArray& a = flag ? g_ins : g_list;
  if (flag) n = a.count;
  g_inmat = mode_before(a.recs, a.recs ? a.count : 0, n);
  return g_inmat;
}

int cut_inmat_before_XY(const RealPoint* records, int n) {
  g_inmat = mode_before(records, n, n);
  return g_inmat;
}

int cut_adjust(int mode, int old_mode, int, int new_mode, int, int* out) {
  if (old_mode == new_mode) return new_mode;
  if (mode != 2 && out) *out = new_mode;
  if (mode >= 2) cut_listxy(CUT23, float(new_mode + 1));
  return new_mode;
}

// ---------------------------------------------------------------- heads

void cut_chghed(int heads, int below, float distance, int write) {
  g_heads.heads = heads;
  g_heads.below = below;
  g_heads.distance = distance;
  utl_set_ai_float("GEN17", float(heads));
  utl_set_ai_float("GEN18", float(below));
  utl_set_ai_float("GEN19", distance);
  utl_set_ai_float("POS1", float(heads));
  utl_set_ai_float("POS2", float(below));
  utl_set_ai_float("POS3", distance);
  if (!write) return;
  int h, b;
  float d;
  int n = cut_inq_npct();
  head_before(g_list.recs, n, n, &h, &b, &d);
  if (h == heads && b == below && std::fabs(d - distance) <= 0.01f) return;
  int k = cut_find_before_control(n, CC_HEAD_END);
  if (k >= 2) {
    g_list.recs[k - 1].x = float(below);
    g_list.recs[k - 2] = RealPoint{float(heads), distance};
    return;
  }
  cut_listxy(CUT23, CC_HEAD);
  cut_listxy(float(heads), distance);
  cut_listxy(float(below), 0);
  cut_listxy(CUT23, CC_HEAD_END);
}

int cut_inq_heads(int* below, float* distance) {
  if (below) *below = g_heads.below;
  if (distance) *distance = g_heads.distance;
  return g_heads.heads;
}

int find_head_max(int* max) {
  int m = 1;
  int n = cut_inq_npct();
  if (n >= 2) {
    for (int k = 0; k + 1 < n; ++k)
      if (code(g_list.recs[k]) == CC_HEAD) m = std::max(m, cutl::heads_in(cutl::as_int(g_list.recs[k + 1].x)));
  }
  if (max) *max = m;
  return m;
}

int cut_before_h(int flag, int n, int* heads, int* below, float* distance) {
  const RecordArray& a = flag ? g_ins : g_list;
  int count = a.recs ? a.count : 0;
  if (flag) n = count;
  return head_before(a.recs, count, n, heads, below, distance);
}

int cut_before_h_XY(const RealPoint* records, int n, int, int* heads, int* below, float* distance) {
  return head_before(records, n, n, heads, below, distance);
}

int cut_find_before_control(int n, int wanted) {
  if (!has_order()) return 0;
  int count = cut_inq_npct();
  if (n > count) n = count;
  const RealPoint* r = g_list.recs;
  int mode = cut_inmat_before(0, n);
  for (int k = n - 1; k >= 2; --k) {
    if (!is_ctl(r[k])) {
      if (!is_point(r[k])) continue;
      if (mode == 1 || wanted == 2) return 0;
      continue;
    }
    int c = code(r[k]);
    if (c == wanted || (wanted == 2 && c == 1)) return k;
    switch (c) {
      case 1:
      case 2:
        mode = c - 1;
        break;
      case 8:
      case 12:
      case 16:
      case 22:
        return 0;
      case 4:
      case 14:
      case 18: {
        int open = c - 1;
        int j = k - 1;
        while (j >= 0 && code(r[j]) != open) --j;
        if (j < 0) return 0;
        k = j + 1;  // the opening record is examined next
        break;
      }
      default:
        break;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- feed sets

int cut_save_feeds(int key, const float* values) {
  FeedEntry* e = find_feeds(key);
  if (!e) {
    void* p = utl_realloc(g_feeds, size_t(g_nfeeds + 1) * sizeof(FeedEntry));
    if (!p) {
      NoMem("feeds1");
      return -1;
    }
    g_feeds = static_cast<FeedEntry*>(p);
    e = &g_feeds[g_nfeeds++];
    e->key = key;
  }
  for (int k = 0; k < 10; ++k) e->v[k] = values ? values[k] : 0.0f;
  return int(e - g_feeds);
}

void cut_get_feeds(int key, float* out) {
  if (!out) return;
  const FeedEntry* e = find_feeds(key);
  for (int k = 0; k < 10; ++k) out[k] = e ? e->v[k] : 0.0f;
}

float cut_get_feed(int key, int i) {
  if (i < 1 || i > 10) return 0;
  const FeedEntry* e = find_feeds(key);
  return e ? e->v[i - 1] : 0.0f;
}

float cut_get_feed_val(int key, int i) {
  float v = cut_get_feed(key, i);
  // A reference names the value itself (feeds are not lengths to convert).
  return pk_ref_value(v, nullptr);
}

void cut_get_feeds_val(int key, float* out) {
  if (!out) return;
  for (int k = 0; k < 10; ++k) out[k] = cut_get_feed_val(key, k + 1);
}

void cut_copy_feeds(int a, int b) {
  float v[10];
  cut_get_feeds(a, v);
  cut_save_feeds(b, v);
}

int cut_is_equel_feeds(int a, int b) {
  float va[10], vb[10];
  cut_get_feeds(a, va);
  cut_get_feeds(b, vb);
  for (int k = 0; k < 10; ++k)
    if (va[k] != vb[k]) return 0;
  return 1;
}

int cut_list_to_feeds(int i, int key) {
  float v[10] = {};
  int n = cut_inq_npct();
  if (i < 0) i = 0;
  int k = 0;
  for (; k < 5 && i + k < n; ++k) {
    v[2 * k] = g_list.recs[i + k].x;
    v[2 * k + 1] = g_list.recs[i + k].y;
  }
  cut_save_feeds(key, v);
  return i + k;
}

void cut_add_feeds_to_list(int key) {
  float v[10];
  cut_get_feeds(key, v);
  cut_listxy(CUT23, CC_FEED);
  for (int k = 0; k < 5; ++k) cut_listxy(v[2 * k], v[2 * k + 1]);
  cut_listxy(CUT23, CC_FEED_END);
}

void cut_cor_feeds_to_list(int i, int key) {
  int n = cut_inq_npct();
  if (i < 0 || i + 5 >= n || !is_ctl(g_list.recs[i]) || code(g_list.recs[i]) != CC_FEED) {
    printc_f_dbg("Invalid location for cor_feeds_to_list (%d)", i);
    if (i >= 0 && i < n) printc_f_dbg("  ??? x=%g y=%g", double(g_list.recs[i].x), double(g_list.recs[i].y));
    c_trace_err();
    return;
  }
  float v[10];
  cut_get_feeds(key, v);
  for (int k = 0; k < 5; ++k) g_list.recs[i + 1 + k] = RealPoint{v[2 * k], v[2 * k + 1]};
}

int cut_ins_feeds_to_list(int start, int key) {
  int n = cut_inq_npct();
  if (start < 0 || start > n) {
    printc_f_dbg("Invalid index: NUM=%ld npct=%ld", long(start), long(n));
    c_trace_err();
    return 0;
  }
  for (int k = start; k < n; ++k) {
    int c = code(g_list.recs[k]);
    if (c == CC_FEED) {
      cut_cor_feeds_to_list(k, key);
      return 0;
    }
    if (c == CC_LEAD_IN || c == CC_ITEM || c == CC_PATH) break;
  }
  float v[10];
  cut_get_feeds(key, v);
  int at = start;
  cut_insrxy(at++, CUT23, CC_FEED);
  for (int k = 0; k < 5; ++k) cut_insrxy(at++, v[2 * k], v[2 * k + 1]);
  cut_insrxy(at, CUT23, CC_FEED_END);
  return 7;
}

void cut_feed_free(void) {
  utl_free(g_feeds);
  g_feeds = nullptr;
  g_nfeeds = 0;
}

// ---------------------------------------------------------------- cut numbers

void n_cutnum(int module, int* differences, int label) { cut_recount(module, differences, label, 1); }

void cut_recount(int module, int* differences, int label, int tell) {
  if (differences) *differences = 0;
  int np = ord_inq_nparts();
  if (np <= 0) return;
  int* counts = static_cast<int*>(utl_calloc(size_t(np), sizeof(int)));
  if (!counts) {
    NoMem("cutnum0");
    return;
  }
  auto count_part = [&](float v) {
    int p = cutl::as_int(v);
    if (p >= 1 && p <= np) ++counts[p - 1];
  };
  int n = cut_inq_npct();
  const RealPoint* r = g_list.recs;
  int e = 1;
  for (int k = 0; k < n; ++k) {
    if (!is_ctl(r[k])) continue;
    int c = code(r[k]);
    if (c == CC_HEAD && k + 1 < n) {
      e = cutl::heads_in(cutl::as_int(r[k + 1].x));
    } else if (c == CC_CONTOUR || c == CC_ITEM) {
      for (int j = 1; j <= e && k + j < n; ++j) count_part(r[k + j].x);
    } else if (c == CC_COMMON) {
      for (int j = 1; j <= e && k + j < n; ++j) {
        count_part(r[k + j].x);
        count_part(r[k + j].y);
      }
    } else if (c == CC_MACRO && k + 1 < n) {
      int m = cutl::as_int(r[k + 1].y);
      for (int j = 1; j <= m && k + 1 + j < n; ++j) count_part(r[k + 1 + j].x);
    }
  }
  int diff = 0;
  for (int i = 0; i < np; ++i) {
    if (ord_if_npart_dummy(i) > 0) continue;
    int stored = ord_inq_kutnum(i);
    if (stored != counts[i]) {
      ++diff;
      if (label) printc_f_dbg("%4d. kutnum=%2d idi=%2d", i, stored, counts[i]);
    }
  }
  if (label && diff) {
    printc_f_dbg("KUTNUM Failed in point %ld", long(label));
    if (module == APP_NC) c_trace_err();
  }
  if (diff) {
    if (module != APP_NC && tell) {
      printc_f_dbg("KUTNUM Failed && corrected %d times", diff);
      cd_message_t(1, u"KUTNUM error!");
    }
    for (int i = 0; i < np; ++i)
      if (ord_if_npart_dummy(i) <= 0) ord_set_kutnum(i, counts[i]);
  }
  if (differences) *differences = diff;
  utl_free(counts);
}

void cut_lower_kutnum_from(int h) { cut_lower_kutnum_range(h, cut_inq_npct()); }

void cut_lower_kutnum_range(int h, int end) {
  const int np = ord_inq_nparts(), n = cut_inq_npct(), stop = std::min(end, n);
  if (np <= 0 || h < 0 || h >= stop) return;
  auto lower = [&](float v) {
    const int p = cutl::as_int(v);
    if (p >= 1 && p <= np && ord_if_npart_dummy(p - 1) <= 0) ord_set_kutnum(p - 1, std::max(0, ord_inq_kutnum(p - 1) - 1));
  };
  int heads = 1;
  cut_before_h(0, h, &heads, nullptr, nullptr);
  int e = cutl::heads_in(heads);
  const RealPoint* r = g_list.recs;
  for (int k = h; k < stop; ++k) {
    if (!is_ctl(r[k])) continue;
    const int c = code(r[k]);
    if (c == CC_HEAD && k + 1 < n) {
      e = cutl::heads_in(cutl::as_int(r[k + 1].x));
    } else if (c == CC_CONTOUR || c == CC_ITEM) {
      for (int j = 1; j <= e && k + j < n; ++j) lower(r[k + j].x);
    } else if (c == CC_COMMON) {
      for (int j = 1; j <= e && k + j < n; ++j) {
        lower(r[k + j].x);
        lower(r[k + j].y);
      }
    } else if (c == CC_MACRO && k + 1 < n) {
      const int m = cutl::as_int(r[k + 1].y);
      for (int j = 1; j <= m && k + 1 + j < n; ++j) lower(r[k + 1 + j].x);
    }
  }
}

// ---------------------------------------------------------------- undo

namespace {
// Restarts the list at the order's start point (the list's own start point
// when the order has no plate outline); the undo position is then 0.
int restart_list() {
  float x = 0, y = 0;
  if (cut_inq_npct() > 0) {
    x = g_list.recs[0].x;
    y = g_list.recs[0].y;
  }
  ini_cutlst(x, y, -1);
  return 0;
}

// The opening code an undo walk leads back to from a closing code; 0 for none.
int undo_opening(int c) {
  switch (c) {
    case 4: return 3;
    case 9: return 7;
    case 12: return 11;
    case 14: return 13;
    case 16: return 15;
    case 18: return 17;
    case 22: return 21;
    default: return 0;
  }
}

int find_open_back(int from, int open) {
  for (int j = from - 1; j >= 0; --j)
    if (is_ctl(g_list.recs[j]) && code(g_list.recs[j]) == open) return j;
  return -1;
}

// The lead-in block that opens the section at k: the control record before
// it, past the lead's own points and material switches, when that is a
// lead-in; else the section itself.
int section_lead_in(int k) {
  for (int j = k - 1; j >= 0; --j) {
    const RealPoint& r = g_list.recs[j];
    if (!is_ctl(r)) continue;
    int c = code(r);
    if (c == CC_LEAD_IN) return j;
    if (c != CC_MAT_ABOVE && c != CC_MAT_IN) break;
  }
  return k;
}

// A path that ends with an arc loses the whole arc (its four records), never
// only its end point, so no arc opening is left without its records.
int point_element_start(int k) {
  if (k >= 3 && vx_is_arc_marker(g_list.recs[k - 3].x)) return k - 3;
  return k;
}
}  // namespace

int cut_undo(int* index) {
  int n = cut_inq_npct();
  int result = 0;
  for (int k = n - 1;; --k) {
    if (k <= 7) {
      result = restart_list();
      break;
    }
    const RealPoint& r = g_list.recs[k];
    if (!is_ctl(r)) {
      result = point_element_start(k);
      break;
    }
    int c = code(r);
    int open = undo_opening(c);
    if (open) {
      int j = find_open_back(k, open);
      if (j >= 0) {
        result = j;
        break;
      }
      continue;
    }
    result = k;
    break;
  }
  if (result > 0 && result < 8) result = restart_list();
  if (index) *index = result;
  return result;
}

int cut_undo_lead_wrong(int* index) {
  int n = cut_inq_npct();
  int result = 0;
  for (int k = n - 1;; --k) {
    if (k <= 7) {
      result = restart_list();
      break;
    }
    const RealPoint& r = g_list.recs[k];
    if (!is_ctl(r)) continue;
    int c = code(r);
    if (c == CC_CONTOUR || c == CC_COMMON) {
      // A contour is written lead-in first, then its section: the lead-in
      // right before the section opens it; a section without one stands
      // alone.
      result = section_lead_in(k);
      break;
    }
    int open = undo_opening(c);
    if (!open) continue;
    int j = find_open_back(k, open);
    if (j >= 0) {
      result = j;
      break;
    }
  }
  if (result > 0 && result < 8) result = restart_list();
  if (index) *index = result;
  return result;
}

}  // extern "C"

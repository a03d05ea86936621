// Reader of the older order-file layout (versions 19950119 to 20020809).
#include "ordfile_old.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cutlist.h"
#include "ordrecords.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"

namespace ordold {
namespace {

// Version gates of the layout.
constexpr long kGrainAndBevel = 19971030;   // part grain line, placement bevel, no head re-entries
constexpr long kLeadDescriptors = 19971008; // four lead descriptors in place of the lead table
constexpr long kHeadPosition = 19960901;    // pnshead line
constexpr long kMachineText = 19990910;     // machine type as text in place of a number

// Text limits of the layout (characters kept of a text line).
constexpr size_t kText = 90;
constexpr size_t kMaterial = 32;
constexpr size_t kIdentifier = 260;
constexpr size_t kMachine = 119;
constexpr size_t kMacroText = 9;

bool valid_count(long n, long max = VX_MAX_FILE_COUNT) { return n >= 0 && n <= max; }

// A stored float that stands for a whole number within [lo, hi].
bool whole(float v, long lo, long hi, long& out) {
  if (!std::isfinite(v) || v < float(lo) || v > float(hi)) return false;
  out = long(v);
  return true;
}

// Lines of the file.
class In {
 public:
  explicit In(BkFile* f) : f_(f) {}
  bool next() { return bk::get_line(f_, line); }
  template <class... A>
  bool scan(int want, const char* format, A*... args) {
    return next() && bk_sscanf(line.c_str(), format, args...) == want;
  }
  // A text line, of which at most limit characters are kept.
  bool text(size_t limit, std::u16string& out) {
    if (!next()) return false;
    out.assign(line, 0, std::min(limit, line.size()));
    return true;
  }
  bool skip() { return next(); }
  // One line, and one more when that one is empty.
  bool skip_title() { return next() && (!line.empty() || next()); }
  // A line holding one count within 0 .. max.
  bool count(int& n, long max = VX_MAX_FILE_COUNT) {
    long v = 0;
    if (!scan(1, " %ld", &v) || !valid_count(v, max)) return false;
    n = int(v);
    return true;
  }
  std::u16string line;

 private:
  BkFile* f_;
};

bool read_points(In& in, int n, std::vector<RealPoint>& pts) {
  pts.assign(size_t(n), RealPoint{0, 0});
  for (auto& p : pts)
    if (!in.scan(2, " %g %g", &p.x, &p.y)) return false;
  return true;
}

// ---- part A

bool read_part_record(In& in, long v, UPart& p) {
  std::u16string name, drawing, assembly, model, ident;
  long date = 0;
  if (!in.text(kText, name) || !in.text(kText, drawing) || !in.text(kText, assembly) || !in.text(kText, model))
    return false;
  if (!in.scan(1, " %ld", &date) || !in.text(kIdentifier, ident)) return false;
  int noPerModel = 0, quantPerModel = 0, numInOrder = 0, numUps = 0;
  float radpa = 0, area = 0, s[4] = {0, 0, 0, 0};
  if (!in.scan(2, " %d %d", &noPerModel, &quantPerModel)) return false;
  if (!in.scan(2, " %d %d", &numInOrder, &numUps)) return false;
  if (!in.scan(3, " %g %g %g", &radpa, &s[0], &s[1])) return false;
  if (!in.scan(3, " %g %g %g", &area, &s[2], &s[3])) return false;
  int grain = 0, priority = 0, bevel = 0;
  if (v >= kGrainAndBevel && !in.scan(3, " %d %d %d", &grain, &priority, &bevel)) return false;
  p.setUPartName(name);
  p.setUPartModel(model);
  p.setUPartDrawNumber(drawing);
  p.setUPartAssembly(assembly);
  p.setUPartID(ident);
  p.setUPartIdate(date < 0 ? 0ul : (unsigned long)date);
  p.setUPartNoPerModel(noPerModel);
  p.setUPartQuantPerModel(quantPerModel);
  p.setUPartNumInOrder(numInOrder);
  p.setUPartNumUps(numUps);
  p.setUPartRadpa(radpa);
  // The file holds the four sizes in the part's stored order.
  p.setUPartSizeName(s[1], s[0], s[2], s[3]);
  p.setUPartArea(area);
  p.setUPartGrain(grain);
  p.setUPartPriority(priority);
  p.setUPartBevel(bevel);
  return true;
}

bool read_placement(In& in, long v, NPart& p) {
  int a = 0, b = 0, c = 0;
  if (!in.scan(3, " %d %d %d", &a, &b, &c)) return false;
  p.setLocin(a), p.setLocgin(b), p.setIntin(c);
  if (!in.scan(3, " %d %d %d", &a, &b, &c)) return false;
  p.setInpave(a), p.setNtran(b), p.setMirin(c);
  c = 0;
  if (v >= kGrainAndBevel ? !in.scan(3, " %d %d %d", &a, &b, &c) : !in.scan(2, " %d %d", &a, &b)) return false;
  p.setIdays(a), p.setKutnum(b), p.setBevel(c);
  float ang = 0, x = 0, y = 0;
  if (!in.scan(3, " %g %g %g", &ang, &x, &y)) return false;
  p.setAngin(ang);
  p.setIn(x, y);
  return true;
}

bool read_group(In& in, UGroup& g) {
  float r = 0, a = 0;
  if (!in.scan(2, " %g %g", &r, &a)) return false;  // not kept
  int n = 0;
  std::vector<RealPoint> pts;
  if (!in.count(n) || !read_points(in, n, pts)) return false;
  g.setGroupNPoints(n, pts.data());
  g.setGroupRad(0);
  g.setGroupArea(0);
  int m = 0;
  if (!in.count(m)) return false;
  for (int j = 0; j < m; ++j) {
    auto u = std::make_unique<OUnion>();
    int up = 0, mir = 0, inter = 0;
    float x = 0, y = 0, ang = 0;
    if (!in.scan(3, " %d %d %d", &up, &mir, &inter) || !in.scan(3, " %g %g %g", &x, &y, &ang)) return false;
    u->setUpNumber(up), u->setMirror(mir), u->setIntern(inter);
    u->setLocation(x, y);
    u->setAngle(ang);
    g.addPart(u.release());
  }
  return true;
}

bool read_part_a(In& in, long v, VexoOrder& o) {
  int dummy = 0;
  std::u16string date, time, material;
  if (!in.scan(1, " %d", &dummy) || !in.skip() || !in.skip()) return false;
  if (!in.text(kText, date) || !in.text(kText, time) || !in.text(kMaterial, material)) return false;
  float f[3] = {0, 0, 0};
  if (!in.scan(3, " %g %g %g", &f[0], &f[1], &f[2])) return false;
  o.setDateTime(date, time);
  o.setOrderMaterial(material);
  o.setOrderThickness(f[0]);
  o.setFloff(f[1]);
  o.setPloff(f[2]);
  if (!in.scan(3, " %g %g %g", &f[0], &f[1], &f[2])) return false;
  o.setEnoff(f[0]), o.setPloffm(f[1]), o.setEnoffm(f[2]);
  if (!in.scan(2, " %g %g", &f[0], &f[1])) return false;
  o.setOffplm(f[0]), o.setOffplt(f[1]);
  float csx = 0, csy = 0;
  int csn = 0, nesplt = 0;
  long parts = 0;
  if (!in.scan(2, " %g %g", &csx, &csy)) return false;
  if (!in.scan(3, " %d %ld %d", &csn, &parts, &nesplt) || !valid_count(parts)) return false;
  o.setCheckSum(csx, csy, csn);
  o.setNesplt(nesplt);
  if (!in.skip()) return false;
  for (long i = 0; i < parts; ++i) {
    auto p = std::make_unique<UPart>();
    if (!read_part_record(in, v, *p)) return false;
    o.addUPart(p.release());
  }
  std::u16string text;
  int n = 0;
  if (!in.skip() || !in.text(kText, text)) return false;
  long nl = 0;
  if (bk_sscanf(text.c_str(), " %ld", &nl) != 1 || !valid_count(nl)) return false;
  n = int(nl);
  if (n > 0) {
    int a = 0, b = 0;
    float x = 0, y = 0;
    if (!in.scan(2, " %d %d", &a, &b)) return false;
    o.setNdrive(a), o.setNsolid(b);
    if (!in.scan(2, " %d %d", &a, &b)) return false;
    o.setKont(a), o.setNpaves(b);
    if (!in.scan(2, " %d %d", &a, &b)) return false;
    o.setIsegd(a), o.setIsegs(b);
    if (!in.scan(2, " %g %g", &x, &y)) return false;
    o.setUsegd(x), o.setUsegs(y);
    for (int i = 0; i < n; ++i) {
      auto p = std::make_unique<NPart>();
      if (!read_placement(in, v, *p)) return false;
      o.addNPart(p.release());
    }
  }
  if (!in.skip() || !in.count(n)) return false;
  for (int i = 0; i < n; ++i) {
    auto g = std::make_unique<UGroup>();
    if (!read_group(in, *g)) return false;
    o.addUGroup(g.release());
  }
  return true;
}

// ---- part B

// One item of the older item layout into a new record; null when it does
// not read.
GEOITEM* read_item(BkFile* f, long v) {
  GEOITEM* g = ordrec::new_item();
  if (!g) {
    NoMem("norder1");
    return nullptr;
  }
  if (read_geo_item(f, v, g) != 1) {
    ordrec::free_item(g);
    return nullptr;
  }
  return g;
}

bool read_part_drawing(In& in, BkFile* f, long v, int module, int index, UPart& p) {
  int c = 0, items = 0;
  long cl = 0, il = 0;
  if (!in.skip_title() || !in.scan(2, " %ld %ld", &cl, &il) || !valid_count(cl) || !valid_count(il)) return false;
  c = int(cl);
  items = int(il);
  const float tol = get_UserReal(40);
  p.setUPartNinterns(0);
  std::vector<RealPoint> pts;
  for (int k = 0; k < c; ++k) {
    int n = 0;
    if (!in.count(n, kMaxContourPoints) || !read_points(in, n, pts)) return false;
    if (n == 0) continue;
    auto stored = std::make_unique<PartInternal>();
    for (const RealPoint& q : pts) stored->AddXY(q.x, q.y);
    RealPoint* np = nullptr;
    const int m = geo_ucrtoor_tol(tol, module, pts.data(), n, &np);
    auto nesting = std::make_unique<PartInternal>();
    for (int i = 0; np && i < m; ++i) nesting->AddXY(np[i].x, np[i].y);
    utl_free(np);
    p.addInternal(stored.release(), nesting.release());
  }
  int bevel = 0;
  for (int j = 0; j < items; ++j) {
    GEOITEM* g = read_item(f, v);
    if (!g) return false;
    // A bevel cut item carries the position of its part.
    if (g->intgm == GK_BEVELCUT) {
      bevel = 1;
      if (g->pts && g->npts > 0) g->pts[0] = float(index);
    }
    p.addGeo(g);
  }
  p.setUPartBevel(bevel);
  return true;
}

struct LeadRow {
  float v[4] = {0, 0, 0, 0};
  int kind = 0;
};

bool read_descriptor(In& in, CUTSETDSC& d) {
  CUTSETDSC r{};
  if (!in.scan(4, "%d %f %f %f", &r.kin, &r.pin[0], &r.pin[1], &r.pin[2])) return false;
  if (!in.scan(6, "%d %f %f %f %f %d", &r.kout, &r.pout[0], &r.pout[1], &r.pout[2], &r.pout[3], &r.kkw)) return false;
  r.spare = 0;
  d = r;
  return true;
}

bool read_leads(In& in, long v, VexoOrder& o, std::vector<LeadRow>& table) {
  int a = 0, b = 0;
  if (!in.scan(2, " %d %d", &a, &b)) return false;
  if (v >= kLeadDescriptors) {
    CUTSETDSC d[4];
    for (CUTSETDSC& x : d)
      if (!read_descriptor(in, x)) return false;
    o.setExternLead(&d[0]), o.setInternLead(&d[1]), o.setHolesLead(&d[2]), o.setExtraLead(&d[3]);
  } else {
    long L = 0, M = 0;
    if (!in.scan(2, " %ld %ld", &L, &M) || L < 0 || M < 0 || !valid_count(L + M)) return false;
    for (long i = 0; i < L + M; ++i) {
      LeadRow r;
      const bool ok = i < L ? in.scan(4, "%f %f %f %d", &r.v[0], &r.v[1], &r.v[2], &r.kind)
                            : in.scan(5, "%f %f %f %f %d", &r.v[0], &r.v[1], &r.v[2], &r.v[3], &r.kind);
      if (!ok) return false;
      table.push_back(r);
    }
  }
  if (v < kMachineText) {
    long count = 0, k = 0;
    if (!in.scan(2, " %ld %ld", &count, &k) || !valid_count(count)) return false;
    const int machines = get_UserMachu();
    if (k < 1) k = 1;
    if (k >= machines) k = machines;
    o.setMac_type(get_UserMacName(int(k) - 1));
  } else {
    std::u16string t;
    if (!in.text(kMachine, t)) return false;
    o.setMac_type(t);
  }
  int hn = 0;
  float hd = 0;
  if (!in.scan(2, "%d %f", &hn, &hd)) return false;
  o.setHddist(hn, hd);
  utl_set_ai_float("GEN17", float(hn));
  utl_set_ai_float("GEN19", hd);
  return true;
}

// The lead table of files before the four descriptors: every descriptor
// takes the lead-in of row `in_row` and the lead-out of row `out_row` (rows
// counted from 1). Rows outside the table give the user's defaults.
void leads_from_table(VexoOrder& o, const std::vector<LeadRow>& table, long in_row, long out_row) {
  const long rows = long(table.size());
  const bool ok = in_row >= 1 && in_row <= rows && out_row >= 1 && out_row <= rows;
  CUTSETDSC d[4] = {*get_UserExtern(), *get_UserIntern(), *get_UserHoles(), *get_UserExtra()};
  if (ok) {
    const LeadRow& a = table[size_t(in_row - 1)];
    const LeadRow& b = table[size_t(out_row - 1)];
    for (CUTSETDSC& x : d) {
      x.kin = a.kind;
      for (int i = 0; i < 3; ++i) x.pin[i] = a.v[i];
      x.kout = b.kind;
      for (int i = 0; i < 4; ++i) x.pout[i] = b.v[i];
      x.kkw = 1;
      x.spare = 0;
    }
  } else {
    printc_f_dbg("order file: lead rows %ld and %ld outside the table of %ld rows", in_row, out_row, rows);
  }
  o.setExternLead(&d[0]), o.setInternLead(&d[1]), o.setHolesLead(&d[2]), o.setExtraLead(&d[3]);
}

// P entries of the cutting list into the current cutting list.
bool read_cut_list(In& in, long v, long P, VexoOrder& o) {
  cut_freect();
  long read = 0;
  float x = 0, y = 0;
  bool text_block = false;
  long heads = 1;
  auto pair = [&]() -> bool {
    if (read >= P) return false;
    ++read;
    return in.scan(2, " %g %g", &x, &y);
  };
  auto code_of = [](float y) -> long {
    long c = 0;
    return whole(y, 0, 1000, c) ? c : -1;
  };
  while (read < P) {
    if (!pair()) return false;
    if (x != CUT23) {
      if (text_block) o.setLastPoint(x, y);
      cut_listxy(x, y);
      continue;
    }
    cut_listxy(x, y);
    const long c = code_of(y);
    switch (c) {
      case CC_TEXT:
      case CC_FEED:
        text_block = false;
        break;
      case CC_TEXT_END:
      case CC_FEED_END:
      case CC_HEAD_END:
        text_block = true;
        break;
      case CC_MAT_ABOVE:
      case CC_MAT_IN:
        o.setInmat(c == CC_MAT_IN ? 1 : 0);
        break;
      case CC_HEAD:
        if (!pair() || !whole(x, 0, P, heads)) return false;
        cut_listxy(x, y);
        break;
      case CC_CONTOUR:
      case CC_COMMON:
        if (v >= kGrainAndBevel) break;
        // The head entries as they are, then the method pair, whose method
        // becomes 1.
        for (long h = 0; h < heads; ++h) {
          if (!pair()) return false;
          cut_listxy(x, y);
        }
        if (!pair()) return false;
        cut_listxy(1, y);
        break;
      case CC_MACRO: {
        long n = 0;
        if (!pair() || !whole(y, 0, P - read, n)) return false;
        cut_listxy(x, y);
        for (long j = 0; j < n; ++j) {
          if (!pair()) return false;
          cut_listxy(x, y);
        }
        if (!pair()) return false;
        cut_listxy(x, y);
        o.setLastPoint(x, y);
        for (int j = 0; j < 10; ++j) {
          if (read >= P || !in.next()) return false;
          ++read;
          std::u16string l = in.line.substr(0, std::min(kMacroText, in.line.size()));
          if (l.empty()) return false;
          cut_listxy_text(cutl::macro_text_from_line(l).c_str());
        }
        if (!pair() || x != CUT23 || code_of(y) != CC_MACRO_END) return false;
        cut_listxy(x, y);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

bool read_machine_block(In& in, long v, VexoOrder& o, const std::vector<LeadRow>& table) {
  int run = 0, frame = 0, entry = 0, mark = 0, comp = 0, sens = 0;
  if (!in.scan(5, "%d %d %d %d %d", &run, &frame, &entry, &mark, &comp)) return false;
  o.setMacrun(run);
  o.setMafram(frame > 2 ? 1 : frame);
  o.setMaentr(entry);
  o.setMamark(mark > 4 ? 0 : mark);
  o.setMacomp(comp);
  if (!in.scan(1, " %d", &sens)) return false;
  o.setMasens(0);
  std::u16string t;
  if (!in.text(kMachine, t)) return false;
  o.setMacnam(t.substr(0, std::min<size_t>(24, t.size())));
  std::u16string comment = t.size() > 24 ? t.substr(24, 60) : std::u16string();
  o.setComment(comment.empty() ? u" " : comment);
  long P = 0;
  float c1 = 0, c2 = 0;
  if (!in.scan(3, "%ld %f %f", &P, &c1, &c2) || !valid_count(P)) return false;
  o.setCtl(c1, c2);
  int nb1 = 0, nb2 = 0, third = 0;
  if (!in.scan(3, "%d %d %d", &nb1, &nb2, &third)) return false;
  o.setNBInOut(nb1, nb2);
  if (v < kLeadDescriptors) {
    int k1 = 0, k2 = 0;
    o.getKc(&k1, &k2);
    if (k1 != 0 && k2 != 0) {
      leads_from_table(o, table, long(nb1), long(k1) + long(nb2));
      o.setNBInOut(0, 0);
    }
  }
  if (P > 7) return read_cut_list(in, v, P, o);
  o.ini_cutList(0, 0, 0);
  return true;
}

bool read_part_b(In& in, BkFile* f, long v, int module, VexoOrder& o) {
  if (!in.skip()) return false;
  for (int i = 0; i < o.getUParts(); ++i)
    if (!read_part_drawing(in, f, v, module, i, *o.getUPart(i))) return false;
  std::u16string text;
  int kod = 0, n = 0;
  float a = 0, b = 0, c = 0;
  if (!in.skip_title() || !in.text(kText, text) || !in.scan(1, " %d", &kod)) return false;
  if (!in.scan(3, " %g %g %g", &a, &b, &c)) return false;
  const RealPoint frm{a, b};
  const float areplt = c;
  std::vector<RealPoint> pts;
  if (!in.skip() || !in.count(n) || !read_points(in, n, pts)) return false;
  // The outline gives the plate its box size, which the file's values replace.
  o.setFrameP(n, pts.data());
  o.setNamfrm(text);
  o.setKodfrm(kod);
  o.setFrm(frm.x, frm.y);
  o.setAreplt(areplt);
  if (!in.skip() || !in.scan(2, " %g %g", &a, &b)) return false;
  o.setOffdrv(a), o.setAredrv(b);
  int p = 0, h = 0;
  long nd = 0;
  if (!in.scan(3, " %d %d %ld", &p, &h, &nd) || !valid_count(nd)) return false;
  if (!read_points(in, int(nd), pts)) return false;
  o.setIndrv(p, h);
  o.setDrv(pts.data(), int(nd));
  if (!in.skip() || !in.count(n)) return false;
  for (int j = 0; j < n; ++j) {
    GEOITEM* g = read_item(f, v);
    if (!g) return false;
    o.addGeo(g);
  }
  int heads = 0, grain = 0;
  if (!in.skip_title() || !in.scan(2, " %d %d", &heads, &grain) || !in.scan(1, " %g", &a)) return false;
  o.setNheads(heads), o.setGrain(grain), o.setAgrain(a);
  if (v >= kHeadPosition) {
    if (!in.scan(2, "%g %g", &a, &b)) return false;
    o.setPnshead(a, b);
  }
  std::vector<LeadRow> table;
  if (!in.skip() || !read_leads(in, v, o, table)) return false;
  if (!in.skip() || !read_machine_block(in, v, o, table)) return false;
  float dis[7] = {0, 0, 0, 0, 0, 0, 0};
  int modcut = 0, nentry = 0;
  if (!in.scan(6, "%d %f %f %f %f %f", &modcut, &dis[0], &dis[1], &dis[2], &dis[3], &dis[4])) return false;
  if (!in.scan(3, "%d %f %f", &nentry, &dis[5], &dis[6])) return false;
  o.setModcut(modcut), o.setNentry(nentry);
  o.setDis(dis);
  return true;
}

}  // namespace

int read_older_order(VexoOrder& o, const wchar16* path, int module) {
  BkFile* f = path && *path ? FileOpenText(path, 0) : nullptr;
  if (!f) return -1;
  bk::FileCloser closer{f};
  In in(f);
  long v = 0;
  if (!in.scan(1, " %ld", &v)) return 1;
  v = n_get_full_date(v);
  if (!is_older_layout(v)) return 1;
  o.setIssue(int(v));
  if (!read_part_a(in, v, o) || !read_part_b(in, f, v, module, o)) return 1;
  return 0;
}

}  // namespace ordold

// The order file: one order per file, UTF-16LE with a byte-order mark. Line 1
// holds the version 20080601; a header and a summary (readable without
// loading the order) come first, then the body from "CheckSumm" to
// "Autocut parameters".
#include <cmath>
#include <cstring>
#include <string>

#include "cutlist.h"
#include "ordfigures.h"
#include "ordflat.h"
#include "ordlife.h"
#include "ordrecords.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"

namespace {

constexpr long kVersion = 20080601;
constexpr wchar16 kEndOfSummary[] = u"*********** End of Summary ****************";

// Lines of the file with one line of look-ahead that can be put back.
class In {
 public:
  explicit In(BkFile* f) : f_(f) {}
  bool next() {
    if (held_) {
      held_ = false;
      return true;
    }
    return bk::get_line(f_, line);
  }
  void put_back() { held_ = true; }
  template <class... A>
  bool scan(int want, const char* format, A*... args) {
    return next() && bk_sscanf(line.c_str(), format, args...) == want;
  }
  bool text(std::u16string& out) {
    if (!next()) return false;
    out = line;
    return true;
  }
  bool skip(int k = 1) {
    for (int i = 0; i < k; ++i)
      if (!next()) return false;
    return true;
  }
  bool count(int& n) { return scan(1, frmd_r, &n) && ordrec::valid_count(n); }
  BkFile* file() const { return f_; }
  std::u16string line;

 private:
  BkFile* f_;
  bool held_ = false;
};

bool read_points(In& in, int n, std::vector<RealPoint>& pts) {
  pts.assign(size_t(n), RealPoint{0, 0});
  for (int i = 0; i < n; ++i)
    if (!in.scan(2, frmf2_r, &pts[size_t(i)].x, &pts[size_t(i)].y)) return false;
  return true;
}

void write_points(ordrec::Writer& w, const RealPoint* pts, int n) {
  for (int i = 0; pts && i < n; ++i) w.line(frmf2, double(pts[i].x), double(pts[i].y));
}

// ---- lead descriptors

void write_lead(ordrec::Writer& w, const CUTSETDSC& d) {
  w.line(frmlin, d.kin, double(d.pin[0]), double(d.pin[1]), double(d.pin[2]));
  w.line(frmlout, d.kout, double(d.pout[0]), double(d.pout[1]), double(d.pout[2]), double(d.pout[3]), d.kkw);
}

bool read_lead(In& in, CUTSETDSC& d) {
  CUTSETDSC r{};
  if (!in.scan(4, frmlin_r, &r.kin, &r.pin[0], &r.pin[1], &r.pin[2])) return false;
  if (!in.scan(6, frmlout_r, &r.kout, &r.pout[0], &r.pout[1], &r.pout[2], &r.pout[3], &r.kkw)) return false;
  d = r;
  return true;
}

bool direction_ok(int k) { return k >= -1 && k <= 2; }

// A descriptor whose kinds cannot be cut is replaced by the user's default.
void repair_leads(CUTSETDSC* d) {
  CUTSETDSC& ext = d[0];
  CUTSETDSC& in = d[1];
  CUTSETDSC& hol = d[2];
  CUTSETDSC& xtr = d[3];
  if (ext.kin < 2 || ext.kout < 1) ext = *get_UserExtern();
  if (!direction_ok(ext.kkw)) ext.kkw = 1;
  if (in.kin < 2 || in.kout < 1) in = *get_UserIntern();
  if (!direction_ok(in.kkw)) in.kkw = -ext.kkw;
  if (hol.kin < 2 || hol.kout < 1) hol = *get_UserHoles();
  hol.kkw = in.kkw;
  if (xtr.kin < 2 || xtr.kout < 2) xtr = *get_UserExtra();
  if (!direction_ok(xtr.kkw)) xtr.kkw = 0;
}

// ---- the cutting list section

bool is_marker(const RealPoint& r) { return cutl::is_control(r); }
int code_of(const RealPoint& r) { return cutl::code_of(r); }
// Codes a control record of the file may carry; any other value (NaN, out of
// range) marks a damaged record.
bool code_in_range(int c) { return c >= 0 && c <= 99; }

// Codes after which a material switch may stand and at which the tidied
// list may end.
bool is_closing_code(int c) {
  switch (c) {
    case 1: case 2: case 4: case 9: case 12: case 14: case 16: case 18: case 22: return true;
    default: return false;
  }
}

// The pairs of a macro record in the file.
constexpr char kMacroPair[] = "%f\t%f\r\n";

void write_cut_list(ordrec::Writer& w) {
  const RealPoint* r = cut_get_ct_list();
  const int P = r ? cut_inq_npct() : 0;
  w.line(frmd, P);
  for (int i = 0; i < P; ++i) {
    w.line(frmf2, double(r[i].x), double(r[i].y));
    if (!(is_marker(r[i]) && code_of(r[i]) == CC_MACRO)) continue;
    // The macro record: (macro, n), n head entries, the macro point, then one
    // text line per text record up to the closing marker. Its pairs are
    // written as fixed-point numbers, as the readers of the format expect.
    if (i + 1 >= P) break;
    const int n = std::max(cutl::as_int(r[i + 1].y), 0);
    int k = i + 1;
    const int points_end = std::min(P, i + 1 + 1 + n + 1);
    for (; k < points_end; ++k) w.line(kMacroPair, double(r[k].x), double(r[k].y));
    for (; k < P && !is_marker(r[k]); ++k) {
      wchar16 buf[9] = {0};
      std::u16string text;
      if (cut_get_ct_text(k, buf) >= 0) text = buf;
      w.line("%s\r\n", bk::to_utf8(cutl::macro_text_line(text)).c_str());
    }
    if (k < P) w.line(kMacroPair, double(r[k].x), double(r[k].y));
    i = k;
  }
}

// Reads the P entries of the list into the current cutting list. Answers
// false when the file ends first; a damaged macro record ends the list there
// and its remaining lines are passed over, so that the rest of the file stays
// in step.
bool read_cut_list(In& in, int P, VexoOrder& o) {
  cut_freect();
  int read = 0;
  float x = 0, y = 0;
  int t = 0;
  // The next entry into (x, y); a line that does not scan keeps the values.
  auto next = [&]() -> bool {
    if (read >= P || !in.next()) return false;
    ++read;
    bk_sscanf(in.line.c_str(), frmf2_r, &x, &y);
    return true;
  };
  auto pass_over_rest = [&]() -> bool {
    while (read < P) {
      if (!in.next()) return false;
      ++read;
    }
    return true;
  };
  auto macro = [&]() -> bool {
    if (!next()) return false;
    cut_listxy(x, y);
    const int n = cutl::as_int(y);
    if (n < 0 || n > P - read) return false;
    for (int j = 0; j < n; ++j) {
      if (!next()) return false;
      cut_listxy(x, y);
    }
    if (!next()) return false;
    cut_listxy(x, y);
    o.setLastPoint(x, y);
    for (int j = 0; j < 10; ++j) {
      if (read >= P || !in.next()) return false;
      ++read;
      std::u16string l = in.line.substr(0, 9);
      if (l.empty()) return false;
      cut_listxy_text(cutl::macro_text_from_line(l).c_str());
    }
    if (!next()) return false;
    cut_listxy(x, y);
    return cutl::is_control(RealPoint{x, y}, CC_MACRO_END);
  };
  // A damaged control record ends the list before it; the remaining lines
  // are passed over, so that the rest of the file stays in step.
  auto damaged = [&](int keep, const char* what) -> bool {
    printc_f_dbg("order file: damaged %s record in the cutting list", what);
    const int cnt = cut_inq_npct();
    if (cnt > keep) cut_delxy(keep + 1, cnt);
    return pass_over_rest();
  };
  while (read < P) {
    if (!next()) return false;
    const RealPoint r{x, y};
    if (!is_marker(r)) {
      if (t == 1) o.setLastPoint(x, y);
      cut_listxy(x, y);
      continue;
    }
    const int c = code_of(r);
    if (!code_in_range(c)) {
      if (!damaged(cut_inq_npct(), "control")) return false;
      continue;
    }
    switch (c) {
      case CC_MACRO:
        cut_listxy(x, y);
        if (!macro()) {
          printc_f_dbg("order file: damaged macro record in the cutting list");
          if (!pass_over_rest()) return false;
        }
        continue;
      case CC_HEAD: {
        const int keep = cut_inq_npct();
        cut_listxy(x, y);
        if (read >= P) break;
        if (!next()) return false;
        // (heads, distance): a number of heads the list can hold (0, which
        // the list reads as one head, is kept as written) and a finite
        // distance.
        const int h = cutl::as_int(x);
        if (h < 0 || h > cutl::kMaxHeads || !std::isfinite(y)) {
          if (!damaged(keep, "head")) return false;
          continue;
        }
        cut_listxy(x, y);
        continue;
      }
      case CC_TEXT:
      case CC_FEED:
        t = 0;
        cut_listxy(x, y);
        break;
      case CC_TEXT_END:
      case CC_FEED_END:
      case CC_HEAD_END:
        t = 1;
        cut_listxy(x, y);
        break;
      case CC_MAT_ABOVE:
      case CC_MAT_IN: {
        // Decided by the record the list ends with: a switch there is
        // replaced, a marker that opens something drops the switch.
        const int cnt = cut_inq_npct();
        const RealPoint* l = cut_get_ct_list();
        bool keep = true;
        if (cnt > 0 && l && is_marker(l[cnt - 1])) {
          const int pc = code_of(l[cnt - 1]);
          if (pc == CC_MAT_ABOVE || pc == CC_MAT_IN)
            cut_delxy(cnt, cnt);
          else if (!is_closing_code(pc))
            keep = false;
        }
        if (keep) {
          o.setInmat(c == CC_MAT_IN ? 1 : 0);
          cut_listxy(x, y);
        }
        break;
      }
      default:
        cut_listxy(x, y);
        break;
    }
  }
  // A list ends at a closed record: trailing open markers go.
  const RealPoint* l = cut_get_ct_list();
  const int cnt = l ? cut_inq_npct() : 0;
  for (int i = cnt - 1; i >= 0; --i) {
    if (!is_marker(l[i])) break;
    if (is_closing_code(code_of(l[i]))) {
      if (i + 1 < cnt) cut_delxy(i + 2, cnt);
      break;
    }
  }
  return true;
}

// The summary's end: lines up to the "**********" line, then one empty line.
bool skip_summary(In& in) {
  int empty = 0;
  for (;;) {
    if (!in.next()) return false;
    if (in.line.empty()) {
      if (++empty > 5) return false;
      continue;
    }
    empty = 0;
    if (in.line.compare(0, 10, u"**********") == 0) break;
  }
  if (!in.next()) return false;
  if (!in.line.empty()) in.put_back();
  return true;
}

// Message text by number with its "%s" places filled in order.
std::u16string message_with(long number, std::initializer_list<std::u16string_view> args) {
  wchar16 buf[512];
  std::u16string t = c_get_mess(number, 512, buf) >= 0 ? std::u16string(buf) : std::u16string();
  for (std::u16string_view a : args) {
    size_t p = t.find(u"%s");
    if (p == std::u16string::npos) break;
    t.replace(p, 2, a);
  }
  return t;
}

bool ends_with_ord(const std::u16string& s) {
  if (s.size() < 4) return false;
  return bk::upper(s.substr(s.size() - 4)) == u".ORD";
}

}  // namespace

// ---------------------------------------------------------------- writing

int VexoOrder::Write(const wchar16* name, int) {
  if (nopl_ <= 3) return 0;
  const std::u16string file = name ? name : u"";
  if (!ordlife::safe_file_name(file)) {
    ordlife::refuse_name(file);
    return -1;
  }
  const std::u16string base = ends_with_ord(file) ? file.substr(0, file.size() - 4) : file;
  // The copy is written in the Orders folder itself, so that taking the
  // final name is a rename within one folder.
  const std::u16string temp = bk::global_name(base + u"_TEMP.ORD", VXF_ORDERS);
  const std::u16string final_path = bk::global_name(file, VXF_ORDERS);
  const int r = WrOrder(temp.c_str(), final_path.c_str());
  if (r == -1) return -1;
  if (r != 0) {
    FileRemove(temp.c_str());
    return ORD_WRITE_FAILED;
  }
  if (FileRename(temp.c_str(), final_path.c_str(), 1) != 0) {
    cd_message_t(1, message_with(7440, {temp, final_path}).c_str());
    printc_f_dbg("Cannot rename temporary order file %s to %s", bk::to_utf8(temp).c_str(),
                 bk::to_utf8(final_path).c_str());
    return ORD_RENAME_FAILED;
  }
  return 0;
}

int VexoOrder::WriteInf(BkFile* file) {
  ordrec::Writer w(file);
  areplt_ = nopl_ > 0 && opl_ ? std::fabs(float(geo_clock(opl_, nopl_))) : 0.0f;
  const float util = ordfig::nest_util_of(*this);
  if (nopl_ > 0 && kodfrm_ < 0) kodfrm_ = 1;
  w.line(frms, "Order_Attributes");
  ordrec::write_attr_list(w, attrs_);
  if (nopl_ <= 0 && kodfrm_ < 0) return -1;
  w.line(frms, "Plate Info");
  w.line(frmd2f, nesplt_, kodfrm_, double(dis_[0]));
  w.line(frms, bk::line8(namfrm_).c_str());
  w.line(frmf4, double(frm_.x), double(frm_.y), double(areplt_), double(util));
  w.line(frms, "Unique_Parts");
  w.line(frmd, int(uparts_.size()));
  for (const auto& p : uparts_) w.check(p->WriteInf(file) == 0);
  w.line(frms, "Nested_Parts");
  w.line(frmd, int(nparts_.size()));
  for (const auto& p : nparts_) w.check(p->WriteInf(file) == 0);
  w.line(frms, bk::to_utf8(kEndOfSummary).c_str());
  w.line("\r\n");
  return w.ok ? 0 : ORD_WRITE_FAILED;
}

int VexoOrder::WrOrder(const wchar16* tempPath, const wchar16* finalPath) {
  BkFile* f = tempPath ? FileCreateText(tempPath, 0) : nullptr;
  if (!f) {
    c_xerror(63, finalPath ? finalPath : u"");
    return -1;
  }
  ordrec::Writer w(f);
  w.check(FileWriteBOM(f) == 1);
  if (dis_[0] > 1e20f) dis_[0] = 100;
  if (dis_[5] > 1e20f) dis_[5] = 100;
  if (nparts_.empty()) setDrv(nullptr, 0);

  w.line(frml, kVersion);
  w.line(frmd, orderType_);
  w.line(frms, bk::to_utf8(ss_get_date()).c_str());
  w.line(frms, bk::to_utf8(ss_get_time()).c_str());
  w.line(frms, bk::line8(date_).c_str());
  w.line(frms, bk::line8(time_).c_str());
  w.line(frms, bk::line8(material_).c_str());
  w.line(frmf1, double(thickness_));
  w.line(frms, bk::line8(macType_).c_str());
  w.check(WriteInf(f) == 0);

  w.line(frmf2, double(floff_), double(ploff_));
  w.line(frmf3, double(enoff_), double(ploffm_), double(enoffm_));
  w.line(frmf2, double(offplm_), double(offplt_));
  w.line(frms, "CheckSumm");
  w.line(frmf2d, double(csX_), double(csY_), csN_);
  w.line(frms, "Nested_Plate_Information");
  if (nopl_ > 0 && kodfrm_ < 0) kodfrm_ = 1;
  w.line(frmd2, nesplt_, kodfrm_);
  w.line(frms, bk::line8(namfrm_).c_str());
  w.line(frmf3, double(frm_.x), double(frm_.y), double(areplt_));
  w.line(frmd2, ndrive_, nsolid_);
  w.line(frmd2, isegd_, isegs_);
  w.line(frmf2, double(usegd_), double(usegs_));
  w.line(frmd2, kont_, npaves_);
  w.line(frmd, nopl_);
  write_points(w, opl_, nopl_);
  w.line(frmd2, nrmplt_, nplt_);
  write_points(w, plt_, nplt_);
  w.line(frmf2, double(offdrv_), double(aredrv_));
  w.line(frmd2, inpdrv_, intdrv_);
  w.line(frmd, ndrv_);
  write_points(w, drv_, ndrv_);
  w.line(frmdf2, nheads_, double(pnshead_.x), double(pnshead_.y));
  w.line(frmdf, grain_, double(agrain_));
  w.line(frmd2, kc_[0], kc_[1]);
  w.line(frms, "Leads_descriptions");
  for (const CUTSETDSC& d : leads_) write_lead(w, d);
  w.line(frmdf, 1, 0.0);
  w.line(frmd3, macrun_, mafram_, maentr_);
  w.line(frmd4, mamark_, macomp_, masens_, madril_);
  w.line(frms, bk::line8(macnam_).c_str());
  w.line(frms, bk::line8(comment_).c_str());
  w.line(frmf2, double(ctl_.x), double(ctl_.y));
  w.line(frmd3, nbInOut_[0], nbInOut_[1], inout_);
  w.line(frmd2, kutinout_[0], kutinout_[1]);
  w.line(frmd2, modcut_, nentry_);
  w.line(frmf3, double(dis_[0]), double(dis_[1]), double(dis_[2]));
  w.line(frmf2, double(dis_[3]), double(dis_[4]));
  w.line(frmf2, double(dis_[5]), double(dis_[6]));

  w.line(frms, "Unique_Parts");
  w.line(frmd, int(uparts_.size()));
  for (const auto& p : uparts_) {
    if (!w.ok) break;
    w.check(p->Write(f) == 0);
  }
  w.line(frms, "Nested_Parts");
  w.line(frmd, int(nparts_.size()));
  for (const auto& p : nparts_) w.check(p->Write(f) == 0);
  w.line(frms, "Unique_Groups");
  w.line(frmd, int(groups_.size()));
  for (const auto& g : groups_) w.check(g->Write(f) == 0);
  w.line(frms, "Order_Geometry");
  w.line(frmd, int(geo_.size()));
  for (size_t j = 0; j < geo_.size() && w.ok; ++j) w.check(write_geo_item(f, geo_[j], int(j)) == 1);
  w.line(frms, "Cutting_List");
  w.line(frmf2, double(lastPoint_.x), double(lastPoint_.y));
  write_cut_list(w);
  w.line(frms, "Autocut parameters");
  w.line(frmf3, double(auF_[0]), double(auF_[1]), double(auF_[2]));
  w.line(frmd3, auN_[0], auN_[1], auN_[2]);
  w.line(frmd3, auN_[3], auN_[4], auN_[5]);
  w.line(frmd, auN_[6]);
  w.probe();
  const int closed = FileClose(f);
  return w.ok && closed == 0 ? 0 : ORD_WRITE_FAILED;
}

int VexoOrder::write_geo_item(BkFile* file, const GEOITEM* item, int j) {
  return write_geo_itemIO(file, const_cast<GEOITEM*>(item), j);
}

int VexoOrder::read_geo_item(BkFile* file, GEOITEM* item) { return read_geo_itemIO(file, item); }

// ---------------------------------------------------------------- reading

int VexoOrder::Read(const wchar16* path, int module) { return ReadOrderU(path, module); }

int VexoOrder::ReadOrderU(const wchar16* path, int module) {
  BkFile* f = path && *path ? FileOpenText(path, 0) : nullptr;
  if (!f) return -1;
  bk::FileCloser closer{f};
  utl_set_ai_Gen(2, name_.c_str());
  In in(f);

  long v = 0;
  if (!in.scan(1, frml_r, &v)) return 1;
  v = n_get_full_date(v);
  if (v == 19942606) v = 19940626;
  // Only the layout of versions after 20020809 is read here, and never a
  // version newer than this program writes.
  if (v > kVersion || v <= 20020809) return 1;
  issue_ = int(v);

  std::u16string text;
  if (!in.scan(1, frmd_r, &orderType_) || !in.skip(2)) return 1;
  if (!in.text(date_) || !in.text(time_) || !in.text(text)) return 1;
  float thick = 0;
  if (!in.scan(1, frmf1_r, &thick)) return 1;
  setOrderMaterial(text);
  setOrderThickness(thick);
  auto read_attributes = [&]() -> bool {
    int a = 0;
    return in.count(a) && ordrec::read_attrs(f, a, attrs_);
  };
  if (v > 20030810) {
    if (!in.text(macType_) || !in.skip() || !read_attributes()) return 1;
  }
  if (v >= 20030819 && !skip_summary(in)) return 1;

  if (!in.scan(2, frmf2_r, &floff_, &ploff_)) return 1;
  if (!in.scan(3, frmf3_r, &enoff_, &ploffm_, &enoffm_)) return 1;
  if (!in.scan(2, frmf2_r, &offplm_, &offplt_)) return 1;
  if (!in.skip() || !in.scan(3, frmf2d_r, &csX_, &csY_, &csN_)) return 1;
  if (!in.skip() || !in.scan(2, frmd2_r, &nesplt_, &kodfrm_)) return 1;
  if (!in.text(namfrm_)) return 1;
  RealPoint frm{0, 0};
  if (!in.scan(3, frmf3_r, &frm.x, &frm.y, &areplt_)) return 1;
  if (!in.scan(2, frmd2_r, &ndrive_, &nsolid_)) return 1;
  if (!in.scan(2, frmd2_r, &isegd_, &isegs_)) return 1;
  if (!in.scan(2, frmf2_r, &usegd_, &usegs_)) return 1;
  if (!in.scan(2, frmd2_r, &kont_, &npaves_)) return 1;
  int n = 0;
  std::vector<RealPoint> pts;
  if (!in.count(n) || !read_points(in, n, pts)) return 1;
  setFrameP(n, pts.data());
  frm_ = frm;
  if (n > 0 && kodfrm_ < 0) kodfrm_ = 1;
  int nr = 0;
  if (!in.scan(2, frmd2_r, &nr, &n) || !ordrec::valid_count(n) || !read_points(in, n, pts)) return 1;
  nrmplt_ = nr;
  setNplt(0);
  setNplt(n);
  if (nplt_ == n)
    for (int i = 0; i < n; ++i) plt_[i] = pts[size_t(i)];
  if (!in.scan(2, frmf2_r, &offdrv_, &aredrv_)) return 1;
  if (!in.scan(2, frmd2_r, &inpdrv_, &intdrv_)) return 1;
  if (!in.count(n) || !read_points(in, n, pts)) return 1;
  setDrv(pts.data(), n);
  if (!in.scan(3, frmdf2_r, &nheads_, &pnshead_.x, &pnshead_.y)) return 1;
  if (!in.scan(2, frmdf_r, &grain_, &agrain_)) return 1;
  if (v <= 20030810 && !in.text(macType_)) return 1;
  if (!in.scan(2, frmd2_r, &kc_[0], &kc_[1])) return 1;
  if (!in.skip()) return 1;
  CUTSETDSC leads[4];
  std::memcpy(leads, leads_, sizeof leads);
  for (CUTSETDSC& d : leads)
    if (!read_lead(in, d)) return 1;
  repair_leads(leads);
  std::memcpy(leads_, leads, sizeof leads);
  if (!in.scan(2, frmdf_r, &hddistN_, &hddistD_)) return 1;
  utl_set_ai_float("GEN17", float(hddistN_));
  utl_set_ai_float("GEN19", hddistD_);
  if (!in.scan(3, frmd3_r, &macrun_, &mafram_, &maentr_)) return 1;
  if (v < 20020811) {
    madril_ = 0;
    if (!in.scan(3, frmd3_r, &mamark_, &macomp_, &masens_)) return 1;
  } else if (!in.scan(4, frmd4_r, &mamark_, &macomp_, &masens_, &madril_)) {
    return 1;
  }
  if (!in.text(macnam_) || !in.text(comment_)) return 1;
  if (!in.scan(2, frmf2_r, &ctl_.x, &ctl_.y)) return 1;
  if (!in.scan(3, frmd3_r, &nbInOut_[0], &nbInOut_[1], &inout_)) return 1;
  if (!in.scan(2, frmd2_r, &kutinout_[0], &kutinout_[1])) return 1;
  if (!in.scan(2, frmd2_r, &modcut_, &nentry_)) return 1;
  if (!in.scan(3, frmf3_r, &dis_[0], &dis_[1], &dis_[2])) return 1;
  if (!in.scan(2, frmf2_r, &dis_[3], &dis_[4])) return 1;
  if (!in.scan(2, frmf2_r, &dis_[5], &dis_[6])) return 1;
  if (v <= 20030810 && (!in.skip() || !read_attributes())) return 1;

  if (!in.skip() || !in.count(n)) return 1;
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<UPart>();
    if (p->Read(f, module) != 0) return 1;
    uparts_.push_back(std::move(p));
  }
  if (!in.skip() || !in.count(n)) return 1;
  if (n == 0) setDrv(nullptr, 0);
  npart_revision_bump();
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<NPart>();
    if (p->Read(f) != 0) return 1;
    nparts_.push_back(std::move(p));
  }
  if (!in.skip() || !in.count(n)) return 1;
  for (int i = 0; i < n; ++i) {
    auto g = std::make_unique<UGroup>();
    if (g->Read(f) != 0) return 1;
    groups_.push_back(std::move(g));
  }
  if (!in.skip() || !in.count(n) || !ordrec::read_items(f, n, geo_, "order,readgeo")) return 1;
  if (!in.skip() || !in.scan(2, frmf2_r, &lastPoint_.x, &lastPoint_.y)) return 1;
  int P = 0;
  if (!in.count(P)) return 1;
  if (P < 8) {
    ini_cutList(0, 0, 0);
    // A count that the writer never gives: its lines are passed over.
    if (!in.skip(P)) return 1;
  } else if (!read_cut_list(in, P, *this)) {
    return 1;
  }
  if (v > 20030522) {
    if (!in.skip()) return 1;
    if (!in.scan(3, frmf3_r, &auF_[0], &auF_[1], &auF_[2])) return 1;
    if (!in.scan(3, frmd3_r, &auN_[0], &auN_[1], &auN_[2])) return 1;
    if (!in.scan(3, frmd3_r, &auN_[3], &auN_[4], &auN_[5])) return 1;
  }
  if (v > 20030819) {
    // The last value may be missing at the end of the file: the order keeps
    // its own value then.
    int last = 0;
    if (in.next() && bk_sscanf(in.line.c_str(), frmd_r, &last) == 1) auN_[6] = last;
  }
  return 0;
}

int VexoOrder::ReadMatTik(const wchar16* path, wchar16* material, int cap, float* thickness) {
  BkFile* f = path && *path ? FileOpenText(path, 0) : nullptr;
  if (!f) return -1;
  bk::FileCloser closer{f};
  In in(f);
  long v = 0;
  std::u16string mat;
  float t = 0;
  if (!in.scan(1, frml_r, &v) || !in.skip(5) || !in.text(mat) || !in.scan(1, frmf1_r, &t)) return -1;
  if (material && cap > 0) u16ncpy0(material, mat.c_str(), size_t(cap));
  if (thickness) *thickness = t;
  return 0;
}

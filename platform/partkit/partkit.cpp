#include "partkit.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "basekit.h"
#include "corekit.h"
#include "planekit.h"
#include "viewkit.h"

namespace {

std::unique_ptr<VexoModel> g_model, g_summary;
std::u16string g_filter_material;
float g_filter_thickness = 0;

constexpr int kMaxParts = VX_MAX_FILE_COUNT;
constexpr int kMaxAttrs = 10000;

bool read_line(BkFile* f, std::u16string& s) { return bk::get_line(f, s); }

std::u16string fold(std::u16string_view s) { return bk::upper(s); }

// The file of a model name in the Models folder: the name with ".mod"
// added unless it ends in it, the extension's case as the file on disk has
// it ("B.MOD" for "B"); a name that is itself a file of the folder is
// taken as it stands.
std::u16string file_name_of(std::u16string_view name) {
  std::u16string base(name);
  if (base.size() > 4 && bk::upper(std::u16string_view(base).substr(base.size() - 4)) == u".MOD")
    base.resize(base.size() - 4);
  wchar16 buf[VX_MAX_PATH];
  if (file_name_any_case(base.c_str(), u".mod", VXF_MODELS, buf)) return buf;
  const std::u16string as_given(name);
  if (as_given.find(u'.') != std::u16string::npos && file_exists(as_given.c_str(), VXF_MODELS)) return as_given;
  return buf;
}

void copy_out(std::u16string_view s, wchar16* buf, int cap) {
  if (!buf || cap <= 0) return;
  size_t n = std::min(s.size(), size_t(cap - 1));
  std::copy_n(s.data(), n, buf);
  buf[n] = 0;
}

ModelPart* part_of(VexoModel* m, int i) {
  if (!m || i < 0 || size_t(i) >= m->parts.size()) return nullptr;
  return m->parts[size_t(i)].get();
}

int read_model_file(std::u16string_view name, VexoModel& m) {
  if (!partkit::plain_file_name(name)) return MOD_NOT_FOUND;
  const std::u16string file = file_name_of(name);
  int r = partkit::read_file(bk::global_name(file, VXF_MODELS), m);
  if (r == MOD_READ) m.name = file;
  return r;
}

// Core hooks: the core reads, tests and frees models through these.
int hook_read(const wchar16* name, int, int module) { return n_rmodel(name, module); }
void hook_draw() {
  VexoModel* m = g_model.get();
  if (!m) return;
  for (size_t i = 0; i < m->parts.size(); ++i) mod_dropal(0, int(i), nullptr, nullptr, nullptr, nullptr, 0, 1);
}

const bool g_hooks = [] {
  static const KrnDataHooks hooks = {hook_read, mod_is_model, model_free, hook_draw, nullptr};
  krn_set_data_hooks(1, &hooks);
  return true;
}();

}  // namespace

// ---------------------------------------------------------------- ModelPart

ModelPart::ModelPart() {
  static const char16_t* names[] = {u"Assembly", u"Date", u"Drawing", u"ID", u"Created by", u"Keyword"};
  for (int k = 0; k < 6; ++k) attrs_.push_back(std::make_unique<VexoAttribute>(names[k], u"*", k == 1 ? 100 : 0, -1));
}

ModelPart::ModelPart(const ModelPart& o)
    : name_(o.name_), material_(o.material_), thickness_(o.thickness_), grain_(o.grain_), quantity_(o.quantity_),
      contours_(o.contours_), items_(o.items_), bevel_(o.bevel_) {
  for (const auto& a : o.attrs_) attrs_.push_back(std::make_unique<VexoAttribute>(*a));
}

VexoAttribute* ModelPart::getPartAttr(int k) const {
  return k >= 0 && size_t(k) < attrs_.size() ? attrs_[size_t(k)].get() : nullptr;
}

void ModelPart::setPartAttr(int k, VexoAttribute* attr) {
  if (!attr) return;
  if (k >= 0 && size_t(k) < attrs_.size())
    attrs_[size_t(k)].reset(attr);
  else
    attrs_.emplace_back(attr);
}

const PartInternal* ModelPart::getContour(int k) const {
  return k >= 0 && size_t(k) < contours_.size() ? &contours_[size_t(k)] : nullptr;
}

float ModelPart::getPartPerim() const {
  if (contours_.empty()) return 0;
  const auto& p = contours_[0].points();
  return float(geo_lenst_p(reinterpret_cast<const float*>(p.data()), int(p.size())));
}

bool ModelPart::limits(float* xmin, float* ymin, float* xmax, float* ymax) const {
  float x0 = 1e25f, y0 = 1e25f, x1 = -1e25f, y1 = -1e25f;
  for (const auto& c : contours_) {
    float b[4];
    geo_partbox(c.points().data(), int(c.points().size()), &b[0], &b[1], &b[2], &b[3]);
    if (b[0] > b[2]) continue;  // no point
    x0 = std::min(x0, b[0]), y0 = std::min(y0, b[1]);
    x1 = std::max(x1, b[2]), y1 = std::max(y1, b[3]);
  }
  const bool any = x0 <= x1;
  if (xmin) *xmin = any ? x0 : 0;
  if (ymin) *ymin = any ? y0 : 0;
  if (xmax) *xmax = any ? x1 : 0;
  if (ymax) *ymax = any ? y1 : 0;
  return any;
}

int ModelPart::Write(BkFile* f) const {
  bool ok = FileWriteFormat(f, "PART\r\n%s\r\n%s\r\n%.9g %d %d\r\n%d\r\n", bk::line8(name_).c_str(),
                            bk::line8(material_).c_str(), double(thickness_), grain_, quantity_, int(attrs_.size()));
  for (const auto& a : attrs_) {
    VexoAttribute clean(bk::single_line(a->getAttrName()), bk::single_line(a->getAttrValue()), a->getAttrCategory(),
                        a->getAttrFormat());
    ok = clean.Write(f) && ok;
  }
  ok = FileWriteFormat(f, "%d\r\n", int(contours_.size())) && ok;
  for (const auto& c : contours_) ok = c.Write(f) && ok;
  ok = FileWriteFormat(f, "ITEMS %d\r\n", int(items_.size())) && ok;
  for (const auto& it : items_) ok = it.Write(f) && ok;
  ok = FileWriteFormat(f, "BEVEL %d\r\n", bevel_) && ok;
  return ok ? 1 : 0;
}

int ModelPart::Read(BkFile* f, int version) {
  std::u16string line, name, material;
  if (!read_line(f, line) || line != u"PART") return 0;
  if (!read_line(f, name) || !read_line(f, material) || !read_line(f, line)) return 0;
  float th = 0;
  int grain = 0, qty = 0, na = -1;
  if (bk_sscanf(line.c_str(), "%f %d %d", &th, &grain, &qty) != 3 || !std::isfinite(th)) return 0;
  if (!read_line(f, line) || bk_sscanf(line.c_str(), "%d", &na) != 1 || na < 0 || na > kMaxAttrs) return 0;
  std::vector<std::unique_ptr<VexoAttribute>> attrs;
  for (int k = 0; k < na; ++k) {
    auto a = std::make_unique<VexoAttribute>();
    if (!a->Read(f)) return 0;
    attrs.push_back(std::move(a));
  }
  int nc = -1;
  if (!read_line(f, line) || bk_sscanf(line.c_str(), "%d", &nc) != 1 || nc < 0 || nc > kMaxParts) return 0;
  std::vector<PartInternal> cs;
  for (int k = 0; k < nc; ++k) {
    PartInternal c;
    if (!c.Read(f)) return 0;
    cs.push_back(std::move(c));
  }
  std::vector<ModelItem> items;
  int bevel = 0;
  if (version >= 2) {
    int ni = -1;
    if (!read_line(f, line) || bk_sscanf(line.c_str(), "ITEMS %d", &ni) != 1 || ni < 0 || ni > kMaxParts) return 0;
    for (int k = 0; k < ni; ++k) {
      ModelItem it;
      if (!it.Read(f)) return 0;
      items.push_back(std::move(it));
    }
    if (!read_line(f, line) || bk_sscanf(line.c_str(), "BEVEL %d", &bevel) != 1 || bevel < 0 || bevel > 1) return 0;
  }
  name_ = std::move(name);
  material_ = std::move(material);
  thickness_ = th;
  grain_ = grain;
  quantity_ = qty;
  attrs_ = std::move(attrs);
  contours_ = std::move(cs);
  items_ = std::move(items);
  bevel_ = bevel;
  return 1;
}

bool ModelPart::operator==(const ModelPart& o) const {
  if (name_ != o.name_ || material_ != o.material_ || thickness_ != o.thickness_ || grain_ != o.grain_ ||
      quantity_ != o.quantity_ || attrs_.size() != o.attrs_.size() || !(contours_ == o.contours_) ||
      !(items_ == o.items_) || bevel_ != o.bevel_)
    return false;
  for (size_t k = 0; k < attrs_.size(); ++k)
    if (!(*attrs_[k] == *o.attrs_[k])) return false;
  return true;
}

// ---------------------------------------------------------------- ModelItem

int ModelItem::Write(BkFile* f) const {
  const int n = isText() ? 0 : int(pairs.size() / 2);
  bool ok = FileWriteFormat(f, "ITEM %d %d %d %d\r\n", kind, code, pen, n);
  if (isText()) {
    ok = FileWriteFormat(f, "%.9g %.9g %.9g %.9g %d\r\n", double(reals[0]), double(reals[1]), double(reals[2]),
                         double(reals[3]), mirror) && ok;
    ok = FileWriteFormat(f, "%s\r\n", bk::line8(text).c_str()) && ok;
  } else {
    for (int k = 0; k < n; ++k)
      ok = FileWriteFormat(f, frmf2, double(pairs[2 * size_t(k)]), double(pairs[2 * size_t(k) + 1])) && ok;
  }
  return ok ? 1 : 0;
}

int ModelItem::Read(BkFile* f) {
  std::u16string line;
  int k = 0, c = 0, p = 0, n = -1;
  if (!read_line(f, line) || bk_sscanf(line.c_str(), "ITEM %d %d %d %d", &k, &c, &p, &n) != 4) return 0;
  // Kinds of the drawing only; a count is checked before anything is kept.
  if (k < 1 || k > 28 || n < 0 || n > kMaxParts || p < -32768 || p > 32767) return 0;
  ModelItem it;
  it.kind = k;
  it.code = c;
  it.pen = p;
  if (it.isText()) {
    float r[4];
    int m = 0;
    if (!read_line(f, line) || bk_sscanf(line.c_str(), "%f %f %f %f %d", &r[0], &r[1], &r[2], &r[3], &m) != 5) return 0;
    for (float v : r)
      if (!std::isfinite(v)) return 0;
    std::copy(r, r + 4, it.reals);
    it.mirror = m;
    if (!read_line(f, it.text)) return 0;
  } else {
    it.pairs.reserve(2 * size_t(n));
    for (int j = 0; j < n; ++j) {
      float x, y;
      if (!read_line(f, line) || bk_sscanf(line.c_str(), "%f %f", &x, &y) != 2) return 0;
      if (!std::isfinite(x) || !std::isfinite(y)) return 0;
      it.pairs.push_back(x);
      it.pairs.push_back(y);
    }
  }
  *this = std::move(it);
  return 1;
}

bool ModelItem::operator==(const ModelItem& o) const {
  return kind == o.kind && code == o.code && pen == o.pen && pairs == o.pairs && std::equal(reals, reals + 4, o.reals) &&
         mirror == o.mirror && text == o.text;
}

int VexoModel::find(std::u16string_view part, bool fold_case) const {
  const std::u16string want = fold_case ? fold(part) : std::u16string(part);
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto& n = parts[i]->getPartName();
    if (fold_case ? fold(n) == want : n == want) return int(i);
  }
  return -1;
}

// ---------------------------------------------------------------- files

namespace partkit {

VexoModel* current() { return g_model.get(); }
VexoModel* summary() { return g_summary.get(); }

bool plain_file_name(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c < 0x20 || c == u':') return false;
  return true;
}

int read_file(std::u16string_view path, VexoModel& out) {
  BkFile* f = FileOpenText(std::u16string(path).c_str(), 0);
  if (!f) return MOD_NOT_FOUND;
  bk::FileCloser closer{f};
  std::u16string line, config;
  int version = 0, n = -1;
  if (!read_line(f, line) || line.rfind(u"VEXO5 MODEL\t", 0) != 0 ||
      bk_sscanf(line.c_str() + 12, "%d", &version) != 1 || version < 1 || version > MODEL_FILE_VERSION)
    return MOD_REFUSED;
  if (!read_line(f, config) || !read_line(f, line) || bk_sscanf(line.c_str(), "%d", &n) != 1 || n < 0 ||
      n > kMaxParts)
    return MOD_REFUSED;
  VexoModel m;
  m.config = std::move(config);
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<ModelPart>();
    if (!p->Read(f, version)) return MOD_REFUSED;
    m.parts.push_back(std::move(p));
  }
  if (!read_line(f, line) || line != u"END") return MOD_REFUSED;  // truncated
  out.config = std::move(m.config);
  out.parts = std::move(m.parts);
  out.changed = false;
  return MOD_READ;
}

bool write_file(std::u16string_view path, const VexoModel& m) {
  return bk::write_whole_file(path, bk_get_plain_files(), [&](BkFile* f) {
    FileWriteFormat(f, "VEXO5 MODEL\t%d\r\n%s\r\n%d\r\n", MODEL_FILE_VERSION, bk::line8(m.config).c_str(),
                    int(m.parts.size()));
    for (const auto& p : m.parts) p->Write(f);
    FileWriteFormat(f, "END\r\n");
  });
}

void set_current(std::unique_ptr<VexoModel> m) { g_model = std::move(m); }

std::vector<std::u16string> all_attr_values(int k) {
  std::vector<std::u16string> out;
  std::unordered_set<std::u16string> seen;
  if (!g_model) return out;
  for (const auto& p : g_model->parts)
    if (VexoAttribute* a = p->getPartAttr(k))
      if (seen.insert(a->getAttrValue()).second) out.push_back(a->getAttrValue());
  return out;
}

void set_part_filter(std::u16string_view material, float thickness) {
  g_filter_material = material;
  g_filter_thickness = thickness;
}

std::vector<std::u16string> filtered_summary_parts() {
  std::vector<std::u16string> out;
  if (!g_summary) return out;
  const bool any_mat = g_filter_material.empty() || g_filter_material == u"*";
  const std::u16string want = fold(g_filter_material);
  for (const auto& p : g_summary->parts) {
    if (!any_mat && fold(p->getPartMaterial()) != want) continue;
    if (g_filter_thickness > 0 && std::fabs(p->getPartThickness() - g_filter_thickness) > 0.001f) continue;
    out.push_back(p->getPartName());
  }
  return out;
}

}  // namespace partkit

int mod_get_all_part_attr_values(int k, std::vector<std::u16string>& values) {
  values = partkit::all_attr_values(k);
  return int(values.size());
}

int Get_Part_Attr(const wchar16* name, wchar16* material, int cap, float* thickness, int* grain, int* quantity,
                  std::vector<VexoAttribute*>* attrs) {
  const int i = name ? mod_part_number(name) : -1;
  ModelPart* p = mod_part(i);
  if (!p) return -1;
  copy_out(p->getPartMaterial(), material, cap);
  if (thickness) *thickness = p->getPartThickness();
  if (grain) *grain = p->getPartGrain();
  if (quantity) *quantity = p->getPartQuantity();
  if (attrs)
    for (int k = 0; k < p->getPartAttrNumber(); ++k)
      if (VexoAttribute* a = p->getPartAttr(k)) attrs->push_back(new VexoAttribute(*a));
  return 0;
}

std::vector<ModelListRow> model_list_parts(std::u16string_view material, float thickness) {
  std::vector<ModelListRow> rows;
  if (!g_model) return rows;
  const std::u16string none = GetVexoMessage(49);
  const bool any_mat = material.empty() || material == u"*" || (!none.empty() && fold(material) == fold(none));
  const bool any_th = thickness <= 0 || thickness >= 9999;
  const std::u16string want = fold(material);
  for (size_t i = 0; i < g_model->parts.size(); ++i) {
    const ModelPart& p = *g_model->parts[i];
    if (!any_mat && fold(p.getPartMaterial()) != want) continue;
    if (!any_th && std::fabs(p.getPartThickness() - thickness) > 0.001f) continue;
    rows.push_back({p.getPartName(), p.getPartThickness(), int(i)});
  }
  return rows;
}

int getFilterInfModParts(const wchar16* model, std::vector<std::u16string>& parts) {
  parts.clear();
  if (inf_rmodel(model, 0) != MOD_READ) return -1;
  parts = partkit::filtered_summary_parts();
  return int(parts.size());
}

// ---------------------------------------------------------------- flat calls

extern "C" {

int n_rmodel(const wchar16* name, int) {
  (void)g_hooks;
  if (!name) return MOD_NOT_FOUND;
  auto m = std::make_unique<VexoModel>();
  int r = read_model_file(name, *m);
  if (r == MOD_NOT_FOUND)
    ErrMsg(1, "The model %s cannot be opened", bk::to_utf8(name).c_str());
  else if (r == MOD_REFUSED)
    ErrMsg(1, "The model %s is damaged or was written by a newer version; it was not read",
           bk::to_utf8(name).c_str());
  if (r != MOD_READ) return r;
  g_model = std::move(m);
  krn_set_current_model_name(g_model->name.c_str());
  return MOD_READ;
}

int n_wmodel(int) {
  if (!g_model) return 0;
  if (g_model->readonly) return -2;
  if (!partkit::plain_file_name(g_model->name)) return -1;
  if (!partkit::write_file(bk::global_name(g_model->name, VXF_MODELS), *g_model)) {
    ErrMsg(1, "The model %s could not be written; the file keeps its former contents",
           bk::to_utf8(g_model->name).c_str());
    return -1;
  }
  g_model->changed = false;
  return 0;
}

int n_wmodel_full(int mode) {
  if (!g_model || (mode == 0 && !g_model->changed)) return 0;
  return n_wmodel(mode);
}

void model_free(void) { g_model.reset(); }
int mod_is_model(void) { return g_model ? 1 : 0; }

void get_model_name(wchar16* buf, int cap) { copy_out(g_model ? g_model->name : std::u16string(), buf, cap); }

void set_model_changed(int changed) {
  if (g_model) g_model->changed = changed != 0;
}
int get_model_changed(void) { return g_model && g_model->changed ? 1 : 0; }
int get_model_readonly(void) { return g_model && g_model->readonly ? 1 : 0; }
int model_ndets(void) { return g_model ? int(g_model->parts.size()) : -1; }

ModelPart* mod_part(int i) { return part_of(g_model.get(), i); }

int mod_part_number(const wchar16* name) { return g_model && name ? g_model->find(name) : -1; }
int mod_part_name(const wchar16* name) { return g_model && name ? g_model->find(name, true) : -1; }

int mod_prtnam(int i, wchar16* buf, int cap) {
  ModelPart* p = mod_part(i);
  copy_out(p ? p->getPartName() : std::u16string(), buf, cap);
  return p ? 1 : 0;
}

int mod_set_part_name(int i, const wchar16* name) {
  ModelPart* p = mod_part(i);
  if (!p || !name) return -1;
  int other = g_model->find(name);
  if (other >= 0 && other != i) return -2;
  if (p->getPartName() != name) {
    p->setPartName(name);
    g_model->changed = true;
  }
  return 0;
}

int mod_part_grain(int i) {
  ModelPart* p = mod_part(i);
  return p ? p->getPartGrain() : 0;
}

int n_modlim(int, int i, float* xmin, float* ymin, float* xmax, float* ymax, int, int) {
  ModelPart* p = mod_part(i);
  if (!p) return -1;
  p->limits(xmin, ymin, xmax, ymax);
  return 0;
}

int mod_dropal(int module, int i, float* xmin, float* ymin, float* xmax, float* ymax, int, int draw) {
  ModelPart* p = mod_part(i);
  if (!p) return -1;
  n_modlim(module, i, xmin, ymin, xmax, ymax, 0, 0);
  if (draw) {
    set_color_ind(7);
    for (int k = 0; k < p->getContourCount(); ++k) {
      const auto& pts = p->getContour(k)->points();
      cg_polygon_P(pts.data(), int(pts.size()), 0);
    }
  }
  return 0;
}

int n_lispar(const wchar16* material, float thickness, int** list) {
  if (list) *list = nullptr;
  if (!g_model || !list) return 0;
  const std::u16string want = fold(material ? material : u"");
  std::vector<int> idx;
  for (size_t i = 0; i < g_model->parts.size(); ++i) {
    const ModelPart& p = *g_model->parts[i];
    if (fold(p.getPartMaterial()) == want && std::fabs(p.getPartThickness() - thickness) <= 0.001f)
      idx.push_back(int(i));
  }
  if (idx.empty()) return 0;
  *list = static_cast<int*>(utl_malloc(idx.size() * sizeof(int)));
  if (!*list) return 0;
  std::copy(idx.begin(), idx.end(), *list);
  return int(idx.size());
}

int set_model_part_date_attr(int i, const wchar16* date) {
  ModelPart* p = mod_part(i);
  if (!p || !date) return -1;
  VexoAttribute* a = p->getPartAttr(MODEL_DATE_SLOT);
  if (a && a->getAttrValue() == date) return 0;
  if (a)
    a->setAttrValue(date);  // replaced in place: never a second date attribute
  else
    p->setPartAttr(MODEL_DATE_SLOT, new VexoAttribute(u"Date", date, 100, -1));
  g_model->changed = true;
  return 0;
}

int get_model_part_date_attr(int i, wchar16* buf, int cap) {
  ModelPart* p = mod_part(i);
  VexoAttribute* a = p ? p->getPartAttr(MODEL_DATE_SLOT) : nullptr;
  copy_out(a ? a->getAttrValue() : std::u16string(), buf, cap);
  return a ? 1 : 0;
}

int GetNewModel(wchar16* name) {
  wchar16 buf[65] = {0};
  if (krn_get_text(99884, buf, 65) != 1) return 0;
  std::u16string n = buf;
  const size_t a = n.find_first_not_of(u' '), b = n.find_last_not_of(u' ');
  n = a == std::u16string::npos ? std::u16string() : n.substr(a, b - a + 1);
  if (!partkit::plain_file_name(n)) {
    krn_cd_message(1, 99885);
    return 0;
  }
  copy_out(n, name, 65);
  const std::u16string file = file_name_of(n);
  if (file_exists(file.c_str(), VXF_MODELS)) return n_rmodel(n.c_str(), 0) == MOD_READ ? 2 : 0;
  auto m = std::make_unique<VexoModel>();
  m->name = file;
  m->config = get_config_name() ? get_config_name() : u"";
  if (!partkit::write_file(bk::global_name(file, VXF_MODELS), *m)) {
    ErrMsg(1, "The model %s could not be written", bk::to_utf8(file).c_str());
    return 0;
  }
  g_model = std::move(m);
  krn_set_current_model_name(g_model->name.c_str());
  return 1;
}

int inf_rmodel(const wchar16* name, int) {
  if (!name) return MOD_NOT_FOUND;
  auto m = std::make_unique<VexoModel>();
  int r = read_model_file(name, *m);
  if (r == MOD_READ) g_summary = std::move(m);
  return r;
}

void inf_model_free(void) { g_summary.reset(); }
int inf_mod_is_model(void) { return g_summary ? 1 : 0; }
int inf_mod_part_number(const wchar16* name) { return g_summary && name ? g_summary->find(name) : -1; }

int inf_mod_part_material(int i, wchar16* buf, int cap) {
  ModelPart* p = part_of(g_summary.get(), i);
  copy_out(p ? p->getPartMaterial() : std::u16string(), buf, cap);
  return p ? 1 : 0;
}

float inf_mod_part_thickness(int i) {
  ModelPart* p = part_of(g_summary.get(), i);
  return p ? p->getPartThickness() : 0;
}

int inf_mod_part_qunet(int i) {
  ModelPart* p = part_of(g_summary.get(), i);
  return p ? p->getPartQuantity() : 0;
}

}  // extern "C"

// Unique parts, placements, groups and the part and placement summaries,
// with their text records in the order file.
#include <map>
#include <cmath>
#include <cstring>

#include "order.h"
#include "ordrecords.h"
#include "pending_calls.h"
#include "prefkit.h"

namespace ordrec {

// The memory is zeroed so that an item whose record fails halfway can go straight to free_item
// with its unread fields at zero or null.
GEOITEM* new_item() {
  auto* g = static_cast<GEOITEM*>(utl_malloc(sizeof(GEOITEM)));
  if (g) std::memset(g, 0, sizeof(GEOITEM));
  return g;
}

// Two steps in a fixed order: geo_free_item needs the struct still allocated, and utl_free then
// returns the struct itself, matching the utl_malloc in new_item. Null is accepted and ignored.
void free_item(GEOITEM* item) {
  if (!item) return;
  geo_free_item(item);
  utl_free(item);
}

// Items are appended one by one and belong to the caller's vector from then on. On a failure the
// item in hand is released, but those already appended stay in the vector, so the caller must
// still free them.
bool read_items(BkFile* file, int n, std::vector<GEOITEM*>& items, const char* tag) {
  for (int j = 0; j < n; ++j) {
    GEOITEM* g = new_item();
    if (!g) {
      NoMem(tag);
      return false;
    }
    // read_geo_itemIO reports success as 1, unlike the Read methods below, which return 0 for
    // success.
    if (read_geo_itemIO(file, g) != 1) {
      free_item(g);
      return false;
    }
    items.push_back(g);
  }
  return true;
}

}  // namespace ordrec

namespace {

using ordrec::next_line;
using ordrec::read_count;
using ordrec::Writer;

std::unique_ptr<VexoAttribute> default_part_attr(int k) { return ordrec::default_attr(getUserPartAttr(k)); }

// Points of a contour as one array (for the plane-geometry calls).
std::vector<RealPoint> contour_points(const PartInternal& c) { return c.points(); }

// Reads the name and model lines and the four counts of a part record.
bool read_head(BkFile* file, std::u16string& name, std::u16string& model, int v[4]) {
  std::u16string line;
  if (!next_line(file, name) || !next_line(file, model)) return false;
  // All four numbers must be present; a shorter line fails the whole record.
  return next_line(file, line) && bk_sscanf(line.c_str(), "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]) == 4;
}

}  // namespace

// ---------------------------------------------------------------- attributes

PartAttributes::PartAttributes() {
  // Six slots are created up front because UPart::slot, setSlot and the date accessors work only
  // with at least six attributes.
  for (int k = 0; k < 6; ++k) attrs_.push_back(default_part_attr(k));
}

VexoAttribute* PartAttributes::getUPartAttr(int k) const { return ordrec::at(attrs_, k); }
void PartAttributes::setUPartAttr(int k, VexoAttribute* attr) { ordrec::put_at(attrs_, k, attr); }
void PartAttributes::addUPartAttr(VexoAttribute* attr) { ordrec::append(attrs_, attr); }

// Fills the list only when it is empty, so attributes already read or set are never mixed with
// defaults.
void PartAttributes::addDefaultPartAttrib() {
  if (!attrs_.empty()) return;
  for (int k = 0; k < 6; ++k) attrs_.push_back(default_part_attr(k));
}

// Turns the bool of the list reader into the 0 for success, 1 for failure convention that the part
// readers test for.
int PartAttributes::readAttributes(BkFile* file) { return ordrec::read_attr_list(file, attrs_) ? 0 : 1; }

int PartAttributes::writeAttributes(BkFile* file) const {
  Writer w(file);
  ordrec::write_attr_list(w, attrs_);
  return w.ok ? 0 : ORD_WRITE_FAILED;
}

// ---------------------------------------------------------------- UPart

UPart::~UPart() {
  // The geometry items are raw pointers from new_item, so they need an explicit release; the
  // contours are held by unique_ptr and go on their own.
  free_geo();
  npart_revision_bump();
}

// The first two arguments are stored crosswise: a is size_[1] and b is size_[0]. setUPartSizeName
// uses the same crossing, so a pair of calls gives back what was set, while Write and Read use the
// plain array order. Null outputs are skipped.
void UPart::getUPartSizeName(float* a, float* b, float* c, float* d) const {
  if (a) *a = size_[1];
  if (b) *b = size_[0];
  if (c) *c = size_[2];
  if (d) *d = size_[3];
}

void UPart::setUPartSizeName(float a, float b, float c, float d) {
  size_[0] = b;
  size_[1] = a;
  size_[2] = c;
  size_[3] = d;
}

// The stored area is returned except for a part named ##dummy_hole whose area is still 0: there it
// is computed from the first contour and kept in area_, so later calls reuse it. Unlike partHoles,
// the sign given by geo_clock is kept.
float UPart::getUPartArea() {
  if (area_ == 0 && name_ == u"##dummy_hole" && !icr_.empty()) {
    const auto& p = icr_[0]->points();
    area_ = geo_clock(p.data(), int(p.size()));
  }
  return area_;
}

// Gives an empty text when the part has fewer than six attributes, so callers need no check of
// their own.
std::u16string UPart::slot(int k) const {
  if (getUPartAttrNumber() < 6) return {};
  return getUPartAttr(k)->getAttrValue();
}

void UPart::setSlot(int k, std::u16string_view v) {
  if (getUPartAttrNumber() < 6) return;
  getUPartAttr(k)->setAttrValue(std::u16string(v));
}

// Attribute 1 holds the date as text in its own format. It is converted to format 12 and parsed as
// one number; a short attribute list, an empty conversion or text that is not a number gives 0.
unsigned long UPart::getUPartIdate() const {
  if (getUPartAttrNumber() < 6) return 0;
  const VexoAttribute* a = getUPartAttr(1);
  std::u16string d = changeDateFormat(a->getAttrValue(), a->getAttrFormat(), 12);
  unsigned long v = 0;
  if (d.empty() || bk_sscanf(d.c_str(), "%lu", &v) != 1) return 0;
  return v;
}

void UPart::setUPartIdate(unsigned long date) {
  if (getUPartAttrNumber() < 6) return;
  VexoAttribute* a = getUPartAttr(1);
  // The reverse of getUPartIdate: the number is taken as format 12 and rewritten in the format the
  // attribute already has, so that format must be set before the date.
  a->setAttrValue(changeDateFormat(bk::format("%lu", date), 12, a->getAttrFormat()));
}

PartInternal* UPart::getUPartIcr(int k) const { return ordrec::at(icr_, k); }
PartInternal* UPart::getUPartIor(int k) const { return ordrec::at(ior_, k); }

// Once contours are loaded their real number wins; ninterns_ counts only while icr_ is empty.
int UPart::getUPartNinterns() const { return icr_.empty() ? ninterns_ : int(icr_.size()); }

// Destroys all contours, so pointers from getUPartIcr and getUPartIor become invalid. The given
// number is then reported until addInternal stores a first contour.
void UPart::setUPartNinterns(int n) {
  icr_.clear();
  ior_.clear();
  ninterns_ = n;
  npart_revision_bump();
}

// Takes ownership of both pointers. The two lists grow together, so index k means the same contour
// in its stored form (icr_) and its nesting form (ior_).
void UPart::addInternal(PartInternal* stored, PartInternal* nesting) {
  icr_.push_back(std::unique_ptr<PartInternal>(stored));
  ior_.push_back(std::unique_ptr<PartInternal>(nesting));
  npart_revision_bump();
}

// Takes ownership of c only when k is in range and 1 is returned; on 0 the caller still owns it.
int UPart::replaceIorInternal(PartInternal* c, int k) {
  if (k < 0 || size_t(k) >= ior_.size()) return 0;
  // Resetting a unique_ptr to the pointer it already holds would delete the object and keep a
  // dangling pointer, hence the comparison.
  if (ior_[size_t(k)].get() != c) ior_[size_t(k)].reset(c);
  npart_revision_bump();
  return 1;
}

GEOITEM* UPart::getUPartGeoItem(int j) const { return ordrec::item_at(items_, j); }

// The part owns the item from here on and releases it in free_geo; null is ignored.
void UPart::addGeo(GEOITEM* item) {
  if (item) items_.push_back(item);
}

void UPart::free_geo() {
  ordrec::free_items(items_);
}

void UPart::setGeoItems(std::vector<GEOITEM*> items) {
  // The old items must be released before the assignment, because the vector holds raw pointers
  // and would drop them without freeing.
  free_geo();
  items_ = std::move(items);
}

// Contour 0 is the outline and later contours are holes; GK_LITTLEHOLE items add round holes by
// their radius. The area returned is net of holes, while the perimeter is that of the outline
// alone. With an outline of 100, a contour hole of 10 and a round hole of radius 1, area is about
// 86.86 and holesArea about 13.14.
void UPart::partHoles(float* area, float* perim, float* holesArea, float* holesPerim) const {
  float a = 0, p = 0, ha = 0, hp = 0;
  for (size_t k = 0; k < icr_.size(); ++k) {
    std::vector<RealPoint> pts = contour_points(*icr_[k]);
    // The absolute value makes the sums independent of the direction in which a contour runs.
    float ca = std::fabs(geo_clock(pts.data(), int(pts.size())));
    float cp = geo_perim(pts.data(), int(pts.size()));
    if (k == 0) {
      a = ca;
      p = cp;
    } else {
      ha += ca;
      hp += cp;
    }
  }
  for (const GEOITEM* g : items_) {
    if (g->intgm != GK_LITTLEHOLE) continue;
    // For this kind of item p1x holds the radius, not a coordinate.
    double r = g->p1x;
    ha += float(M_PI * r * r);
    hp += float(2 * M_PI * r);
  }
  a -= ha;
  if (area) *area = a;
  if (perim) *perim = p;
  if (holesArea) *holesArea = ha;
  if (holesPerim) *holesPerim = hp;
}

int UPart::nHoles() const {
  // The first contour is the outline, so it is not counted: three contours and two little holes
  // give 4.
  int n = int(icr_.size()) - 1;
  for (const GEOITEM* g : items_)
    if (g->intgm == GK_LITTLEHOLE) ++n;
  return n;
}

int UPart::read_geo_item(BkFile* file, GEOITEM* item) { return read_geo_itemIO(file, item); }

int UPart::write_geo_item(BkFile* file, const GEOITEM* item, int j) {
  return write_geo_itemIO(file, const_cast<GEOITEM*>(item), j);
}

// The order of lines is the file format: Read consumes it line by line, and infUPart::ReadOld
// skips the size, area and grain lines by count. A line added or moved here must be changed in
// both.
int UPart::Write(BkFile* file) const {
  Writer w(file);
  if (!w.text(name_) || !w.text(model_)) return ORD_WRITE_FAILED;
  // The counts line ends with a tab and a bare line feed.
  w.line("%d\t%d\t%d\t%d\t\n", noPerModel_, numInOrder_, numUps_, quantPerModel_);
  w.line("%f\t%f\t%f\t%f\r\n", double(size_[0]), double(size_[1]), double(size_[2]), double(size_[3]));
  w.line("%f\t%f\r\n", double(radpa_), double(area_));
  w.line("%d\t%d\t%d\r\n", grain_, priority_, bevel_);
  w.check(writeAttributes(file) == 0);
  w.line("%d\r\n", int(icr_.size()));
  // Contour and item writers report success as 1, whereas writeAttributes reports it as 0, so the
  // comparisons differ on purpose.
  for (const auto& c : icr_) w.check(c->Write(file) == 1);
  w.line("%d\r\n", int(items_.size()));
  for (size_t j = 0; j < items_.size() && w.ok; ++j) w.check(write_geo_item(file, items_[j], int(j)) == 1);
  w.probe();
  return w.ok ? 0 : ORD_WRITE_FAILED;
}

// Writes the short summary record that infUPart::Read takes back: the head, one line with net area
// and outline perimeter, then the attributes. The figures are computed from the geometry by
// partHoles, not taken from area_.
int UPart::WriteInf(BkFile* file) const {
  Writer w(file);
  if (!w.text(name_) || !w.text(model_)) return ORD_WRITE_FAILED;
  float area = 0, perim = 0;
  partHoles(&area, &perim, nullptr, nullptr);
  w.line("%d\t%d\t%d\t%d\r\n", noPerModel_, numInOrder_, numUps_, quantPerModel_);
  w.line("%f\t%f\r\n", double(area), double(perim));
  w.check(writeAttributes(file) == 0);
  return w.ok ? 0 : ORD_WRITE_FAILED;
}

// Fills the part in place, and contours and items are appended to those it already holds, so it
// expects a fresh object. On failure (1) the fields read so far remain set.
int UPart::Read(BkFile* file, int module) {
  std::u16string line;
  int v[4];
  if (!read_head(file, name_, model_, v)) return 1;
  noPerModel_ = v[0], numInOrder_ = v[1], numUps_ = v[2], quantPerModel_ = v[3];
  float s[4];
  if (!next_line(file, line) || bk_sscanf(line.c_str(), "%f %f %f %f", &s[0], &s[1], &s[2], &s[3]) != 4) return 1;
  std::memcpy(size_, s, sizeof s);
  if (!next_line(file, line) || bk_sscanf(line.c_str(), "%f %f", &radpa_, &area_) != 2) return 1;
  if (!next_line(file, line) || bk_sscanf(line.c_str(), "%d %d %d", &grain_, &priority_, &bevel_) != 3) return 1;
  if (readAttributes(file) != 0) return 1;

  // A part needs at least one contour.
  int ncont = 0;
  if (!read_count(file, ncont) || ncont == 0) return 1;
  const float tol = get_UserReal(40);
  for (int k = 0; k < ncont; ++k) {
    auto stored = std::make_unique<PartInternal>();
    if (stored->Read(file) != 1) return 1;
    int n = stored->getInternalSize();
    // A contour without points is consumed from the file but not stored, so the part can end up
    // with fewer contours than the count says.
    if (n == 0) continue;
    RealPoint* pts = nullptr;
    // The nesting outline is not in the file; it is derived from the stored contour with the
    // tolerance and module. The point array comes back allocated and is released with utl_free
    // after copying.
    const int m = geo_ucrtoor_tol(tol, module, stored->points().data(), n, &pts);
    auto nesting = std::make_unique<PartInternal>();
    for (int i = 0; pts && i < m; ++i) nesting->AddXY(pts[i].x, pts[i].y);
    utl_free(pts);
    addInternal(stored.release(), nesting.release());
  }

  int nitems = 0;
  if (!read_count(file, nitems)) return 1;
  return ordrec::read_items(file, nitems, items_, "upart,read") ? 0 : 1;
}

// ---------------------------------------------------------------- infUPart

void infUPart::partHoles(float* area, float* perim, float* holesArea, float* holesPerim) const {
  if (area) *area = area_;
  if (perim) *perim = perim_;
  if (holesArea) *holesArea = holesArea_;
  if (holesPerim) *holesPerim = holesPerim_;
}

int infUPart::readCounts(BkFile* file) {
  int v[4];
  if (!read_head(file, name_, model_, v)) return 1;
  noPerModel_ = v[0], numInOrder_ = v[1], numUps_ = v[2], quantPerModel_ = v[3];
  return 0;
}

int infUPart::Read(BkFile* file, int) {
  std::u16string line;
  if (readCounts(file) != 0) return 1;
  float a = 0, p = 0;
  if (!next_line(file, line) || bk_sscanf(line.c_str(), "%f %f", &a, &p) != 2) return 1;
  area_ = a;
  perim_ = p;
  return readAttributes(file);
}

// Extracts a summary from a full part record as written by UPart::Write. The contours and items
// are parsed and discarded only to leave the file at the start of the next record.
int infUPart::ReadOld(BkFile* file) {
  if (readCounts(file) != 0) return 1;
  // These are the size line, the radpa_ and area_ line, and the grain, priority and bevel line.
  if (!ordrec::skip_lines(file, 3)) return 1;
  if (readAttributes(file) != 0) return 1;
  int ncont = 0;
  if (!read_count(file, ncont)) return 1;
  for (int k = 0; k < ncont; ++k) {
    PartInternal c;
    if (c.Read(file) != 1) return 1;
  }
  int nitems = 0;
  if (!read_count(file, nitems)) return 1;
  for (int j = 0; j < nitems; ++j) {
    GEOITEM g{};
    int ok = read_geo_itemIO(file, &g);
    // The item lives on the stack, so only its contents are released, never the struct; this is
    // done before the result is tested so that a failed read is covered too.
    geo_free_item(&g);
    if (ok != 1) return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- NPart

namespace {
// Source of the serial given to each NPart built here. An address can be reused after an object
// dies, so queue entries carry the serial as well.
uint64_t g_npart_serial = 0;
// Room of the edit queue: past it the queue is dropped (overflow).
constexpr size_t kEditQueueRoom = size_t(1) << 16;
}  // namespace

NPartEdits& npart_edits() {
  static NPartEdits e;
  return e;
}

// Starts a new round of edit tracking. Raising the epoch makes every edit_epoch_ stamped earlier
// out of date without visiting the objects.
void NPartEdits::take() {
  queue.clear();
  overflow = false;
  ++epoch;
  low_water = 0x7fffffff;
}

void npart_revision_bump() { ++npart_edits().revision; }

namespace {
// Number of placements per host value. Only counts above zero are kept, so the presence of a key
// means the host is in use.
std::map<int, int>& host_counts() {
  static std::map<int, int> m;
  return m;
}
}  // namespace

// Moves one placement from one host to another; 0 stands for no host and is not counted. With
// counts {5:1}, a move from 5 to 7 leaves {7:1}.
void npart_host_moved(int from, int to) {
  if (from == to) return;
  std::map<int, int>& m = host_counts();
  if (from != 0) {
    auto it = m.find(from);
    if (it != m.end() && --it->second <= 0) m.erase(it);
  }
  if (to != 0) ++m[to];
}

// The map is ordered, so one lookup tells whether any host number of c or above is in use. With
// only host 7 present, c = 6 gives false and c = 8 gives true.
bool npart_no_host_from(int c) {
  const std::map<int, int>& m = host_counts();
  return m.lower_bound(c) == m.end();
}

NPart::NPart() : serial_(++g_npart_serial) {}

NPart::NPart(const NPart& o)
    : serial_(++g_npart_serial),
      locin_(o.locin_),
      locgin_(o.locgin_),
      intin_(0),
      ntran_(o.ntran_),
      inpave_(o.inpave_),
      idays_(o.idays_),
      kutnum_(o.kutnum_),
      mirin_(o.mirin_),
      angin_(o.angin_),
      in_(o.in_),
      bevel_(o.bevel_) {
  // intin_ starts at 0 and is set through setIntin, so the setter sees a real change instead of a
  // value copied behind its back.
  setIntin(o.intin_);
}

// Copies the placement data only: serial_ stays, since it identifies this object and not its
// contents. edited() is called last, when all fields have their new values.
NPart& NPart::operator=(const NPart& o) {
  locin_ = o.locin_;
  locgin_ = o.locgin_;
  setIntin(o.intin_);
  ntran_ = o.ntran_;
  inpave_ = o.inpave_;
  idays_ = o.idays_;
  kutnum_ = o.kutnum_;
  mirin_ = o.mirin_;
  angin_ = o.angin_;
  in_ = o.in_;
  bevel_ = o.bevel_;
  edited();
  return *this;
}

// Stamps the object with the current epoch and queues it. At 65536 entries the next edit drops the
// whole queue, gives its memory back and sets overflow; from then on edits are only stamped, until
// take() resets the state.
void NPart::queue_edit() {
  NPartEdits& e = npart_edits();
  edit_epoch_ = e.epoch;
  if (e.overflow) return;
  if (e.queue.size() >= kEditQueueRoom) {
    e.queue.clear();
    e.queue.shrink_to_fit();
    e.overflow = true;
    return;
  }
  e.queue.emplace_back(this, serial_);
}


int NPart::Write(BkFile* file) const {
  Writer w(file);
  w.line(frmd3, locin_, locgin_, intin_);
  w.line(frmd3, ntran_, inpave_, idays_);
  w.line(frmd3, kutnum_, mirin_, bevel_);
  w.line(frmf3, double(angin_), double(in_.x), double(in_.y));
  return w.ok ? 0 : ORD_WRITE_FAILED;
}

int NPart::WriteInf(BkFile* file) const {
  Writer w(file);
  w.line(frmd2, locin_, locgin_);
  return w.ok ? 0 : ORD_WRITE_FAILED;
}

// Parses into a temporary and assigns at the end, so a bad or short record leaves this placement
// unchanged.
int NPart::Read(BkFile* file) {
  std::u16string l1, l2, l3, l4;
  NPart p;
  int host = 0;
  if (!next_line(file, l1) || bk_sscanf(l1.c_str(), frmd3_r, &p.locin_, &p.locgin_, &host) != 3) return 1;
  // The host is scanned into a local and passed through setIntin, as a direct write to intin_
  // would bypass the setter.
  p.setIntin(host);
  if (!next_line(file, l2) || bk_sscanf(l2.c_str(), frmd3_r, &p.ntran_, &p.inpave_, &p.idays_) != 3) return 1;
  if (!next_line(file, l3) || bk_sscanf(l3.c_str(), frmd3_r, &p.kutnum_, &p.mirin_, &p.bevel_) != 3) return 1;
  if (!next_line(file, l4) || bk_sscanf(l4.c_str(), frmf3_r, &p.angin_, &p.in_.x, &p.in_.y) != 3) return 1;
  *this = p;
  return 0;
}

// ---------------------------------------------------------------- infNPart

int infNPart::Read(BkFile* file) {
  std::u16string line;
  int a = 0, b = 0;
  if (!next_line(file, line) || bk_sscanf(line.c_str(), frmd2_r, &a, &b) != 2) return 1;
  locin_ = a;
  locgin_ = b;
  return 0;
}

// Reads a full four-line placement record, which also moves the file past it, and keeps only the
// two numbers of the summary.
int infNPart::ReadOld(BkFile* file) {
  NPart p;
  if (p.Read(file) != 0) return 1;
  locin_ = p.getLocin();
  locgin_ = p.getLocgin();
  return 0;
}

// ---------------------------------------------------------------- OUnion

int OUnion::Write(BkFile* file) const {
  Writer w(file);
  w.line("%d\t%d\t%d\r\n", upNumber_, mirror_, intern_);
  w.line("%f\t%f\t%f\r\n", double(angle_), double(location_.x), double(location_.y));
  return w.ok ? 0 : ORD_WRITE_FAILED;
}

// As in NPart::Read, the object changes only after both lines have parsed.
int OUnion::Read(BkFile* file) {
  std::u16string l1, l2;
  OUnion u;
  if (!next_line(file, l1) || bk_sscanf(l1.c_str(), "%d %d %d", &u.upNumber_, &u.mirror_, &u.intern_) != 3) return 1;
  if (!next_line(file, l2) || bk_sscanf(l2.c_str(), "%f %f %f", &u.angle_, &u.location_.x, &u.location_.y) != 3)
    return 1;
  *this = u;
  return 0;
}

// ---------------------------------------------------------------- UGroup

UGroup::~UGroup() {
  utl_free(gr_);
  npart_revision_bump();
}

// Returns the point count even when pts is null, so a caller can ask for the size first and then
// pass an array with room for that many points.
int UGroup::getGroupGr(RealPoint* pts) const {
  if (pts && gr_ && npoints_ > 0) std::memcpy(pts, gr_, sizeof(RealPoint) * size_t(npoints_));
  return npoints_;
}

// Replaces the outline with n points, zeroed when pts is null. The old array is freed before the
// copy, so pts must not point into it. With n of 0 or less, or when allocation fails, the group is
// left with no outline and a count of 0.
void UGroup::setGroupNPoints(int n, const RealPoint* pts) {
  npart_revision_bump();
  utl_free(gr_);
  gr_ = nullptr;
  npoints_ = n > 0 ? n : 0;
  if (n <= 0) return;
  gr_ = static_cast<RealPoint*>(utl_calloc(size_t(n) + 10, sizeof(RealPoint)));
  if (!gr_) {
    NoMem("group,setnpoints");
    npoints_ = 0;
    return;
  }
  if (pts) std::memcpy(gr_, pts, sizeof(RealPoint) * size_t(n));
}

OUnion* UGroup::getPartInGroup(int j) const { return ordrec::at(members_, j); }

// The group takes ownership of the member.
void UGroup::addPart(OUnion* member) { ordrec::append(members_, member); }

void UGroup::deletePart(int j) {
  ordrec::erase_at(members_, j);
  // Swapping with an empty vector gives the storage back, which erasing the last member would not
  // do.
  if (members_.empty()) std::vector<std::unique_ptr<OUnion>>().swap(members_);
}

int UGroup::Write(BkFile* file) const {
  Writer w(file);
  w.line("%f\t%f\r\n", double(rad_), double(area_));
  w.line("%d\r\n", npoints_);
  for (int i = 0; i < npoints_; ++i) w.line("%f\t%f\r\n", double(gr_[i].x), double(gr_[i].y));
  w.line("%d\r\n", int(members_.size()));
  for (const auto& m : members_) w.check(m->Write(file) == 0);
  return w.ok ? 0 : ORD_WRITE_FAILED;
}

int UGroup::Read(BkFile* file) {
  std::u16string line;
  if (!next_line(file, line) || bk_sscanf(line.c_str(), "%f %f", &rad_, &area_) != 2) return 1;
  int n = 0;
  if (!read_count(file, n)) return 1;
  // Points are collected here first, so a bad point line leaves the old outline in place, although
  // rad_ and area_ have already been overwritten.
  std::vector<RealPoint> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    if (!next_line(file, line) || bk_sscanf(line.c_str(), "%f %f", &pts[size_t(i)].x, &pts[size_t(i)].y) != 2)
      return 1;
  setGroupNPoints(n, pts.data());
  int m = 0;
  if (!read_count(file, m)) return 1;
  for (int j = 0; j < m; ++j) {
    auto u = std::make_unique<OUnion>();
    if (u->Read(file) != 0) return 1;
    addPart(u.release());
  }
  return 0;
}

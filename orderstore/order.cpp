// The order object: its lists, outlines, renumbering, start point, check sum
// and published values; and the order summary read from a file's head.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "order.h"
#include "ordrecords.h"
#include "pending_calls.h"
#include "prefkit.h"

namespace {

using ordrec::at;
using ordrec::next_line;
using ordrec::read_count;

std::unique_ptr<VexoAttribute> default_order_attr(int k) { return ordrec::default_attr(getUserOrderAttr(k)); }

// A float setting, resolved when it names an application-information value.
float setting_value(int index) {
  // found only satisfies the call. The value is used whether or not the setting was resolved, so a
  // caller of this helper can't tell a missing setting from a stored one.
  int found = 0;
  return get_UserRealValue(index, &found);
}

// Text of w characters from position pos of s, padded with blanks ("%-w.ws").
std::u16string fit(const std::u16string& s, size_t pos, size_t w) {
  // A position at or past the end gives w blanks instead of an exception from substr, so a short
  // or empty date still yields a field of full width.
  std::u16string r = pos < s.size() ? s.substr(pos, w) : std::u16string();
  r.resize(w, u' ');
  return r;
}

// The change date and time as published under "GEN2".
std::u16string gen2_text(const std::u16string& date, size_t third, const std::u16string& time) {
  // The result is 17 characters whatever the input: 1+3, 1+2, 2+2 and 1+5. With the terminator
  // that makes the 18 which n_moment and setInfo pass when they publish it, so a change of layout
  // here must change both calls. third is the position in date of the last two-character field.
  return u" " + fit(date, 0, 3) + u" " + fit(date, 3, 2) + u"  " + fit(date, third, 2) + u" " + fit(time, 0, 5);
}

// The length handed over counts the terminating zero, hence the + 1; an empty string is published
// with length 1.
void publish_text(const char* key, const std::u16string& s) { utl_set_ai_char(key, s.c_str(), int(s.size()) + 1); }

// n must be above 0, which setDrv and setFrameP check before they call. A null pts gives n points
// of zero rather than a failure. The block comes from utl_malloc and belongs to the caller, who
// releases it with utl_free; null means out of memory, already reported under tag.
RealPoint* copy_points(const RealPoint* pts, int n, const char* tag) {
  auto* p = static_cast<RealPoint*>(utl_malloc(sizeof(RealPoint) * size_t(n)));
  if (!p) {
    NoMem(tag);
    return nullptr;
  }
  if (pts)
    std::memcpy(p, pts, sizeof(RealPoint) * size_t(n));
  else
    std::memset(p, 0, sizeof(RealPoint) * size_t(n));
  return p;
}

// Box of a plate given by its outline (kind 1) or by its corner points 0
// and 2; an outline of fewer than three points is taken by its extents.
bool plate_rect(int kind, const RealPoint* pts, int n, float r[4]) {
  if (!pts || n <= 0) return false;
  if (kind == 1 || n < 3) {
    geo_partbox(pts, n, &r[0], &r[1], &r[2], &r[3]);
  } else {
    // Points 0 and 2 are taken as opposite corners and are not sorted. r holds the minimum first
    // only when point 0 is the low corner, and rect_corner relies on that order.
    r[0] = pts[0].x, r[1] = pts[0].y, r[2] = pts[2].x, r[3] = pts[2].y;
  }
  return true;
}

// Corner k of a box: 0 (min x, min y), 1 (min x, max y), 2 (max, max),
// 3 (max x, min y); false for another k.
bool rect_corner(int k, const float r[4], float* x, float* y) {
  // For the box 0, 0, 3000, 1500, corner 1 is (0, 1500) and corner 3 is (3000, 0). For another k
  // nothing is written to x and y, so a caller must test the result before using them.
  switch (k) {
    case 0: *x = r[0], *y = r[1]; return true;
    case 1: *x = r[0], *y = r[3]; return true;
    case 2: *x = r[2], *y = r[3]; return true;
    case 3: *x = r[2], *y = r[1]; return true;
    default: return false;
  }
}

// Overwrites both coordinates of entry 0 of the cutting list, the pair that defineStartPoint reads
// back as the start.
void set_first_pair(float x, float y) {
  cut_cxyct(0, 0, x);
  cut_cxyct(0, 1, y);
}

// The attribute-value collection shared by the order and its summary.
template <class PartList>
int collect_attr_values(const PartList& parts, int k, AttrValueArray* array) {
  // Gathers the distinct values of user attribute k over all parts, in order of first appearance.
  // Name and category must both match the definition. A null array or a k without definition
  // returns 0 and leaves the array as it was; otherwise it is cleared first, so old values don't
  // mix in.
  if (!array || k < 0 || k >= getUserPartAttrCount()) return 0;
  const VexoAttribute* def = getUserPartAttr(k);
  if (!def) return 0;
  array->clear();
  const int userFormat = getUserDateFormat();
  for (const auto& p : parts) {
    for (int j = 0; j < p->getUPartAttrNumber(); ++j) {
      VexoAttribute* a = p->getUPartAttr(j);
      if (a->getAttrName() != def->getAttrName() || a->getAttrCategory() != def->getAttrCategory()) continue;
      // Category 100 holds dates. They are brought to the user's format before comparing, or the
      // same day written in two formats would be listed twice. The converted attribute is stored
      // back into the part, so this query changes the order's data.
      if (a->getAttrCategory() == 100 && a->getAttrFormat() != userFormat) {
        std::u16string v = changeDateFormat(a->getAttrValue(), a->getAttrFormat(), userFormat);
        p->setUPartAttr(j, new VexoAttribute(a->getAttrName(), v, a->getAttrCategory(), userFormat));
        // The part now holds the new attribute in slot j, so the pointer is fetched again instead
        // of using the replaced one.
        a = p->getUPartAttr(j);
      }
      if (std::find(array->begin(), array->end(), a->getAttrValue()) == array->end())
        array->push_back(a->getAttrValue());
      // Only the first matching attribute of a part counts; the search goes on with the next part.
      break;
    }
  }
  return int(array->size());
}

}  // namespace

// ---------------------------------------------------------------- VexoOrder

VexoOrder::VexoOrder() {
  // A new order means that whatever was remembered about the placements of an earlier one no
  // longer applies.
  npart_revision_bump();
  for (int k = 0; k < 4; ++k) attrs_.push_back(default_order_attr(k));
  auF_[0] = setting_value(42);
  auF_[1] = setting_value(41);
  auF_[2] = setting_value(105);
  // The positions in auN_ matter, since get_order_au_pars and set_order_au_pars copy the whole
  // array at once. Entries 2 and 6 have no setting behind them and start at 0.
  const int ints[7] = {get_UserInt(15), get_UserInt(22), 0, get_UserInt(16), get_UserInt(49), get_UserInt(14), 0};
  std::memcpy(auN_, ints, sizeof ints);
}

// The outlines are raw utl_ blocks and the geometry items raw pointers, so they are released by
// hand; parts, placements and groups go with their containers. cut_freect takes no order:
// destroying this object also drops the current cutting list.
VexoOrder::~VexoOrder() {
  npart_revision_bump();
  utl_free(opl_);
  utl_free(plt_);
  utl_free(drv_);
  free_Geo();
  cut_freect();
}

void VexoOrder::setNamord(std::u16string_view v) {
  name_ = v;
  utl_set_ai_Gen(2, name_.c_str());
}

void VexoOrder::setOrderThickness(float v) {
  thickness_ = v;
  utl_set_ai_float("GEN14", v);
}

void VexoOrder::setOrderMaterial(std::u16string_view v) {
  material_ = v;
  publish_text("GEN3", material_);
}

void VexoOrder::getDateTime(std::u16string& date, std::u16string& time) const {
  date = date_;
  time = time_;
}

void VexoOrder::setDateTime(std::u16string_view date, std::u16string_view time) {
  date_ = date;
  time_ = time;
}

VexoAttribute* VexoOrder::getOrderAttr(int k) const { return at(attrs_, k); }

void VexoOrder::setOrderAttr(int k, VexoAttribute* attr) { ordrec::put_at(attrs_, k, attr); }
void VexoOrder::addOrderAttrib(VexoAttribute* attr) { ordrec::append(attrs_, attr); }
void VexoOrder::deleteOrdAttr(int k) { ordrec::erase_at(attrs_, k); }

void VexoOrder::getCheckSum(float* x, float* y, int* n) const {
  if (x) *x = csX_;
  if (y) *y = csY_;
  if (n) *n = csN_;
}

void VexoOrder::setCheckSum(float x, float y, int n) {
  csX_ = x;
  csY_ = y;
  csN_ = n;
}

void VexoOrder::getFrm(float* x, float* y) const {
  if (x) *x = frm_.x;
  if (y) *y = frm_.y;
}

float VexoOrder::getAreplt() {
  // Worked out anew at each call, so it follows the present outline. fabs removes the sign that
  // the outline's direction gives the area; without an outline the result is 0.
  areplt_ = nopl_ > 0 && opl_ ? std::fabs(geo_clock(opl_, nopl_)) : 0.0f;
  return areplt_;
}

// ---- unique parts

UPart* VexoOrder::getUPart(int i) const { return at(uparts_, i); }

int VexoOrder::addNewUPart() { return addUPart(new UPart); }

// The order takes ownership of p. The returned count is also the number, from 1, by which
// placements and group members name the new part; its index is one less.
int VexoOrder::addUPart(UPart* p) {
  ordrec::append(uparts_, p);
  return getUParts();
}

int VexoOrder::replaceUPart(UPart* p, int i) {
  if (i < 0 || size_t(i) >= uparts_.size()) return -1;
  // Resetting a unique_ptr to the pointer it already holds would delete the part and keep a
  // dangling pointer, hence the test. On -1 the order has not taken p, which stays with the
  // caller.
  if (uparts_[size_t(i)].get() != p) uparts_[size_t(i)].reset(p);
  return 0;
}

// Placements name their part from 1, so c is the number of part i. With three parts, deleting i =
// 1 removes the placements of part 2 and turns each 3 into a 2. The removals run from the end
// because linest shortens the list while the loop walks it. Returns the count left, unchanged for
// a bad index.
int VexoOrder::deleteUPart(int i) {
  if (i < 0 || size_t(i) >= uparts_.size()) return getUParts();
  const int c = i + 1;
  // Placements and group members of the part go with it: left in place they
  // would name the next part once the later parts move down.
  for (int j = getNParts() - 1; j >= 0; --j)
    if (nparts_[size_t(j)]->getLocin() == c) linest(0, j);
  for (auto& g : groups_)
    for (int j = g->getNPartsInGroup() - 1; j >= 0; --j)
      if (g->getPartInGroup(j)->getUpNumber() == c) g->deletePart(j);
  uparts_.erase(uparts_.begin() + i);
  for (auto& p : nparts_)
    if (p->getLocin() > c) p->setLocin(p->getLocin() - 1);
  for (auto& g : groups_)
    for (int j = 0; j < g->getNPartsInGroup(); ++j) {
      OUnion* m = g->getPartInGroup(j);
      if (m->getUpNumber() > c) m->setUpNumber(m->getUpNumber() - 1);
    }
  return getUParts();
}

int VexoOrder::getUPartNumber(std::u16string_view name) const {
  for (size_t i = 0; i < uparts_.size(); ++i)
    if (uparts_[i]->getUPartName() == name) return int(i);
  return -1;
}

// These forwards all treat a missing part alike: a getter returns an empty, zero or null value and
// a setter does nothing. A caller that must tell a missing part from an empty one has to ask
// getUPart.
std::u16string VexoOrder::getUPartName(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartName() : std::u16string();
}
void VexoOrder::setUPartName(int i, std::u16string_view v) {
  if (UPart* p = getUPart(i)) p->setUPartName(v);
}
std::u16string VexoOrder::getUPartModel(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartModel() : std::u16string();
}
void VexoOrder::setUPartModel(int i, std::u16string_view v) {
  if (UPart* p = getUPart(i)) p->setUPartModel(v);
}
int VexoOrder::getUPartNoPerModel(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartNoPerModel() : 0;
}
int VexoOrder::getUPartNumInOrder(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartNumInOrder() : 0;
}
void VexoOrder::setUPartNumInOrder(int i, int v) {
  if (UPart* p = getUPart(i)) p->setUPartNumInOrder(v);
}
int VexoOrder::getUPartNumUps(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartNumUps() : 0;
}
void VexoOrder::setUPartNumUps(int i, int v) {
  if (UPart* p = getUPart(i)) p->setUPartNumUps(v);
}
void VexoOrder::getUPartSizeName(int i, float* a, float* b, float* c, float* d) const {
  if (UPart* p = getUPart(i)) {
    p->getUPartSizeName(a, b, c, d);
    return;
  }
  // With no such part the outputs are set to 0 rather than left alone, so the caller never reads
  // uninitialised values; null outputs are passed over.
  for (float* v : {a, b, c, d})
    if (v) *v = 0;
}
void VexoOrder::setUPartSizeName(int i, float a, float b, float c, float d) {
  if (UPart* p = getUPart(i)) p->setUPartSizeName(a, b, c, d);
}
float VexoOrder::getUPartRadpa(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartRadpa() : 0.0f;
}
void VexoOrder::setUPartRadpa(int i, float v) {
  if (UPart* p = getUPart(i)) p->setUPartRadpa(v);
}
float VexoOrder::getUPartArea(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartArea() : 0.0f;
}
int VexoOrder::getUPartGrain(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartGrain() : 0;
}
int VexoOrder::getUPartPriority(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartPriority() : 0;
}
void VexoOrder::setUPartPriority(int i, int v) {
  if (UPart* p = getUPart(i)) p->setUPartPriority(v);
}
int VexoOrder::getUPartNintern(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartNinterns() : 0;
}
int VexoOrder::getUPartNptm(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartNptm() : 0;
}
GEOITEM* VexoOrder::getUPartGeoItem(int i, int j) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartGeoItem(j) : nullptr;
}
PartInternal* VexoOrder::getUPartIcr(int i, int j) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartIcr(j) : nullptr;
}
VexoAttribute* VexoOrder::getUPartAttr(int i, int j) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartAttr(j) : nullptr;
}
int VexoOrder::getUPartAttrNumber(int i) const {
  UPart* p = getUPart(i);
  return p ? p->getUPartAttrNumber() : 0;
}

// ---- placements

NPart* VexoOrder::getNPart(int i) const { return at(nparts_, i); }

int VexoOrder::addNewNPart() { return addNPart(new NPart); }

int VexoOrder::addNPart(NPart* p) {
  ordrec::append(nparts_, p);
  return getNParts();
}

int VexoOrder::deleteNPart(int i) {
  // Must come before the erase, because it compares i with the count still including the
  // placement. Unlike linest, this method renumbers no host references and leaves the cutting list
  // alone.
  placements_erased(i);
  ordrec::erase_at(nparts_, i);
  return getNParts();
}

// Records a coming removal for those who remember things about placements. Taking the last one off
// leaves all earlier positions valid, so only the low-water mark falls: removing index 4 of five
// lowers it to at most 4. A removal further forward shifts later placements and needs a new
// revision.
void VexoOrder::placements_erased(int i) {
  if (i < 0 || size_t(i) >= nparts_.size()) return;
  NPartEdits& e = npart_edits();
  if (size_t(i) + 1 == nparts_.size())
    e.low_water = std::min(e.low_water, i);
  else
    npart_revision_bump();
}

void VexoOrder::deleteAllNest() {
  nparts_.clear();
  npart_revision_bump();
}

// Generates a getter and setter pair per placement field. A missing placement reads as 0 and
// ignores a set. The setters write the bare value: changing a host through setNPartIntin neither
// reorders the list nor touches the drive fields.
#define NPART_FORWARD(type, get, set, member_get, member_set) \
  type VexoOrder::get(int i) const {                          \
    NPart* p = getNPart(i);                                   \
    return p ? p->member_get() : type(0);                     \
  }                                                           \
  void VexoOrder::set(int i, type v) {                        \
    if (NPart* p = getNPart(i)) p->member_set(v);             \
  }
NPART_FORWARD(int, getNPartLocin, setNPartLocin, getLocin, setLocin)
NPART_FORWARD(int, getNPartLocgin, setNPartLocgin, getLocgin, setLocgin)
NPART_FORWARD(int, getNPartIntin, setNPartIntin, getIntin, setIntin)
NPART_FORWARD(int, getNPartNtran, setNPartNtran, getNtran, setNtran)
NPART_FORWARD(int, getNPartInpave, setNPartInpave, getInpave, setInpave)
NPART_FORWARD(int, getNPartKutnum, setNPartKutnum, getKutnum, setKutnum)
NPART_FORWARD(int, getNPartMirin, setNPartMirin, getMirin, setMirin)
NPART_FORWARD(float, getNPartAngin, setNPartAngin, getAngin, setAngin)
#undef NPART_FORWARD

int VexoOrder::getNPartIdays(int i) const {
  NPart* p = getNPart(i);
  return p ? p->getIdays() : 0;
}

RealPoint VexoOrder::getNPartIn(int i) const {
  NPart* p = getNPart(i);
  return p ? p->getIn() : RealPoint{0, 0};
}

void VexoOrder::setNPartIn(int i, float x, float y) {
  if (NPart* p = getNPart(i)) p->setIn(x, y);
}

// Mode 1 moves placement i to the end of the list; any other mode removes it. Both end in the same
// erase and renumbering, with numbers counted from 1. A bad index does nothing.
void VexoOrder::linest(int mode, int i) {
  if (i < 0 || size_t(i) >= nparts_.size()) return;
  const int c = i + 1;
  // Read before the erase: this is the container that inherits whatever lay in the removed
  // placement.
  const int s = nparts_[size_t(i)]->getIntin();
  if (mode == 1) {
    npart_revision_bump();
    // The copy gets the number n, one above the old count, and all references to c are turned to n
    // before the original goes. With four placements and i = 1, c is 2 and n is 5; the renumbering
    // below then brings 5 down to 4, the copy's final place.
    nparts_.push_back(std::make_unique<NPart>(*nparts_[size_t(i)]));
    const int n = getNParts();
    if (ndrive_ == c) ndrive_ = n;
    for (auto& p : nparts_)
      if (p->getIntin() == c) p->setIntin(n);
    cut_lincxy(n, c);
  }
  // Every later placement moves down by one, whole (bevel flag included).
  placements_erased(i);
  nparts_.erase(nparts_.begin() + i);
  // Runs upwards so that each number moves into the one freed just before it: after a move of
  // placement 2 among four, 3 becomes 2, 4 becomes 3 and the copy's 5 becomes 4.
  for (int j = i; j < getNParts(); ++j) cut_lincxy(j + 1, j + 2);
  if (nparts_.empty()) {
    nsolid_ = 0;
    ndrive_ = 0;
    return;
  }
  // References to the removed placement go to its own container; all
  // placements are renumbered, also those before i, so that an order not
  // yet put in container order keeps consistent references. When no
  // placement names the removed one or a later one as its host there is
  // nothing to renumber (a trial copy taken off the end).
  if (npart_no_host_from(c)) {
    // The drive and solid numbers still have to follow the shift even when no host reference does.
    // inpdrv_ repeats the host of the drive placement, so it is read again once ndrive_ has
    // changed.
    if (ndrive_ >= c) {
      --ndrive_;
      if (ndrive_ >= 1) inpdrv_ = getNPartIntin(ndrive_ - 1);
    }
    if (nsolid_ >= c) --nsolid_;
    return;
  }
  // After a plain removal the contents of c pass to s, its own container or 0. Removing 2, which
  // lay in 1, puts its contents into 1, while a host number 4 becomes 3. s itself may be above c,
  // in which case it is lowered too when the loop meets it only if it is read before the change.
  for (auto& p : nparts_) {
    if (p->getIntin() == c)
      p->setIntin(s);
    else if (p->getIntin() > c)
      p->setIntin(p->getIntin() - 1);
  }
  if (ndrive_ >= c) {
    --ndrive_;
    if (ndrive_ >= 1) inpdrv_ = getNPartIntin(ndrive_ - 1);
  }
  if (nsolid_ >= c) --nsolid_;
}

// Puts the list in container order: afterwards no placement has a host later than itself. A
// placement whose host comes later is sent to the end and the next one slides into position p, so
// p advances only when the one there is in order. If placement 1 of three lies in 3, it moves to
// the end and its host becomes number 2.
void VexoOrder::reline(int i) {
  bool moved = false;
  int p = std::max(i, 0);
  int rounds = 0;  // moves made at position p without progress
  while (p + 1 < getNParts()) {
    NPart* np = nparts_[size_t(p)].get();
    // p is an index and the host a number, so p + 1 is the placement's own number; a host of 0
    // means none and passes.
    if (np->getIntin() > p + 1) {
      // Every placement from p on was moved once and each still lies in a
      // later one: the containment references run in a circle. The one at p
      // is taken out of its container so that the walk ends.
      if (rounds >= getNParts() - p) {
        printc_f_dbg("reline: circular containment at placement %d, intin %d cleared", p + 1, np->getIntin());
        np->setIntin(0);
        rounds = 0;
        ++p;
        continue;
      }
      linest(1, p);
      moved = true;
      ++rounds;
      continue;
    }
    rounds = 0;
    ++p;
  }
  // The moves may have changed both the drive's number and its host, so the copy in inpdrv_ is
  // refreshed; without a drive placement both derived fields are cleared.
  if (ndrive_ > 0) {
    inpdrv_ = getNPartIntin(ndrive_ - 1);
  } else {
    inpdrv_ = 0;
    intdrv_ = 0;
  }
  if (moved) {
    // The moves renumber the cutting list, so the check sum is taken again. n_moment stamps the
    // current date and time when the sum differs; the saved pair is put back, as a mere reordering
    // is not to count as a change in the order's own fields.
    std::u16string d = date_, t = time_;
    n_moment();
    date_ = d;
    time_ = t;
  }
}

// ---- groups

UGroup* VexoOrder::getUGroup(int i) const { return at(groups_, i); }

int VexoOrder::addNewUGroup() { return addUGroup(new UGroup); }

int VexoOrder::addUGroup(UGroup* g) {
  ordrec::append(groups_, g);
  return getGroupNum();
}

int VexoOrder::deleteUGroup(int i) {
  if (groups_.empty()) return 0;
  if (i < 0 || size_t(i) >= groups_.size()) return getGroupNum();
  // Groups are numbered from 1 in the placements. Deleting index 0 of three frees number 1, and
  // references to 2 and 3 become 1 and 2.
  groups_.erase(groups_.begin() + i);
  const int c = i + 1;
  // Placements of the deleted group place nothing any more (their caller
  // removes them); they must not take the next group's number.
  for (auto& p : nparts_) {
    if (p->getLocgin() == c)
      p->setLocgin(0);
    else if (p->getLocgin() > c)
      p->setLocgin(p->getLocgin() - 1);
  }
  return getGroupNum();
}

// ---- drive outline, plate outline and frame

void VexoOrder::setDrv(const RealPoint* pts, int n) {
  // The old block is released before the copy is made, so pts must not point into the outline held
  // here. The count is set only once the copy exists, which keeps ndrv_ at 0 whenever drv_ is
  // null.
  utl_free(drv_);
  drv_ = nullptr;
  ndrv_ = 0;
  if (n <= 0) return;
  drv_ = copy_points(pts, n, "order,setdrv");
  if (drv_) ndrv_ = n;
}

// Stores a copy of the plate outline and derives frm_ from it. frm_ is a size, not a position: an
// outline from (10, 20) to (3010, 1520) gives 3000 by 1500. n of 0 or less clears both. As in
// setDrv, pts must not be the stored outline itself.
void VexoOrder::setFrameP(int n, const RealPoint* pts) {
  utl_free(opl_);
  opl_ = nullptr;
  nopl_ = 0;
  frm_ = RealPoint{0, 0};
  if (n <= 0) return;
  opl_ = copy_points(pts, n, "setFrame");
  if (!opl_) return;
  nopl_ = n;
  float xmin, ymin, xmax, ymax;
  geo_partbox(opl_, n, &xmin, &ymin, &xmax, &ymax);
  frm_ = RealPoint{xmax - xmin, ymax - ymin};
}

void VexoOrder::setFrame(int n, const float* x, const float* y) {
  std::vector<RealPoint> pts;
  for (int i = 0; i < n && x && y; ++i) pts.push_back(RealPoint{x[i], y[i]});
  // If either array is missing the count becomes 0, which clears the outline instead of storing
  // zeros.
  setFrameP(x && y ? n : 0, pts.data());
}

// Changes the number of points while keeping those already there; added ones start at (0, 0). When
// memory runs out, pointer and count both keep their old values, so they still agree.
void VexoOrder::setNplt(int n) {
  if (n <= 0) {
    utl_free(plt_);
    plt_ = nullptr;
    nplt_ = 0;
    return;
  }
  auto* p = static_cast<RealPoint*>(utl_realloc(plt_, sizeof(RealPoint) * size_t(n)));
  if (!p) {
    NoMem("order, setnplt");
    return;
  }
  for (int i = plt_ ? nplt_ : 0; i < n; ++i) p[i] = RealPoint{0, 0};
  plt_ = p;
  nplt_ = n;
}

void VexoOrder::setNFrame(int n, const float* x, const float* y) {
  setNplt(n);
  // setNplt reports no failure itself, so a count other than n is the sign that the array could
  // not be resized and must not be written.
  if (nplt_ != n || n <= 0 || !x || !y) return;
  for (int i = 0; i < n; ++i) plt_[i] = RealPoint{x[i], y[i]};
}

// ---- order geometry

GEOITEM* VexoOrder::getOrdgeo(int j) const { return ordrec::item_at(geo_, j); }

// The order takes over the item and releases it in free_Geo; a null item is ignored, so the list
// holds none.
void VexoOrder::addGeo(GEOITEM* item) {
  if (item) geo_.push_back(item);
}

void VexoOrder::free_Geo() {
  ordrec::free_items(geo_);
}

// ---- pairs of values

void VexoOrder::getPnshead(float* x, float* y) const {
  if (x) *x = pnshead_.x;
  if (y) *y = pnshead_.y;
}
void VexoOrder::getKc(int* a, int* b) const {
  if (a) *a = kc_[0];
  if (b) *b = kc_[1];
}
void VexoOrder::getHddist(int* n, float* d) const {
  if (n) *n = hddistN_;
  if (d) *d = hddistD_;
}
void VexoOrder::getCtl(float* a, float* b) const {
  if (a) *a = ctl_.x;
  if (b) *b = ctl_.y;
}
void VexoOrder::getNBInOut(int* a, int* b) const {
  if (a) *a = nbInOut_[0];
  if (b) *b = nbInOut_[1];
}
void VexoOrder::getKutinout(int* a, int* b) const {
  if (a) *a = kutinout_[0];
  if (b) *b = kutinout_[1];
}
void VexoOrder::getDis(float* d) const {
  // Copies the whole member array, so d must have room for all of dis_. The same holds for both
  // arrays of get_order_au_pars and, for reading, in the setters.
  if (d) std::memcpy(d, dis_, sizeof dis_);
}
void VexoOrder::setDis(const float* d) {
  if (d) std::memcpy(dis_, d, sizeof dis_);
}
void VexoOrder::get_order_au_pars(float* f, int* n) const {
  if (f) std::memcpy(f, auF_, sizeof auF_);
  if (n) std::memcpy(n, auN_, sizeof auN_);
}
void VexoOrder::set_order_au_pars(const float* f, const int* n) {
  if (f) std::memcpy(auF_, f, sizeof auF_);
  if (n) std::memcpy(auN_, n, sizeof auN_);
}

// ---- cutting list and start point

void VexoOrder::ini_cutList(float x, float y, int flag) { ini_cutlst(x, y, flag); }

void VexoOrder::free_cutList() { cut_freect(); }

void VexoOrder::get_startp(float* x, float* y) const {
  float r[4];
  // Without an outline, or with a corner setting outside 0 to 3, x and y are left untouched, so
  // the caller should preset them.
  if (!x || !y || !plate_rect(kodfrm_, opl_, nopl_, r)) return;
  rect_corner(get_UserInt(3), r, x, y);
}

void VexoOrder::set_startp(int kind, const RealPoint* pts, int n) {
  float r[4], x, y;
  // The list is written only when both the box and the corner are known; otherwise the old start
  // stays.
  if (plate_rect(kind, pts, n, r) && rect_corner(get_UserInt(3), r, &x, &y)) set_first_pair(x, y);
}

// Sets the start for the plate given by pts. A list of at most 8 entries takes the corner from the
// user setting. A longer one keeps the corner it already starts from, found by comparing its first
// pair with the size in frm_ at the time of the call.
void VexoOrder::defineStartPoint(int kind, const RealPoint* pts, int n) {
  if (!pts) return;
  if (cut_inq_npct() <= 8) {
    set_startp(kind, pts, n);
    return;
  }
  const RealPoint* list = cut_get_ct_list();
  if (!list) return;
  const float x0 = list[0].x, y0 = list[0].y, fx = frm_.x, fy = frm_.y, t = 0.01f;
  int k = -1;
  // The corner is sought on a plate that has its low corner at the origin, to within 0.01. With a
  // frame of 3000 by 1500, a start at (0, 1500) gives corner 1, so the new start is the min x, max
  // y corner of the new box. A start away from every corner leaves k at -1 and is not moved.
  if (x0 < t && y0 < t)
    k = 0;
  else if (x0 < t && std::fabs(y0 - fy) < t)
    k = 1;
  else if (std::fabs(x0 - fx) < t && std::fabs(y0 - fy) < t)
    k = 2;
  else if (std::fabs(x0 - fx) < t && y0 < t)
    k = 3;
  float r[4], x, y;
  if (k >= 0 && plate_rect(kind, pts, n, r) && rect_corner(k, r, &x, &y)) set_first_pair(x, y);
}

// ---- check sum and publishing

void VexoOrder::n_moment() {
  // Sums the coordinates of the cutting list and, if the sums or the entry count differ from the
  // stored ones, stores them with the current date and time and publishes the date. Without a list
  // the count and both sums are 0.
  const RealPoint* list = cut_get_ct_list();
  const int n = list ? cut_inq_npct() : 0;
  float sx = 0, sy = 0;
  bool text = false;
  for (int i = 0; i < n; ++i) {
    const float x = list[i].x, y = list[i].y;
    if (x == CUT23) {
      // Entries headed by CUT23 are never summed; those with y of 3 and 4 switch the skipping of
      // text on and off. They are tested before the text flag, or the end of a text would never be
      // seen. Entries inside a text still count in n.
      if (y == 3)
        text = true;
      else if (y == 4)
        text = false;
      continue;
    }
    if (text || x > 1e20f) continue;
    sx += x;
    // Keeps the running sum small, since a float loses its fractions as it grows: 89990 plus 25 is
    // stored as 15. Around 90000 a float still steps by less than 0.01, well under the 0.1 used in
    // the comparison below.
    if (sx > 90000) sx -= 90000;
    sy += y;
    if (sy > 90000) sy -= 90000;
  }
  if (n == csN_ && std::fabs(sx - csX_) < 0.1f && std::fabs(sy - csY_) < 0.1f) return;
  std::u16string date = std::u16string(ss_get_date()).substr(0, 8);
  std::u16string time = std::u16string(ss_get_time()).substr(0, 8);
  setCheckSum(sx, sy, n);
  setDateTime(date, time);
  std::u16string g = gen2_text(date, 5, time);
  utl_set_ai_char("GEN2", g.c_str(), 18);
}

void VexoOrder::setInfo(int) {
  publish_text("GEN1", name_);
  // Here the last field is the final two characters of the stored date, whatever its length, while
  // n_moment takes it from position 5. The size test keeps the unsigned subtraction from wrapping
  // on a date shorter than two characters.
  std::u16string g = gen2_text(date_, date_.size() >= 2 ? date_.size() - 2 : 0, time_);
  utl_set_ai_char("GEN2", g.c_str(), 18);
  publish_text("GEN5", macnam_);
  publish_text("GEN6", macType_);
  utl_set_ai_char("GEN4", namfrm_.c_str(), 13);
  utl_set_ai_float("GEN15", frm_.x);
  utl_set_ai_float("GEN16", frm_.y);
  publish_text("GEN3", material_);
  utl_set_ai_float("GEN14", thickness_);
}

int VexoOrder::getAllUPartAttrValues(int k, AttrValueArray* array) { return collect_attr_values(uparts_, k, array); }

// ---------------------------------------------------------------- infOrder

infOrder::infOrder() : config_(get_config_name()) {
  for (int k = 0; k < 4; ++k) attrs_.push_back(default_order_attr(k));
}

// Read doesn't fill name_ but publishes it under "GEN1", so a name set here beforehand is the one
// that appears there.
void infOrder::setNamord(std::u16string_view v) {
  name_ = v;
  utl_set_ai_Gen(2, name_.c_str());
}

int infOrder::getPlateInfo(std::u16string* name, float* x, float* y) const {
  if (name) *name = namfrm_;
  if (x) *x = frm_.x;
  if (y) *y = frm_.y;
  return kodfrm_;
}

infUPart* infOrder::getUPart(int i) const { return at(uparts_, i); }
int infOrder::addNewUPart() { return addUPart(new infUPart); }
int infOrder::addUPart(infUPart* p) {
  ordrec::append(uparts_, p);
  return getUParts();
}
infNPart* infOrder::getNPart(int i) const { return at(nparts_, i); }
int infOrder::addNewNPart() { return addNPart(new infNPart); }
int infOrder::addNPart(infNPart* p) {
  ordrec::append(nparts_, p);
  return getNParts();
}

std::u16string infOrder::getUPartName(int i) const {
  infUPart* p = getUPart(i);
  return p ? p->getUPartName() : std::u16string();
}
void infOrder::setUPartName(int i, std::u16string_view v) {
  if (infUPart* p = getUPart(i)) p->setUPartName(v);
}
std::u16string infOrder::getUPartModel(int i) const {
  infUPart* p = getUPart(i);
  return p ? p->getUPartModel() : std::u16string();
}
int infOrder::getUPartNoPerModel(int i) const {
  infUPart* p = getUPart(i);
  return p ? p->getUPartNoPerModel() : 0;
}
int infOrder::getUPartNumUps(int i) const {
  infUPart* p = getUPart(i);
  return p ? p->getUPartNumUps() : 0;
}
void infOrder::setUPartNumUps(int i, int v) {
  if (infUPart* p = getUPart(i)) p->setUPartNumUps(v);
}
int infOrder::getUPartNumInOrder(int i) const {
  infUPart* p = getUPart(i);
  return p ? p->getUPartNumInOrder() : 0;
}
void infOrder::setUPartNumInOrder(int i, int v) {
  if (infUPart* p = getUPart(i)) p->setUPartNumInOrder(v);
}
VexoAttribute* infOrder::getUPartAttr(int i, int j) const {
  infUPart* p = getUPart(i);
  return p ? p->getUPartAttr(j) : nullptr;
}
int infOrder::getUPartAttrNumber(int i) const {
  infUPart* p = getUPart(i);
  return p ? p->getUPartAttrNumber() : 0;
}
int infOrder::getUPartNumber(std::u16string_view name) const {
  for (size_t i = 0; i < uparts_.size(); ++i)
    if (uparts_[i]->getUPartName() == name) return int(i);
  return -1;
}
int infOrder::getNPartLocin(int i) const {
  infNPart* p = getNPart(i);
  return p ? p->getLocin() : 0;
}
void infOrder::setNPartLocin(int i, int v) {
  if (infNPart* p = getNPart(i)) p->setLocin(v);
}
int infOrder::getNPartLocgin(int i) const {
  infNPart* p = getNPart(i);
  return p ? p->getLocgin() : 0;
}
void infOrder::setNPartLocgin(int i, int v) {
  if (infNPart* p = getNPart(i)) p->setLocgin(v);
}

VexoAttribute* infOrder::getOrderAttr(int k) const { return at(attrs_, k); }
void infOrder::setOrderAttr(int k, VexoAttribute* attr) { ordrec::put_at(attrs_, k, attr); }
void infOrder::addOrderAttrib(VexoAttribute* attr) { ordrec::append(attrs_, attr); }
void infOrder::deleteOrdAttr(int k) { ordrec::erase_at(attrs_, k); }

int infOrder::getAllUPartAttrValues(int k, AttrValueArray* array) { return collect_attr_values(uparts_, k, array); }

namespace {

// Skips a count line and that many lines of points.
bool skip_points(BkFile* file, int* count, int which) {
  // The count line may hold two numbers, and which selects the one that counts the points: for "3
  // 12" with which 1, twelve lines are skipped. A line with too few numbers or a count that
  // valid_count refuses fails before anything is skipped.
  std::u16string line;
  int v[2] = {0, 0};
  if (!next_line(file, line)) return false;
  int got = bk_sscanf(line.c_str(), "%d %d", &v[0], &v[1]);
  if (got < which + 1 || !ordrec::valid_count(v[which])) return false;
  if (count) *count = v[which];
  return ordrec::skip_lines(file, v[which]);
}
}  // namespace

// Returns -1 when there is no path or the file does not open, 1 when a line is missing or
// malformed, and 0 on success. Fields and parts read before a failure stay in the object, so after
// 1 it is only partly filled.
int infOrder::Read(const wchar16* path, int) {
  BkFile* f = path ? FileOpenText(path, 0) : nullptr;
  if (!f) return -1;
  bk::FileCloser closer{f};
  std::u16string line;
  long version = 0;
  if (!next_line(f, line) || bk_sscanf(line.c_str(), "%ld", &version) != 1) return 1;
  version = n_get_full_date(version);
  if (!ordrec::skip_lines(f, 5) || !next_line(f, material_)) return 1;
  if (!next_line(f, line) || bk_sscanf(line.c_str(), frmf1_r, &thickness_) != 1) return 1;
  // The lines up to the thickness are common to both layouts; the version, as a full date, decides
  // how the rest is read. ReadOld's result is returned directly, so the steps at the end of this
  // method are for the newer layout.
  if (version < 20030819) return ReadOld(f, version);

  if (!next_line(f, macType_) || !ordrec::skip_lines(f, 1) || !ordrec::read_attr_list(f, attrs_)) return 1;
  if (!ordrec::skip_lines(f, 1)) return 1;
  if (!next_line(f, line) || bk_sscanf(line.c_str(), frmd2f_r, &nesplt_, &kodfrm_, &discut_) != 3) return 1;
  // A huge value is read as 100 and a negative one as 0; values between 100 and 1e20 are kept as
  // they are.
  if (discut_ > 1e20f) discut_ = 100;
  if (discut_ < 0) discut_ = 0;
  if (!next_line(f, namfrm_)) return 1;
  if (!next_line(f, line) || bk_sscanf(line.c_str(), frmf4_r, &frm_.x, &frm_.y, &areplt_, &nestUtil_) != 4) return 1;
  int n = 0;
  if (!ordrec::skip_lines(f, 1) || !read_count(f, n)) return 1;
  for (int i = 0; i < n; ++i) {
    // The unique_ptr frees a part whose Read fails; release hands a complete one over to the
    // order. The placements below follow the same pattern.
    auto p = std::make_unique<infUPart>();
    if (p->Read(f, 0) != 0) return 1;
    addUPart(p.release());
  }
  if (!ordrec::skip_lines(f, 1) || !read_count(f, n)) return 1;
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<infNPart>();
    if (p->Read(f) != 0) return 1;
    addNPart(p.release());
  }
  // A negative plate code beside a real size becomes 1, so getPlateInfo does not return a negative
  // code for a plate that has dimensions.
  if (frm_.x > 0 && frm_.y > 0 && kodfrm_ < 0) kodfrm_ = 1;

  publish_text("GEN1", name_);
  publish_text("GEN3", material_);
  utl_set_ai_char("GEN4", namfrm_.c_str(), 13);
  publish_text("GEN5", macnam_);
  publish_text("GEN6", macType_);
  utl_set_ai_float("GEN14", thickness_);
  utl_set_ai_float("GEN15", frm_.x);
  utl_set_ai_float("GEN16", frm_.y);
  return 0;
}

// Entered from Read with the first eight lines consumed (version, five skipped, material,
// thickness), so the fixed line counts below depend on that position. Any change to what Read
// takes beforehand shifts every field here.
int infOrder::ReadOld(BkFile* file, long) {
  std::u16string line;
  // B1 to B13, the plate outline (B14), the frame (B15), B16 and B17.
  if (!ordrec::skip_lines(file, 13)) return 1;
  // The outline's count is the first number on its line, the frame's the second, hence the 0 and
  // the 1.
  if (!skip_points(file, nullptr, 0) || !skip_points(file, nullptr, 1)) return 1;
  if (!ordrec::skip_lines(file, 2)) return 1;
  // The drive outline (B18), B19 and B20, the machine type (B21).
  if (!skip_points(file, nullptr, 0) || !ordrec::skip_lines(file, 2)) return 1;
  if (!next_line(file, macType_)) return 1;
  // B22, B23, the eight lead lines of B24, B25 to B27; the machine name.
  if (!ordrec::skip_lines(file, 13) || !next_line(file, macnam_)) return 1;
  // B29 to B36 and the attribute title; the order attributes.
  if (!ordrec::skip_lines(file, 9) || !ordrec::read_attr_list(file, attrs_)) return 1;
  int n = 0;
  if (!ordrec::skip_lines(file, 1) || !read_count(file, n)) return 1;
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<infUPart>();
    if (p->ReadOld(file) != 0) return 1;
    addUPart(p.release());
  }
  if (!ordrec::skip_lines(file, 1) || !read_count(file, n)) return 1;
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<infNPart>();
    if (p->ReadOld(file) != 0) return 1;
    addNPart(p.release());
  }
  // Nothing after the placements belongs to the summary.
  return 0;
}

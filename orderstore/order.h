// The order and its parts: unique parts (UPart), placements on the plate
// (NPart), groups of placed parts (UGroup with OUnion members), the light
// summaries read from the head of an order file (infUPart, infNPart,
// infOrder) and the order itself (VexoOrder).
//
// Conventions shared by every class here:
// - Index arguments count from 0. A getter with an index outside its list
//   answers null, 0 or an empty text; a setter does nothing.
// - Objects handed to an add or set operation become owned by the receiver;
//   getters hand out the object itself, which stays owned by its holder.
// - References between the lists of an order are numbers counted from 1
//   (locin, locgin, intin, ndrive, inpdrv, OUnion's UpNumber).
// - Text records are written with basekit's text files; writers answer 0 on
//   success, readers answer 0 on success and 1 for a damaged record.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basekit.h"
#include "cutset.h"
#include "geoitem.h"
#include "records.h"

using AttribArray = std::vector<std::unique_ptr<VexoAttribute>>;
using ContourArray = std::vector<std::unique_ptr<PartInternal>>;
using AttrValueArray = std::vector<std::u16string>;

// Result of a writer whose file write failed.
constexpr int ORD_WRITE_FAILED = -102;
// Result of an order-file writer whose written file could not take the
// order file's name (the old order file and the written copy stay).
constexpr int ORD_RENAME_FAILED = -103;
// Largest count a reader accepts before a list.
constexpr int ORD_MAX_COUNT = VX_MAX_FILE_COUNT;

// Named attributes of a part or a part summary.
class PartAttributes {
 public:
  PartAttributes();  // six default part attributes with the value "*"
  virtual ~PartAttributes() = default;
  PartAttributes(const PartAttributes&) = delete;
  PartAttributes& operator=(const PartAttributes&) = delete;

  AttribArray& getAttribArray() { return attrs_; }
  const AttribArray& getAttribArray() const { return attrs_; }
  VexoAttribute* getUPartAttr(int k) const;
  int getUPartAttrNumber() const { return int(attrs_.size()); }
  // Replaces attribute k (0 <= k < count), otherwise appends.
  void setUPartAttr(int k, VexoAttribute* attr);
  void addUPartAttr(VexoAttribute* attr);
  void deleteAllUPartAttributes() { attrs_.clear(); }
  // Only while the part has no attributes: the six defaults with value "*".
  void addDefaultPartAttrib();

 protected:
  // Reads a count line and that many attribute records; the first ones
  // replace the attributes held, further ones are appended. 0 or 1.
  int readAttributes(BkFile* file);
  int writeAttributes(BkFile* file) const;

 private:
  AttribArray attrs_;
};

// A unique part of an order: quantities, contours and drawing.
class UPart : public PartAttributes {
 public:
  UPart() = default;
  ~UPart() override;

  const std::u16string& getUPartName() const { return name_; }
  void setUPartName(std::u16string_view v) { name_ = v; }
  const std::u16string& getUPartModel() const { return model_; }
  void setUPartModel(std::u16string_view v) { model_ = v; }
  int getUPartNoPerModel() const { return noPerModel_; }
  void setUPartNoPerModel(int v) { noPerModel_ = v; }
  int getUPartNumInOrder() const { return numInOrder_; }
  void setUPartNumInOrder(int v) { numInOrder_ = v; }
  int getUPartNumUps() const { return numUps_; }
  void setUPartNumUps(int v) { numUps_ = v; }
  int getUPartQuantPerModel() const { return quantPerModel_; }
  void setUPartQuantPerModel(int v) { quantPerModel_ = v; }
  // The four size values are kept as (b, a, c, d) of the setter's
  // arguments; the getter hands them back as they were given.
  void getUPartSizeName(float* a, float* b, float* c, float* d) const;
  void setUPartSizeName(float a, float b, float c, float d);
  float getUPartRadpa() const { return radpa_; }
  void setUPartRadpa(float v) { radpa_ = v; }
  // The stored area; a placeholder hole part ("##dummy_hole") whose area is
  // 0 first takes the area of its outer contour.
  float getUPartArea();
  void setUPartArea(float v) { area_ = v; }
  int getUPartGrain() const { return grain_; }
  void setUPartGrain(int v) { grain_ = v; }
  int getUPartPriority() const { return priority_; }
  void setUPartPriority(int v) { priority_ = v; }
  int getUPartBevel() const { return bevel_; }
  void setUPartBevel(int v) { bevel_ = v; }

  // Attribute slots 0 to 5 (empty text or 0 while the part holds fewer than
  // six attributes; the setters then do nothing).
  std::u16string getUPartAssembly() const { return slot(0); }
  void setUPartAssembly(std::u16string_view v) { setSlot(0, v); }
  unsigned long getUPartIdate() const;
  void setUPartIdate(unsigned long date);
  std::u16string getUPartDrawNumber() const { return slot(2); }
  void setUPartDrawNumber(std::u16string_view v) { setSlot(2, v); }
  std::u16string getUPartID() const { return slot(3); }
  void setUPartID(std::u16string_view v) { setSlot(3, v); }
  std::u16string getUPartCreatedBy() const { return slot(4); }
  void setUPartCreatedBy(std::u16string_view v) { setSlot(4, v); }
  std::u16string getUPartKeyWord() const { return slot(5); }
  void setUPartKeyWord(std::u16string_view v) { setSlot(5, v); }

  // Contours: stored k as drawn (arcs kept), nesting k the same contour with
  // arcs turned into points. Contour 0 is the outer one.
  PartInternal* getUPartIcr(int k) const;
  PartInternal* getUPartIor(int k) const;
  // Stored contour count; a part without contours answers the count given
  // to its last setUPartNinterns.
  int getUPartNinterns() const;
  // Drops both contour lists and remembers n as the part's contour count.
  void setUPartNinterns(int n);
  void addInternal(PartInternal* stored, PartInternal* nesting);
  // Puts c in place of nesting contour k and deletes the old one; answers 1.
  // Out of range c is not adopted (the caller keeps it) and 0 is answered.
  int replaceIorInternal(PartInternal* c, int k);
  const ContourArray& storedContours() const { return icr_; }
  const ContourArray& nestingContours() const { return ior_; }

  // Geometry items (records from utl_malloc, owned by the part).
  GEOITEM* getUPartGeoItem(int j) const;
  int getUPartNptm() const { return int(items_.size()); }
  void addGeo(GEOITEM* item);
  void free_geo();
  void setGeoItems(std::vector<GEOITEM*> items);

  // Net area (outer contour less holes), outer perimeter, holes area and
  // holes perimeter; little-hole items count as circles.
  void partHoles(float* area, float* perim, float* holesArea, float* holesPerim) const;
  int nHoles() const;

  // Full record: 0, ORD_WRITE_FAILED when any write failed.
  int Write(BkFile* file) const;
  // Summary record of the order file's head.
  int WriteInf(BkFile* file) const;
  // Full record; nesting contours are rebuilt with the arc tolerance for
  // the module. 0, or 1 for a damaged record (what was read stays).
  int Read(BkFile* file, int module);
  static int read_geo_item(BkFile* file, GEOITEM* item);
  static int write_geo_item(BkFile* file, const GEOITEM* item, int j);

 private:
  std::u16string slot(int k) const;
  void setSlot(int k, std::u16string_view v);

  std::u16string name_;
  std::u16string model_;
  int noPerModel_ = 0;
  int numInOrder_ = 0;
  int numUps_ = 0;
  int quantPerModel_ = 0;
  float size_[4] = {0, 0, 0, 0};
  float radpa_ = 0;
  float area_ = 0;
  int grain_ = 0;
  int priority_ = 0;
  int bevel_ = 0;
  ContourArray icr_;
  ContourArray ior_;
  int ninterns_ = 0;
  std::vector<GEOITEM*> items_;
};

// Summary of a unique part read from the head of an order file.
class infUPart : public PartAttributes {
 public:
  infUPart() = default;

  const std::u16string& getUPartName() const { return name_; }
  void setUPartName(std::u16string_view v) { name_ = v; }
  const std::u16string& getUPartModel() const { return model_; }
  void setUPartModel(std::u16string_view v) { model_ = v; }
  int getUPartNoPerModel() const { return noPerModel_; }
  void setUPartNoPerModel(int v) { noPerModel_ = v; }
  int getUPartNumInOrder() const { return numInOrder_; }
  void setUPartNumInOrder(int v) { numInOrder_ = v; }
  int getUPartNumUps() const { return numUps_; }
  void setUPartNumUps(int v) { numUps_ = v; }
  int getUPartQuantPerModel() const { return quantPerModel_; }
  void setUPartQuantPerModel(int v) { quantPerModel_ = v; }
  float getArea() const { return area_; }
  float getHolesArea() const { return holesArea_; }
  float getPerim() const { return perim_; }
  float getHolesPerim() const { return holesPerim_; }
  int getNHole() const { return nHole_; }
  void partHoles(float* area, float* perim, float* holesArea, float* holesPerim) const;

  // The summary record (UPart::WriteInf). 0, or 1 for a damaged record.
  int Read(BkFile* file, int module);
  // A full UPart record of a file too old to hold summaries.
  int ReadOld(BkFile* file);

 private:
  int readCounts(BkFile* file);

  std::u16string name_;
  std::u16string model_;
  int noPerModel_ = 0;
  int numInOrder_ = 0;
  int numUps_ = 0;
  int quantPerModel_ = 0;
  float area_ = 0;
  float holesArea_ = 0;
  float perim_ = 0;
  float holesPerim_ = 0;
  int nHole_ = 0;
};

class NPart;

// Edits of placements, for an index that follows the current order without
// comparing every placement at each use: the placements whose part, mirror,
// angle or insertion point changed (each queued once until the queue is
// taken), the lowest placement count that removals at the end of a list
// reached, and a revision that changes with every other change of a list
// (a removal or insertion before its end, a list read or cleared, an order
// made or freed) and of the parts' and groups' outlines. A queue that grows
// past its room is dropped and marked overflowed: its taker compares all.
struct NPartEdits {
  std::vector<std::pair<const NPart*, uint64_t>> queue;  // placement, serial
  bool overflow = false;
  uint64_t epoch = 1;  // a placement is queued once per epoch
  uint64_t revision = 0;
  int low_water = 0x7fffffff;
  // Starts a new epoch with an empty queue and no low water mark.
  void take();
};
NPartEdits& npart_edits();
// A change of placement lists or outlines that the queue does not carry.
void npart_revision_bump();
// The host numbers (intin) that live placements hold, counted: a
// placement's host changed from `from` to `to` (0 none).
void npart_host_moved(int from, int to);
// True when no live placement names a host numbered c or above.
bool npart_no_host_from(int c);

// One placement of a unique part or of a group on the plate.
class NPart {
 public:
  NPart();
  virtual ~NPart() { npart_host_moved(intin_, 0); }
  NPart(const NPart& o);
  NPart& operator=(const NPart& o);

  int getLocin() const { return locin_; }
  void setLocin(int v) {
    locin_ = v;
    edited();
  }
  int getLocgin() const { return locgin_; }
  void setLocgin(int v) {
    locgin_ = v;
    edited();
  }
  int getIntin() const { return intin_; }
  void setIntin(int v) {
    if (v != intin_) npart_host_moved(intin_, v);
    intin_ = v;
  }
  int getNtran() const { return ntran_; }
  void setNtran(int v) { ntran_ = v; }
  int getInpave() const { return inpave_; }
  void setInpave(int v) { inpave_ = v; }
  int getIdays() const { return idays_; }
  void setIdays(int v) { idays_ = v; }
  int getKutnum() const { return kutnum_; }
  void setKutnum(int v) { kutnum_ = v; }
  int getMirin() const { return mirin_; }
  void setMirin(int v) {
    mirin_ = v;
    edited();
  }
  float getAngin() const { return angin_; }
  void setAngin(float v) {
    angin_ = v;
    edited();
  }
  RealPoint getIn() const { return in_; }
  void setIn(RealPoint p) {
    in_ = p;
    edited();
  }
  void setIn(float x, float y) { setIn(RealPoint{x, y}); }
  int getBevel() const { return bevel_; }
  void setBevel(int v) { bevel_ = v; }
  // Unique for every placement made (a copy gets its own).
  uint64_t serial() const { return serial_; }

  int Write(BkFile* file) const;
  int WriteInf(BkFile* file) const;  // locin and locgin only
  int Read(BkFile* file);            // 0, or 1 for a damaged record

 private:
  // Queues the placement in the edit log (once per epoch).
  void edited() {
    if (edit_epoch_ != npart_edits().epoch) queue_edit();
  }
  void queue_edit();
  uint64_t serial_ = 0;
  uint64_t edit_epoch_ = 0;
  int locin_ = 0;
  int locgin_ = 0;
  int intin_ = 0;
  int ntran_ = 0;
  int inpave_ = 0;
  int idays_ = 0;
  int kutnum_ = 0;
  int mirin_ = 0;
  float angin_ = 0;
  RealPoint in_{0, 0};
  int bevel_ = 0;
};

// Summary of a placement.
class infNPart {
 public:
  infNPart() = default;
  virtual ~infNPart() = default;
  infNPart(const infNPart&) = default;
  infNPart& operator=(const infNPart&) = default;

  int getLocin() const { return locin_; }
  void setLocin(int v) { locin_ = v; }
  int getLocgin() const { return locgin_; }
  void setLocgin(int v) { locgin_ = v; }

  int Read(BkFile* file);     // the summary line
  int ReadOld(BkFile* file);  // a full placement record

 private:
  int locin_ = 0;
  int locgin_ = 0;
};

// A member of a group: a unique part placed relative to the group.
class OUnion {
 public:
  OUnion() = default;
  virtual ~OUnion() = default;
  OUnion(const OUnion&) = default;
  OUnion& operator=(const OUnion&) = default;

  int getUpNumber() const { return upNumber_; }
  void setUpNumber(int v) { upNumber_ = v; }
  int getMirror() const { return mirror_; }
  void setMirror(int v) { mirror_ = v; }
  int getIntern() const { return intern_; }
  void setIntern(int v) { intern_ = v; }
  float getAngle() const { return angle_; }
  void setAngle(float v) { angle_ = v; }
  RealPoint getLocation() const { return location_; }
  void setLocation(RealPoint p) { location_ = p; }
  void setLocation(float x, float y) { location_ = RealPoint{x, y}; }

  int Write(BkFile* file) const;
  int Read(BkFile* file);  // 0, or 1 for a damaged record

 private:
  int upNumber_ = 0;
  int mirror_ = 0;
  int intern_ = 0;
  float angle_ = 0;
  RealPoint location_{0, 0};
};

// Several placed parts nested together as one block.
class UGroup {
 public:
  UGroup() = default;
  virtual ~UGroup();
  UGroup(const UGroup&) = delete;
  UGroup& operator=(const UGroup&) = delete;

  float getGroupRad() const { return rad_; }
  void setGroupRad(float v) { rad_ = v; }
  float getGroupArea() const { return area_; }
  void setGroupArea(float v) { area_ = v; }
  int getGroupNPoints() const { return npoints_; }
  // Copies the outline into pts (room for the point count); answers the count.
  int getGroupGr(RealPoint* pts) const;
  const RealPoint* groupOutline() const { return gr_; }
  // New outline of n points copied from pts (zeros when pts is null); n <= 0
  // leaves the group without outline.
  void setGroupNPoints(int n, const RealPoint* pts);

  int getNPartsInGroup() const { return int(members_.size()); }
  OUnion* getPartInGroup(int j) const;
  void addPart(OUnion* member);
  void deletePart(int j);

  int Write(BkFile* file) const;
  int Read(BkFile* file);  // 0, or 1 for a damaged record

 private:
  float rad_ = 0;
  float area_ = 0;
  int npoints_ = 0;
  RealPoint* gr_ = nullptr;
  std::vector<std::unique_ptr<OUnion>> members_;
};

// The order: plate, parts, placements, groups, drawing, leads, nesting
// state, machine options and cutting totals.
class VexoOrder {
 public:
  VexoOrder();
  virtual ~VexoOrder();
  VexoOrder(const VexoOrder&) = delete;
  VexoOrder& operator=(const VexoOrder&) = delete;

  // ---- names, material, dates
  const std::u16string& getNamord() const { return name_; }
  void setNamord(std::u16string_view v);  // also general name 2
  int getOrder_type() const { return orderType_; }
  void setOrder_type(int v) { orderType_ = v; }
  float getOrderThickness() const { return thickness_; }
  void setOrderThickness(float v);  // also "GEN14"
  const std::u16string& getOrderMaterial() const { return material_; }
  void setOrderMaterial(std::u16string_view v);  // also "GEN3"
  void getDateTime(std::u16string& date, std::u16string& time) const;
  void setDateTime(std::u16string_view date, std::u16string_view time);
  int getIssue() const { return issue_; }
  void setIssue(int v) { issue_ = v; }

  // ---- order attributes
  int getOrderAttrCount() const { return int(attrs_.size()); }
  VexoAttribute* getOrderAttr(int k) const;
  void setOrderAttr(int k, VexoAttribute* attr);
  void addOrderAttrib(VexoAttribute* attr);
  void deleteOrdAttr(int k);
  void deleteAllOrderAttr() { attrs_.clear(); }

  // ---- offsets
  float getFloff() const { return floff_; }
  void setFloff(float v) { floff_ = v; }
  float getPloff() const { return ploff_; }
  void setPloff(float v) { ploff_ = v; }
  float getEnoff() const { return enoff_; }
  void setEnoff(float v) { enoff_ = v; }
  float getPloffm() const { return ploffm_; }
  void setPloffm(float v) { ploffm_ = v; }
  float getEnoffm() const { return enoffm_; }
  void setEnoffm(float v) { enoffm_ = v; }
  float getOffplm() const { return offplm_; }
  void setOffplm(float v) { offplm_ = v; }
  float getOffplt() const { return offplt_; }
  void setOffplt(float v) { offplt_ = v; }

  // ---- check sum of the cutting list
  void getCheckSum(float* x, float* y, int* n) const;
  void setCheckSum(float x, float y, int n);

  // ---- plate
  int getNesplt() const { return nesplt_; }
  void setNesplt(int v) { nesplt_ = v; }
  int getKodfrm() const { return kodfrm_; }
  void setKodfrm(int v) { kodfrm_ = v; }
  const std::u16string& getNamfrm() const { return namfrm_; }
  void setNamfrm(std::u16string_view v) { namfrm_ = v; }
  void getFrm(float* x, float* y) const;
  void setFrm(float x, float y) { frm_ = RealPoint{x, y}; }
  float getYuplim() const { return yuplim_; }
  void setYuplim(float v) { yuplim_ = v; }
  // Recomputes the plate area from the plate outline and keeps it.
  float getAreplt();
  void setAreplt(float v) { areplt_ = v; }
  float storedAreplt() const { return areplt_; }

  // ---- unique parts
  int getUParts() const { return int(uparts_.size()); }
  UPart* getUPart(int i) const;
  int addNewUPart();
  int addUPart(UPart* p);
  int replaceUPart(UPart* p, int i);  // 0, or -1 out of range (p not adopted)
  // Deletes unique part i together with its placements and group members
  // and renumbers the references to later parts. Answers the count left.
  int deleteUPart(int i);
  int getUPartNumber(std::u16string_view name) const;

  // Forwards to unique part i (neutral out of range).
  std::u16string getUPartName(int i) const;
  void setUPartName(int i, std::u16string_view v);
  std::u16string getUPartModel(int i) const;
  void setUPartModel(int i, std::u16string_view v);
  int getUPartNoPerModel(int i) const;
  int getUPartNumInOrder(int i) const;
  void setUPartNumInOrder(int i, int v);
  int getUPartNumUps(int i) const;
  void setUPartNumUps(int i, int v);
  void getUPartSizeName(int i, float* a, float* b, float* c, float* d) const;
  void setUPartSizeName(int i, float a, float b, float c, float d);
  float getUPartRadpa(int i) const;
  void setUPartRadpa(int i, float v);
  float getUPartArea(int i) const;
  int getUPartGrain(int i) const;
  int getUPartPriority(int i) const;
  void setUPartPriority(int i, int v);
  int getUPartNintern(int i) const;
  int getUPartNptm(int i) const;
  GEOITEM* getUPartGeoItem(int i, int j) const;
  PartInternal* getUPartIcr(int i, int j) const;
  VexoAttribute* getUPartAttr(int i, int j) const;
  int getUPartAttrNumber(int i) const;

  // ---- placements
  int getNParts() const { return int(nparts_.size()); }
  NPart* getNPart(int i) const;
  int addNewNPart();
  int addNPart(NPart* p);
  int deleteNPart(int i);
  void deleteAllNest();
  void resetNParts() { deleteAllNest(); }

  int getNPartLocin(int i) const;
  void setNPartLocin(int i, int v);
  int getNPartLocgin(int i) const;
  void setNPartLocgin(int i, int v);
  int getNPartIntin(int i) const;
  void setNPartIntin(int i, int v);
  int getNPartNtran(int i) const;
  void setNPartNtran(int i, int v);
  int getNPartInpave(int i) const;
  void setNPartInpave(int i, int v);
  int getNPartIdays(int i) const;
  int getNPartKutnum(int i) const;
  void setNPartKutnum(int i, int v);
  int getNPartMirin(int i) const;
  void setNPartMirin(int i, int v);
  float getNPartAngin(int i) const;
  void setNPartAngin(int i, float v);
  RealPoint getNPartIn(int i) const;
  void setNPartIn(int i, float x, float y);

  // Takes placement i out (mode 1: moves it to the end) and renumbers every
  // reference to the later placements, in the order and the cutting list.
  void linest(int mode, int i);
  // Moves every placement from i on behind the placement it lies in.
  void reline(int i);

  // ---- groups
  int getGroupNum() const { return int(groups_.size()); }
  UGroup* getUGroup(int i) const;
  int addNewUGroup();
  int addUGroup(UGroup* g);
  // Deletes group i; placements of that group no longer place anything
  // (locgin 0), later group numbers drop by one. Answers the count left.
  int deleteUGroup(int i);
  void deleteAllGroups() { groups_.clear(); }

  // ---- nesting state
  int getNdrive() const { return ndrive_; }
  void setNdrive(int v) { ndrive_ = v; }
  int getNsolid() const { return nsolid_; }
  void setNsolid(int v) { nsolid_ = v; }
  int getIsegd() const { return isegd_; }
  void setIsegd(int v) { isegd_ = v; }
  int getIsegs() const { return isegs_; }
  void setIsegs(int v) { isegs_ = v; }
  float getUsegd() const { return usegd_; }
  void setUsegd(float v) { usegd_ = v; }
  float getUsegs() const { return usegs_; }
  void setUsegs(float v) { usegs_ = v; }
  int getKont() const { return kont_; }
  void setKont(int v) { kont_ = v; }
  int getNpaves() const { return npaves_; }
  void setNpaves(int v) { npaves_ = v; }
  float getOffdrv() const { return offdrv_; }
  void setOffdrv(float v) { offdrv_ = v; }
  float getAredrv() const { return aredrv_; }
  void setAredrv(float v) { aredrv_ = v; }
  int getInpdrv() const { return inpdrv_; }
  int getIntdrv() const { return intdrv_; }
  void setIndrv(int p, int h) {
    inpdrv_ = p;
    intdrv_ = h;
  }
  // The drive outline (the order's own array) and its count.
  RealPoint* getDrv(int& n) const {
    n = ndrv_;
    return drv_;
  }
  void setDrv(const RealPoint* pts, int n);

  // ---- plate outline and nested-plate frame
  int getNopl() const { return nopl_; }
  const RealPoint* getFrame() const { return opl_; }
  void setFrame(int n, const float* x, const float* y);
  void setFrameP(int n, const RealPoint* pts);
  int getNrmplt() const { return nrmplt_; }
  void setNrmplt(int v) { nrmplt_ = v; }
  int getNplt() const { return nplt_; }
  const RealPoint* getNFrame() const { return plt_; }
  void setNplt(int n);
  void setNFrame(int n, const float* x, const float* y);

  // ---- order geometry
  GEOITEM* getOrdgeo(int j) const;
  int getNordgeo() const { return int(geo_.size()); }
  void addGeo(GEOITEM* item);
  void free_Geo();

  // ---- heads, grain, machine
  int getNheads() const { return nheads_; }
  void setNheads(int v) { nheads_ = v; }
  void getPnshead(float* x, float* y) const;
  void setPnshead(float x, float y) { pnshead_ = RealPoint{x, y}; }
  int getGrain() const { return grain_; }
  void setGrain(int v) { grain_ = v; }
  float getAgrain() const { return agrain_; }
  void setAgrain(float v) { agrain_ = v; }
  const std::u16string& getMac_type() const { return macType_; }
  void setMac_type(std::u16string_view v) { macType_ = v; }
  void getKc(int* a, int* b) const;
  void setKc(int a, int b) {
    kc_[0] = a;
    kc_[1] = b;
  }
  CUTSETDSC* getExternLead() { return &leads_[0]; }
  void setExternLead(const CUTSETDSC* d) { setLead(0, d); }
  CUTSETDSC* getInternLead() { return &leads_[1]; }
  void setInternLead(const CUTSETDSC* d) { setLead(1, d); }
  CUTSETDSC* getHolesLead() { return &leads_[2]; }
  void setHolesLead(const CUTSETDSC* d) { setLead(2, d); }
  CUTSETDSC* getExtraLead() { return &leads_[3]; }
  void setExtraLead(const CUTSETDSC* d) { setLead(3, d); }
  void getHddist(int* n, float* d) const;
  void setHddist(int n, float d) {
    hddistN_ = n;
    hddistD_ = d;
  }
  int getMacrun() const { return macrun_; }
  void setMacrun(int v) { macrun_ = v; }
  int getMafram() const { return mafram_; }
  void setMafram(int v) { mafram_ = v; }
  int getMaentr() const { return maentr_; }
  void setMaentr(int v) { maentr_ = v; }
  int getMamark() const { return mamark_; }
  void setMamark(int v) { mamark_ = v; }
  int getMacomp() const { return macomp_; }
  void setMacomp(int v) { macomp_ = v; }
  int getMasens() const { return masens_; }
  void setMasens(int v) { masens_ = v; }
  int getMadril() const { return madril_; }
  void setMadril(int v) { madril_ = v; }
  const std::u16string& getMacnam() const { return macnam_; }
  void setMacnam(std::u16string_view v) { macnam_ = v; }
  const std::u16string& getComment() const { return comment_; }
  void setComment(std::u16string_view v) { comment_ = v; }

  // ---- cutting values kept in the file
  void getCtl(float* a, float* b) const;
  void setCtl(float a, float b) { ctl_ = RealPoint{a, b}; }
  RealPoint getLastPoint() const { return lastPoint_; }
  void setLastPoint(float x, float y) { lastPoint_ = RealPoint{x, y}; }
  void getNBInOut(int* a, int* b) const;
  void setNBInOut(int a, int b) {
    nbInOut_[0] = a;
    nbInOut_[1] = b;
  }
  void getKutinout(int* a, int* b) const;
  void setKutinout(int a, int b) {
    kutinout_[0] = a;
    kutinout_[1] = b;
  }
  int getKutpar() const { return kutpar_; }
  void setKutpar(int v) { kutpar_ = v; }
  int getInout() const { return inout_; }
  void setInout(int v) { inout_ = v; }
  int getInmat() const { return inmat_; }
  void setInmat(int v) { inmat_ = v; }
  int getModcut() const { return modcut_; }
  void setModcut(int v) { modcut_ = v; }
  int getNentry() const { return nentry_; }
  void setNentry(int v) { nentry_ = v; }
  // Seven distance and time totals; the first is the cut distance.
  void getDis(float* d) const;
  void setDis(const float* d);
  // Three floats and seven integers of the automatic cutting.
  void get_order_au_pars(float* f, int* n) const;
  void set_order_au_pars(const float* f, const int* n);
  float getAutoEntryOffset() const { return auF_[1]; }

  // ---- the current cutting list
  void ini_cutList(float x, float y, int flag);
  void free_cutList();
  void add_cutList(RealPoint) {}
  int add_cutListText(const wchar16*) { return 0; }
  // Corner of the plate chosen by the start-corner setting.
  void get_startp(float* x, float* y) const;
  void set_startp(int kind, const RealPoint* pts, int n);
  void defineStartPoint(int kind, const RealPoint* pts, int n);

  // ---- check sum and publishing
  // Updates the check sum of the cutting list; a change restamps the change
  // date and time.
  void n_moment();
  void setInfo(int flag);
  // Values of default part attribute k over all parts, each once.
  int getAllUPartAttrValues(int k, AttrValueArray* array);

  // ---- the order file (ordfile.cpp)
  // Writes the order to the file name (the order's name with ".ORD") of the
  // Orders folder: first to the copy "<name>_TEMP.ORD" there, which then
  // takes the file's name. 0 written, or nothing to write (a plate outline of
  // 3 points or fewer); -1 the copy cannot be created or the name would leave
  // the Orders folder; ORD_WRITE_FAILED a write failed (the old file stays);
  // ORD_RENAME_FAILED the copy could not take the name (both files stay).
  int Write(const wchar16* name, int module);
  // Writes the whole file tempPath (finalPath names it in messages). 0;
  // -1 when it cannot be created; ORD_WRITE_FAILED when a write failed.
  int WrOrder(const wchar16* tempPath, const wchar16* finalPath);
  // The summary at the head of the file. 0; ORD_WRITE_FAILED; -1 (after the
  // order attributes) for a plate without outline and form code.
  int WriteInf(BkFile* file);
  // Reads an order file into this order. 0 read; 1 bad content, a version
  // this reader does not know or a damaged record (what was read stays);
  // -1 the file does not open.
  int Read(const wchar16* path, int module);
  int ReadOrderU(const wchar16* path, int module);
  // Material (at most cap - 1 characters and a terminating 0) and thickness
  // of an order file, from its head. 0; -1 when it does not open or is no
  // order file.
  static int ReadMatTik(const wchar16* path, wchar16* material, int cap, float* thickness);
  static int read_geo_item(BkFile* file, GEOITEM* item);
  static int write_geo_item(BkFile* file, const GEOITEM* item, int j);

 private:
  void setLead(int k, const CUTSETDSC* d) {
    if (d) leads_[k] = *d;
  }

  std::u16string name_;
  int orderType_ = 0;
  float thickness_ = 0;
  std::u16string material_;
  std::u16string date_ = u"LEDATEaa";
  std::u16string time_ = u"LETIMEaa";
  int issue_ = 0;
  AttribArray attrs_;
  float floff_ = 0, ploff_ = 0, enoff_ = 0, ploffm_ = 0, enoffm_ = 0, offplm_ = 0, offplt_ = 0;
  float csX_ = 0, csY_ = 0;
  int csN_ = 0;
  int nesplt_ = 1;
  int kodfrm_ = -1;
  std::u16string namfrm_ = u" ";
  RealPoint frm_{0, 0};
  float yuplim_ = 0;
  float areplt_ = 0;
  std::vector<std::unique_ptr<UPart>> uparts_;
  int ndrive_ = 0, nsolid_ = 0, isegd_ = 0, isegs_ = 0;
  float usegd_ = 0, usegs_ = 0;
  int kont_ = 0, npaves_ = 0;
  // Placement i is about to leave the list: a removal at its end lowers the
  // edit log's low water mark, any other changes its revision.
  void placements_erased(int i);
  std::vector<std::unique_ptr<NPart>> nparts_;
  std::vector<std::unique_ptr<UGroup>> groups_;
  int nopl_ = 0;
  RealPoint* opl_ = nullptr;
  int nrmplt_ = 0;
  int nplt_ = 0;
  RealPoint* plt_ = nullptr;
  float offdrv_ = 0, aredrv_ = 0;
  int inpdrv_ = 0, intdrv_ = 0;
  int ndrv_ = 0;
  RealPoint* drv_ = nullptr;
  std::vector<GEOITEM*> geo_;
  int nheads_ = 1;
  RealPoint pnshead_{0, 0};
  int grain_ = 0;
  float agrain_ = 0;
  std::u16string macType_;
  int kc_[2] = {4, 4};
  CUTSETDSC leads_[4] = {};
  int hddistN_ = 1;
  float hddistD_ = 0;
  int macrun_ = 0, mafram_ = -1, maentr_ = 0, mamark_ = 0, macomp_ = 0, masens_ = 0, madril_ = 0;
  std::u16string macnam_ = u"macnam";
  std::u16string comment_ = u" ";
  RealPoint ctl_{0, 0};
  RealPoint lastPoint_{0, 0};
  int nbInOut_[2] = {0, 0};
  int kutinout_[2] = {0, 0};
  int kutpar_ = 1;
  int inout_ = 0;
  int inmat_ = 0;
  int modcut_ = 0, nentry_ = 0;
  float dis_[7] = {0, 0, 0, 0, 0, 0, 0};
  float auF_[3] = {0, 0, 0};
  int auN_[7] = {0, 0, 0, 0, 0, 0, 0};
};

// Summary of an order, read from the head of its file without loading it.
class infOrder {
 public:
  infOrder();
  virtual ~infOrder() = default;
  infOrder(const infOrder&) = delete;
  infOrder& operator=(const infOrder&) = delete;

  const std::u16string& getConfig() const { return config_; }
  const std::u16string& getNamord() const { return name_; }
  void setNamord(std::u16string_view v);  // also general name 2
  float getOrderThickness() const { return thickness_; }
  void setOrderThickness(float v) { thickness_ = v; }
  const std::u16string& getOrderMaterial() const { return material_; }
  void setOrderMaterial(std::u16string_view v) { material_ = v; }
  const std::u16string& getMacnam() const { return macnam_; }
  const std::u16string& getMac_type() const { return macType_; }
  void setMac_type(std::u16string_view v) { macType_ = v; }
  int getNesplt() const { return nesplt_; }
  void setNesplt(int v) { nesplt_ = v; }
  float getAreplt() const { return areplt_; }
  float getDiscut() const { return discut_; }
  float getNestUtil() const { return nestUtil_; }
  // Format name and size; answers the plate form code.
  int getPlateInfo(std::u16string* name, float* x, float* y) const;

  int getUParts() const { return int(uparts_.size()); }
  infUPart* getUPart(int i) const;
  int addNewUPart();
  int addUPart(infUPart* p);
  int getNParts() const { return int(nparts_.size()); }
  infNPart* getNPart(int i) const;
  int addNewNPart();
  int addNPart(infNPart* p);
  void deleteAllNest() { nparts_.clear(); }

  std::u16string getUPartName(int i) const;
  void setUPartName(int i, std::u16string_view v);
  std::u16string getUPartModel(int i) const;
  int getUPartNoPerModel(int i) const;
  int getUPartNumUps(int i) const;
  void setUPartNumUps(int i, int v);
  int getUPartNumInOrder(int i) const;
  void setUPartNumInOrder(int i, int v);
  VexoAttribute* getUPartAttr(int i, int j) const;
  int getUPartAttrNumber(int i) const;
  int getUPartNumber(std::u16string_view name) const;
  int getNPartLocin(int i) const;
  void setNPartLocin(int i, int v);
  int getNPartLocgin(int i) const;
  void setNPartLocgin(int i, int v);

  int getOrderAttrCount() const { return int(attrs_.size()); }
  VexoAttribute* getOrderAttr(int k) const;
  void setOrderAttr(int k, VexoAttribute* attr);
  void addOrderAttrib(VexoAttribute* attr);
  void deleteOrdAttr(int k);
  void deleteAllOrderAttr() { attrs_.clear(); }
  int getAllUPartAttrValues(int k, AttrValueArray* array);

  // Reads the summary at the head of an order file. 0 read; 1 bad content;
  // -1 the file does not open.
  int Read(const wchar16* path, int module);
  // The body of a file too old to hold a summary, from line 9 on.
  int ReadOld(BkFile* file, long version);

 private:
  std::u16string config_;
  std::u16string name_;
  float thickness_ = 0;
  std::u16string material_;
  std::u16string macnam_;
  std::u16string macType_;
  int nesplt_ = 0;
  int kodfrm_ = 0;
  RealPoint frm_{0, 0};
  float areplt_ = 0;
  std::u16string namfrm_;
  float discut_ = 0;
  float nestUtil_ = 0;
  AttribArray attrs_;
  std::vector<std::unique_ptr<infUPart>> uparts_;
  std::vector<std::unique_ptr<infNPart>> nparts_;
};

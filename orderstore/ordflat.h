// The flat interface over the current order.
//
// Every function acts on the current order at the moment of the call. Without
// a current order getters answer a neutral value (0, 0.0, null, an empty text)
// unless noted, and setters, adders and deleters do nothing. Positions of
// unique parts, placements and groups count from 0; the numbers the order
// stores (locin, locgin, intin, ndrive, inpdrv, group members' part numbers)
// count from 1 and pass through unchanged. Arrays that a function allocates
// come from utl_malloc; the caller releases them with utl_free.
//
// The upper-case entries take every argument by reference for the numeric
// kernels; their unique-part, placement, group and member numbers count from
// 1 and are decreased by one before they are forwarded.
#pragma once
#include "basekit.h"
#include "cutset.h"
#include "geoitem.h"
#include "order.h"

// ---------------------------------------------------------------- tables
// The simple accessors are generated from these tables (ordflat.cpp); each
// row names the flat getter and setter and the order's own accessors.

// Integer values of the order: getter, setter, order getter, order setter,
// answer without an order.
#define ORD_INT_VALUES(X)                                             \
  X(ord_inq_kodfrm, ord_set_kodfrm, getKodfrm, setKodfrm, 0)          \
  X(ord_inq_nesplt, ord_set_nesplt, getNesplt, setNesplt, 0)          \
  X(ord_inq_igrain, ord_set_igrain, getGrain, setGrain, 0)            \
  X(ord_inq_ndrive, ord_set_ndrive, getNdrive, setNdrive, 0)          \
  X(ord_inq_nsolid, ord_set_nsolid, getNsolid, setNsolid, 0)          \
  X(ord_inq_isegd, ord_set_isegd, getIsegd, setIsegd, 0)              \
  X(ord_inq_isegs, ord_set_isegs, getIsegs, setIsegs, 0)              \
  X(ord_inq_kont, ord_set_kont, getKont, setKont, 0)                  \
  X(ord_inq_npaves, ord_set_npaves, getNpaves, setNpaves, 0)          \
  X(ord_inq_nesheds, ord_set_nesheds, getNheads, setNheads, 0)        \
  X(ord_inq_nplt, ord_set_nplt, getNplt, setNplt, 0)                  \
  X(ord_inq_nentry, set_ord_nentry, getNentry, setNentry, 0)          \
  X(ord_getInout, ord_setInout, getInout, setInout, -1)               \
  X(ord_getKutpar, ord_setKutpar, getKutpar, setKutpar, -1)

// Integer values of the order that are only read.
#define ORD_INT_GETTERS(X)                  \
  X(ord_inq_order_issue, getIssue)          \
  X(ord_inq_inpdrv, getInpdrv)              \
  X(ord_inq_intdrv, getIntdrv)              \
  X(ord_get_nopl, getNopl)                  \
  X(ord_inq_npart, getUParts)               \
  X(ord_inq_nparts, getNParts)              \
  X(ord_inq_ngrup, getGroupNum)             \
  X(ord_inq_nordgeo, getNordgeo)            \
  X(ord_get_ord_attr_count, getOrderAttrCount)

// Float values of the order stored as given.
#define ORD_FLOAT_VALUES(X)                             \
  X(ord_get_agrain, ord_set_agrain, getAgrain, setAgrain) \
  X(ord_get_floff, ord_set_floff, getFloff, setFloff)   \
  X(ord_get_ploff, ord_set_ploff, getPloff, setPloff)   \
  X(ord_get_usegd, ord_set_usegd, getUsegd, setUsegd)   \
  X(ord_get_usegs, ord_set_usegs, getUsegs, setUsegs)   \
  X(ord_get_yuplim, ord_set_yuplim, getYuplim, setYuplim)

// Float values whose setter takes a value above 10000 as a reference to an
// application-information value and stores the resolved value.
#define ORD_FLOAT_INFO_VALUES(X)                        \
  X(ord_get_ploffm, ord_set_ploffm, getPloffm, setPloffm) \
  X(ord_get_offplm, ord_set_offplm, getOffplm, setOffplm) \
  X(ord_get_offdrv, ord_set_offdrv, getOffdrv, setOffdrv) \
  X(ord_get_offplt, ord_set_offplt, getOffplt, setOffplt)

// Float values kept by the interface itself (not by the order, never in the
// order file); each setter answers the value it was given.
#define ORD_STRIP_VALUES(X) \
  X(xhedlim)                \
  X(yhedlim)                \
  X(xpltlim)                \
  X(xpltsta)                \
  X(xpltend)                \
  X(ypltlim)                \
  X(ypltend)

// Integer fields of placement i: getter, setter, placement accessors.
#define ORD_NPART_INT_VALUES(X)                          \
  X(ord_inq_mirin, ord_set_mirin, getMirin, setMirin)    \
  X(ord_inq_intin, ord_set_intin, getIntin, setIntin)    \
  X(ord_inq_kutnum, ord_set_kutnum, getKutnum, setKutnum) \
  X(ord_inq_inpave, ord_set_inpave, getInpave, setInpave) \
  X(ord_inq_ntran, ord_set_ntran, getNtran, setNtran)

// Integer fields of unique part i: getter, setter, part accessors.
#define ORD_UPART_INT_VALUES(X)                                          \
  X(ord_inq_pprior, ord_set_pprior, getUPartPriority, setUPartPriority)  \
  X(ord_numpa, ord_set_numpa, getUPartNumInOrder, setUPartNumInOrder)    \
  X(ord_numups, ord_set_numups, getUPartNumUps, setUPartNumUps)

// Integer fields of unique part i that are only read.
#define ORD_UPART_INT_GETTERS(X)                 \
  X(ord_inq_pgrain, getUPartGrain)               \
  X(ord_nopam, getUPartNoPerModel)               \
  X(ord_get_UPart_ninterns, getUPartNinterns)    \
  X(ord_get_UPart_nptm, getUPartNptm)            \
  X(ord_get_UPart_attr_number, getUPartAttrNumber)

// By-reference entries without arguments answering an integer.
#define ORD_BYREF_INT_GETTERS(X) \
  X(INQ_NPART, ord_inq_npart)    \
  X(INQ_NPARTS, ord_inq_nparts)  \
  X(INQ_NGRUP, ord_inq_ngrup)    \
  X(INQ_NESPLT, ord_inq_nesplt)  \
  X(INQ_NPLT, ord_inq_nplt)      \
  X(INQ_KODFRM, ord_inq_kodfrm)  \
  X(INQ_NESHEDS, ord_inq_nesheds) \
  X(INQ_NDRIVE, ord_inq_ndrive)  \
  X(INQ_NSOLID, ord_inq_nsolid)  \
  X(INQ_KONT, ord_inq_kont)      \
  X(INQ_NPAVES, ord_inq_npaves)  \
  X(INQ_INPDRV, ord_inq_inpdrv)  \
  X(INQ_INTDRV, ord_inq_intdrv)  \
  X(IALL_PTS, ord_all_pts)

// By-reference setters of an integer stored as given.
#define ORD_BYREF_INT_SETTERS(X) \
  X(SET_NDRIVE, ord_set_ndrive)  \
  X(SET_NSOLID, ord_set_nsolid)  \
  X(SET_KONT, ord_set_kont)      \
  X(SET_NPAVES, ord_set_npaves)

// By-reference entries without arguments answering a float.
#define ORD_BYREF_FLOAT_GETTERS(X) \
  X(GET_OFFDRV, ord_get_offdrv)    \
  X(GET_OFFPLT, ord_get_offplt)    \
  X(GET_FLOFF, ord_get_floff)      \
  X(GET_YUPLIM, ord_get_yuplim)    \
  X(GET_YHEDLIM, ord_get_yhedlim)  \
  X(GET_YPLTLIM, ord_get_ypltlim)

// By-reference getters of placement n (from 1) answering an integer.
#define ORD_BYREF_NPART_INT_GETTERS(X) \
  X(INQ_LOCIN, ord_inq_locin)          \
  X(INQ_MIRIN, ord_inq_mirin)          \
  X(INQ_LOCGIN, ord_inq_locgin)        \
  X(INQ_INTIN, ord_inq_intin)          \
  X(INQ_IDAYS, ord_inq_idays)          \
  X(INQ_INPAVE, ord_inq_inpave)        \
  X(INQ_KUTNUM, ord_inq_kutnum)        \
  X(IF_NPART_DUMMY, ord_if_npart_dummy)

// By-reference setters of an integer of placement n (from 1).
#define ORD_BYREF_NPART_INT_SETTERS(X) \
  X(SET_INTIN, ord_set_intin)          \
  X(SET_INPAVE, ord_set_inpave)        \
  X(SET_NTRAN, ord_set_ntran)          \
  X(SET_KUTNUM, ord_set_kutnum)

// By-reference getters of placement n (from 1) answering a float.
#define ORD_BYREF_NPART_FLOAT_GETTERS(X) \
  X(XIN, ord_xin)                        \
  X(YIN, ord_yin)                        \
  X(GET_ANGIN, ord_get_angin)

// By-reference getters of unique part n (from 1) answering an integer.
#define ORD_BYREF_UPART_INT_GETTERS(X) \
  X(INTPA, ord_intpa)                  \
  X(NUMUPS, ord_numups)                \
  X(NUMPA, ord_numpa)

// By-reference entries of unique part n that answer a constant.
#define ORD_BYREF_CONSTANTS(X) \
  X(NUMUPR, 0)                 \
  X(NUMPR, 0)                  \
  X(MSIDE, 0)                  \
  X(NWPA, 3)

// ---------------------------------------------------------------- declarations

#define ORD_DECL_INT_VALUE(get, set, mget, mset, neutral) \
  int get(void);                                          \
  void set(int v);
#define ORD_DECL_INT_GETTER(get, mget) int get(void);
#define ORD_DECL_FLOAT_VALUE(get, set, mget, mset) \
  float get(void);                                 \
  void set(float v);
#define ORD_DECL_STRIP_VALUE(name) \
  float ord_set_##name(float v);   \
  float ord_get_##name(void);
#define ORD_DECL_NPART_INT_VALUE(get, set, mget, mset) \
  int get(int i);                                      \
  void set(int i, int v);
#define ORD_DECL_UPART_INT_VALUE(get, set, mget, mset) \
  int get(int i);                                      \
  void set(int i, int v);
#define ORD_DECL_UPART_INT_GETTER(get, mget) int get(int i);
#define ORD_DECL_BYREF_INT_GETTER(name, fn) int name(void);
#define ORD_DECL_BYREF_INT_SETTER(name, fn) void name(int* v);
#define ORD_DECL_BYREF_FLOAT_GETTER(name, fn) float name(void);
#define ORD_DECL_BYREF_INDEXED_INT_GETTER(name, fn) int name(int* n);
#define ORD_DECL_BYREF_INDEXED_INT_SETTER(name, fn) void name(int* n, int* v);
#define ORD_DECL_BYREF_INDEXED_FLOAT_GETTER(name, fn) float name(int* n);
#define ORD_DECL_BYREF_CONSTANT(name, value) int name(int* n);

extern "C" {

// ---- the current order (created, set and freed)
VexoOrder* getCurOrder(void);
// Frees the current order, then makes order current; answers it.
VexoOrder* setCurOrder(VexoOrder* order);
// Frees the current order and makes a new default one named name; the name
// is cut at its first "." (and, for country 86, at an ideographic full
// stop) by writing a terminating 0 into the caller's text.
void order_init(wchar16* name);
// Deletes the current order and frees the cutting list; 1 done, 0 without order.
int order_free(void);
void FREE_ORDER(void);
// Names the current order with at most 64 characters of name.
void ord_set_namord(const wchar16* name);
// Updates the check sum of the current order's cutting list.
void ord_moment(void);
void MOMENT(void);
// Deletes every group of the current order.
void n_fre_grup(void);
void FRE_GRUP(void);

// ---- changed flag and change counter (kept by the interface)
// Stores v as the flag; a value above 0 also counts one change. Answers v.
int set_order_changed(int v);
int get_order_changed(void);
int get_order_change_count(void);
void reset_order_change_count(void);

// ---- order-level values
ORD_INT_VALUES(ORD_DECL_INT_VALUE)
ORD_INT_GETTERS(ORD_DECL_INT_GETTER)
ORD_FLOAT_VALUES(ORD_DECL_FLOAT_VALUE)
ORD_FLOAT_INFO_VALUES(ORD_DECL_FLOAT_VALUE)
ORD_STRIP_VALUES(ORD_DECL_STRIP_VALUE)
float ord_get_ypltsta(void);  // always 0

int ord_is_order(void);
// The order's name: at most 64 characters and a terminating 0 (a buffer of
// 65 elements); an empty text without order.
void get_order_name(wchar16* buf);
void ord_get_frame(float* x, float* y);
void ord_set_frame(float x, float y);
void ord_set_indrv(int p, int h);
void ord_inq_xynshead(float* x, float* y);
void ord_set_xynshead(float x, float y);
// The plate area, recomputed from the plate outline and kept.
float ord_inq_areplt(void);
void ord_get_plate_area(float* a);
void ord_set_plate_area(float* a);
void ord_setAredrv(float v);
void ord_setLastPoint(float x, float y);
void ord_set_ctl(float a, float b);
// Check sum: x and y sums into the outs; answers the count.
int ord_inq_ord_sums(float* x, float* y);
void ord_setCheckSum(float x, float y, int n);
void ord_getDis(float* d0, float* d1, float* d2, float* d3, float* d4, float* d5, float* d6);
void ord_zero_distim(void);
float ord_get_discut(void);
// Adds *v to total *k (0 to 6).
void ADD_DISTIN(int* k, float* v);
void get_order_autocut_pars(float* f1, float* f2, float* f3, int* n1, int* n2, int* n3, int* n4, int* n5, int* n6,
                            int* n7);
void set_order_autocut_pars(float f1, float f2, float f3, int n1, int n2, int n3, int n4, int n5, int n6, int n7);
float ord_get_auto_entry_off(void);
// Start point of the cut (the plate corner chosen by the settings).
void get_startp(float* x, float* y);
// The same, but 0, 0 while the cutting list is empty.
void get_startp2(float* x, float* y);
// Keeps the corner of an existing cut on a new plate (kind 1: an outline).
void ord_redef_startp(int kind, const RealPoint* pts, int n);
// Puts the chosen corner of a new plate as the cut's first point.
void n_set_startpp(int kind, const RealPoint* pts, int n);
// At most 80 characters and a terminating 0.
void ord_getComment(wchar16* buf);
void ord_setComment(const wchar16* text);
// The material: at most 64 characters and a terminating 0.
void ord_get_ord_mater(wchar16* buf);
float ord_get_ord_thickness(void);

// ---- unique parts
int ord_inq_not_dummy_npart(void);
UPart* ord_spart(int n);
ORD_UPART_INT_VALUES(ORD_DECL_UPART_INT_VALUE)
ORD_UPART_INT_GETTERS(ORD_DECL_UPART_INT_GETTER)
// Name of part i: at most 64 characters, then buf[64] = 0 (a buffer of 65
// elements); out of range or without order only buf[64] is written.
// Answers the number of unique parts.
int ord_get_detpa(int i, wchar16* buf);
int ord_get_modlpa(int i, wchar16* buf);
void ord_set_modlpa(int i, const wchar16* text);
// One 65-element name buffer per part and the array of them; the caller
// frees every buffer and the array. Answers the count.
int ord_get_detparts(wchar16*** names);
int ord_UPart_number(const wchar16* name);
int ord_if_part_dummy(int i);
int ord_numupr(int i);
int ord_numpr(int i);
int ord_mside(int i);
// Inner contours of part i: its contour count less one.
int ord_intpa(int i);
float ord_get_areapa(int i);
float ord_get_radpa(int i);
void ord_set_radpa(int i, float r);
// The four size values in their stored order.
void getNameSizeParams(int i, float* a, float* b, float* c, float* d);
void setNameSizeParams(int i, float a, float b, float c, float d);
float ord_sizpa(int n);
PartInternal* ord_get_UPart_internal(int i, int k);
PartInternal* ord_get_UPart_ior(int i, int k);
// A copy of stored contour k (room for n + 10 points); answers n.
int ord_get_UPart_icr(int i, int k, RealPoint** pts, int* n);
GEOITEM* ord_get_UPart_geoitem(int i, int j);
VexoAttribute* ord_get_UPart_attr(int i, int j);
int ord_get_all_UPart_attr_values(int j, AttrValueArray* array);
// Net area, outer perimeter and holes perimeter; answers the holes area.
float order_part_holes(int i, float* area, float* perim, float* holesperim);
void ord_AddPart(UPart* p);
int ord_replacePart(int i, UPart* p);
int ord_deletePart(int i);

// ---- placements
NPart* ord_nest(int n);
ORD_NPART_INT_VALUES(ORD_DECL_NPART_INT_VALUE)
int ord_inq_locin(int i);
void ord_set_locin(int i, int n);
int ord_inq_locgin(int i);
void ord_set_locgin(int i, int n);
int ord_inq_idays(int i);
float ord_xin(int i);
float ord_yin(int i);
void ord_set_xin(int i, float x, float y);
float ord_get_angin(int i);
void ord_set_angin(int i, float a);
int ord_if_npart_dummy(int i);
float ord_radall(int i);
// Enclosing radius of group n (from 1), 0 when there is none.
float ord_group_radius(int n);
int ord_all_pts(void);
void ord_AddNestPart(NPart* p);
void n_nstdet_export_order(int n, float x, float y, float a, int m);
void ord_reset_nparts(void);
// What a module asks of the nest before it works on it (0 without an order):
// the number of nested parts;
int check_if_order_nest_parts(void);
// 1 while the driven placement is a group (a group being moved is not yet
// set down), else 0;
int check_if_order_drive_group(void);
// the number of nested parts that carry a cut number (already cut). With
// flag 1 the cutting list must also hold a cut (more than its 8 prologue
// records), else the answer is 0: the NC module asks so, for it writes the
// list, not the numbers.
int check_if_order_cut_parts(int flag);
void ord_delete_AllNest(void);
void cut_linest(int mode, int i);
void ord_reline(int i);
void ord_ret_head_drive(void);

// ---- groups, order geometry, attributes, leads, drive outline
UGroup* ord_ugu(int n);
int ord_inq_parts_numb_in_group(int g);
int ord_inq_up_part_from_group(int g, int j);
void ord_AddGroup(UGroup* p);
void ord_deleteGroup(int g);
void ord_delete_AllGroups(void);
GEOITEM* ord_ordgeo(int j);
void ord_deleteAllGeo(void);
VexoAttribute* ord_get_ord_attr(int j);
void ord_set_ord_attr(int j, VexoAttribute* a);
void ord_add_ord_attr(VexoAttribute* a);
void ord_delete_ord_attr(int j);
CUTSETDSC* ord_getExtern(void);
CUTSETDSC* ord_getIntern(void);
CUTSETDSC* ord_getHoles(void);
CUTSETDSC* ord_getExtra(void);
void ord_setExtern(const CUTSETDSC* d);
void ord_setIntern(const CUTSETDSC* d);
void ord_setHoles(const CUTSETDSC* d);
void ord_setExtra(const CUTSETDSC* d);
int ord_getMac(int k, wchar16* name, CUTSETDSC* ext, CUTSETDSC* in, CUTSETDSC* hol, CUTSETDSC* xtr);
int ord_get_drv(RealPoint** p);
void ord_set_drv(const float* x, const float* y, int n);
int ord_indrv(float x, float y);

// ---- by-reference entries
ORD_BYREF_INT_GETTERS(ORD_DECL_BYREF_INT_GETTER)
ORD_BYREF_INT_SETTERS(ORD_DECL_BYREF_INT_SETTER)
ORD_BYREF_FLOAT_GETTERS(ORD_DECL_BYREF_FLOAT_GETTER)
ORD_BYREF_NPART_INT_GETTERS(ORD_DECL_BYREF_INDEXED_INT_GETTER)
ORD_BYREF_NPART_INT_SETTERS(ORD_DECL_BYREF_INDEXED_INT_SETTER)
ORD_BYREF_NPART_FLOAT_GETTERS(ORD_DECL_BYREF_INDEXED_FLOAT_GETTER)
ORD_BYREF_UPART_INT_GETTERS(ORD_DECL_BYREF_INDEXED_INT_GETTER)
ORD_BYREF_CONSTANTS(ORD_DECL_BYREF_CONSTANT)
void SET_OFFDRV(float* v);
void SET_INDRV(int* p, int* h);
void INQ_XYNSHEAD(float* x, float* y);
void SET_XIN(int* n, float* x, float* y);
void SET_ANGIN(int* n, float* a);
void RADALL(int* n, float* r);
void GET_DETPA(int* n, wchar16* buf);
int INQ_PARTS_NUMB_IN_GROUP(int* n);
int INQ_UP_PART_FROM_GROUP(int* n, int* m);
int DELPAR(int* n);
void LINEST(int* mode, int* n);
void SET_DRV(float* x, float* y, int* n);
// Last head block before record *i (of the insertion list when *f is 1).
int BEFORE_H(int* f, int* i, int* h, int* b, float* d);

}  // extern "C"

#undef ORD_DECL_INT_VALUE
#undef ORD_DECL_INT_GETTER
#undef ORD_DECL_FLOAT_VALUE
#undef ORD_DECL_STRIP_VALUE
#undef ORD_DECL_NPART_INT_VALUE
#undef ORD_DECL_UPART_INT_VALUE
#undef ORD_DECL_UPART_INT_GETTER
#undef ORD_DECL_BYREF_INT_GETTER
#undef ORD_DECL_BYREF_INT_SETTER
#undef ORD_DECL_BYREF_FLOAT_GETTER
#undef ORD_DECL_BYREF_INDEXED_INT_GETTER
#undef ORD_DECL_BYREF_INDEXED_INT_SETTER
#undef ORD_DECL_BYREF_INDEXED_FLOAT_GETTER
#undef ORD_DECL_BYREF_CONSTANT

// Forms with the caller's buffer capacity (in elements, the terminating 0
// included); they answer the number of characters copied.
int get_order_name(wchar16* buf, int cap);
int ord_get_ord_mater(wchar16* buf, int cap);

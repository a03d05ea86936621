// The order summary: the head of an order file, read without loading the
// order, for the order browsers. One summary is kept library-wide beside the
// current order, which loading a summary never changes.
//
// The flat functions mirror the order accessors of ordflat.h and answer as
// they do while no summary is loaded (0, 0.0, null, an empty text) unless
// noted. Positions count from 0, the object getters inf_ord_spart and
// inf_ord_nest take numbers from 1. Text buffers of names hold 65 elements
// (at most 64 characters and a terminating 0).
#pragma once
#include "order.h"
#include "vexo_types.h"

// Results of inf_reorder.
enum InfReorderResult {
  INF_NOT_FOUND = -1,  // no such file, it does not open, or the name cannot be a file's
  INF_READ = 0,
  INF_REFUSED = 1,     // a newer version, a damaged file, or an old file that could not be converted
  INF_TOO_OLD = 2      // a version this program no longer reads
};

VX_BEGIN_C

// A function given to inf_restore_order.
typedef int (*InfRestoreFn)(const wchar16* name, void* data);

int inf_ord_is_order(void);
// The summary itself (null when none).
infOrder* inf_get_order(void);
// The summary's name (at most 64 characters and a terminating 0).
void inf_get_order_name(wchar16* buf);
// Configuration name of the summary; "" without summary.
const wchar16* inf_ord_config(void);
// Machine type: at most 64 characters, then buf[64] = 0; the buffer is left
// as it was without summary.
void inf_ord_inq_ncmash(wchar16* buf);
void inf_ord_set_mac_type(const wchar16* text);  // at most 64 characters kept
void inf_ord_get_ord_mater(wchar16* buf);
float inf_ord_get_ord_thickness(void);
int inf_ord_inq_nesplt(void);
void inf_ord_set_nesplt(int v);
// Plate format name (buf[0] = 0 first; at most 64 characters) and sizes;
// answers the plate form code, 0 without summary.
int inf_ord_inq_forma(wchar16* buf, float* x, float* y);
float inf_ord_inq_areplt(void);
float inf_ord_nest_util(void);
float inf_ord_get_discut(void);
int inf_ord_get_ord_attr_count(void);
VexoAttribute* inf_ord_get_ord_attr(int j);
int inf_ord_inq_npart(void);
int inf_ord_inq_nparts(void);
infUPart* inf_ord_spart(int n);
infNPart* inf_ord_nest(int n);
// Stored numbers of placement i; -1 without summary or for i < 0.
int inf_ord_inq_locin(int i);
int inf_ord_inq_locgin(int i);
// Part and model name of part i (only buf[64] is written when i is out of
// range); answer the number of parts.
int inf_ord_get_detpa(int i, wchar16* buf);
int inf_ord_get_modlpa(int i, wchar16* buf);
int inf_ord_numpa(int i);
int inf_ord_nopam(int i);
int inf_ord_numups(int i);
// One 65-element name buffer per part and the array of them (utl_malloc);
// the caller frees every buffer and the array. Answers the count.
int inf_ord_get_detparts(wchar16*** names);
// Position of the named part; -1 without summary or parts, or when not found.
int inf_ord_UPart_number(const wchar16* name);
int inf_ord_get_UPart_attr_number(int i);
VexoAttribute* inf_ord_get_UPart_attr(int i, int j);
// Net area, outer perimeter and holes perimeter of part i; answers the holes
// area. 0 and outs 0 without summary or part.
float inf_order_part_holes(int i, float* area, float* perim, float* holesperim);
int inf_ord_nHoles(int i);
// 1 when part i is a dummy part; always 0 in the Order module.
int inf_ord_if_part_dummy(int i, int module);
int inf_ord_if_npart_dummy(int i);

// A new empty summary named after the file (up to its last "."; for country
// 86 without a "." up to its last ideographic full stop), the previous one
// freed.
void inf_order_init(const wchar16* file);
void inf_order_free(void);
// Loads the summary of the order name (see InfReorderResult). Files of
// versions up to 20030818 are first converted to the current layout (read
// beside the current order, which stays as it is, and written when no other
// workstation holds the file); one attempt only.
int inf_reorder(wchar16* name, int mode);
// Calls fn with the published order name ("GEN1") and data; answers its result.
int inf_restore_order(InfRestoreFn fn, void* data);

VX_END_C

// The summary's name into a buffer of cap elements (the terminating 0
// included); answers the characters copied.
int inf_get_order_name(wchar16* buf, int cap);

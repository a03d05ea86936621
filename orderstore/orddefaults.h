// New-order defaults, information references and the job attributes that the
// order publishes.
//
// Information reference: a float setting or order value above 10000 stands
// for a named value of basekit's application-information store. Its kind is
// v * 9.99999974737875e-05 (in double, truncated towards zero) and its number
// v - 10000 * kind (likewise); kinds 1 to 27 name the key prefixes "ORD",
// "MOD", "PLT", "PAR", "POS", "GEN", "USR", "MAT", "TIM", "TMM", "TMP", "TMV",
// "TMR", "PST", "MAC", "INP", "COM", "BEV", "USR_", "MAT_", "TIM_", "TMM_",
// "TMP_", "TMR_", "PST_", "MAC_", "COM_"; the key is the prefix followed by
// the number in decimal. Because the constant lies just below 0.0001, an exact
// multiple of 10000 falls to the kind below with the number 10000 (stored
// settings rely on this).
//
// Published values ("GEN1" .. "GEN19", "POS1" .. "POS3") keep their last value
// until published again; freeing the order does not clear them.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// Resolves the reference in *v with mode 1, 2 or 3 (any other mode leaves *v
// as it is); inch not 0 converts from inches when the user works in inches.
// *found becomes 1 whenever a key was looked up; a key the store does not
// hold resolves to 0. A kind outside 1 to 27 resolves to 0 (*found 0).
// Answers 1 when the store held the key, 0 when it did not, and 1 for the two
// cases that look nothing up.
int get_info_def(float* v, int mode, int* found, int inch);

// Material (at most 32 characters, empty: "*") and thickness of the order,
// published as "GEN3" and "GEN14".
void ord_par(const wchar16* material, float thickness);
// Makes a new current order named name filled with the user's defaults.
void n_initor(const wchar16* name, const wchar16* material, const float* thickness);
// Applies the defaults again after a change of material, thickness or kind of order.
void setdfn(const wchar16* material, float thickness, int mode);
// Default offsets for the order dialog; with mode not 0 the first, fourth and
// sixth values are also inputs (the values the dialog holds).
void ord_def(float* plateMargin, float* plateMarginRef, float* plateMarginNest, float* partDistRef, float* partDist,
             float* cutOffset, float* plateX, float* plateY, float* grainAngle, int mode);

// Machine options.
void ord_set_mac_opt(int mafram, int maentr, int mamark, int macomp, int masens, const wchar16* macnam, int madril);
void ord_get_mac_opt(int* mafram, int* maentr, int* mamark, int* macomp, int* masens, int* madril);
int ord_inq_mafram(void);
int ord_inq_maentr(void);
int ord_inq_mamark(void);
int ord_inq_macomp(void);
int ord_inq_masens(void);
int ord_inq_madril(void);
int ord_inq_macrun(void);
void ord_set_macrun(int value);

// Machine type and name (at most 64 characters kept; buffers hold 65 units).
void ord_set_mac_type(const wchar16* text);
void ord_set_macnam(const wchar16* text);
void ord_inq_ncmash(wchar16* buf);
void ord_inq_macnam(wchar16* buf);

// Plate format.
void ord_set_forma(int kodfrm, const wchar16* name);
int ord_inq_forma(wchar16* buf, float* x, float* y);
// At most 64 characters of the format name into buf (65 units, terminated).
void ord_get_namfrm(wchar16* buf);

// Change date and time texts of the order.
void ord_setDateTime(const wchar16* date, const wchar16* time);
// " %-3.3s %-2.2s %-2.2s %-5.5s" of date characters 1-3, 4-5, 6-7 and the
// first five of the time (buf of 32 units); empty without order.
void ord_getDateTimeBuf(wchar16* buf);

VX_END_C

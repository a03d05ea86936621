// Lead descriptors and lead builders.
//
// Every order carries four lead descriptors (CUTSETDSC, include/cutset.h),
// one per contour class: 1 outer contours ("Extern"), 2 inner contours
// ("Intern"), 3 small holes ("Holes"), 4 extra ("Extra"); the user settings
// carry the user's default descriptors. A descriptor is valid when its
// lead-in kind is at least 2 and its lead-out kind at least 1.
//
// Selection: every query names a contour class and a module. In the nest,
// cut and batch modules (2107, 2108, 2115) the order's descriptors are used
// (an invalid one is first replaced by the user's default of the same class);
// in the settings module (2113) the user's own; in any other module the
// descriptor selected last. The getters of values read the selected
// descriptor. While the Extra switch is set, the Extra descriptor serves
// every class.
//
// Parameter values: a value of 10000 or more names an application-information
// value (resolved through get_info_def); otherwise a value whose absolute
// value exceeds 1000 is relative: (|v| - 1000) * size with the sign of v,
// size being a length the caller gives (the hole radius for small holes).
//
// Lead kinds 1 to 17 are built in (cut_piO01 .. cut_piO17); kinds above 20
// are user leads built by the cutting-path module.
#pragma once
#include "cutset.h"
#include "vexo_types.h"

VX_BEGIN_C

// ---------------------------------------------------------------- selection
// Address of the four lead-in (side 0) or lead-out (side 1) parameters of the
// descriptor selected for the class and module; null when there is none.
float* cut_get_cutinout_params(int cls, int side, int module);
// Lead-in (side 0) or lead-out (side 1) kind of the selected descriptor.
int cut_inq_cutinout_type(int cls, int side, int module);
// Sets the lead-in kind (at least 2) or the lead-out kind (at least 1).
void cut_set_cutinout_type(int cls, int side, int kind, int module);
// The cutting direction word of the class (1, -1; 0 or 2 none).
int cut_inq_cutinout_direct(int cls, int module);
void cut_set_cutinout_direct(int cls, int value, int module);
// Kinds and direction from the order's descriptors without validity check:
// Extra while the Extra switch is set, else Extern (inner 0) or Intern.
void n_get_cut_pars(int inner, int* direction, int* in_kind, int* out_kind);
int cut_set_extra(int on);
int cut_get_extra(void);
// The lead selection method written into sections: 4 Extra, 3 hole, 2 inner, 1 outer.
void n_get_CIO_sel_method(int inner, int hole, float* method);
// Registers the caller's words that receive the kinds and the direction.
void SET_CUTINOUT_ADDR(int* in_kind, int* out_kind, int* direction);
void n_set_cutinout_addr(int* in_kind, int* out_kind, int* direction);

// ---------------------------------------------------------------- values
float cut_get_cutin(int i, float size);
float cut_get_cutout(int i, float size);
float cut_get_cutout_gap_value(int i, float size);
int cut_is_corner(int lead_in);
int cut_is_corner_gap(int lead_in);
// Shape code of a lead kind: one decimal digit per parameter (1 length,
// 2 radius, 3 length >= 0, 4 angle, 5 lead-out gap).
int n_inq_kutkod(int kind);

// ---------------------------------------------------------------- checks
// Checks a pair of kinds against the cutting mode (1 in and out, 2 in or out,
// 3 couple); a refused pair sets *refused to 1 and shows a message.
void n_cutmat(int in_kind, int out_kind, int mode, int* refused);
// Nesting allowance of the outer lead-in in the cutting module and the
// order's automatic entry offset.
void n_get_offsets(float* lead_length, float* entry_offset);
void GET_OFFSETS(float* lead_length, float* entry_offset);

// ---------------------------------------------------------------- builders
// side 1 lead-in, otherwise lead-out; (x, y) the contour point, (dx, dy) the
// unit direction of the contour there, d the cutting direction (+1/-1), c the
// cut side flag (0 outer contour). The lead's points go to xs[], ys[] (room for
// 9 points), their number to *count; the first point is the contour point.
// Parameters come from the selected descriptor, relative ones scaled by size.
void cut_piO01(float x, float y, float* xs, float* ys, int* count);
void cut_piO02(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size);
void cut_piO03(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int* error, float* xs, float* ys, int* count, float size);
// segx[0..2], segy[1..2]: the contour records at the lead's point.
void cut_piO04(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int silent, int* error, float* xs, float* ys, int* count, float size);
void cut_piO05(int d, int side, float x, float y, float dx, float dy, float* xs, float* ys, int* count, float size);
void cut_piO06(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size);
void cut_piO10(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size);
void cut_piO11(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int* error, float* xs, float* ys, int* count, float size);
void cut_piO12(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int silent, int* error, float* xs, float* ys, int* count, float size);
void cut_piO14(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int* error, float* xs, float* ys, int* count, float size);
void cut_piO15(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int silent, int* error, float* xs, float* ys, int* count, float size);
void cut_piO16(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size);
void cut_piO17(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size);
// Turns (x, y) in place about (xc, yc) by -angle (radians); clears *flag.
void au_appdir(float xc, float yc, float ignored, float angle, float* x, float* y, int* flag);

// ---------------------------------------------------------------- lead parameter dialogs
// In these functions side 1 is the lead-out and 0 the lead-in. A dialog shows
// up to five fields; check_leads_params numbers them 0 radius, 1 angle,
// 2 second length, 3 length, 4 gap (their defaults are the real settings 7,
// 8, 6, 9 and 10).
// Field layout of a kind: label message and digit of each field; answers the
// field count.
int cut_cutext(int side, int kind, int* labels, int* digits);
// Parameters of a lead database entry into params[4]: entries below 64 are
// the built-in kinds with the user's default field values, 64 and above the
// user lead entries 0, 1, ... (values 1, 90, 0).
void a_defcio(int entry, float* params, int side);
// Checks the parameters of a kind: 0 valid, else an error code 1 to 5.
int a_tinout(int kind, int side, const float* values);
// Takes one typed parameter text of dialog field `field` into values[index]
// (input_kind 0 a built-in kind, else a user lead). *value holds the field's
// value before and receives the field's value after. 0, or -1 refused (the
// field restored or reset, a message shown).
int check_leads_params(int module, int input_kind, int side, int kind, float* values, int index,
                       const wchar16* text, int field, float* value);
// Texts of a dialog's five fields, 32 units each, in the order length,
// second length, radius, gap, angle.
typedef wchar16 LeadFieldText[32];
// Places a kind's parameters into the dialog's fields (value -100000, angle
// 1000, index -1 for a field the kind lacks); answers the field count. With
// fresh 1 the small-holes class (cls 3) starts from relative defaults.
int get_lead_values(int module, int flag, int fresh, int cls, int side, int kind, int entry, float* values,
                    LeadFieldText* texts, float* length, float* length2, float* radius, float* gap, float* angle,
                    int* i_length, int* i_length2, int* i_radius, int* i_gap, int* i_angle);
// The three values of a user lead entry (defaults 1, 90, 0) and its number
// (first value - 100); answers the field count.
int get_user_lead_values(int module, int flag, int b, int cls, int kind, int entry, float* values,
                         LeadFieldText* texts, float* first, float* second, float* third, int* user_no);
// The parameter array of a kind from the dialog's field values.
void save_lead_values(int ignored, int side, int kind, float* out, float length, float length2, float radius,
                      float gap, float angle);

VX_END_C

// Groups of placements, the group kernel (selection, grouping, breaking), the
// nest services of the controller (part distance key-in, click dispatch, the
// model library look-up and part replacement, the re-nest stop) and the
// re-nest run.
//
// Numbers: by-value services take placement indices from 0 unless they say
// otherwise; the upper-case by-reference entries take numbers from 1.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "nest_kernel.h"

class UPart;

namespace packmod {

// Limits of a selection: the group kernel's (402, 161 for the automatic
// modes) and the envelope builder's (60).
constexpr int kGroupSelectLimit = 402;
constexpr int kGroupSelectLimitAuto = 161;
constexpr int kEnvelopeLimit = 60;

// One model part of the model library.
struct ModelPart {
  std::u16string name;
  std::u16string material;
  float thickness = 0;
};

// Outside services of this file's routines. Unset hooks: the key-in keeps the
// offered text, the click handlers do nothing, the model library is empty and
// every model reads, questions answer yes, the reread fails.
struct NestServiceHooks {
  // Edits a number in its text field (prompt message number, text in/out);
  // answers false when the operator cancels.
  std::function<bool(long, std::string&)> keyin_float;
  // Click handlers by name, each with the button code passed.
  std::function<void(const char*, int)> command;
  std::function<void(float, float)> set_cursor_location;
  std::function<void()> mark_changed;             // order and display changed
  std::function<void()> start_float;              // NestStartFloat
  std::function<void(int)> build_drive_display;   // NestBuildDriveDisplay
  std::function<void(int)> clear_drive_display;   // NestClearDriveDisplay
  // Model library: reads the model file of the given model name (false when
  // it cannot be read); the parts of the model read; a new order part made
  // from model part k (from 0), nullptr on error.
  std::function<bool(const std::u16string&)> read_model;
  std::function<std::vector<ModelPart>()> model_parts;
  std::function<UPart*(int)> make_part;
  // A question: message number whose placeholders take the names in order
  // (the names are never used as the format); answers 1 yes, 0 no.
  std::function<int(long, const std::vector<std::u16string>&)> question_text;
  // The re-nest stop box: message number, title, world point of the part.
  std::function<void(long, const char*, float, float)> movable_message;
  // Draw mode for the redraws of the re-nest run and the plate redraw.
  std::function<void(int)> set_draw_mode;
  std::function<void()> redraw_plate;
  // Frees the current order and reads it back by its name; false on failure.
  std::function<bool(const std::u16string&)> reread_order;
};
NestServiceHooks& nest_service_hooks();
void nest_service_hooks_reset();

// Millimetre and inch rules of the part distance key-in.
struct DistanceUnits {
  float factor;
  float offset;
  const char* format;
};
DistanceUnits part_distance_units(bool millimetres);
// The offered text for a reference distance (at least 0.02).
std::string part_distance_offer(bool millimetres, float reference);
// The distance a typed text stands for (at least 0.02) and the text shown
// back ("0" when it was raised to 0.02).
float part_distance_typed(bool millimetres, const std::string& typed, std::string* shown);

// The distance a placement is checked with while re-nesting.
float renest_check_distance(float part_distance);

// Builds the envelope of the listed placements (from 0); true when found.
bool group_envelope(const std::vector<int>& list, std::vector<RealPoint>* outline);

// Breaks placement i (a group placement, from 0) into its members; answers
// the first new placement's index (from 0) or -1.
int n_break_group(int i);

}  // namespace packmod

extern "C" {

// Group services (numbers from 1 for the upper-case entries).
void QUNEST(int* u, int* count);
int INQ_M_INGR(int* n, int* u);
void MIRDRV(int* n, int* result, int* unused);
void DENEST(void);
void ADD_MAIN_TO_GROUP(int* mask, float* x, float* y, float* ox, float* oy, int* n);
void DELGUP(int* g);
void DELNST(void);
int INQ_MIRGU(int* g, int* m);
int INQ_INTGU(int* g, int* m);

int de_nstdet(void);
// Answers the new group placement's index (from 0), -1 when nothing was built.
int n_add_main_to_group(const int* mask, float x, float y, const float* ox, const float* oy, int n);
int n_part_to_group(int a, float x, float y);
void n_group_selection(int unit, int count, int* group, float* ox, float* oy, int* on, int* list, int display);
int n_check_copies(int a, int b, int side_flag, int message, int c);

// The group kernel.
void GRLBOX(int* mode, int* count, float* x, float* y, int* n, int* state, int* list, int* error);
// As GRLBOX with the room of list given (entries).
void n_grlbox(int mode, int* count, const float* x, const float* y, int n, int* state, int* list, int room,
              int* error);
void GRPBOX(int* mode, int* count, int* list, int* created);
void BRKSAM(float* x, float* y);
void BRKGUP(int* n, float* x, float* y, int* flag);
// Number of placed outlines the segment crosses.
void GRXXLN(float* x1, float* y1, float* x2, float* y2, int* count);

// Nest services.
int n_keyin_part_distance(char16_t* text, int room);
void n_nest_click(int button, float* x, float* y, const void* unused);
void REPART(int* u, int* m);
void PINMOD(int* u, int* model, int* code, int* ask, int* answer);
void RESTOP(int* n);
void F_EXIT_FLOAT_MODE(int* flag);

// Re-nest run (the order's name): 1 accepted; 0 refused, or abandoned and
// the order read back; -1 abandoned and the order could not be read back.
int n_renest(const char16_t* name);
void RENEST(char16_t* name, int* length);

}  // extern "C"

// The Model module (APP_MODEL): the library loads with the program and its
// module object registers with the core. It lists the model library in the
// tree pane (every model with its parts), draws the chosen model's parts
// side by side or one chosen part alone, and makes the chosen model the
// current model (the one a new order takes).
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library.
void Model(void);
// Draws the parts of the current model that pass the part filter, side by
// side from the origin, each with its name under it; 0 drawn, -1 without a
// model.
int disp_filtered_mod_parts(int mode);
// The Model module's material box (bar 29) and thickness box (bar 30) from
// the loaded model: "*" (any), then every material (thickness) its parts
// use, once each; a model of one material (thickness) has it chosen, else
// "*". Without a model the boxes hold "*" only. Answers the number of
// materials (thicknesses) of the model.
int FillModMaterial(void);
int FillModThickness(void);
VX_END_C

// The bars the two boxes stand in.
constexpr int kModelBarMaterial = 29, kModelBarThickness = 30;

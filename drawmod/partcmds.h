// The part and remnant commands of the geometry module, headless: the
// results of the Save Remnant, Retrieve Remnant and Retrieve Part dialogs and
// what the commands do with them. The dialogs are runners (the Qt dialogs
// install themselves when the library loads; tests install their own).
#pragma once
#include <string>
#include <string_view>

#include "vexo_types.h"

namespace drawmod {

// ---------------------------------------------------------------- remnant save
// What the Save Remnant dialog hands out after Save.
struct RemnantSaveData {
  std::u16string name, material;
  float thickness = 0;  // mm; 0 any
  int number = 1;       // number in library
  std::u16string loc[3];
};
// Answers 1 (Save) or 2 (Cancel).
using SaveRemnantRunner = int (*)(RemnantSaveData& data);
void set_save_remnant_runner(SaveRemnantRunner runner);
// The material a remnant is saved with: "*" for an empty text or the text
// of message 49 (case ignored), else the text.
std::u16string remnant_material(std::u16string_view text);
// The thickness a remnant is saved with, from the thickness box: its first
// entry (index 0) or a text that is no number gives none (9999), which is
// saved as 0; another entry is read in the display unit and turned into mm.
float remnant_thickness(std::u16string_view text, int entry, double factor);
// Command 409 after the dialog: stores the drawing as the remnant, publishes
// it, asks whether to clear the drawing. An empty name or a store that failed
// says why and keeps the drawing. 0 stored, else the store's status.
int save_remnant(const RemnantSaveData& data);

// ---------------------------------------------------------------- remnant retrieve
struct RemnantPick {
  std::u16string name;
  int index = -1;  // entry of the plate library's remnants, -1 none
};
// Answers 1 (Retrieve) or 2 (Cancel).
using RetrieveRemnantRunner = int (*)(RemnantPick& pick);
void set_retrieve_remnant_runner(RetrieveRemnantRunner runner);
// Command 408 after the dialog: the drawing is emptied and the remnant's
// outline loaded only when the pick names a remnant of the list. 1 loaded.
int retrieve_remnant(const RemnantPick& pick);

// ---------------------------------------------------------------- part retrieve
struct PartPick {
  std::u16string name;
  int index = -1;    // the part's model index, -1 none
  int replace = 0;   // 1 Replace (the drawing is emptied first), 0 Add
};
// Answers 1 (Replace or Add), 10 (Select) or 2 (Cancel).
using RetrievePartRunner = int (*)(PartPick& pick);
void set_retrieve_part_runner(RetrievePartRunner runner);
// Command 702 after the dialog (result r): 1 loads the part (Replace empties
// the drawing first, only when the part is there to load) and names it in
// the tool bar; 10 names it in an empty tool bar. 1 when the part loaded.
int retrieve_part(int r, const PartPick& pick);
// The due date typed in the user's date format as a date number (yyyymmdd);
// today when the text gives none.
unsigned due_date_of(std::u16string_view text);

}  // namespace drawmod

// partkit: the part models. A model is a named collection of parts (".mod"
// files in the Models folder); each part has a name, geometry (closed
// contours as float pairs, arcs as FLARC marker groups), material,
// thickness, grain, quantity and named attributes. One model is current
// (the one being edited) and one model summary is kept beside it for the
// browsers; reading a summary never changes the current model.
//
// The calls made of this library by the modules:
//   current model:  n_rmodel, n_wmodel, n_wmodel_full, model_free, mod_is_model,
//                   get_model_name, set_model_changed, get_model_changed,
//                   get_model_readonly, model_ndets, mod_part, mod_part_number,
//                   mod_part_name, mod_prtnam, mod_set_part_name, mod_part_grain,
//                   mod_get_all_part_attr_values, n_modlim, n_lispar, mod_dropal,
//                   set_model_part_date_attr, get_model_part_date_attr,
//                   ModelPart (getPartName, getPartMaterial, getPartThickness,
//                   getPartQuantity, setPartQuantity, getPartPerim, setPartAttr ...)
//   model summary:  inf_rmodel, inf_model_free, inf_mod_is_model,
//                   inf_mod_part_material, inf_mod_part_qunet,
//                   inf_mod_part_number, getFilterInfModParts
//
// Model file (UTF-16LE with a byte-order mark, or plain text when plain files
// are chosen), one value per line:
//   "VEXO5 MODEL" <tab> version
//   configuration name
//   part count
//   per part: "PART", name, material, "thickness grain quantity",
//             attribute count and attribute records,
//             contour count and contour records (basekit's records),
//             from version 2: "ITEMS" <blank> item count, the item records
//             (see ModelItem), and "BEVEL" <blank> 0 or 1
//   "END"
// Version 1 files (contours only) are read as parts without items.
// A file written by a newer version, a damaged or a truncated file is
// refused and the model held stays as it was. Files are written to a
// temporary file that takes the final name only when every write succeeded.
#pragma once
#include "vexo_types.h"

#ifdef __cplusplus
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records.h"

constexpr int MODEL_FILE_VERSION = 2;

// An item of a part that is no contour: a cut or mark path, a text, a point
// or a bevel path, kept as the drawing held it. Geometry items keep their
// pairs (points and lines as one or two pairs); texts their position,
// angle, height, mirror flag and string.
// Record: "ITEM kind code pen count" then, for texts, a line
// "x y angle height mirror" and the text line, else count pair lines.
struct ModelItem {
  int kind = 0, code = 1, pen = 0;
  std::vector<float> pairs;  // x0, y0, x1, y1, ...
  float reals[4] = {0, 0, 0, 0};
  int mirror = 0;
  std::u16string text;
  bool isText() const { return kind == 8 || kind == 10 || kind == 18 || kind == 20 || kind == 28; }
  int Write(BkFile* f) const;  // 1 written
  int Read(BkFile* f);         // 1 read, 0 damaged
  bool operator==(const ModelItem& o) const;
};
// Attribute slot that holds a part's date (as in order parts).
constexpr int MODEL_DATE_SLOT = 1;

class ModelPart {
 public:
  ModelPart();  // six default attributes with the value "*"
  ModelPart(const ModelPart& o);
  ModelPart& operator=(const ModelPart&) = delete;

  const std::u16string& getPartName() const { return name_; }
  void setPartName(std::u16string_view v) { name_ = v; }
  const std::u16string& getPartMaterial() const { return material_; }
  void setPartMaterial(std::u16string_view v) { material_ = v; }
  float getPartThickness() const { return thickness_; }
  void setPartThickness(float v) { thickness_ = v; }
  int getPartGrain() const { return grain_; }
  void setPartGrain(int v) { grain_ = v; }
  int getPartQuantity() const { return quantity_; }
  void setPartQuantity(int v) { quantity_ = v; }
  // Outer contour's perimeter (arcs by their length).
  float getPartPerim() const;

  int getPartAttrNumber() const { return int(attrs_.size()); }
  VexoAttribute* getPartAttr(int k) const;
  // Takes ownership; replaces slot k when it exists, else appends.
  void setPartAttr(int k, VexoAttribute* attr);

  // Contour 0 is the outer one.
  int getContourCount() const { return int(contours_.size()); }
  const PartInternal* getContour(int k) const;
  void addContour(const PartInternal& c) { contours_.push_back(c); }
  // Items that are no contours (paths, texts, points, bevel paths).
  int getItemCount() const { return int(items_.size()); }
  const ModelItem* getItem(int k) const { return k >= 0 && size_t(k) < items_.size() ? &items_[size_t(k)] : nullptr; }
  void addItem(ModelItem item) { items_.push_back(std::move(item)); }
  // The part carries bevel paths (its contours are cut bevelled).
  int getPartBevel() const { return bevel_; }
  void setPartBevel(int v) { bevel_ = v ? 1 : 0; }
  // Box of every contour, arcs boxed as arcs (their bulge counts, their
  // centres do not);
  // false without points.
  bool limits(float* xmin, float* ymin, float* xmax, float* ymax) const;

  int Write(BkFile* f) const;  // 1 written (the current version)
  // 1 read, 0 damaged; version is the file's (1: no items, no bevel flag).
  int Read(BkFile* f, int version = MODEL_FILE_VERSION);

  bool operator==(const ModelPart& o) const;

 private:
  std::u16string name_, material_{u"*"};
  float thickness_ = 0;
  int grain_ = 0, quantity_ = 0;
  std::vector<std::unique_ptr<VexoAttribute>> attrs_;
  std::vector<PartInternal> contours_;
  std::vector<ModelItem> items_;
  int bevel_ = 0;
};

class VexoModel {
 public:
  std::u16string name;    // file name without folder
  std::u16string config;  // configuration it was made with
  std::vector<std::unique_ptr<ModelPart>> parts;
  bool changed = false;
  bool readonly = false;
  // Index of the part of that whole name (case ignored when fold), -1 none.
  int find(std::u16string_view part, bool fold = false) const;
};

namespace partkit {
// The current model and the summary (null when none).
VexoModel* current();
VexoModel* summary();
// Reads a model file at a full path into m; 0 read, 1 refused (damaged,
// truncated or newer), -1 does not open.
int read_file(std::u16string_view path, VexoModel& m);
// Writes m to a full path through a temporary file; true when written.
bool write_file(std::u16string_view path, const VexoModel& m);
// A name that may become a file of the Models folder: not empty, no folder
// separators, not "." or "..", no control characters.
bool plain_file_name(std::u16string_view name);
// Makes m the current model (the one held before is freed).
void set_current(std::unique_ptr<VexoModel> m);
// Every value of attribute slot k among the current model's parts, once each,
// in the order first met.
std::vector<std::u16string> all_attr_values(int k);
// Names of the summary's parts that pass the part filter (see
// set_part_filter), in model order.
std::vector<std::u16string> filtered_summary_parts();
// Part filter: material ("" or "*" any) and thickness (<= 0 any).
void set_part_filter(std::u16string_view material, float thickness);
}  // namespace partkit

// Every value of attribute slot k among the current model's parts (once each);
// answers the count.
int mod_get_all_part_attr_values(int k, std::vector<std::u16string>& values);

// The data of part `name` (whole name) of the current model: material into
// material (cap units with the zero), thickness, grain, quantity in the model
// and copies of its attributes appended to attrs (the caller frees them).
// Any out may be null. 0 found, -1 no model or no such part.
int Get_Part_Attr(const wchar16* name, wchar16* material, int cap, float* thickness, int* grain, int* quantity,
                  std::vector<VexoAttribute*>* attrs);
// One row of a part list: the part's name, its thickness and its index in
// the current model.
struct ModelListRow {
  std::u16string name;
  float thickness = 0;
  int index = -1;
};
// The parts of the current model that pass the filters, in model order: a
// material of "", "*" or the text of message 49 (none) and a thickness of 0
// or 9999 and more pass every part; otherwise material (case ignored) and
// thickness (within 0.001) must match.
std::vector<ModelListRow> model_list_parts(std::u16string_view material, float thickness);
// Reads the summary of the model name and gives the names of its parts that
// pass the part filter; answers their count (-1 when the model is not read).
int getFilterInfModParts(const wchar16* model, std::vector<std::u16string>& parts);

extern "C" {
#endif

// Results of n_rmodel / inf_rmodel.
enum ModelReadResult { MOD_READ = 0, MOD_REFUSED = 1, MOD_NOT_FOUND = -1 };

// Reads the model name (".mod" added when the name has no extension) of the
// Models folder as the current model. The model held stays when the file is
// missing, refused or the name would leave the folder (a message says why).
int n_rmodel(const wchar16* name, int module);
// Writes the current model: n_wmodel always; n_wmodel_full writes with mode 0
// only a changed model and with mode 1 always. 0 written or nothing to do,
// -1 failed (the old file stays), -2 read-only.
int n_wmodel(int mode);
int n_wmodel_full(int mode);
void model_free(void);
int mod_is_model(void);
// The current model's name into buf of cap elements ("" without a model).
void get_model_name(wchar16* buf, int cap);
void set_model_changed(int changed);
int get_model_changed(void);
int get_model_readonly(void);
// Part count; -1 without a model.
int model_ndets(void);
// Part i (from 0), null outside.
#ifdef __cplusplus
ModelPart* mod_part(int i);
#endif
// Index of the part of that whole name, -1 none (mod_part_name ignores case).
int mod_part_number(const wchar16* name);
int mod_part_name(const wchar16* name);
// Name of part i into buf of cap elements; 1 when the part exists.
int mod_prtnam(int i, wchar16* buf, int cap);
// Renames part i; 0 done, -1 no part, -2 another part has that name.
int mod_set_part_name(int i, const wchar16* name);
int mod_part_grain(int i);
// Box of part i (module, part, limits, draw flag, erase flag). 0 done, -1 no part.
int n_modlim(int module, int i, float* xmin, float* ymin, float* xmax, float* ymax, int fit, int erase);
// Draws part i (when draw is nonzero) and gives its box; 0 done, -1 no part.
int mod_dropal(int module, int i, float* xmin, float* ymin, float* xmax, float* ymax, int erase, int draw);
// Indices of the parts of that material and thickness (within 0.001) into an
// array from utl_malloc (freed by the caller); answers the count.
int n_lispar(const wchar16* material, float thickness, int** list);
// Date attribute of part i (the value of its date slot).
int set_model_part_date_attr(int i, const wchar16* date);
int get_model_part_date_attr(int i, wchar16* buf, int cap);

// Draws part i of the current model: with dc (the painter of a dialog's
// preview, see krn_set_preview_painter) every contour as a closed polyline
// in pixels, a point (x, y) going to (xoff + scale * x, yoff - scale * y);
// without dc into the drawing view at (xoff + scale * x, yoff + scale * y).
// Arcs become points within UserReal 28. window is kept for the callers.
// 0 drawn, -1 no such part.
int DisplayPart(void* dc, int window, int i, float xoff, float yoff, float scale);

// A new model: the name is asked (message 99884; at most 64 characters,
// ".mod" added). When the Models folder holds a model of that name it is
// opened (answers 2); else an empty model of that name is made current and
// written (answers 1). 0 when cancelled, or when the name is no plain file
// name or the model cannot be written (a message says why). name receives
// the name as given (65 units).
int GetNewModel(wchar16* name);

// Summary: reads the model's file without touching the current model.
int inf_rmodel(const wchar16* name, int module);
void inf_model_free(void);
int inf_mod_is_model(void);
// Summary part of that whole name: index or -1.
int inf_mod_part_number(const wchar16* name);
// Material of summary part i into buf of cap elements; quantity of part i.
int inf_mod_part_material(int i, wchar16* buf, int cap);
float inf_mod_part_thickness(int i);
int inf_mod_part_qunet(int i);

#ifdef __cplusplus
}
#endif

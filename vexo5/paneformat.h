// Texts and column tables of the side panes, kept apart from the widgets so
// that they can be checked on their own.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

constexpr double kInchPerMm = 0.039369926;

// One column of a pane list: heading and width.
struct PaneColumn {
  QString heading;
  int width;
};

// Heading text of a message number, or fallback when the message store has none.
QString pane_heading(long number, const char* fallback);

// Plate texts of the plate lists (mm: millimetres, else inches).
QString plate_size_text(float x, float y, bool mm);
QString plate_thickness_text(float t, bool mm);
QString plate_material_text(const QString& material);
// Thickness of a tree row: "%10.3f" / "%10.4f" with trailing zeros removed,
// "*" for none (<= 0 or >= 9999).
QString tree_thickness_text(float t, bool mm);
// A name without its extension (cut at the last "."; for country 86 at the
// last ideographic full stop when there is no ".").
QString name_without_extension(const QString& name);

// Column tables of the list fills at client width W.
std::vector<PaneColumn> models_columns(int W);
std::vector<PaneColumn> orders_columns(int W);
std::vector<PaneColumn> plates_columns(int W, int kind);
std::vector<PaneColumn> plates_lib_columns(int W, int kind);
// Column tables of the tree fills.
std::vector<PaneColumn> tree_model_columns(int W, bool all_models, bool additional, const QString& extra);
std::vector<PaneColumn> tree_order_columns(int W);

// Millimetre units chosen (prefkit's unit; never chosen counts as millimetres).
bool pane_units_mm();

// Keeps UserInt 41 (the shared-file lock of models and orders) for a scope:
// whatever a summary read does to it, the value comes back when the scope
// ends, however it ends. The lock stays on while summaries are read, so an
// older order file that a summary read converts is written only when no
// other workstation holds it.
class SharedLockKept {
 public:
  SharedLockKept();
  ~SharedLockKept();
  SharedLockKept(const SharedLockKept&) = delete;
  SharedLockKept& operator=(const SharedLockKept&) = delete;

 private:
  int old_;
};

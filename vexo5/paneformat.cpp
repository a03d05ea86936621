#include "paneformat.h"

#include "basekit.h"
#include "prefkit.h"

QString pane_heading(long number, const char* fallback) {
  const wchar16* m = GetVexoMessage(number);
  if (m && *m) return QString::fromStdU16String(m);
  return QString::fromUtf8(fallback);
}

bool pane_units_mm() { return get_UserMilim() != 0; }

QString plate_size_text(float x, float y, bool mm) {
  if (mm) return QString::asprintf("%6d x %6d", int(x), int(y));
  return QString::asprintf("%*.*f x %*.*f", 4, 1, x * kInchPerMm + 0.00001, 4, 1, y * kInchPerMm + 0.00001);
}

QString plate_thickness_text(float t, bool mm) {
  if (!(t > 0) || t >= 9999) return QStringLiteral("*");
  if (mm) return QString::asprintf("%*.*f", 7, 1, double(t));
  return QString::asprintf("%*.*f", 9, 3, t * kInchPerMm + 0.00001);
}

QString plate_material_text(const QString& material) {
  const wchar16* any = GetVexoMessage(49);
  if (any && *any && material == QString::fromStdU16String(any)) return QStringLiteral("*");
  return material;
}

QString tree_thickness_text(float t, bool mm) {
  if (!(t > 0) || t >= 9999) return QStringLiteral("*");
  QString s = mm ? QString::asprintf("%10.3f", double(t)) : QString::asprintf("%10.4f", t * kInchPerMm + 0.000001);
  // Trailing zeros go, and the point with them when nothing follows it.
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  return s;
}

QString name_without_extension(const QString& name) {
  int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 && get_country() == 86) dot = name.lastIndexOf(QChar(0x3002));
  return dot > 0 ? name.left(dot) : name;
}

std::vector<PaneColumn> models_columns(int W) {
  return {{pane_heading(3302, "Model"), W / 3}, {pane_heading(2194, "Parts"), W / 3}, {pane_heading(101033, "Date"), W / 3}};
}

std::vector<PaneColumn> orders_columns(int W) {
  return {{pane_heading(3301, "Order"), W / 3}, {pane_heading(2194, "Parts"), W / 3}, {pane_heading(101033, "Date"), W / 3}};
}

static QString plates_first_heading(int kind) {
  return kind == 1 ? pane_heading(11220, "Remnant") : pane_heading(3403, "Plate");
}

std::vector<PaneColumn> plates_columns(int W, int kind) {
  const int used = W / 4 + W / 4 + W / 8 + W / 4;
  return {{plates_first_heading(kind), W / 4},
          {pane_heading(17485, "Size"), W / 4},
          {pane_heading(8710, "Quantity"), W / 8},
          {pane_heading(100122, "Material"), W / 4},
          {pane_heading(100130, "Thickness"), W - used}};
}

std::vector<PaneColumn> plates_lib_columns(int W, int kind) {
  const int used = W / 4 + W / 4 + W / 8 + W / 4;
  return {{plates_first_heading(kind), W / 4},         {pane_heading(17485, "Size"), W / 4},
          {pane_heading(17050, "Quantity"), W / 8},    {pane_heading(100122, "Material"), W / 4},
          {pane_heading(100130, "Thickness"), W - used - 2}, {pane_heading(17054, "Kind"), 2}};
}

std::vector<PaneColumn> tree_model_columns(int W, bool all, bool additional, const QString& extra) {
  const QString name = pane_heading(10116, "Name"), mat = pane_heading(6012, "Material"),
                th = pane_heading(6013, "Thickness"), qty = pane_heading(101008, "Qty"),
                parts = pane_heading(2194, "Parts"), date = pane_heading(103205, "Date");
  const int first = W / 3 - W / 15;
  if (!all) {
    if (additional) return {{name, first}, {mat, 2 * W / 9}, {th, 2 * W / 9}, {qty, W / 15}, {extra, 2 * W / 9}};
    return {{name, first}, {mat, W / 3}, {th, W / 3}, {qty, W / 15}};
  }
  if (additional)
    return {{name, first}, {mat, 2 * W / 15}, {th, 2 * W / 15}, {qty, W / 15}, {extra, 2 * W / 15}, {parts, 2 * W / 15},
            {date, 2 * W / 15}};
  return {{name, first}, {mat, W / 6}, {th, W / 6}, {qty, W / 15}, {parts, W / 6}, {date, W / 6}};
}

std::vector<PaneColumn> tree_order_columns(int W) {
  return {{pane_heading(10116, "Name"), W / 3},
          {pane_heading(100140, "Model"), W / 3},
          {pane_heading(103206, "Quantity"), W / 6},
          {pane_heading(103207, "Nested"), W / 6}};
}

SharedLockKept::SharedLockKept() : old_(get_UserInt(41)) {}
SharedLockKept::~SharedLockKept() { set_UserInt(41, old_); }

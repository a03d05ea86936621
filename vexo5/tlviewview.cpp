#include "tlviewview.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include "basekit.h"
#include "corekit.h"
#include "filedata.h"
#include "infovalues.h"
#include "ordsummary.h"
#include "lessonkit.h"
#include "ordflat.h"
#include "panes.h"
#include "partkit.h"
#include "planekit.h"
#include "prefkit.h"
#include "viewkit.h"
#include "viewwords.h"

namespace {

constexpr int kFileRole = Qt::UserRole;      // top rows: the file name
constexpr int kPartRole = Qt::UserRole + 1;  // part rows: true

std::u16string to16(const QString& s) { return s.toStdU16String(); }

void mark(QTreeWidgetItem* it, bool current) {
  QFont f = it->font(0);
  f.setBold(current);
  it->setFont(0, f);
}

QString current_model_file() {
  wchar16 buf[VX_MAX_PATH];
  if (mod_is_model()) {
    get_model_name(buf, VX_MAX_PATH);
    return QString::fromStdU16String(buf);
  }
  wchar16 cur[65] = {0};
  krn_get_current_model_name(cur);
  return QString::fromStdU16String(cur);
}

QString with_ext(const QString& name, const char* ext) {
  return name.contains(QLatin1Char('.')) ? name : name + QLatin1Char('.') + QLatin1String(ext);
}

// The summaries the side panes show of model and order files.
int model_summary(const wchar16* path, int* count, std::u16string*, float*) {
  VexoModel m;
  if (!path || partkit::read_file(path, m) != MOD_READ) return 0;
  *count = int(m.parts.size());
  return 1;
}

int order_summary(const wchar16* path, int* count, std::u16string* material, float* thickness) {
  if (!path) return 0;
  std::u16string name = path;
  const size_t cut = name.find_last_of(u"/\\");
  if (cut != std::u16string::npos) name.erase(0, cut + 1);
  if (const size_t dot = name.rfind(u'.'); dot != std::u16string::npos) name.erase(dot);
  if (inf_reorder(name.data(), get_module()) != INF_READ) return 0;
  *count = inf_ord_inq_npart();
  wchar16 mat[65] = {0};
  inf_ord_get_ord_mater(mat);
  *material = mat;
  *thickness = inf_ord_get_ord_thickness();
  inf_order_free();
  return 1;
}

const bool g_summaries = [] {
  krn_set_file_summary(VXF_MODELS, model_summary);
  krn_set_file_summary(VXF_ORDERS, order_summary);
  return true;
}();

// A computed value in the thickness format of the unit, trailing zeros
// removed (lengths have no "none" value).
QString value_text(double v, bool mm) {
  QString s = mm ? QString::asprintf("%10.3f", v) : QString::asprintf("%10.4f", v * kInchPerMm + 0.000001);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

// Cut lengths of a part: its outer contour (the first) and its holes.
void cut_lengths(const ModelPart& p, double& outer, double& holes) {
  outer = holes = 0;
  for (int k = 0; k < p.getContourCount(); ++k) {
    const PartInternal* c = p.getContour(k);
    if (!c || c->points().empty()) continue;
    const double len = geo_perim(c->points().data(), int(c->points().size()));
    (k == 0 ? outer : holes) += len;
  }
}

}  // namespace

CTLViewView::CTLViewView(QWidget* parent) : QWidget(parent), tree_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("CTLViewView"));
  tree_->setRootIsDecorated(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  fill_pane(this, tree_);
  // A click is recorded in a lesson by the texts of its top row and part row.
  connect(tree_, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* it, int) {
    if (JournApiGetMode() != 2 || !it) return;
    QTreeWidgetItem* top = it->parent() ? it->parent() : it;
    const std::u16string t1 = to16(top->text(0)), t2 = it->parent() ? to16(it->text(0)) : u"-";
    const int row = it->parent() ? top->indexOfChild(it) : -1;
    JournApiRecordWidgetEvent("TreeView", 0, u"-", 0, u"-", row, 0, 0, 0, t1.c_str(), t2.c_str(), 0, 0, 0.f, 0.f);
  });
  // In the Order module a click on a part row makes it current (its model
  // read, the boxes set), a double click draws it, and the row's menu offers
  // Display, Attributes and Delete. In the Model module a click on a model
  // or a part makes it current and draws it.
  connect(tree_, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* it, int) {
    if (it && ((it->parent() && get_module() == APP_ORDER) || get_module() == APP_MODEL)) gui_exec_msg(9059);
  });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* it, int) {
    if (it && (get_module() == APP_ORDER || get_module() == APP_MODEL)) gui_exec_msg(9056);
  });
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (get_module() != APP_ORDER) return;
    QTreeWidgetItem* it = tree_->itemAt(pos);
    if (!it) return;
    tree_->setCurrentItem(it);
    QMenu menu(tree_);
    static const std::pair<int, const char16_t*> items[] = {{9056, u"Display"}, {9057, u"Attributes"}, {9054, u"Delete"}};
    for (const auto& [id, fallback] : items) {
      std::u16string text;
      if (!krn::menu_texts().text(u"STRINGS", QString::number(id).toStdU16String(), text) || text.empty())
        text = fallback;
      menu.addAction(QString::fromStdU16String(text))->setData(id);
    }
    if (QAction* chosen = menu.exec(tree_->viewport()->mapToGlobal(pos))) gui_exec_msg(chosen->data().toInt());
  });
}

int CTLViewView::clientWidth() const { return width() > 20 ? width() - 4 : 300; }

void CTLViewView::setAdditionalColumn(int type) { setColumnType(type); }

bool CTLViewView::additional() const {
  const int m = get_module();
  return getColumnType() != 0 && (m == APP_MODEL || m == APP_ORDER);
}

void CTLViewView::setColumns(const std::vector<PaneColumn>& cols) {
  tree_->setColumnCount(int(cols.size()));
  QStringList heads;
  for (const auto& c : cols) heads << c.heading;
  tree_->setHeaderLabels(heads);
  for (int i = 0; i < int(cols.size()); ++i) tree_->header()->resizeSection(i, std::max(1, cols[size_t(i)].width));
}

void CTLViewView::applyColumnWidths() {
  std::vector<PaneColumn> cols;
  if (kind_ == 1)
    cols = tree_model_columns(clientWidth(), all_models_, additional(), QString());
  else if (kind_ == 0)
    cols = tree_order_columns(clientWidth());
  if (int(cols.size()) != tree_->columnCount()) return;
  for (int i = 0; i < int(cols.size()); ++i) tree_->header()->resizeSection(i, std::max(1, cols[size_t(i)].width));
}

void CTLViewView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  applyColumnWidths();
}

void CTLViewView::Clear(int) {
  tree_->clear();
  kind_ = -1;
}

QString CTLViewView::additionalText(const ModelPart& p) const {
  const int type = getColumnType();
  if (type >= 1 && type <= 4) {
    static const char* const kKeys[4] = {"COM_4", "COM_1", "COM_3", "COM_9"};
    set_info_mat(p.getPartMaterial().c_str());
    set_info_mac(p.getPartMaterial().c_str(), 0, 0, get_UserMacName(0), p.getPartThickness(), p.getPartQuantity());
    double outer = 0, holes = 0;
    cut_lengths(p, outer, holes);
    set_info_part(outer, holes);
    double v = 0;
    return inf_get_value_info(kKeys[type - 1], &v) ? value_text(v, pane_units_mm()) : QString();
  }
  if (type < 10) return QString();
  const VexoAttribute* ua = getUserPartAttr(type - 10);
  if (!ua) return QString();
  for (int k = 0; k < p.getPartAttrNumber(); ++k) {
    const VexoAttribute* a = p.getPartAttr(k);
    if (!a || a->getAttrName() != ua->getAttrName() || a->getAttrCategory() != ua->getAttrCategory()) continue;
    // Dates are shown in the user's format; the part itself is not changed.
    if (a->getAttrCategory() == 100 && a->getAttrFormat() >= 0 && a->getAttrFormat() != getUserDateFormat()) {
      const std::u16string d = changeDateFormat(a->getAttrValue(), a->getAttrFormat(), getUserDateFormat());
      if (!d.empty()) return QString::fromStdU16String(d);
    }
    return QString::fromStdU16String(a->getAttrValue());
  }
  return QString();
}

QString CTLViewView::additionalHeading() const {
  wchar16 h[65] = {0};
  return getColumn(h, 65) ? QString::fromStdU16String(h) : QStringLiteral("Value");
}

void CTLViewView::setPartColumns(QTreeWidgetItem* it, const ModelPart& p) {
  const bool mm = pane_units_mm();
  it->setText(1, QString::fromStdU16String(p.getPartMaterial()));
  it->setText(2, tree_thickness_text(p.getPartThickness(), mm));
  it->setText(3, QString::asprintf("  %d", p.getPartQuantity()));
  if (additional()) it->setText(4, additionalText(p));
}

void CTLViewView::addModelParts(QTreeWidgetItem* top, const VexoModel& m) {
  // The part filter is kept by the part library; the summary is this model.
  for (const std::u16string& name : partkit::filtered_summary_parts()) {
    const int i = m.find(name);
    if (i < 0) continue;
    auto* child = new QTreeWidgetItem(top, QStringList{QString::fromStdU16String(name)});
    child->setData(0, kPartRole, true);
    setPartColumns(child, *m.parts[size_t(i)]);
  }
}

void CTLViewView::FillModels(int reset) {
  SharedLockKept lock;  // restored however the fill ends
  const int W = clientWidth();
  const bool all = models_mode_ == 0;
  all_models_ = all;
  tree_->clear();
  kind_ = 1;
  if (reset || tree_->columnCount() < 4)
    setColumns(tree_model_columns(W, all, additional(), additionalHeading()));
  const int module = get_module();
  if (!all) {
    if (!mod_is_model()) {
      wchar16 cur[65] = {0};
      krn_get_current_model_name(cur);
      if (cur[0]) krn_rmodel(cur, module);
    }
    if (!mod_is_model()) return;
    const QString file = current_model_file();
    auto* top = new QTreeWidgetItem(tree_, QStringList{name_without_extension(file)});
    top->setData(0, kFileRole, file);
    if (inf_rmodel(to16(file).c_str(), module) == MOD_READ) addModelParts(top, *partkit::summary());
    inf_model_free();
    top->setExpanded(true);
  } else {
    QString current = current_model_file();
    std::vector<std::u16string> names, counts, dates;
    GetFilteredFiles(VXF_MODELS, &names, &counts, &dates);
    QStringList files;
    for (const auto& n : names) files << QString::fromStdU16String(n);
    if (!current.isEmpty() && !files.contains(name_without_extension(current))) {
      krn_set_current_model_name(u"");
      current.clear();
    }
    for (int f = 0; f < files.size(); ++f) {
      const QString& name = files[f];
      const QString file = name + QStringLiteral(".mod");
      if (inf_rmodel(to16(file).c_str(), module) != MOD_READ) continue;
      auto* top = new QTreeWidgetItem(QStringList{name});
      top->setData(0, kFileRole, file);
      addModelParts(top, *partkit::summary());
      const int cols = tree_->columnCount();
      top->setText(cols - 2, QString::fromStdU16String(counts[size_t(f)]));
      top->setText(cols - 1, QString::fromStdU16String(dates[size_t(f)]));
      if (top->childCount() == 0)
        delete top;  // a model without a passing part is not listed
      else
        tree_->addTopLevelItem(top);
    }
    inf_model_free();
  }
  if (additional()) tree_->sortItems(3, Qt::AscendingOrder);
  UpdateCurrent();
}

void CTLViewView::FillOrders(int reset) {
  SharedLockKept lock;
  tree_->clear();
  kind_ = 0;
  if (reset || tree_->columnCount() != 4) setColumns(tree_order_columns(clientWidth()));
  if (!ord_is_order()) {
    wchar16 cur[65] = {0};
    krn_get_current_order_name(cur);
    // An order that cannot be read is said once and forgotten as the
    // current one, so that the module entered does not read it again.
    if (cur[0] && krn_reorder(cur, 1, get_module()) != 0 && !ord_is_order()) krn_set_current_order_name(u"");
  }
  if (!ord_is_order()) return;
  wchar16 buf[VX_MAX_PATH];
  get_order_name(buf, VX_MAX_PATH);
  const QString file = QString::fromStdU16String(buf);
  auto* top = new QTreeWidgetItem(tree_, QStringList{name_without_extension(file)});
  top->setData(0, kFileRole, file);
  // Every part of the order is listed; in the Order module the parts of
  // other models than the loaded one are shown greyed, so that the order's
  // own parts never vanish when another model is chosen.
  QString filter;
  if (get_module() == APP_ORDER && mod_is_model()) filter = name_without_extension(current_model_file());
  const int n = ord_inq_npart();
  for (int i = 0; i < n; ++i) {
    wchar16 part[65] = {0}, model[65] = {0};
    ord_get_detpa(i, part);
    ord_get_modlpa(i, model);
    const QString m = QString::fromStdU16String(model);
    auto* child = new QTreeWidgetItem(top, QStringList{QString::fromStdU16String(part), m,
                                                       QString::asprintf("  %d", ord_numpa(i)),
                                                       QString::asprintf("  %d", ord_numpa(i) - ord_numups(i))});
    child->setData(0, kPartRole, true);
    if (!filter.isEmpty() && name_without_extension(m) != filter)
      for (int c = 0; c < child->columnCount(); ++c) child->setForeground(c, QBrush(Qt::gray));
  }
  top->setExpanded(true);
  UpdateCurrent();
}

void CTLViewView::UpdateCurrent() {
  QString current;
  if (kind_ == 1) {
    current = name_without_extension(current_model_file());
  } else if (kind_ == 0 && ord_is_order()) {
    wchar16 buf[VX_MAX_PATH];
    get_order_name(buf, VX_MAX_PATH);
    current = name_without_extension(QString::fromStdU16String(buf));
  }
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = tree_->topLevelItem(i);
    const bool cur = !current.isEmpty() && it->text(0) == current;
    mark(it, cur);
    if (cur) {
      tree_->setCurrentItem(it);
      // Among all the models, the current one shows its parts.
      it->setExpanded(true);
    }
  }
}

bool CTLViewView::partSelected() const {
  const QTreeWidgetItem* it = tree_->currentItem();
  return it && it->parent();
}

QString CTLViewView::selectedPartModel() const {
  const QTreeWidgetItem* it = tree_->currentItem();
  return kind_ == 0 && it && it->parent() ? it->text(1) : QString();
}

int CTLViewView::getTreeItem(QString& text) const {
  const QTreeWidgetItem* it = tree_->currentItem();
  if (!it) return -2;
  text = it->text(0);
  return it->parent() ? it->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(it)) : -1;
}

int CTLViewView::deleteTreeItem() {
  QTreeWidgetItem* it = tree_->currentItem();
  if (!it) return -1;
  QTreeWidgetItem* next = tree_->itemBelow(it);
  if (next && next->parent() == it) next = nullptr;  // a top row goes with its parts
  delete it;
  if (next) tree_->setCurrentItem(next);
  return 1;
}

int CTLViewView::selectTreeChild(const QString& name, bool part_display_off) {
  QTreeWidgetItem* it = tree_->currentItem();
  if (name.isEmpty() || !it) return 0;
  QTreeWidgetItem* top = it->parent() ? it->parent() : it;
  for (int i = 0; i < top->childCount(); ++i) {
    QTreeWidgetItem* c = top->child(i);
    if (c->text(0) != name) continue;  // the whole name
    exitView();
    if (c != it) {
      if (part_display_off) {
        set_display_model(0);
        cg_erase_wind(13);
      }
      tree_->setCurrentItem(c);
    }
    return 1;
  }
  tree_->setCurrentItem(top);
  return 0;
}

int CTLViewView::selectFirstTopItem(const QString& name) {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->text(0) == name) {
      tree_->setCurrentItem(tree_->topLevelItem(i));
      return 1;
    }
  return 0;
}

int CTLViewView::selectModelFirstPart(const QString& name) {
  if (get_module() != APP_MODEL || !mod_is_model()) return 0;
  const QString cur = name_without_extension(current_model_file());
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree_->topLevelItem(i);
    if (top->text(0) != cur) continue;
    for (int k = 0; k < top->childCount(); ++k)
      if (top->child(k)->text(0) == name) {
        tree_->setCurrentItem(top->child(k));
        return 1;
      }
  }
  return 0;
}

int CTLViewView::updateTreePartRow(const QString& name) {
  QTreeWidgetItem* it = tree_->currentItem();
  if (!it || name.isEmpty()) return 0;
  QTreeWidgetItem* top = it->parent() ? it->parent() : it;
  for (int k = 0; k < top->childCount(); ++k) {
    QTreeWidgetItem* c = top->child(k);
    if (c->text(0) != name) continue;
    if (kind_ == 1) {
      if (ModelPart* p = mod_part(mod_part_number(to16(name).c_str()))) setPartColumns(c, *p);
    } else {
      const int i = ord_UPart_number(to16(name).c_str());
      if (i >= 0) c->setText(2, QString::asprintf("  %d", ord_numpa(i)));
    }
    tree_->setCurrentItem(c);
    return 1;
  }
  return 0;
}

int CTLViewView::insertTreeFile(const QString& name) {
  const int mode = kind_ == 1 ? models_mode_ : orders_mode_;
  if (mode) {
    if (kind_ == 1)
      FillModels(0);
    else
      FillOrders(0);
    return 1;
  }
  const char* ext = kind_ == 1 ? "mod" : "ord";
  const int folder = kind_ == 1 ? VXF_MODELS : VXF_ORDERS;
  auto* top = new QTreeWidgetItem(tree_, QStringList{name_without_extension(name)});
  top->setData(0, kFileRole, with_ext(name, ext));
  int n = 0;
  std::u16string created, modified;
  const std::u16string pattern = kind_ == 1 ? u"*.mod" : u"*.ord";
  QString count = QStringLiteral("  0"), date;
  if (GetOneFileData(folder, pattern.c_str(), to16(name).c_str(), &n, &created, &modified)) {
    count = QString::asprintf("  %d", n);
    date = QString::fromStdU16String(modified);
  } else {
    // Not written yet: today.
    const std::u16string today = changeDateFormat(to16(QString::number(n_inq_date())), 12, getUserDateFormat());
    date = QString::fromStdU16String(today);
  }
  const int cols = tree_->columnCount();
  if (cols >= 2) {
    top->setText(cols - 2, count);
    top->setText(cols - 1, date);
  }
  tree_->setCurrentItem(top);
  return 1;
}

int CTLViewView::renameTreePart() {
  QTreeWidgetItem* it = tree_->currentItem();
  if (kind_ != 1 || !it || !it->parent()) return -1;
  const int i = mod_part_number(to16(it->text(0)).c_str());
  if (i < 0) return -1;
  wchar16 text[65];
  u16ncpy0(text, to16(it->text(0)).c_str(), 65);
  if (!krn_get_text(99608, text, 65)) return -1;
  std::u16string name = text;
  if (name.empty() || name == to16(it->text(0))) return -1;
  if (get_UserInt(53)) name = bk::upper(name);
  if (mod_part_number(name.c_str()) >= 0) {
    std::u16string msg = GetVexoMessage(100671);
    if (msg.empty()) msg = u"A part of that name is already in the model.";
    utl_message_boxS(5, msg.c_str());
    return -1;
  }
  if (mod_set_part_name(i, name.c_str()) != 0) return -1;
  set_model_changed(1);
  it->setText(0, QString::fromStdU16String(name));
  return 1;
}

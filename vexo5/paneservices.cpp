// The services of the side panes: the tree (1-20) and the lists (100-120).
// Rows are found by their whole name, never by a prefix; text outs are
// written within the capacity handed in.
#include "paneservices.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

#include "basekit.h"
#include "corekit.h"
#include "filedata.h"
#include "krngeo.h"
#include "orddraw.h"
#include "ordfigures.h"
#include "ordmodule.h"
#include "paneformat.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "ordflat.h"
#include "partkit.h"
#include "partlibmod.h"
#include "tlviewview.h"
#include "viewkit.h"
#include "viewwords.h"

namespace {

SidePanes& P() { return side_panes(); }

int put(SvcText* out, const QString& s) {
  if (!out || !out->text || out->cap <= 0) return 0;
  const std::u16string t = s.toStdU16String();
  u16ncpy0(out->text, t.c_str(), size_t(out->cap));
  return 1;
}

QString str(const void* p) { return p ? QString::fromStdU16String(static_cast<const wchar16*>(p)) : QString(); }

bool in_module(std::initializer_list<int> ids) {
  return std::find(ids.begin(), ids.end(), get_module()) != ids.end();
}

// ------------------------------------------------------------ tree (1-20)

int SvcRefreshTree(int* mode, int kind) {
  CTLViewView* t = P().tree;
  if (!t || t->kind() != kind) return 0;
  int reset = 0;
  if (mode && *mode != -1) {
    if (kind == 1)
      t->setModelsMode(*mode);
    else
      t->setOrdersMode(*mode);
    reset = 1;
  }
  BeginWait();
  if (kind == 1) {
    t->FillModels(reset);
    if (is_display_model() > 0)
      disp_filtered_mod_parts(1);
    else if (is_display_model() < 0)
      cg_erase_wind(13);
  } else {
    t->FillOrders(reset);
  }
  EndWait();
  return 1;
}
int SvcRefreshModelTree(int* mode) { return SvcRefreshTree(mode, 1); }
int SvcRefreshOrderTree(int* mode) { return SvcRefreshTree(mode, 0); }

int SvcSetTreeModes(int* mode) {
  if (P().tree && mode) P().tree->setModes(*mode);
  exitView();
  return 1;
}

int SvcRedrawTree(int* kind) {
  CTLViewView* t = P().tree;
  if (!t || !kind) return 0;
  exitView();
  set_display_model(0);
  cg_erase_wind(13);
  if (*kind == 0) {
    if (t->ordersMode()) t->FillOrders(0);
  } else if (t->modelsMode()) {
    t->FillModels(0);
  }
  t->UpdateCurrent();
  return 1;
}

int SvcSelectTreeItem(int* models_tree) {
  CTLViewView* t = P().tree;
  QTreeWidgetItem* it = t ? t->tree()->currentItem() : nullptr;
  if (!it || !models_tree) return 0;
  const bool models = *models_tree != 0;
  QTreeWidgetItem* top = it->parent() ? it->parent() : it;
  const QString model = models ? top->data(0, Qt::UserRole).toString() : (it->parent() ? it->text(1) : QString());
  if (!models && !it->parent()) {
    gui_bar_ex_set_combo_sel1(-1, 27);
    return 0;
  }
  if (model.isEmpty()) {
    model_free();
    return 0;
  }
  wchar16 loaded[VX_MAX_PATH];
  get_model_name(loaded, VX_MAX_PATH);
  const QString file = model.contains(QLatin1Char('.')) ? model : model + QStringLiteral(".mod");
  const std::u16string part = it->parent() ? it->text(0).toStdU16String() : std::u16string();
  if (file != QString::fromStdU16String(loaded)) {
    exitView();
    BeginWait();
    if (!models && !GetOneFileData(VXF_MODELS, u"*.mod", file.toStdU16String().c_str(), nullptr, nullptr, nullptr)) {
      // An order part whose model the current configuration does not hold.
      std::u16string msg = GetVexoMessage(99632);
      if (msg.empty()) msg = u"The model of the part is not in the current configuration:";
      const wchar16* config = get_config_name();
      utl_message_boxS(5, (msg + u" " + (config ? config : u"")).c_str());
      gui_bar_ex_set_combo_sel1(-1, 27);
      n_wmodel_full(0);
      model_free();
      EndWait();
      krn_app_arrange();
      return 1;
    }
    set_display_model(0);
    n_wmodel_full(0);  // the changed model is written before another is read
    cg_erase_wind(13);
    krn_rmodel(file.toStdU16String().c_str(), models ? APP_MODEL : APP_ORDER);
    if (models && t->modelsMode()) {
      FillModThickness();
      FillModMaterial();
    }
    // The model and part boxes of the module show the choice.
    gui_bar_ex_set_combo_sel(name_without_extension(file).toStdU16String().c_str(), 10);
    if (!part.empty())
      gui_bar_ex_set_combo_sel(part.c_str(), 27);
    else
      gui_bar_ex_set_combo_sel1(-1, 27);
    EndWait();
    krn_app_arrange();
    if (models && t->modelsMode()) t->FillModels(1);
    return 1;
  }
  if (!part.empty())
    gui_bar_ex_set_combo_sel(part.c_str(), 27);
  else
    gui_bar_ex_set_combo_sel1(-1, 27);
  if (models && it->parent() && is_display_model() < 0) {
    set_display_model(0);
    set_display_order(0);
    cg_erase_wind(13);
    return 0;
  }
  if (is_display_order() < 0) {
    set_display_order(1);
    krn_app_arrange();
  }
  return 1;
}

int SvcDisplayTreeItem(int* models_tree) {
  CTLViewView* t = P().tree;
  cg_erase_wind(13);
  QTreeWidgetItem* it = t ? t->tree()->currentItem() : nullptr;
  if (!it || it->text(0).isEmpty() || !models_tree) return -1;
  BeginWait();
  // The tree's display starts from an empty drawing.
  krn_geomet_free();
  n_free_ind();
  if (!it->parent()) {
    if (*models_tree && model_ndets() >= 0) {
      set_display_model(1);
      disp_filtered_mod_parts(1);
    } else if (!*models_tree) {
      set_display_order(1);
      int out = 0;
      jobmod::display_model_in_Order(2, &out, 1, 0);
    }
  } else if (!*models_tree) {
    // An order part: drawn from the order's own contours, so that it shows
    // whether or not its model is loaded; its size from the order.
    set_display_order(-1);
    const std::u16string name = it->text(0).toStdU16String();
    const int u = ord_UPart_number(name.c_str());
    if (u >= 0) draw_ord_part(u);
    float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    if (u >= 0) ord_lim(APP_ORDER, u, &x0, &y0, &x1, &y1, 0, 0);
    if (u >= 0 && x1 >= x0) {
      // The view shows the part whole.
      const float box[4] = {x0, y0, x1, y1};
      cg_align(box, 0.08f);
      const QString size = pane_units_mm() ? QString::asprintf("%.0f x %.0f", x1 - x0, y1 - y0)
                                           : QString::asprintf("%.1f x %.1f", (x1 - x0) * kInchPerMm + 0.000001,
                                                               (y1 - y0) * kInchPerMm + 0.000001);
      gui_sys_message(size.toStdU16String().c_str());
    } else {
      gui_sys_message(u"   ");
    }
  } else if (*models_tree) {
    set_display_model(-1);
    const int i = mod_part_number(it->text(0).toStdU16String().c_str());
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (i >= 0 && mod_dropal(APP_MODEL, i, &x0, &y0, &x1, &y1, 0, 1) == 0) {
      const QString size = pane_units_mm() ? QString::asprintf("%.0f x %.0f", x1 - x0, y1 - y0)
                                           : QString::asprintf("%.1f x %.1f", (x1 - x0) * kInchPerMm + 0.000001,
                                                               (y1 - y0) * kInchPerMm + 0.000001);
      gui_sys_message(size.toStdU16String().c_str());
    } else {
      gui_sys_message(u"   ");
    }
  }
  EndWait();
  return 1;
}

int SvcDeleteTreeItem(void*) { return P().tree ? P().tree->deleteTreeItem() : -1; }

int SvcGetTreeItem(SvcText* out) {
  if (!P().tree) return -2;
  QString text;
  const int r = P().tree->getTreeItem(text);
  if (r != -2) put(out, text);
  return r;
}

int SvcSelectTreePart(const wchar16* name) { return P().tree ? P().tree->selectTreeChild(str(name), true) : 0; }
int SvcSelectTreeChild(const wchar16* name) { return P().tree ? P().tree->selectTreeChild(str(name), false) : 0; }
int SvcInsertTreeFile(const wchar16* name) {
  if (!P().tree || !name || !partkit::plain_file_name(name)) return 0;
  return P().tree->insertTreeFile(str(name));
}
int SvcNoOp(void*) { return 1; }
int SvcSelectFirstTreeItem(const wchar16* name) { return P().tree ? P().tree->selectFirstTopItem(str(name)) : 0; }
int SvcGetTreeMode(int* kind) {
  if (!P().tree || !kind) return -1;
  return *kind == 1 ? P().tree->modelsMode() : *kind == 0 ? P().tree->ordersMode() : -1;
}
int SvcUpdateTreePartRow(const wchar16* name) { return P().tree ? P().tree->updateTreePartRow(str(name)) : 0; }
int SvcIsTreePartSelected(void*) { return P().tree && P().tree->partSelected() ? 1 : 0; }
int SvcGetTreePartText(SvcText* out) {
  if (!P().tree || P().tree->kind() != 0 || !P().tree->partSelected()) return 0;
  return put(out, P().tree->selectedPartModel());
}
int SvcRenameTreePart(int* p) { return P().tree && p && *p ? P().tree->renameTreePart() : -1; }
int SvcSelectModelFirstPart(const wchar16* name) {
  return P().tree ? P().tree->selectModelFirstPart(str(name)) : 0;
}
int SvcChangeTreeColor(void*) {
  if (P().tree) P().tree->tree()->update();
  return 1;
}

// ------------------------------------------------------------ lists (100-120)

int SvcGetCurrentModelName(SvcText* out) {
  if (!P().left) return 0;
  if (get_module() == APP_START && P().current_list_id != kLeftMainList) return 0;
  return put(out, P().left->GetCurrentModel());
}

int SvcGetCurrentOrderName(SvcText* out) {
  if (!P().right || !in_module({APP_START, APP_AUTORD}) || P().current_list_id != kRightMainList) return 0;
  return put(out, P().right->GetCurrentOrder());
}

int delete_entry(CListListView* pane, const wchar16* name, bool models) {
  if (!pane || !name) return 0;
  const QString n = str(name);
  const int row = pane->findRow(n);  // the whole name: "AB" never takes "ABC"
  if (row < 0) return 0;
  pane->deleteRow(row, false);
  gui_bar_ex_delete_combo_name(name, models ? 10 : 9);
  wchar16 loaded[VX_MAX_PATH] = {0};
  const bool have = models ? mod_is_model() != 0 : ord_is_order() != 0;
  if (have) {
    if (models)
      get_model_name(loaded, VX_MAX_PATH);
    else
      get_order_name(loaded, VX_MAX_PATH);
  }
  const QString cur = name_without_extension(QString::fromStdU16String(loaded));
  if (have && cur != n) {
    const int r = pane->findRow(cur);
    if (r >= 0) pane->getListCtrl()->selectRow(r);
  } else {
    if (have) {
      if (models) {
        model_free();
        krn_set_data_for_app(-1, nullptr);
      } else {
        order_free();
      }
    }
    pane->getListCtrl()->clearSelection();
  }
  krn_app_arrange();
  return 1;
}

int SvcDeleteModelEntry(const wchar16* name) {
  if (get_module() == APP_PLATES) {
    // The left pane lists plates: only the row goes; models are not touched.
    if (!P().left || !name) return 0;
    const int row = P().left->findRow(str(name));
    if (row < 0) return 0;
    P().left->deleteRow(row, false);
    // The row that took its place (the last when it was the last) becomes
    // the chosen plate; with none left the module's bar names none.
    const int left = P().left->rowCount();
    if (left > 0) {
      P().left->SetListSelection(std::min(row, left - 1));
    } else {
      P().left->getListCtrl()->clearSelection();
      gui_bar_ex_set_static_text(37, 0, u"");
    }
    krn_app_arrange();
    return 1;
  }
  if (P().current_list_id != kLeftMainList) return 0;
  return delete_entry(P().left, name, true);
}

int SvcDeleteOrderEntry(const wchar16* name) {
  if (get_module() != APP_START || P().current_list_id != kRightMainList) return 0;
  return delete_entry(P().right, name, false);
}

int rename_entry(CListListView* pane, const SvcNamePair* names) {
  if (!pane || !names || !names->first || !names->second) return 0;
  const int row = pane->findRow(str(names->first));
  if (row < 0) return 0;
  if (QTableWidgetItem* it = pane->getListCtrl()->item(row, 0)) it->setText(str(names->second));
  return 1;
}

int SvcRenameModelEntry(const SvcNamePair* names) {
  if (get_module() != APP_START || P().current_list_id != kLeftMainList) return 0;
  return rename_entry(P().left, names);
}

int SvcRenameOrderEntry(const SvcNamePair* names) {
  if (get_module() != APP_START || P().current_list_id != kRightMainList) return 0;
  return rename_entry(P().right, names);
}

int SvcFillPane(int* kind) {
  if (!kind || !P().left || !P().right) return 0;
  switch (*kind) {
    case 0: P().right->FillListOrders(); return 1;
    case 1: P().left->FillListModels(); return 1;
    case 2: P().left->FillListQuery(); break;
    case 3: P().left->FillListPlates(); break;
    case 11: P().right->FillAutordSelLists(); break;
    case 12: P().left->FillAutordPartList(); break;
    case 13: P().left->FillListPlatesLib(); break;
    case 14: P().left->FillAutordPartHeader(); break;
    default: return 1;
  }
  krn_app_arrange();
  return 1;
}

int SvcClearPane(int* kind) {
  if (!kind) return 0;
  CListListView* pane = *kind == 0 || *kind == 11 ? P().right : P().left;
  if (pane) pane->Clear(1);
  return 1;
}

int SvcSelectLeftIndex(int* row) { return P().left && row ? (P().left->SetListSelection(*row), 1) : 0; }
int SvcSelectRightIndex(int* row) { return P().right && row ? (P().right->SetListSelection(*row), 1) : 0; }
int SvcSelectLeftName(const wchar16* n) { return P().left && n ? (P().left->SetListSelection(str(n)), 1) : 0; }
int SvcSelectRightName(const wchar16* n) { return P().right && n ? (P().right->SetListSelection(str(n)), 1) : 0; }

int SvcChangeSelItemAttr(int* column) {
  if (!column) return 0;
  CListListView* pane = *column == 0 ? P().left : *column == 2 ? P().right : nullptr;
  if (*column == 1 || !pane) return *column == 1 ? 1 : 0;
  pane->ChangeSelItemAttr();
  return 1;
}

int SvcChangeQueryMode(const wchar16* name) {
  if (P().left && name) P().left->ChangeQueryMode(str(name));
  return 1;
}

int SvcUpdatePane(int* which) {
  CListListView* pane = which && *which == 0 ? P().left : P().right;
  if (pane) pane->SelectCurrent();
  return 1;
}

int SvcDeleteListRow(int* row) {
  if (!row || *row < 0) return 0;
  CListListView* pane = nullptr;
  bool upper = false;
  if (P().current_list_id == kLeftMainList) {
    pane = P().left;
  } else if (P().right && (P().right->get_list_view_click() || P().right->get_list1_click())) {
    pane = P().right;
    upper = P().right->get_list1_click();
  }
  if (!pane) return 0;
  pane->deleteRow(*row, upper);
  pane->SetListSelection(*row < pane->rowCount() ? *row : 0);
  krn_app_arrange();
  return 1;
}

int SvcGetCurrentAOItem(SvcText* out) {
  if (get_module() != APP_AUTORD || P().current_list_id != kRightMainList || !P().right) return 0;
  return put(out, P().right->GetCurrentAOItem(0).left(64) + QLatin1Char('\t') + P().right->GetCurrentAOItem(4).left(64));
}

int SvcSetAutordLayout(int* v) {
  CMainFrame* f = GetMainFrame();
  if (!f || !v) return 0;
  f->SetSplitterColumns(*v <= 0 ? 1 : 13);
  return 1;
}

int SvcSelectLeftPair(const SvcNamePair* names) {
  if (!P().left || !names || !names->first || !names->second) return 0;
  P().left->SetListSelection(str(names->first), str(names->second));
  return 1;
}

int SvcPaneChar(int* code) {
  if (P().right && code) P().right->ListViewChar(*code);
  return 1;
}

int SvcGetCurrentQueryRow(SvcText* out) {
  if (get_module() != APP_QUERY || !P().left) return 0;
  QStringList fields;
  const int n = std::min(P().left->GetCurrentQUItem(fields), 10);
  if (n <= 0) return 0;
  QString s = fields[0] + QLatin1Char('\t');
  for (int i = 1; i < n; ++i) s += QString::asprintf("%-16.16s\t", fields[i].toUtf8().constData());
  put(out, s);
  return n;
}

template <class F>
UtlCbItem cb(F* f) {
  return reinterpret_cast<UtlCbItem>(f);
}

}  // namespace

int call_pane_service(int id, void* arg) {
  UtlCbItem f = utl_get_cb_item(id);
  return f ? reinterpret_cast<int (*)(void*)>(f)(arg) : 0;
}

void RegisterPaneServices() {
  const UtlCbItem tree[] = {cb(SvcRefreshModelTree),   cb(SvcRefreshOrderTree),  cb(SvcSetTreeModes),
                            cb(SvcRedrawTree),         cb(SvcSelectTreeItem),    cb(SvcDisplayTreeItem),
                            cb(SvcDeleteTreeItem),     cb(SvcGetTreeItem),       cb(SvcSelectTreePart),
                            cb(SvcSelectTreeChild),    cb(SvcInsertTreeFile),    cb(SvcNoOp),
                            cb(SvcSelectFirstTreeItem), cb(SvcGetTreeMode),      cb(SvcUpdateTreePartRow),
                            cb(SvcIsTreePartSelected), cb(SvcGetTreePartText),   cb(SvcRenameTreePart),
                            cb(SvcSelectModelFirstPart), cb(SvcChangeTreeColor)};
  for (int i = 0; i < 20; ++i) utl_add_cb_item(i + 1, tree[i]);
  const UtlCbItem lists[] = {cb(SvcGetCurrentModelName), cb(SvcGetCurrentOrderName), cb(SvcDeleteModelEntry),
                             cb(SvcDeleteOrderEntry),    cb(SvcRenameModelEntry),    cb(SvcRenameOrderEntry),
                             cb(SvcFillPane),            cb(SvcClearPane),           cb(SvcSelectLeftIndex),
                             cb(SvcSelectLeftName),         cb(SvcSelectRightIndex),         cb(SvcSelectRightName),
                             cb(SvcChangeSelItemAttr),   cb(SvcChangeQueryMode),     cb(SvcUpdatePane),
                             cb(SvcDeleteListRow),       cb(SvcGetCurrentAOItem),    cb(SvcSetAutordLayout),
                             cb(SvcSelectLeftPair),      cb(SvcPaneChar),            cb(SvcGetCurrentQueryRow)};
  for (int i = 0; i < 21; ++i) utl_add_cb_item(100 + i, lists[i]);
}

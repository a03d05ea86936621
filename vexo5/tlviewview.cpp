#include "tlviewview.h"

#include <QTreeWidget>

#include "basekit.h"
#include "panes.h"

CTLViewView::CTLViewView(QWidget* parent) : QWidget(parent), tree_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("CTLViewView"));
  tree_->setHeaderHidden(true);
  fill_pane(this, tree_);
}

void CTLViewView::fill_from(int folder, const char* ext, int kind) {
  tree_->clear();
  kind_ = kind;
  for (const QString& name : folder_file_names(folder, ext)) new QTreeWidgetItem(tree_, QStringList{name});
}

void CTLViewView::FillModels(int) { fill_from(VXF_MODELS, "mod", 1); }
void CTLViewView::FillOrders(int) { fill_from(VXF_ORDERS, "ord", 0); }

void CTLViewView::Clear(int) {
  tree_->clear();
  kind_ = -1;
}

void CTLViewView::SetID(int row, int col) {
  row_ = row;
  col_ = col;
}

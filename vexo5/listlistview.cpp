#include "listlistview.h"

#include <QListWidget>

#include "basekit.h"
#include "panes.h"

CListListView::CListListView(QWidget* parent) : QWidget(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("CListListView"));
  fill_pane(this, list_);
}

void CListListView::fill_from(int folder, const char* ext, int kind) {
  list_->clear();
  kind_ = kind;
  list_->addItems(folder_file_names(folder, ext));
}

void CListListView::FillListModels() { fill_from(VXF_MODELS, "mod", 1); }
void CListListView::FillListOrders() { fill_from(VXF_ORDERS, "ord", 0); }

void CListListView::FillListPlates() {
  list_->clear();
  kind_ = 3;
}

void CListListView::Clear(int) {
  list_->clear();
  kind_ = -1;
}

void CListListView::SetID(int row, int col) {
  row_ = row;
  col_ = col;
}

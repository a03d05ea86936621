#include "listlistview.h"

#include <QDir>
#include <QListWidget>
#include <QVBoxLayout>

#include "basekit.h"

CListListView::CListListView(QWidget* parent) : QWidget(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("CListListView"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(list_);
}

void CListListView::fill_from(int folder, const char* ext, int kind) {
  list_->clear();
  kind_ = kind;
  QDir dir(QString::fromStdU16String(get_global_path(folder)));
  const QString suffix = QString::fromLatin1(ext);
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (fi.suffix().compare(suffix, Qt::CaseInsensitive) == 0) list_->addItem(fi.completeBaseName());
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

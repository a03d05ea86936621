#include "tlviewview.h"

#include <QDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "basekit.h"

CTLViewView::CTLViewView(QWidget* parent) : QWidget(parent), tree_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("CTLViewView"));
  tree_->setHeaderHidden(true);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(tree_);
}

void CTLViewView::fill_from(int folder, const char* ext, int kind) {
  tree_->clear();
  kind_ = kind;
  QDir dir(QString::fromStdU16String(get_global_path(folder)));
  const QString suffix = QString::fromLatin1(ext);
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (fi.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
      new QTreeWidgetItem(tree_, QStringList{fi.completeBaseName()});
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

#include "panes.h"

#include <QDir>
#include <QVBoxLayout>
#include <QWidget>

#include "basekit.h"

void fill_pane(QWidget* pane, QWidget* child) {
  auto* l = new QVBoxLayout(pane);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(child);
}

QStringList folder_file_names(int folder, const char* ext) {
  QStringList names;
  QDir dir(QString::fromStdU16String(get_global_path(folder)));
  const QString suffix = QString::fromLatin1(ext);
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (fi.suffix().compare(suffix, Qt::CaseInsensitive) == 0) names << fi.completeBaseName();
  return names;
}

// Pieces shared by the list panes of the splitter's columns.
#pragma once
#include <QStringList>

class QWidget;

// Lays the pane's one child out edge to edge.
void fill_pane(QWidget* pane, QWidget* child);
// Names without extension of the files with extension ext (any case) in a
// workspace folder (VXF_*), in name order regardless of case.
QStringList folder_file_names(int folder, const char* ext);

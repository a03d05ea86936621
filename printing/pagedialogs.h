// The page settings dialogs as widgets (tests drive them without exec).
#pragma once
#include <QDialog>

namespace prn {
// Each dialog takes its values from the settings when made and writes them
// back only on OK.
QDialog* make_frame_dialog(QWidget* parent);
QDialog* make_line_dialog(QWidget* parent);
QDialog* make_title_dialog(QWidget* parent);
}  // namespace prn

// The order attributes view (5233): an order with unique parts shown read
// only, its plate's name and size included; the four named attributes
// change on OK (ord_show_attributes).
#include "dlg_orderattr.h"

COrdAttrParamDlg::COrdAttrParamDlg(jobmod::OrderValues& values, QWidget* parent)
    : COrderAttrDlg(3, values, parent) {}

// Change order attributes (5226): material, thickness, machine, lengths,
// grain and the four named attributes of an order that has no unique part
// yet, taken into the order on OK (ord_change_attributes).
#include "dlg_orderattr.h"

CChangeOrdAttrDlg::CChangeOrdAttrDlg(jobmod::OrderValues& values, QWidget* parent)
    : COrderAttrDlg(2, values, parent) {}

// The order module's filters and the part attribute editing. The part filter,
// the filter dialog's runner and the part attribute fields live in the
// platform (corekit's partfilters.h, partkit's partattrs.h); this header
// keeps their names in the module's namespace and adds the order list the
// order filter passes.
#pragma once
#include <string>
#include <vector>

#include "partattrs.h"
#include "partfilters.h"

namespace jobmod {

using krn::FilterRunner;
using krn::order_filter;
using krn::part_filter;
using krn::PartAttrField;
using krn::PartAttrRunner;
using krn::set_filter;
using krn::set_filter_runner;
using krn::set_part_attr_runner;
using krn::StockFilter;
using partkit::part_attr_fields;
using partkit::set_part_attr_fields;

// Of the orders named, those whose material and thickness pass the order
// filter (each read as a summary; a file that does not read is left out).
std::vector<std::u16string> filtered_orders(const std::vector<std::u16string>& names);

}  // namespace jobmod

# Sample script definitions. Each procedure CTCL_<name> handles the event
# <name>: File > Script Events lists the events of the definition files of
# this folder (*.tcl) and runs the one chosen; what its handler returns is
# shown there. Before each event the program sets, from the current order:
#   ctcl_order, ctcl_material, ctcl_thickness (mm, 9999 for none),
#   ctcl_machine, ctcl_post, ctcl_model, ctcl_plate, ctcl_plate_x and
#   ctcl_plate_y (mm), and ctcl_module, the module shown.
# Definitions run apart from the program: no files, programs, libraries or
# environment; CTCL__util_print writes a line into the Listings folder's
# ctcl_information.out.

proc CTCL_order_summary {} {
    global ctcl_order ctcl_material ctcl_thickness ctcl_machine ctcl_module
    if {$ctcl_order eq ""} {
        return "There is no current order (module $ctcl_module)."
    }
    return "Order $ctcl_order: $ctcl_material, $ctcl_thickness mm, machine $ctcl_machine"
}

# The mass of the order's plate in kilograms (steel, 7.85 kg per dm3), also
# written to ctcl_information.out.
proc CTCL_plate_mass {} {
    global ctcl_plate_x ctcl_plate_y ctcl_thickness
    foreach v [list $ctcl_plate_x $ctcl_plate_y $ctcl_thickness] {
        if {![string is double -strict $v] || $v <= 0 || $v >= 9999} {
            return "The current order has no plate size or thickness."
        }
    }
    set kg [expr {$ctcl_plate_x * $ctcl_plate_y * $ctcl_thickness * 7.85e-6}]
    set text [format "Plate %s x %s x %s mm: %.1f kg" $ctcl_plate_x $ctcl_plate_y $ctcl_thickness $kg]
    CTCL__util_print $text
    return $text
}

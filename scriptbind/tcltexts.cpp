// The built-in Tcl procedures of the host, evaluated in the scripts'
// interpreter when the host starts. "CTCL_" and "ctcl_" stand for the host's
// event and variable prefixes. Their output goes through the host's utility
// commands into the Listings folder ("ctcl_information.out"); the debugging
// answers come from "ctcl_debug_answers" there.
#include "scriptbind_internal.h"

namespace {

// Utilities: the information file, its heading and warnings.
const char kUtilities[] = R"TCL(
proc CTCL__util_value {name} {
    upvar #0 $name value
    if {[info exists value]} {return $value}
    return ""
}
proc CTCL__util_number {text} {
    set text [string trim $text]
    if {[string is integer -strict $text]} {return $text}
    return 0
}
proc CTCL__boot {} {
    global ctcl_util_done_heading
    set ctcl_util_done_heading 0
}
proc CTCL__util_print {line} {
    CTCL__util_append $line
}
proc CTCL__util_print_line_context {file line_number context where} {
    if {![string is integer -strict $line_number] || ![string is integer -strict $context]} return
    set first [expr {$line_number - $context}]
    if {$first < 1} {set first 1}
    set n $first
    foreach line [CTCL__util_file_lines $file $first [expr {$line_number + $context}]] {
        CTCL__util_print "$n: $line"
        incr n
    }
}
proc CTCL__util_do_heading {} {
    global ctcl_util_done_heading
    if {[info exists ctcl_util_done_heading] && $ctcl_util_done_heading} return
    CTCL__util_print "Informational Output for PART: [CTCL__util_value ctcl_part_name]"
    CTCL__util_print "Created By:    [CTCL__util_value ctcl_logname]"
    CTCL__util_print "Creation Date: [CTCL__util_value ctcl_date]"
    CTCL__util_print [string repeat = 47]
    set ctcl_util_done_heading 1
}
proc ctcl_catch_warning {} {
    CTCL__util_do_heading
    CTCL__util_print ""
    CTCL__util_print "+++CTCL WARNING+++"
    CTCL__util_print "Info: [CTCL__util_value ctcl_warning_info]"
    CTCL__util_print ""
}
proc CTCL__halt {} {
    global ctcl_util_done_heading
    set ctcl_util_done_heading 0
}
)TCL";

// Errors: parse errors of a definition file and errors of a handler.
const char kErrors[] = R"TCL(
proc ctcl_on_parse_error {} {
    set file [CTCL__util_value ctcl_parse_file_name]
    set line [CTCL__util_value ctcl_parse_line_number]
    CTCL__util_print "***** A Parse Error Has Ocurred *****"
    CTCL__util_print "Definition file: $file"
    CTCL__util_print "In Or Near Line Number: $line"
    CTCL__util_print_line_context $file $line 3 0
    CTCL__util_print "Parser error message: [CTCL__util_value ctcl_parse_error]"
}
proc ctcl_on_event_error {} {
    CTCL__util_print "***** A TCL Error Has Occurred *****"
    CTCL__util_print "Event Handler: [CTCL__util_value ctcl_error_event_handler_name]"
    CTCL__util_print "Event: [CTCL__util_value ctcl_error_event]"
    CTCL__util_print "Error Info: [CTCL__util_value ctcl_error_info]"
    CTCL__util_print "Error Code: [CTCL__util_value ctcl_error_code]"
}
set ctcl_parse_error ""
set ctcl_parse_file_name ""
set ctcl_parse_line_number ""
set ctcl_parse_line ""
set ctcl_error_info ""
set ctcl_error_code ""
set ctcl_error_event ""
set ctcl_error_event_handler_name ""
)TCL";

// Debugging: tracing of events and variables into the information file.
const char kDebugging[] = R"TCL(
set ctcl_debug_init_done 0
set ctcl_debug_events 0
set ctcl_debug_vars 0
set ctcl_debug_num_flag 0
set ctcl_debug_range_flag 0
set ctcl_debug_range_lower 0
set ctcl_debug_range_upper 0
set ctcl_debug_event_num 0
set ctcl_parse_error ""
set ctcl_parse_file_name ""
set ctcl_parse_line_number ""
set ctcl_parse_line ""
set ctcl_error_info ""
set ctcl_error_code ""
set ctcl_error_event ""
set ctcl_error_event_handler_name ""
proc ctcl_in_debug_range {num} {
    global ctcl_debug_range_flag ctcl_debug_range_lower ctcl_debug_range_upper
    if {!$ctcl_debug_range_flag} {return 1}
    return [expr {$num >= $ctcl_debug_range_lower && $num <= $ctcl_debug_range_upper}]
}
proc ctcl_before_each_event {} {
    global ctcl_debug_event_num ctcl_debug_events ctcl_debug_num_flag
    incr ctcl_debug_event_num
    if {!$ctcl_debug_events || ![ctcl_in_debug_range $ctcl_debug_event_num]} return
    CTCL__util_do_heading
    CTCL__util_print ""
    set num ""
    if {$ctcl_debug_num_flag} {set num " $ctcl_debug_event_num"}
    CTCL__util_print "Event${num}: [CTCL__util_value ctcl_debug_event_name]"
    CTCL__util_print [string repeat - 50]
    CTCL__util_print ""
}
proc ctcl_before_each_add_var {} {
    global ctcl_debug_vars ctcl_debug_event_num
    if {!$ctcl_debug_vars} return
    CTCL__util_do_heading
    if {[ctcl_in_debug_range [expr {$ctcl_debug_event_num + 1}]]} {
        CTCL__util_print "Var: [CTCL__util_value ctcl_debug_assign_var]"
    }
}
proc ctcl_set_defaults {} {
    global ctcl_debug_events ctcl_debug_vars ctcl_debug_num_flag
    global ctcl_debug_range_flag ctcl_debug_range_lower ctcl_debug_range_upper
    set ctcl_debug_events 1
    set ctcl_debug_vars 0
    set ctcl_debug_num_flag 1
    set ctcl_debug_range_flag 0
    set ctcl_debug_range_lower 0
    set ctcl_debug_range_upper 0
}
proc ctcl_read_answers {} {
    global ctcl_debug_events ctcl_debug_vars ctcl_debug_num_flag
    global ctcl_debug_range_flag ctcl_debug_range_lower ctcl_debug_range_upper
    set answers [CTCL__util_answers]
    set ctcl_debug_events [CTCL__util_number [lindex $answers 0]]
    set ctcl_debug_vars [CTCL__util_number [lindex $answers 1]]
    set ctcl_debug_num_flag [CTCL__util_number [lindex $answers 2]]
    set ctcl_debug_range_flag [CTCL__util_number [lindex $answers 3]]
    if {$ctcl_debug_range_flag == 1} {
        set ctcl_debug_range_lower [CTCL__util_number [lindex $answers 4]]
        set ctcl_debug_range_upper [CTCL__util_number [lindex $answers 5]]
    }
}
proc ctcl_init_debug {} {
    global ctcl_debug_events ctcl_debug_vars ctcl_debug_num_flag
    global ctcl_debug_range_flag ctcl_debug_range_lower ctcl_debug_range_upper
    global ctcl_util_done_heading ctcl_debug_init_done
    CTCL__util_print "Set Debugging Options"
    ctcl_set_defaults
    if {[catch {CTCL__util_answers}]} {
        CTCL__util_print "Use default answers."
    } else {
        CTCL__util_print "Use the answers found in ctcl_debug_answers."
        ctcl_read_answers
    }
    CTCL__util_print "Trace events: $ctcl_debug_events"
    CTCL__util_print "Trace variables: $ctcl_debug_vars"
    CTCL__util_print "Number events: $ctcl_debug_num_flag"
    CTCL__util_print "Range of events: $ctcl_debug_range_flag"
    if {$ctcl_debug_range_flag} {
        CTCL__util_print "From event: $ctcl_debug_range_lower"
        CTCL__util_print "To event: $ctcl_debug_range_upper"
    }
    set ctcl_util_done_heading 0
    set ctcl_debug_init_done 1
}
proc ctcl_end_debug {} {
    global ctcl_util_done_heading
    set ctcl_util_done_heading 0
}
proc ctcl_on_parse_error_debug {} {
    set file [CTCL__util_value ctcl_parse_file_name]
    set line [CTCL__util_value ctcl_parse_line_number]
    CTCL__util_print ""
    CTCL__util_print "***ERROR***: Parse Error in the Definition File"
    CTCL__util_print [string repeat - 50]
    CTCL__util_print "Definition file: $file"
    CTCL__util_print "In Or Near Line Number: $line"
    CTCL__util_print_line_context $file $line 3 0
    CTCL__util_print "Line: [CTCL__util_value ctcl_parse_line]"
    CTCL__util_print "Parser error message: [CTCL__util_value ctcl_parse_error]"
    CTCL__util_print ""
}
proc ctcl_debug_on_event_error {} {
    CTCL__util_print ""
    CTCL__util_print "***ERROR***: Error in the Event Handler"
    CTCL__util_print [string repeat - 39]
    CTCL__util_print "Event Handler: [CTCL__util_value ctcl_error_event_handler_name]"
    CTCL__util_print "Event: [CTCL__util_value ctcl_error_event]"
    CTCL__util_print "Error Info: [CTCL__util_value ctcl_error_info]"
    CTCL__util_print "Error Code: [CTCL__util_value ctcl_error_code]"
    CTCL__util_print ""
}
)TCL";

}  // namespace

namespace scriptbind {
// Evaluating these texts only defines procedures and sets variables; no procedure runs yet. Tcl
// looks up a command when it is called, so the later texts may use the helpers of kUtilities, and
// the helpers may use commands that no text here defines, such as CTCL__util_append. kDebugging
// sets the parse and error variables to "" again, as kErrors does, and turns tracing off with the
// event count at 0, so evaluating it again loses those values. Variables count towards the coming
// event: with range 3 to 5 and a count of 2, an assignment is tested as 3 and traced. A fourth
// text needs a larger bound.
const char* const kBuiltinTexts[3] = {kUtilities, kErrors, kDebugging};
}  // namespace scriptbind

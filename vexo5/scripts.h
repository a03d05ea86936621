// The program's script host: the definition files of the workspace's
// Scripts folder (in the User folder), loaded when the program starts, and
// the Script Events dialog (File > Script Events, command 11262) that runs
// the events they handle.
#pragma once
#include <string>
#include <vector>

class QWidget;

namespace vxscripts {

constexpr int kScriptEventsCommand = 11262;
constexpr int kScriptEventsDialog = 5997;

// The folder of the definition files: the User folder's "Scripts".
std::u16string folder();
// Loads the script library as outside code does (basekit's module loader
// binds its Tcl entry table), starts the host and loads every definition
// file of the folder ("*.tcl", by name). A folder that does not exist yet is
// made with the shipped sample definitions. false when the library or its
// script process is not there (nothing runs then).
bool start();
// Stops the host and loads the definition files again.
bool reload();
void stop();
bool running();
// The events the definitions handle: their CTCL_ procedures without the
// prefix (the host's own procedures and the boot and halt handlers left out).
std::vector<std::u16string> events();
// Sets the values of the current order (ctcl_order, ctcl_material,
// ctcl_thickness, ctcl_machine, ctcl_post, ctcl_model, ctcl_plate,
// ctcl_plate_x, ctcl_plate_y, ctcl_module) and runs the event: 0 handled with *result its
// result, 1 failed (the host told the user why).
int run(const std::u16string& event, std::u16string* result);

}  // namespace vxscripts

// File > Script Events: the events of the definitions, run one at a time,
// their results shown; Reload reads the definition files again.
void RunScriptEventsDialog(QWidget* parent);

// Pieces of scriptbind shared between its source files.
#pragma once
#include <string>

namespace scriptbind {
// Starts Tcl's library once per process (encodings, channels).
void init_tcl();
// The built-in Tcl texts in the order they are evaluated, with "CTCL_" and
// "ctcl_" still to be replaced by the host's prefixes.
extern const char* const kBuiltinTexts[3];
// The text of a message of the host with its "%s" filled in.
std::string host_message(long number, const std::string& argument);
}  // namespace scriptbind

class CTclRoot;
// The host's commands: the CTCL_ family, and the utilities that the built-in
// procedures use for their files.
struct CtclCommands {
  static void addCommands(CTclRoot* host);
  static void addUtilities(CTclRoot* host);
};

// Helpers for the test programs: each program runs in a fresh workspace
// (VEXO5_HOME in a temporary folder) with a scripted user-interface host.
#pragma once
#include <string>

#include "basekit.h"

namespace vxtest {
// The test program's workspace folder.
const std::string& workspace();
// Whole file as bytes; empty when it does not open.
std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);
// The scripted host installed for the whole test program.
bk::ScriptedUiHost& host();
std::string u8(std::u16string_view s);
}  // namespace vxtest

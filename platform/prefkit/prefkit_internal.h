// Pieces of prefkit shared between its own source files.
#pragma once
#include <initializer_list>
#include <string>

#include "basekit.h"

namespace pk {
// The text of a message with its "%s" replaced by the arguments in order
// (the arguments joined by blanks when the message is missing).
std::u16string fill_message(long number, std::initializer_list<std::u16string> args);
}  // namespace pk

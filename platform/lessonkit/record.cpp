// The journal's mode and the record calls of the program's input.
#include <string>
#include <vector>

#include "lessonkit.h"

namespace {
int g_mode = 0;
std::vector<std::string> g_records;

void keep(std::string line) {
  if (g_mode == 2) g_records.push_back(std::move(line));
}
}  // namespace

namespace lk {
const std::vector<std::string>& recorded() { return g_records; }
void clear_recorded() { g_records.clear(); }
}  // namespace lk

extern "C" {

int JournApiGetMode(void) { return g_mode; }
void JournApiSetMode(int mode) { g_mode = mode >= 0 && mode <= 3 ? mode : 0; }

void JournApiRecordWidgetEvent(const char* type, int bar_id, const wchar16*, int id, const wchar16*, int, int,
                               long param, int, const wchar16*, const wchar16*, int, int, float, float) {
  keep(std::string(type ? type : "?") + " " + std::to_string(bar_id) + " " + std::to_string(id) + " " +
       std::to_string(param));
}

void JournApiRecordMouseMove(int flags, float x, float y) {
  keep("Move " + std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y));
}

void JournApiRecordMouseButton(int button, int kind, int flags, float x, float y) {
  keep("Button " + std::to_string(button) + " " + std::to_string(kind) + " " + std::to_string(flags) + " " +
       std::to_string(x) + " " + std::to_string(y));
}

void JournApiRecordOnChar(unsigned ch, int, int) { keep("Char " + std::to_string(ch)); }
void JournApiRecordOnKey(unsigned key, int, int) { keep("Key " + std::to_string(key)); }

int JournApiJournalControl(int) { return 0; }

}  // extern "C"

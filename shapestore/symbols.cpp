// The two symbol libraries of the Symbols folder: lead shapes "LEADS.VXO" and
// user symbols "SYMBOLS.VXO", loaded on first use and edited symbol by symbol.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "corekit.h"
#include "prefkit.h"
#include "shapestore_internal.h"

namespace {

constexpr long kSymVersion = 981210;

wchar16 g_leads_name[VX_MAX_PATH];
wchar16 g_user_name[VX_MAX_PATH];
GEOSYMLIB g_leads = {-1, -1, nullptr, g_leads_name};
GEOSYMLIB g_user = {-1, -1, nullptr, g_user_name};

GEOSYMLIB* look_up(GEOSYMLIB& lib, const wchar16* file) {
  if (!get_global_name(file, VXF_SYMBOLS, lib.filename)) return nullptr;
  return &lib;
}

void free_symbols(GEOSYMLIB* lib) {
  for (int k = 0; lib->symbols && k < lib->count; ++k) geo_free(&lib->symbols[k]);
  utl_free(lib->symbols);
  lib->symbols = nullptr;
}

bool load_failed(GEOSYMLIB* lib, BkFile* f, GEOMETRY* symbols, int read) {
  WndErr(1, u"error in SYMBOLS");
  FileClose(f);
  for (int k = 0; symbols && k < read; ++k) geo_free(&symbols[k]);
  utl_free(symbols);
  lib->symbols = nullptr;
  lib->count = 0; // the next use tries again
  lib->serial = 0;
  return false;
}

bool load(GEOSYMLIB* lib) {
  free_symbols(lib);
  lib->count = 0;
  BkFile* f = FileOpenText(lib->filename, 0);
  if (!f) return false;
  std::u16string line;
  long version;
  if (!bk::get_line(f, line) || bk_sscanf(line.c_str(), "%ld", &version) != 1)
    return load_failed(lib, f, nullptr, 0);
  if (version == 942606) version = 940626;
  if (n_get_full_date(version) > n_get_full_date(kSymVersion)) n_xerror(60);
  int count;
  if (!bk::get_line(f, line) || bk_sscanf(line.c_str(), "%d", &count) != 1 || count > ss::kMaxFileCount)
    return load_failed(lib, f, nullptr, 0);
  lib->serial = 0;
  if (count < 1) {
    FileClose(f);
    return true;
  }
  auto* symbols = static_cast<GEOMETRY*>(utl_calloc(size_t(count), sizeof(GEOMETRY)));
  if (!symbols) {
    NoMem("geo_data19");
    return load_failed(lib, f, nullptr, 0);
  }
  for (int k = 0; k < count; ++k) {
    if (!read_geo(f, &symbols[k], version)) {
      geo_free(&symbols[k]);
      return load_failed(lib, f, symbols, k);
    }
  }
  FileClose(f);
  lib->symbols = symbols;
  lib->count = count;
  return true;
}

// Loads a library that is not loaded or came out empty.
bool ensure_loaded(GEOSYMLIB* lib) { return lib->count > 0 || load(lib); }

}  // namespace

extern "C" {

GEOSYMLIB* get_leadsdraw(void) { return look_up(g_leads, u"LEADS.VXO"); }
GEOSYMLIB* get_userdraw(void) { return look_up(g_user, u"SYMBOLS.VXO"); }
GEOSYMLIB* get_symbols(int flag) { return flag ? get_userdraw() : get_leadsdraw(); }

GEOMETRY* get_symb_geo(int i, GEOSYMLIB* library) {
  if (!library || !ensure_loaded(library) || library->count == 0) return nullptr;
  if (i >= 64) i -= 64;
  if (i < 0 || i >= library->count) i = 0;
  return &library->symbols[i];
}

int get_symbols_number(GEOSYMLIB* library) {
  if (!library) return -1;
  if (library->count > 0) return library->count;
  if (!load(library)) return -1;
  return library->count;
}

void add_geo(GEOMETRY* geometry, int position, GEOSYMLIB* library) {
  if (!geometry || !library) return;
  // A library is loaded before it is edited, so that writing it keeps the
  // symbols already in its file.
  if (library->count < 0) load(library);
  if (position >= 64) position -= 64;
  int count = library->count;
  int at = position + 1;
  if (at > count) at = count;
  if (at < 0) at = 0;
  auto* symbols = static_cast<GEOMETRY*>(utl_realloc(library->symbols, sizeof(GEOMETRY) * size_t(count + 1)));
  if (!symbols) {
    bk::ui_host().message(2, u"fix0>add geo, No Memory");
    std::fprintf(stderr, "fix0>add geo, No Memory\n");
    std::exit(EXIT_FAILURE);
  }
  std::memmove(&symbols[at + 1], &symbols[at], sizeof(GEOMETRY) * size_t(count - at));
  symbols[at] = GEOMETRY{};
  copy_geo(geometry, &symbols[at]);
  library->symbols = symbols;
  library->count = count + 1;
  if (library->serial < 0) library->serial = 0;
  symbols[at].NumReg = ++library->serial;
  ss::changed();
}

int del_geo(int position, GEOSYMLIB* library) {
  if (!library) return 0;
  if (position >= 64) position -= 64;
  if (position < 0 || position >= library->count) return 0;
  geo_free(&library->symbols[position]);
  int rest = library->count - position - 1;
  std::memmove(&library->symbols[position], &library->symbols[position + 1], sizeof(GEOMETRY) * size_t(rest));
  --library->count;
  if (library->count == 0) {
    utl_free(library->symbols);
    library->symbols = nullptr;
  } else if (void* p = utl_realloc(library->symbols, sizeof(GEOMETRY) * size_t(library->count))) {
    library->symbols = static_cast<GEOMETRY*>(p);
  } else {
    NoMem("geo_data20");
  }
  ss::changed();
  return 1;
}

int write_symbols(GEOSYMLIB* library) {
  // A library that was never loaded has nothing to write; writing it would
  // wipe its file.
  if (!library || !library->filename || !library->filename[0] || library->count < 0) return 0;
  std::u16string temp = library->filename;
  temp.back() = u'm';
  int plain = get_UserInt(55) != 0;
  BkFile* f = FileCreateText(temp.c_str(), plain);
  if (!f) {
    c_cannot_open(temp.c_str());
    return 0;
  }
  if (!plain) FileWriteBOM(f);
  FileWriteFormat(f, frml, kSymVersion);
  FileWriteFormat(f, "  %d\r\n", library->count);
  for (int k = 0; k < library->count; ++k) write_geo(&library->symbols[k], k + 1, f);
  FileClose(f);
  return FileRename(temp.c_str(), library->filename, 1) == 0 ? 1 : 0;
}

void symbol_free(GEOSYMLIB* library) {
  if (!library) return;
  free_symbols(library);
  library->count = -1;
  ss::changed();
}

}  // extern "C"

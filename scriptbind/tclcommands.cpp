// The host's script commands. They live in the host's own interpreter in the
// program and are called from the scripts in the script process: each gets
// the host's interpreter, works on the host it was registered with, and
// leaves its result (or its error text) there, from where it goes back to
// the script.
//
// What a script may reach through them is limited on purpose: libraries
// named in the script library list only, files of the definition file's own
// folder only, environment variables of one prefix only, and the two files
// of the built-in procedures in the Listings folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "basekit.h"
#include "scriptbind.h"
#include "scriptbind_internal.h"
#include "tclroot.h"
#include "tcltable.h"

namespace fs = std::filesystem;

namespace {

// The script status: 0 after a command succeeded, 1 after it failed.
int g_status = 0;

int succeed() {
  g_status = 0;
  return TCL_OK;
}

std::u16string wide(const char* text) { return bk::from_utf8(text ? text : ""); }

bool plain_identifier(const char* s) {
  if (!s || !*s) return false;
  for (; *s; ++s) {
    char c = *s;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// A library name listed in the script library list (comparison ignores
// blanks around the name; '#' starts a comment).
bool library_listed(const std::string& name) {
  fs::path list = fs::path(bk::path8(bk::script_library_folder())) / CTCL_LIBRARY_LIST;
  std::ifstream in(list);
  std::string line;
  for (int n = 0; n < 10000 && std::getline(in, line); ++n) {
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    size_t a = line.find_first_not_of(" \t\r");
    size_t b = line.find_last_not_of(" \t\r");
    if (a != std::string::npos && line.compare(a, b - a + 1, name) == 0) return true;
  }
  return false;
}

std::string listings_file(const char* name) {
  const wchar16* folder = get_global_path(VXF_LISTINGS);
  if (!folder || !*folder) return {};
  return (fs::path(bk::path8(folder)) / name).string();
}

}  // namespace

// Host-side helpers that reach the host's private parts.
struct CtclAccess {
  static CTclRoot* host(ClientData cd) { return static_cast<CTclRoot*>(cd); }

  // Sets the error text on the host (interpreter result and last result)
  // and on the calling interpreter, which hands it to the script.
  static int fail(CTclRoot* h, Tcl_Interp* ip, const std::string& text) {
    h->setErrMsg("%s", text.c_str());
    Tcl_SetObjResult(ip, Tcl_NewStringObj(text.c_str(), -1));
    g_status = 1;
    return TCL_ERROR;
  }

  static int wrong_count(CTclRoot* h, Tcl_Interp* ip, const char* command) {
    return fail(h, ip, std::string(command) + " called with wrong # of arguments.");
  }

  static int getEventType(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    (void)argv;
    if (argc != 1) return wrong_count(h, ip, "CTCL_get_event_type");
    std::string name = bk::to_utf8(h->getEventName());
    Tcl_SetObjResult(ip, Tcl_NewStringObj(name.c_str(), -1));
    return succeed();
  }

  static int abort(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 2) return wrong_count(h, ip, "CTCL_abort");
    h->setInternalString("event_error", argv[1]);
    g_status = 1;
    return TCLT(Eval)(ip, "error {} {} USER_ABORT");
  }

  static int sendMessage(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 2) return wrong_count(h, ip, "CTCL_send_message");
    utl_message_box(1, wide(argv[1]).c_str());
    return succeed();
  }

  static int runFunction(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 3) return fail(h, ip, scriptbind::host_message(118003, ""));
    const std::string library = argv[1];
    const char* entry = argv[2];
    if (!bk::plain_library_name(library) || !library_listed(library))
      return fail(h, ip, scriptbind::host_message(118004, library));
    if (!plain_identifier(entry)) return fail(h, ip, scriptbind::host_message(118005, entry));
    void* image = nullptr;
    if (auto it = h->m_libraries.find(library); it != h->m_libraries.end()) {
      image = it->second;
    } else {
      int status = 0;
      image = dld_load_image(library.c_str(), 0, 1, &status);
      if (image) h->m_libraries[library] = image;
    }
    auto fn = reinterpret_cast<CtclFunction>(dld_find_symbol(image, entry));
    int status = 1;
    if (fn) fn(h, &status);
    if (!fn || status != 0) {
      char buf[600];
      std::snprintf(buf, sizeof buf, "CTCL_run_function received an error trying to execute entry point %s in library %s",
                    entry, library.c_str());
      return fail(h, ip, buf);
    }
    return succeed();
  }

  static int setDebugMode(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 2) return wrong_count(h, ip, "CTCL_setDebugMode");
    std::string word = argv[1];
    for (char& c : word)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    bool on = word.find("ON") != std::string::npos;
    if (!on && word.find("OFF") == std::string::npos)
      return fail(h, ip, "CTCL_setDebugMode takes either off or on as argument");
    h->setDebugMode(on ? 1 : 0);
    return succeed();
  }

  static int getEnvVar(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 2) return wrong_count(h, ip, "CTCL_get_env_var");
    const char* value = nullptr;
    const size_t n = std::strlen(CTCL_ENV_PREFIX);
    if (std::strncmp(argv[1], CTCL_ENV_PREFIX, n) == 0 && argv[1][n]) value = std::getenv(argv[1]);
    Tcl_SetObjResult(ip, Tcl_NewStringObj(value ? value : "", -1));
    return succeed();
  }

  static int evaluateArg(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 2) return wrong_count(h, ip, "CTCL_evaluate_arg");
    h->setLastResult(argv[1]);
    return succeed();
  }

  // Tk is no part of this system: the library the command asks for is
  // never there.
  static int loadTk(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    (void)argv;
    if (argc != 1) return wrong_count(h, ip, "CTCL_load_tk");
    return fail(h, ip, scriptbind::host_message(118006, "tcl_ui.dll"));
  }

  static int source(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc < 2) return wrong_count(h, ip, "CTCL_source");
    for (int i = 1; i < argc; ++i) {
      const std::string name = argv[i];
      std::error_code ec;
      bool ok = !h->m_definitionFolder.empty() && bk::plain_library_name(name);
      fs::path path;
      if (ok) {
        fs::path folder = fs::weakly_canonical(h->m_definitionFolder, ec);
        path = fs::weakly_canonical(fs::path(h->m_definitionFolder) / name, ec);
        ok = !ec && path.parent_path() == folder;
      }
      if (!ok) return fail(h, ip, scriptbind::host_message(118007, name));
      h->m_readFiles.insert(path.string());
      int rc = h->evalFile(path.string());
      if (rc != TCL_OK) {
        char buf[600];
        std::snprintf(buf, sizeof buf, "CTCL_source received error %d sourcing file %s", rc, name.c_str());
        return fail(h, ip, buf);
      }
    }
    return succeed();
  }

  static int unloadLibrary(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc < 2) return wrong_count(h, ip, "CTCL_unload_library");
    std::string refused;
    for (int i = 1; i < argc; ++i) {
      auto it = h->m_libraries.find(argv[i]);
      if (it == h->m_libraries.end()) {
        if (refused.empty()) refused = argv[i];
        continue;
      }
      dld_unload_image_by_name(it->first.c_str());
      h->m_libraries.erase(it);
    }
    if (!refused.empty()) return fail(h, ip, scriptbind::host_message(118008, refused));
    return succeed();
  }

  // ------------------------------------------------ utilities of the built-in procedures

  // Appends one line to the information file in the Listings folder. A line
  // longer than CTCL_INFO_MAX_LINE bytes is cut there, with a note. The file
  // grows to CTCL_INFO_MAX_BYTES at most: a line that would pass it is not
  // written, the file ends with a note saying so (once), and the command
  // fails with message 120420.
  static int utilAppend(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 2) return wrong_count(h, ip, argv[0]);
    const std::string path = listings_file(CTCL_INFO_FILE);
    if (path.empty()) return fail(h, ip, scriptbind::host_message(118009, CTCL_INFO_FILE));
    std::string line = argv[1];
    if (line.size() > CTCL_INFO_MAX_LINE) {
      size_t n = CTCL_INFO_MAX_LINE;
      while (n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) --n;  // whole characters
      line.resize(n);
      line += " " + scriptbind::host_message(120421, std::to_string(CTCL_INFO_MAX_LINE));
    }
    line += '\n';
    std::error_code ec;
    const uintmax_t size = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    const std::string full = scriptbind::host_message(120420, CTCL_INFO_FILE);
    const std::string note = "*** " + full + " ***\n";
    // The note ends a file that reached its bound (only then is it this near).
    std::string tail;
    if (!ec && size + 2 * CTCL_INFO_MAX_LINE >= uintmax_t(CTCL_INFO_MAX_BYTES) && size >= note.size()) {
      if (std::ifstream in{path, std::ios::binary}) {
        in.seekg(std::streamoff(size - note.size()));
        tail.resize(note.size());
        if (!in.read(tail.data(), std::streamsize(note.size()))) tail.clear();
      }
    }
    if (ec || tail == note || size + line.size() > uintmax_t(CTCL_INFO_MAX_BYTES)) {
      if (!ec && tail != note)
        if (FILE* f = std::fopen(path.c_str(), "ab")) {
          std::fwrite(note.data(), 1, note.size(), f);
          std::fclose(f);
        }
      return fail(h, ip, full);
    }
    FILE* f = std::fopen(path.c_str(), "ab");
    bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) return fail(h, ip, scriptbind::host_message(118009, CTCL_INFO_FILE));
    return succeed();
  }

  // The lines of the debugging answers file in the Listings folder; an error
  // when there is none.
  static int utilAnswers(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 1) return wrong_count(h, ip, argv[0]);
    std::string path = listings_file(CTCL_ANSWERS_FILE);
    std::ifstream in(path);
    if (path.empty() || !in) return fail(h, ip, scriptbind::host_message(118010, CTCL_ANSWERS_FILE));
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    std::string line;
    for (int n = 0; n < 16 && std::getline(in, line); ++n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 256) line.resize(256);
      Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(line.c_str(), -1));
    }
    Tcl_SetObjResult(ip, list);
    return succeed();
  }

  // Lines first..last (from 1) of a file the scripts were read from.
  static int utilFileLines(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    CTclRoot* h = host(cd);
    if (argc != 4) return wrong_count(h, ip, argv[0]);
    std::string file;
    for (const std::string& f : h->m_readFiles)
      if (f == argv[1] || fs::path(f).filename() == argv[1]) file = f;
    if (file.empty()) return fail(h, ip, scriptbind::host_message(118011, argv[1]));
    int first = 0, last = 0;
    if (Tcl_GetInt(nullptr, argv[2], &first) != TCL_OK || Tcl_GetInt(nullptr, argv[3], &last) != TCL_OK)
      return fail(h, ip, scriptbind::host_message(118011, argv[1]));
    if (first < 1) first = 1;
    if (last > first + 1000) last = first + 1000;
    std::string text;
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    if (scriptbind::read_definition_text(file, text)) {
      std::istringstream in(text);
      std::string line;
      for (int n = 1; n <= last && std::getline(in, line); ++n)
        if (n >= first) Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(line.c_str(), -1));
    }
    Tcl_SetObjResult(ip, list);
    return succeed();
  }

  static void add(CTclRoot* h, const char* name, Tcl_CmdProc* proc) {
    char* n = h->insertPrefix(name);
    h->addHostCommand(n, proc);
    h->memFree(n);
  }
};

void CtclCommands::addCommands(CTclRoot* h) {
  CtclAccess::add(h, "CTCL_get_event_type", CtclAccess::getEventType);
  CtclAccess::add(h, "CTCL_abort", CtclAccess::abort);
  CtclAccess::add(h, "CTCL_send_message", CtclAccess::sendMessage);
  CtclAccess::add(h, "CTCL_run_function", CtclAccess::runFunction);
  CtclAccess::add(h, "CTCL_setDebugMode", CtclAccess::setDebugMode);
  CtclAccess::add(h, "CTCL_get_env_var", CtclAccess::getEnvVar);
  CtclAccess::add(h, "CTCL_evaluate_arg", CtclAccess::evaluateArg);
  CtclAccess::add(h, "CTCL_load_tk", CtclAccess::loadTk);
  CtclAccess::add(h, "CTCL_source", CtclAccess::source);
  CtclAccess::add(h, "CTCL_unload_library", CtclAccess::unloadLibrary);
}

void CtclCommands::addUtilities(CTclRoot* h) {
  CtclAccess::add(h, "CTCL__util_append", CtclAccess::utilAppend);
  CtclAccess::add(h, "CTCL__util_answers", CtclAccess::utilAnswers);
  CtclAccess::add(h, "CTCL__util_file_lines", CtclAccess::utilFileLines);
}

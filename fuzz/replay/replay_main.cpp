// The main() of a fuzz target built without libFuzzer: it feeds every file
// of the given folders (and the given files) to LLVMFuzzerTestOneInput, then
// a fixed number of inputs made from them by small changes (bit flips, byte
// changes, cuts, copies, splices, dictionary values). The changes come from a
// fixed pseudo-random sequence, so every run feeds the same inputs: a failure
// is a fault of the reader, never chance, and it comes back on the next run.
//   replay_<name> [--mutations N] [--dict FILE] [--artifacts DIR] PATH...
// An input that crashes the reader is written to DIR (default: the current
// folder) as <name>-<what>; give that file as PATH to run it alone, and keep
// it in fuzz/corpus/<name>/ once the reader is mended.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#define VEXO_REPLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXO_REPLAY_ASAN 1
#endif
#endif
#if VEXO_REPLAY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

struct Input {
  std::string name;
  std::string path;  // the file it was read from
  Bytes data;
};

// The input being run, for the crash handler (which may only call
// async-signal-safe functions, so everything it writes is prepared here).
struct Current {
  const uint8_t* data = nullptr;
  size_t size = 0;
  char path[4096] = {};
  char note[4600] = {};
};
Current g_current;

void write_all(int fd, const void* p, size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    ssize_t w = ::write(fd, c, n);
    if (w <= 0) return;
    c += w;
    n -= size_t(w);
  }
}

void keep_current() {
  if (g_current.path[0] != '\0') {
    int fd = ::open(g_current.path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      write_all(fd, g_current.data, g_current.size);
      ::close(fd);
    }
  }
  write_all(2, g_current.note, std::strlen(g_current.note));
}

#if VEXO_REPLAY_ASAN
// The sanitizers report the fault and end the program themselves.
void catch_crashes() { __sanitizer_set_death_callback(keep_current); }
#else
extern "C" void on_crash(int sig) {
  keep_current();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void catch_crashes() {
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::signal(sig, on_crash);
}
#endif

// splitmix64: small, fast and the same on every machine and library (the
// standard distributions are not).
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= value < n; n > 0.
  size_t below(size_t n) { return size_t(next() % n); }

 private:
  uint64_t s_;
};

uint64_t name_hash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

Bytes read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The quoted values of a libFuzzer dictionary ("..." with \\, \" and \xNN).
std::vector<Bytes> read_dict(const std::filesystem::path& p) {
  std::vector<Bytes> out;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find('"');
    size_t b = line.rfind('"');
    if (line.empty() || line[0] == '#' || a == std::string::npos || b <= a) continue;
    Bytes v;
    for (size_t i = a + 1; i < b; ++i) {
      if (line[i] == '\\' && i + 1 < b) {
        if (line[i + 1] == 'x' && i + 3 < b) {
          v.push_back(uint8_t(std::strtoul(line.substr(i + 2, 2).c_str(), nullptr, 16)));
          i += 3;
        } else {
          v.push_back(uint8_t(line[++i]));
        }
      } else {
        v.push_back(uint8_t(line[i]));
      }
    }
    if (!v.empty()) out.push_back(std::move(v));
  }
  return out;
}

// One small change of d, chosen by r; other seeds and dictionary values may
// be spliced in. The result stays below max_size.
void mutate_once(Bytes& d, Random& r, const std::vector<Input>& seeds, const std::vector<Bytes>& dict,
                 size_t max_size) {
  static const uint8_t kBytes[] = {0,   1,   0x7f, 0x80, 0xff, 0xfe, '0', '1', '9', '-', '+', '.',
                                   ',', ' ', '\t', '\r', '\n', '"',  ';', 'e', 'E', ':', '=', 0xc3};
  switch (d.empty() ? 6 : r.below(10)) {
    case 0:  // one bit
      d[r.below(d.size())] ^= uint8_t(1u << r.below(8));
      break;
    case 1:  // any byte
      d[r.below(d.size())] = uint8_t(r.next());
      break;
    case 2:  // a byte that means something in text files
      d[r.below(d.size())] = kBytes[r.below(sizeof kBytes)];
      break;
    case 3: {  // a cut out of the middle
      size_t at = r.below(d.size());
      size_t n = 1 + r.below(std::min<size_t>(d.size() - at, 64));
      d.erase(d.begin() + long(at), d.begin() + long(at + n));
      break;
    }
    case 4:  // the end cut off
      d.resize(r.below(d.size()));
      break;
    case 5: {  // a piece repeated in another place
      size_t from = r.below(d.size());
      size_t n = 1 + r.below(std::min<size_t>(d.size() - from, 128));
      Bytes piece(d.begin() + long(from), d.begin() + long(from + n));
      d.insert(d.begin() + long(r.below(d.size() + 1)), piece.begin(), piece.end());
      break;
    }
    case 6: {  // a dictionary value or a byte put in
      size_t at = r.below(d.size() + 1);
      if (!dict.empty() && r.below(2) == 0) {
        const Bytes& v = dict[r.below(dict.size())];
        d.insert(d.begin() + long(at), v.begin(), v.end());
      } else {
        d.insert(d.begin() + long(at), kBytes[r.below(sizeof kBytes)]);
      }
      break;
    }
    case 7: {  // a dictionary value over the bytes there
      if (dict.empty()) break;
      const Bytes& v = dict[r.below(dict.size())];
      size_t at = r.below(d.size());
      for (size_t i = 0; i < v.size() && at + i < d.size(); ++i) d[at + i] = v[i];
      break;
    }
    case 8: {  // the head of this input and the tail of another
      const Bytes& o = seeds[r.below(seeds.size())].data;
      if (o.empty()) break;
      d.resize(r.below(d.size() + 1));
      size_t from = r.below(o.size());
      d.insert(d.end(), o.begin() + long(from), o.end());
      break;
    }
    default: {  // a run of digits replaced by another number
      size_t at = r.below(d.size());
      while (at < d.size() && !(d[at] >= '0' && d[at] <= '9')) ++at;
      if (at == d.size()) break;
      size_t end = at;
      while (end < d.size() && d[end] >= '0' && d[end] <= '9') ++end;
      std::string n = std::to_string(int64_t(r.next() >> r.below(64)) * (r.below(2) ? 1 : -1));
      d.erase(d.begin() + long(at), d.begin() + long(end));
      d.insert(d.begin() + long(at), n.begin(), n.end());
      break;
    }
  }
  if (d.size() > max_size) d.resize(max_size);
}

// Runs one input. artifact: where a crash keeps it; empty for an input that
// is a file already.
void run(const std::string& artifact, const std::string& what, const Bytes& d) {
  g_current.data = d.data();
  g_current.size = d.size();
  std::snprintf(g_current.path, sizeof g_current.path, "%s", artifact.c_str());
  if (artifact.empty())
    std::snprintf(g_current.note, sizeof g_current.note, "\nthe reader crashed on %s\n", what.c_str());
  else
    std::snprintf(g_current.note, sizeof g_current.note, "\nthe reader crashed on %s; the input is kept in %s\n",
                  what.c_str(), artifact.c_str());
  // A block of exactly the input's size, so that the sanitizer build sees a
  // reader reading past its end.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[d.size()]);
  if (!d.empty()) std::memcpy(copy.get(), d.data(), d.size());
  LLVMFuzzerTestOneInput(copy.get(), d.size());
}

int usage() {
  std::fprintf(stderr, "usage: replay_<name> [--mutations N] [--dict FILE] [--artifacts DIR] PATH...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::string self = fs::path(argv[0]).filename().string();
  const std::string name = self.rfind("replay_", 0) == 0 ? self.substr(7) : self;
  long mutations = 0;
  fs::path dict_file, artifacts = ".";
  std::vector<fs::path> paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--mutations" || a == "--dict" || a == "--artifacts") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--mutations") {
        char* end = nullptr;
        mutations = std::strtol(v.c_str(), &end, 10);
        if (*end != '\0' || mutations < 0) return usage();
      } else if (a == "--dict") {
        dict_file = v;
      } else {
        artifacts = v;
      }
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else {
      paths.emplace_back(a);
    }
  }

  // Every file of the folders, in name order, so that the order (and with
  // it the mutated inputs) is the same on every machine.
  std::vector<Input> seeds;
  for (const fs::path& p : paths) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> files;
      for (const fs::directory_entry& e : fs::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) seeds.push_back({f.filename().string(), f.string(), read_file(f)});
    } else if (fs::is_regular_file(p, ec)) {
      seeds.push_back({p.filename().string(), p.string(), read_file(p)});
    } else {
      std::fprintf(stderr, "%s: no such file or folder: %s\n", self.c_str(), p.c_str());
      return 2;
    }
  }
  std::vector<Bytes> dict;
  if (!dict_file.empty()) {
    dict = read_dict(dict_file);
    if (dict.empty()) {
      std::fprintf(stderr, "%s: no values in the dictionary %s\n", self.c_str(), dict_file.c_str());
      return 2;
    }
  }
  std::error_code ec;
  fs::create_directories(artifacts, ec);
  // Every input is written as a file and read back (some readers write
  // files of their own): their workspace goes to memory where the machine
  // has it, else the run waits on the disk most of its time.
  if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);

  catch_crashes();
  for (const Input& s : seeds) run("", s.path, s.data);

  size_t max_size = 64;
  for (const Input& s : seeds) max_size = std::max(max_size, s.data.size() + 256);
  std::vector<Input> bases = seeds;
  if (bases.empty()) bases.push_back({"(empty)", "", {}});
  Random r(0x7665786f35ull ^ name_hash(name));
  for (long i = 0; i < mutations; ++i) {
    Bytes d = bases[size_t(i) % bases.size()].data;
    for (size_t k = 1 + r.below(4); k > 0; --k) mutate_once(d, r, bases, dict, max_size);
    const std::string id = "mutation-" + std::to_string(i);
    run((artifacts / (name + "-" + id)).string(), id + " (of " + bases[size_t(i) % bases.size()].name + ")", d);
  }
  std::printf("%s: %zu inputs of the corpus and %ld changed inputs read\n", name.c_str(), seeds.size(), mutations);
  return 0;
}

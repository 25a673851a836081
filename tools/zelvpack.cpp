// zelvpack: packs files into the compressed format of update files for publishing,
// unpacks them again and prints the checksums that the update lists record.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include "update/update.h"

namespace {

const char *USAGE = "usage: zelvpack pack IN OUT     write the compressed form of IN to OUT\n"
                    "       zelvpack unpack IN OUT   write the data that the compressed IN holds to OUT\n"
                    "       zelvpack sum FILE...     print NAME,CHECKSUM for each file\n";

bool readfile(const char *name, std::string &bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Truncation discards what the file held before, so callers should have the complete data ready
// first.
bool writefile(const char *name, const std::string &bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  // Closing flushes the buffer, so a write that fails only at that point still shows in the test
  // below, as does a failed open.
  out.close();
  return !out.fail();
}

const char *statustext(UnpackStatus s) {
  switch (s) {
    case UNPACK_OK: return "ok";
    case UNPACK_EMPTY: return "a layer without a type byte";
    case UNPACK_UNKNOWN_LAYER: return "not in the compressed format (unknown layer type)";
    case UNPACK_TRUNCATED: return "truncated";
    case UNPACK_DAMAGED: return "damaged";
    case UNPACK_TOO_LARGE: return "the data would be too large";
  }
  // Reached only by a value outside the cases above.
  return "damaged";
}

// Returns the exit status 1, so that main can report and leave in one statement.
int fail(const char *what, const char *name) {
  fprintf(stderr, "zelvpack: %s: %s\n", name, what);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  // argc counts the program name too, so pack and unpack take exactly two file names; any other
  // number ends at the usage text.
  if ((cmd == "pack" || cmd == "unpack") && argc == 4) {
    std::string in, out;
    if (!readfile(argv[2], in)) return fail("cannot be read", argv[2]);
    if (cmd == "pack") {
      out = compress(in);
      // An empty result counts as failure, whatever the input.
      if (out.empty()) return fail("too large for the format", argv[2]);
    } else {
      UnpackStatus s = decompress(in, out, UINT64_MAX);
      if (s != UNPACK_OK) return fail(statustext(s), argv[2]);
    }
    // OUT is opened only once the whole result is in memory, so a failed pack or unpack leaves an
    // existing OUT untouched, and IN and OUT may name the same file.
    if (!writefile(argv[3], out)) return fail("cannot be written", argv[3]);
    return 0;
  }
  if (cmd == "sum" && argc > 2) {
    int code = 0;
    for (int i = 2; i < argc; i++) {
      std::string bytes;
      if (!readfile(argv[i], bytes)) {
        // One unreadable file makes the final status 1, but the remaining files still get their
        // lines.
        code = fail("cannot be read", argv[i]);
        continue;
      }
      printf("%s,%lld\n", argv[i], (long long)bytechecksum(bytes));
    }
    return code;
  }
  fputs(USAGE, stderr);
  return 2;
}

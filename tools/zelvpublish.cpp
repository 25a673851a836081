// zelvpublish: makes the publisher's key pair, and signed releases of a folder
// in the layout of the update server: update2.txt, then in the version's folder
// the packed checksum list, its signed statement and one packed file per entry.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "update/update.h"

namespace fs = std::filesystem;

namespace {

// Turns a folder into a signed release, or makes the key pair that signs one. A release run reads
// the key and options, lists the folder, sorts and numbers the entries, then packs and hashes each
// file while two texts grow side by side: the checksum list and the statement's lines. The list is
// packed before it is signed, because the signature covers the packed bytes. update2.txt is
// written last, so that it names a version only once that version's files are in place.
const char *USAGE = "usage: zelvpublish keys SECRET PUBLIC\n"
                    "         a new key pair: SECRET gets the secret key (128 hex digits), PUBLIC the\n"
                    "         public key (64 hex digits, the installation's publisherkey= setting)\n"
                    "       zelvpublish release SECRET FOLDER VERSION OUT [--number N] [--ignore NAME]...\n"
                    "         publishes every file below FOLDER as VERSION into OUT: OUT/update2.txt,\n"
                    "         OUT/VERSION/chksums.z, chksums.sig and N.z for entry N; --number sets the\n"
                    "         release number (default: the time in seconds), --ignore lists NAME with\n"
                    "         the checksum 0 (the updater passes it over)\n";

bool readfile(const std::string &name, std::string &bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Closing before the test flushes the buffer, so an error that shows only then, such as a full
// disk, still gives false.
bool writefile(const std::string &name, const std::string &bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  return !out.fail();
}

int fail(const std::string &what) {
  fprintf(stderr, "zelvpublish: %s\n", what.c_str());
  return 1;
}

std::string trimmed(const std::string &s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

int keys(const std::string &secretfile, const std::string &publicfile) {
  std::string secret, pub;
  if (!releasekeypair(secret, pub)) return fail("no key pair could be made");
  if (!writefile(secretfile, hextext(secret) + "\n")) return fail(secretfile + ": cannot be written");
  fs::permissions(secretfile, fs::perms::owner_read | fs::perms::owner_write);
  if (!writefile(publicfile, hextext(pub) + "\n")) return fail(publicfile + ": cannot be written");
  return 0;
}

// The version becomes one folder name below OUT, so separators and the two dot names are refused,
// as are spaces and control characters. Characters are read as unsigned, so bytes from 128 up, as
// in UTF-8 names, pass.
bool versionok(const std::string &v) {
  if (v.empty() || v == "." || v == "..") return false;
  for (unsigned char c : v)
    if (c < 33 || c == '/' || c == '\\' || c == '"' || c == 127) return false;
  return true;
}

struct Entry {
  std::string name;  // with "\" between folders
  fs::path file;     // empty for an ignored entry
};

int release(int argc, char **argv) {
  std::string secretfile = argv[2], folder = argv[3], version = argv[4], out = argv[5];
  uint64 number = (uint64)time(nullptr);
  std::vector<std::string> ignored;
  for (int i = 6; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--number" && i + 1 < argc) {
      std::string n = argv[++i];
      // At most 19 digits keep the value below 10^19, which fits in 64 bits, so stoull cannot
      // throw. Leading zeros vanish in the conversion: 007 is published as 7, the form that
      // verifyrelease accepts.
      if (n.empty() || n.size() > 19 || n.find_first_not_of("0123456789") != std::string::npos)
        return fail("not a release number: " + n);
      number = std::stoull(n);
    } else if (a == "--ignore" && i + 1 < argc) ignored.push_back(argv[++i]);
    else return fail("unknown option " + a);
  }
  std::string hex, secret;
  // keys ends the file with a line feed and hexbytes takes nothing but pairs of hex digits, hence
  // the trim; 128 digits give the 64 bytes wanted.
  if (!readfile(secretfile, hex) || !hexbytes(trimmed(hex), secret) || secret.size() != 64)
    return fail(secretfile + ": not a secret key");
  if (!versionok(version)) return fail("the version cannot name a folder: " + version);

  std::vector<Entry> entries;
  std::error_code ec;
  // The listing is finished before this run writes anything to OUT. An error ends the loop, and ec
  // is tested after it so that a partly read folder is not published.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string name = fs::relative(it->path(), folder).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    entries.push_back({name, it->path()});
  }
  if (ec) return fail(folder + ": " + ec.message());
  for (const std::string &name : ignored) {
    auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.name == name; });
    if (same != entries.end()) same->file.clear();
    else entries.push_back({name, {}});
  }
  // Positions after this sort are the entry numbers, so nothing may be added or removed later. An
  // ignored entry uses up a number too: with a, b and c where b is ignored, the files are 1.z and
  // 3.z and the statement lists entries 1 and 3.
  std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });

  fs::path dir = fs::path(out) / version;
  fs::create_directories(dir, ec);
  if (ec) return fail(dir.string() + ": " + ec.message());
  std::string list, lines = "ZELV release 1\nrelease " + std::to_string(number) + "\n";
  for (size_t i = 0; i < entries.size(); i++) {
    const Entry &e = entries[i];
    if (!updatenameok(e.name)) return fail("a name the updater refuses: " + e.name);
    if (e.file.empty()) {
      list += e.name + ",0\r\n";
      continue;
    }
    std::string bytes;
    if (!readfile(e.file.string(), bytes)) return fail(e.file.string() + ": cannot be read");
    std::string packed = compress(bytes);
    if (packed.empty()) return fail(e.file.string() + ": too large for the format");
    std::string n = std::to_string(i + 1);
    if (!writefile((dir / (n + ".z")).string(), packed)) return fail(n + ".z: cannot be written");
    list += e.name + "," + std::to_string(bytechecksum(bytes)) + "\r\n";
    lines += "entry " + n + " " + hextext(sha256bytes(bytes)) + "\n";
  }
  std::string packedlist = compress(list);
  std::string statement = signrelease(secret, version, lines, packedlist);
  if (packedlist.empty() || statement.empty()) return fail("the list cannot be packed or signed");
  if (!writefile((dir / "chksums.z").string(), packedlist) || !writefile((dir / "chksums.sig").string(), statement) ||
      !writefile((fs::path(out) / "update2.txt").string(), version))
    return fail(out + ": cannot be written");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "keys" && argc == 4) return keys(argv[2], argv[3]);
  if (cmd == "release" && argc >= 6) return release(argc, argv);
  fputs(USAGE, stderr);
  return 2;
}

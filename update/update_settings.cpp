// The update settings and the installation's settings file that may name the
// server and the publisher's key.
#include "update/update.h"
#include <cctype>
#include <cstdlib>
#include <fstream>

// Holds the update settings shared by the program and overlays them with name=value lines from a
// text file. For a tag other than WIN, updatesavailable rereads that file before it judges the
// key.
UpdateSettings updatesettings;

namespace {

const char *const SETTINGSFILE = "./internal/update/settings.txt";

std::string trimmed(const std::string &s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

void readupdatesettings() {
  std::ifstream in(SETTINGSFILE);
  std::string line;
  // A missing file ends the loop at once and leaves the settings as they were.
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
    if (name == "host" && !value.empty()) updatesettings.host = value;
    if (name == "port") {
      long port = std::strtol(value.c_str(), nullptr, 10);
      // Text without leading digits parses as 0, so "abc" and "70000" both keep the earlier port.
      if (port > 0 && port <= 65535) updatesettings.port = (int32)port;
    }
    // Unlike host, an empty value is stored, and updatesavailable then fails its length test.
    if (name == "publisherkey") updatesettings.publisherkey = value;
  }
}

bool updatesavailable(const std::string &ostag) {
  if (ostag == "WIN") return true;
  readupdatesettings();
  std::string key;
  return updatesettings.publisherkey.size() == 64 && hexbytes(updatesettings.publisherkey, key);
}

std::string updatelistaddress() { return updatesettings.host + "/update2.txt"; }

bool plainversionname(const std::string &name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
  // Dots pass the loop, so these two directory names need their own refusal.
  return name != "." && name != "..";
}

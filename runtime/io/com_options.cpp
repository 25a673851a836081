// The COM device name: "COM", the port number, ":" and the options (speed,
// parity, data bits, stop bits, then keyword options in any order), parsed into
// the serial fields of a file record with their defaults.
#include "runtime/io/com_port.h"
#include "runtime/io/file_table.h"
#include <cstring>
#include <strings.h>

namespace {

// Parsing runs in three stages: the port number is read from the name, the comma-separated fields
// are checked one by one into local variables, and the gaps are then filled with defaults. UNSET
// marks an option that was not given, which has to stay distinct from 0 because some defaults
// depend on other options. The record's serial settings are written only at the end, so a refused
// name leaves just serial_port changed, to 0.
const int32 UNSET = -1;

// One token: its word (letters, or every character in the stop-bits field) and
// the number that follows.
struct token {
  std::string word;
  bool has_number = false;
  int64 number = 0;
};

// False when the token's characters break the rules.
bool read_token(const std::string &text, bool stop_bits, token *t) {
  bool digit_seen = false, leading_zero = false;
  for (char c : text) {
    bool digit = c >= '0' && c <= '9', letter = c >= 'A' && c <= 'Z';
    if (!digit && !letter && !(stop_bits && c == '.')) return false;
    // Letters must come before digits, so "CS500" is read as word CS and number 500, while "5CS"
    // is refused.
    if (letter && digit_seen) return false;
    if (stop_bits || !digit_seen) {
      if (stop_bits || !digit) {
        // No word is longer than three characters; that is also enough for the stop-bits text
        // "1.5".
        if (t->word.size() == 3) return false;
        t->word.push_back(c);
        continue;
      }
    }
    // A lone 0 is valid, but a further digit after it is not: "0" passes and "05" fails.
    if (leading_zero) return false;
    if (!digit_seen && c == '0') leading_zero = true;
    digit_seen = true;
    t->has_number = true;
    t->number = t->number * 10 + (c - '0');
    // Checked after each digit, so the 64-bit number cannot overflow however long the text is.
    if (t->number > 2147483647) return false;
  }
  return true;
}

struct option_slot {
  const char *word;
  int slot;  // BIN and ASC share one
};
const option_slot options[] = {{"RS", 0}, {"BIN", 1}, {"ASC", 1}, {"TB", 2}, {"RB", 3},
                               {"LF", 4}, {"CD", 5},  {"CS", 6},  {"DS", 7}, {"OP", 8}};

}  // namespace

// Returns 1 for a valid device name, 0 when the name is not a COM device and may be an ordinary
// file, and -1 when it is one but its port or options are wrong.
int32 com_options_parse(const char *name, file_record *r) {
  r->serial_port = 0;
  if (strncasecmp(name, "COM", 3) != 0) return 0;
  const char *p = name + 3;
  int32 port = 0, digits = 0;
  for (;; p++) {
    if (!*p) return 0;
    if (*p == ':') break;
    if (*p < '0' || *p > '9' || (digits == 0 && *p == '0')) return 0;
    // Digits beyond the third are counted but not added, so a long run cannot overflow port and is
    // refused below.
    if (++digits <= 3) port = port * 10 + (*p - '0');
  }
  if (digits == 0 || digits > 3 || port > 255) return -1;
  std::string rest(p + 1);
  for (char &c : rest)
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);

  int32 baud = UNSET, parity = UNSET, data_bits = UNSET, stop_bits = UNSET;
  int32 asc = UNSET, lf = UNSET, rs = UNSET, cd = UNSET, cs = UNSET, ds = UNSET, op = UNSET;
  bool used[9] = {};
  size_t start = 0;
  // An empty option text still gets one pass, as an empty speed field. A trailing comma adds no
  // field, because start then equals the size.
  for (int field = 0; start < rest.size() || (field == 0 && rest.empty()); field++) {
    size_t comma = rest.find(',', start);
    std::string text = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? rest.size() : comma + 1;
    token t;
    if (!read_token(text, field == 3, &t)) return -1;
    bool empty = text.empty();
    switch (field) {
      case 0:
        if (!t.word.empty() || (t.has_number && t.number == 0)) return -1;
        // An empty positional field leaves its option unset, so "9600,,8" keeps the default
        // parity.
        if (!empty) baud = (int32)t.number;
        break;
      case 1: {
        if (t.has_number) return -1;
        static const char *names[] = {"N", "E", "O", "S", "M", "PE"};
        if (empty) break;
        for (int i = 0; i < 6; i++)
          if (t.word == names[i]) parity = i;
        if (parity == UNSET) return -1;
        break;
      }
      case 2:
        if (!t.word.empty()) return -1;
        if (empty) break;
        if (t.number < 5 || t.number > 8) return -1;
        data_bits = (int32)t.number;
        break;
      case 3:
        if (empty) break;
        // Stop bits are stored in tenths so that 1.5 fits an integer.
        if (t.word == "1") stop_bits = 10;
        else if (t.word == "1.5") stop_bits = 15;
        else if (t.word == "2") stop_bits = 20;
        else return -1;
        break;
      default: {
        if (empty || t.word.empty() || (t.has_number && t.number > 65535)) return -1;
        const option_slot *o = nullptr;
        for (const option_slot &k : options)
          if (t.word == k.word) o = &k;
        // A repeated option is refused, and so is BIN together with ASC, since they share a slot.
        if (!o || used[o->slot]) return -1;
        used[o->slot] = true;
        int32 n = (int32)t.number;
        if (t.word == "RS") rs = 1;
        if (t.word == "BIN") asc = 0;
        if (t.word == "ASC") asc = 1;
        if (t.word == "LF") lf = 1;
        // A keyword without a number has its own value, which can differ from leaving the keyword
        // out: a bare OP means 10000, while a missing OP is computed below.
        if (t.word == "CD") cd = t.has_number ? n : 0;
        if (t.word == "CS") cs = t.has_number ? n : 1000;
        if (t.word == "DS") ds = t.has_number ? n : 1000;
        if (t.word == "OP") op = t.has_number ? n : 10000;
      }
    }
    if (rest.empty()) break;
  }
  if (baud == UNSET) baud = 300;
  if (parity == UNSET) parity = 1;
  if (data_bits == UNSET) data_bits = 7;
  // Needs the speed and data bits already filled in. At 75 baud with the default 7 data bits this
  // gives 20, and at 300 baud it gives 10.
  if (stop_bits == UNSET) stop_bits = baud > 110 ? 10 : (data_bits == 5 ? 15 : 20);
  if (asc == UNSET) asc = 0;
  if (lf == UNSET) lf = 0;
  if (rs == UNSET) rs = 0;
  if (cd == UNSET) cd = 0;
  if (cs == UNSET) cs = 1000;
  if (ds == UNSET) ds = 1000;
  if (op == UNSET) {
    // Ten times the longer of the CD and DS waits, capped at 65535: the defaults give 10 * 1000 =
    // 10000, while DS8000 would give 80000 and is cut to 65535.
    int64 most = 10 * (int64)(cd > ds ? cd : ds);
    op = most > 65535 ? 65535 : (int32)most;
  }
  // LF has an effect only with ASC. The options come in any order, so this can be settled only
  // after the whole list is read.
  if (!asc) lf = 0;
  r->serial_port = (uint8)port;
  r->serial_baud = baud;
  r->serial_parity = (uint8)parity;
  r->serial_data_bits = (uint8)data_bits;
  r->serial_stop_bits = (uint8)stop_bits;
  r->serial_asc = (uint8)asc;
  r->serial_lf = (uint8)lf;
  r->serial_rs = (uint8)rs;
  r->serial_cd_ms = cd;
  r->serial_cs_ms = cs;
  r->serial_ds_ms = ds;
  r->serial_op_ms = op;
  return 1;
}

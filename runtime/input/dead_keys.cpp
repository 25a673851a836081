// Dead keys: an accent typed first combines with the next character when the
// table has the pair, and is typed on its own otherwise.
#include "runtime/input/input_method.h"

namespace {

// {dead character, base character, composed character}.
const uint16 dead_key_table[][3] = {
    {96, 'a', 224},   {96, 'A', 192},   {96, 'e', 232},   {96, 'E', 200},   {96, 'i', 236},   {96, 'I', 204},
    {96, 'n', 505},   {96, 'o', 242},   {96, 'O', 210},   {96, 'u', 249},   {96, 'U', 217},   {96, 'w', 7809},
    {96, 'y', 7923},  {180, 'a', 225},  {180, 'A', 193},  {180, 'c', 263},  {180, 'e', 233},  {180, 'E', 201},
    {180, 'g', 501},  {180, 'i', 237},  {180, 'I', 205},  {180, 'k', 7729}, {180, 'l', 314},  {180, 'm', 7743},
    {180, 'n', 324},  {180, 'o', 243},  {180, 'O', 211},  {180, 'p', 7765}, {180, 'r', 341},  {180, 's', 347},
    {180, 'u', 250},  {180, 'U', 218},  {180, 'w', 7811}, {180, 'y', 253},  {180, 'Y', 221},  {180, 'z', 378},
    {94, 'a', 226},   {94, 'A', 194},   {94, 'c', 265},   {94, 'e', 234},   {94, 'E', 202},   {94, 'g', 285},
    {94, 'h', 293},   {94, 'i', 238},   {94, 'I', 206},   {94, 'j', 309},   {94, 'o', 244},   {94, 'O', 212},
    {94, 's', 349},   {94, 'u', 251},   {94, 'U', 219},   {94, 'w', 373},   {94, 'y', 375},   {94, 'z', 7825},
    {126, 'a', 227},  {126, 'A', 195},  {126, 'e', 7869}, {126, 'i', 297},  {126, 'n', 241},  {126, 'N', 209},
    {126, 'o', 245},  {126, 'O', 213},  {126, 'u', 361},  {126, 'v', 7805}, {126, 'y', 7929}, {168, 'a', 228},
    {168, 'A', 196},  {168, 'e', 235},  {168, 'E', 203},  {168, 'h', 7719}, {168, 'i', 239},  {168, 'I', 207},
    {168, 'o', 246},  {168, 'O', 214},  {168, 't', 7831}, {168, 'u', 252},  {168, 'U', 220},  {168, 'w', 7813},
    {168, 'x', 7821}, {168, 'y', 255},  {168, 'Y', 376},  {730, 'a', 229},  {730, 'A', 197},  {730, 'u', 367},
    {730, 'w', 7832}, {730, 'y', 7833}, {0, 0, 0},
};

}  // namespace

// Scans to the row whose dead character is 0. The match is case-sensitive, and some pairs exist in
// lower case only: 126 with 'e' gives 7869, with 'E' gives 0, meaning no pair.
uint16 dead_key_compose(uint16 dead, uint16 base) {
  for (const uint16 *row = dead_key_table[0]; row[0]; row += 3)
    if (row[0] == dead && row[1] == base) return row[2];
  return 0;
}

// Returns how many entries of out it filled, 1 or 2, so out needs room for both. With 94 pending,
// 'e' gives 234 alone, while 'q' gives 94 and then 'q'.
int32 dead_key_char(dead_key_state &state, uint16 character, uint16 out[2]) {
  if (!state.pending) {
    out[0] = character;
    return 1;
  }
  // Cleared before the outcomes below, so an accent is used up by one character whether or not it
  // combines.
  state.pending = 0;
  // A space types the accent alone; the table has no pair for it, so without this case the space
  // would be typed too.
  if (character == ' ') {
    out[0] = state.dead_char;
    return 1;
  }
  if (uint16 composed = dead_key_compose(state.dead_char, character)) {
    out[0] = composed;
    return 1;
  }
  out[0] = state.dead_char;
  out[1] = character;
  return 2;
}

// Returns 0 when the accent is held back for the next character. A second dead key types both
// accents at once and leaves nothing pending, so 94 twice gives two of them.
int32 dead_key_dead(dead_key_state &state, uint16 dead, uint16 out[2]) {
  if (state.pending) {
    state.pending = 0;
    out[0] = state.dead_char;
    out[1] = dead;
    return 2;
  }
  // dead_char keeps its old value after use and means something only while pending is set.
  state.pending = 1;
  state.dead_char = dead;
  return 0;
}

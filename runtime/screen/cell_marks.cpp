// The marks of text cells drawn through code page 437: one byte per cell of a
// text page, made when the first cell is marked and freed with the page.
#include <cstdlib>
#include <cstring>
#include "runtime/screen/screen.h"

int32 print_line_drawing = 0;

namespace {

size_t cell_count(const image_record *im) { return (size_t)im->image_width * im->image_height; }

}  // namespace

void cell_mark_put(image_record *im, size_t cell) {
  if (!im->cell_marks) {
    if (!print_line_drawing) return;
    im->cell_marks = (uint8 *)calloc(cell_count(im), 1);
    if (!im->cell_marks) return;  // out of memory: the cell shows through the code page
  }
  im->cell_marks[cell] = print_line_drawing ? 1 : 0;
}

void cell_marks_clear(image_record *im, size_t first, size_t count) {
  if (im->cell_marks) memset(im->cell_marks + first, 0, count);
}

void cell_marks_move(image_record *im, size_t to, size_t from, size_t count) {
  if (im->cell_marks) memmove(im->cell_marks + to, im->cell_marks + from, count);
}

bool cell_marks_copy(image_record *to, const image_record *from) {
  if (!from->cell_marks) {
    cell_marks_clear(to, 0, cell_count(to));
    return true;
  }
  if (!to->cell_marks) to->cell_marks = (uint8 *)malloc(cell_count(to));
  if (!to->cell_marks) return false;
  memcpy(to->cell_marks, from->cell_marks, cell_count(to));
  return true;
}

void cell_marks_free(image_record *im) {
  free(im->cell_marks);
  im->cell_marks = nullptr;
}

int32 cell_mark_at(int32 row, int32 column) {
  const image_record *im = source_image.rec;
  if (!im->is_text || !im->cell_marks || row < 1 || row > im->image_height || column < 1 || column > im->image_width)
    return 0;
  return im->cell_marks[(size_t)(row - 1) * im->image_width + (column - 1)];
}

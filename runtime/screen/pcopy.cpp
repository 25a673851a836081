// PCOPY: copies every pixel byte of one page or image onto another of the same
// shape.
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

// A PCOPY argument: an image handle (error 5, not 258, when it names nothing) or
// a page, made when missing.
static int32 pcopy_resolve(int32 handle) {
  if (handle >= 0) return page_ensure(handle);
  int64 index = -(int64)handle;
  if (index >= image_next_index || !image_at((int32)index)->image_in_use) {
    error(5);
    return 0;
  }
  return (int32)index;
}

void sub_pcopy(int32 source, int32 destination) {
  if (new_error) return;
  int32 from = pcopy_resolve(source);
  if (!from) return;
  int32 to = pcopy_resolve(destination);
  if (!to || from == to) return;
  image_record *s = image_at(from), *d = image_at(to);
  if (s->pixel_bytes != d->pixel_bytes || s->image_height != d->image_height || s->image_width != d->image_width ||
      (s->pixel_bytes == 1 && d->pixel_mask < s->pixel_mask)) {
    error(5);
    return;
  }
  memmove(d->image_data, s->image_data, (size_t)s->image_width * s->image_height * s->pixel_bytes);
  if (s->is_text && !cell_marks_copy(d, s)) error(7);
}

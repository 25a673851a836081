// Serial speeds that the termios speed table lacks, set through termios2. Kept
// apart because the kernel's termios2 headers clash with <termios.h>.
#include "runtime/io/com_port.h"
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool com_set_other_speed(int fd, int32 baud) {
  struct termios2 t;
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_cflag &= ~CBAUD;
  t.c_cflag |= BOTHER;
  t.c_cflag &= ~(CBAUD << IBSHIFT);
  t.c_cflag |= BOTHER << IBSHIFT;
  t.c_ispeed = (speed_t)baud;
  t.c_ospeed = (speed_t)baud;
  return ioctl(fd, TCSETS2, &t) == 0;
}

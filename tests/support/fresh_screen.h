// The runtime's screen as a test starts it: strings and screens set up once per
// process, every image freed after that, and a fresh 80 x 25 text screen.
#pragma once

void fresh_text_screen();

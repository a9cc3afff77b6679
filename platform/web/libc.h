// The desktop C library's random sequence in the browser (rand and srand are routed here by
// the linker; these names let tests compare the sequence with glibc's own).
#pragma once

namespace web {

int GlibcRand();
void GlibcSrand(unsigned int seed);

}  // namespace web

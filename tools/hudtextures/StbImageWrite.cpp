// The JPEG writer's implementation, alone in this file so that the sanitizer
// build can leave its third-party code unchecked: its encoder shifts
// negative coefficients left, which is undefined in C++ but what it means.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// SDL_image, loaded at the first image file that the runtime's own readers leave to it.
#include <SDL/SDL_image.h>
#include "runtime/platform/libraries/on_demand.h"

extern "C" {
ON_DEMAND_FUNCTION(image_library, SDL_Surface *, IMG_Load, (const char *file), (file), nullptr)
}

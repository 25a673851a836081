// SDL_ttf, loaded at the first TrueType font.
#include <SDL/SDL_ttf.h>
#include "runtime/platform/libraries/on_demand.h"

// Forwards the SDL_ttf calls to the library, opened when one of them first runs. Each F line makes
// a function that finds its target once, then passes its arguments on unchanged or gives its
// fallback.
#define F(result, name, params, args, fallback) ON_DEMAND_FUNCTION(ttf_library, result, name, params, args, fallback)
extern "C" {
// Without the library TTF_Init answers -1 and TTF_OpenFont null, so a caller learns of it before
// it has a font. The size functions then answer -1 and leave w and h unwritten.
F(int, TTF_Init, (void), (), -1)
F(int, TTF_WasInit, (void), (), 0)
F(void, TTF_Quit, (void), (), (void)0)
F(TTF_Font *, TTF_OpenFont, (const char *file, int ptsize), (file, ptsize), nullptr)
F(void, TTF_CloseFont, (TTF_Font * font), (font), (void)0)
F(int, TTF_FontHeight, (const TTF_Font *font), (font), 0)
F(int, TTF_FontAscent, (const TTF_Font *font), (font), 0)
F(int, TTF_FontFaceIsFixedWidth, (const TTF_Font *font), (font), 0)
F(int, TTF_GlyphIsProvided, (const TTF_Font *font, Uint16 ch), (font, ch), 0)
F(void, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style), (void)0)
F(int, TTF_SizeUTF8, (TTF_Font * font, const char *text, int *w, int *h), (font, text, w, h), -1)
F(int, TTF_SizeUNICODE, (TTF_Font * font, const Uint16 *text, int *w, int *h), (font, text, w, h), -1)
F(SDL_Surface *, TTF_RenderUNICODE_Solid, (TTF_Font * font, const Uint16 *text, SDL_Color fg), (font, text, fg),
  nullptr)
F(SDL_Surface *, TTF_RenderUNICODE_Shaded, (TTF_Font * font, const Uint16 *text, SDL_Color fg, SDL_Color bg),
  (font, text, fg, bg), nullptr)
F(SDL_Surface *, TTF_RenderUTF8_Shaded, (TTF_Font * font, const char *text, SDL_Color fg, SDL_Color bg),
  (font, text, fg, bg), nullptr)
}

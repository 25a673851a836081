// SDL_net, loaded at the first connection or address look-up.
#include <SDL/SDL_net.h>
#include "runtime/platform/libraries/on_demand.h"

// Forwards the SDL_net calls to the library, which is opened when one of them first runs. Each F
// line makes a function that looks up its own target once and keeps the result, found or not.
#define F(result, name, params, args, fallback) ON_DEMAND_FUNCTION(net_library, result, name, params, args, fallback)
extern "C" {
// The fallbacks read as failures to the caller: -1 from SDLNet_Init, a null socket from
// SDLNet_TCP_Open, and 0 bytes from SDLNet_TCP_Send, fewer than were asked for.
F(int, SDLNet_Init, (void), (), -1)
F(int, SDLNet_ResolveHost, (IPaddress * address, const char *host, Uint16 port), (address, host, port), -1)
F(TCPsocket, SDLNet_TCP_Open, (IPaddress * ip), (ip), nullptr)
F(TCPsocket, SDLNet_TCP_Accept, (TCPsocket server), (server), nullptr)
F(void, SDLNet_TCP_Close, (TCPsocket sock), (sock), (void)0)
F(IPaddress *, SDLNet_TCP_GetPeerAddress, (TCPsocket sock), (sock), nullptr)
F(int, SDLNet_TCP_Send, (TCPsocket sock, const void *data, int len), (sock, data, len), 0)
F(int, SDLNet_TCP_Recv, (TCPsocket sock, void *data, int maxlen), (sock, data, maxlen), -1)
F(SDLNet_SocketSet, SDLNet_AllocSocketSet, (int maxsockets), (maxsockets), nullptr)
F(void, SDLNet_FreeSocketSet, (SDLNet_SocketSet set), (set), (void)0)
F(int, SDLNet_AddSocket, (SDLNet_SocketSet set, SDLNet_GenericSocket sock), (set, sock), -1)
F(int, SDLNet_DelSocket, (SDLNet_SocketSet set, SDLNet_GenericSocket sock), (set, sock), -1)
F(int, SDLNet_CheckSockets, (SDLNet_SocketSet set, Uint32 timeout), (set, timeout), -1)
}

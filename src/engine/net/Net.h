#pragma once
// The net module (namespace engine::net): work on the network, off the main
// thread, with results handed back in a frame.
//
//   Http         GET with time limits, a size cap and checked TLS
//   HostLookup   IPv4 addresses of a host name, this machine's name

#include "engine/net/HostLookup.h"
#include "engine/net/Http.h"

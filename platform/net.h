// Networking and the work that runs beside it: the device's host name, name resolution and
// interface addresses, and the thread pool with timed waits; TCP client sockets join it later.
#pragma once

#include "platform/net/network_info.h"
#include "platform/net/thread_pool.h"

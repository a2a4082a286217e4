// Networking and the work that runs beside it: for now the thread pool with timed waits;
// TCP client sockets and name resolution join it later.
#pragma once

#include "platform/net/thread_pool.h"

// Networking and the work that runs beside it: the device's host name, name resolution and
// interface addresses, the thread pool with timed waits, and TCP client sockets whose
// completions run on the one network I/O thread.
#pragma once

#include "platform/net/address_family.h"
#include "platform/net/io_thread.h"
#include "platform/net/network_info.h"
#include "platform/net/tcp_client.h"
#include "platform/net/thread_pool.h"

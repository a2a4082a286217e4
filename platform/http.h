// HTTP(S) requests on libcurl: asynchronous ones on the platform's one HTTP worker thread (one
// libcurl multi handle), synchronous ones on the calling thread. Asynchronous completions and
// the body and head callbacks run on the HTTP worker: keep them short and hand results to the
// main thread yourself. Certificate and host-name checks are always on; nothing turns them off.
#pragma once

#include "platform/http/http_call.h"
#include "platform/http/http_client.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"
#include "platform/http/multipart_body.h"

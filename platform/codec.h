// Codecs: zlib streams, zip reading and writing, MD5 and base64. Each function or object
// keeps no shared state: any thread may use them (one zip reader or writer per thread at a
// time). Damaged input raises DecodingException (FormatException for base64), never crashes.
#pragma once

#include "platform/codec/base64.h"
#include "platform/codec/md5.h"
#include "platform/codec/zip_reader.h"
#include "platform/codec/zip_writer.h"
#include "platform/codec/zlib_stream.h"

// The platform's regular expressions: Perl-compatible patterns over UTF-8 text with Unicode
// properties (\p{Han}, \w matching every script's letters), compiled once and used from any
// thread. A pattern that does not compile raises ArgumentException naming where; positions and
// lengths are in bytes of the UTF-8 text.
#pragma once

#include "platform/regex/regex.h"

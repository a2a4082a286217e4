// The standard and third-party headers nearly every source file of the client reads, compiled
// once per target when KOVA_PCH is on (scripts/run and scripts/test turn it on; a plain
// configure leaves it off, so a missing include still shows there). Only headers whose meaning
// no source file changes with a macro of its own belong here.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

// The scramble of the socket tests, given to the client through signing.json's settings and to
// the test game server directly.
#pragma once

#include "tests/support/game_server/game_server.h"

namespace kova::testing {

inline const ScrambleRules kRules{{{7, 3}, {5, 4}, {3, 2}, {2, 5}, {1, 1}}, 90};
inline constexpr const char* kSigning =
    R"({"RouterSign":"net-test-router","RouterUrlSign":"net-test-url","AppKey":"netTestAppKey0001",)"
    R"("SwapTable":[[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32],)"
    R"([33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64]],)"
    R"("ScrambleStrides":[[7,3],[5,4],[3,2],[2,5],[1,1]],"ScrambleKeyMask":90})";

}  // namespace kova::testing

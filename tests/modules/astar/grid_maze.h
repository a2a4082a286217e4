// A depth-first maze for the path finder's tests and benchmark: corridors one cell wide on the
// odd cells of a side x side square walled all round, carved from (1, 1) by a seeded random
// walk. The same side and seed give the same maze.
#pragma once

#include <random>
#include <utility>
#include <vector>

namespace kova::testing {

// Whether each cell is passable, x-major (x * side + y).
inline std::vector<char> CarveMaze(int side, unsigned seed) {
  std::vector<char> passable(static_cast<std::size_t>(side) * side, 0);
  std::mt19937 random(seed);
  std::vector<std::pair<int, int>> stack{{1, 1}};
  passable[1 * side + 1] = 1;
  const int dx[] = {2, -2, 0, 0}, dy[] = {0, 0, 2, -2};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    int choices[4], n = 0;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + dx[d], ny = y + dy[d];
      if (nx > 0 && ny > 0 && nx < side - 1 && ny < side - 1 && !passable[nx * side + ny]) choices[n++] = d;
    }
    if (n == 0) {
      stack.pop_back();
      continue;
    }
    const int d = choices[random() % n];
    passable[(x + dx[d] / 2) * side + (y + dy[d] / 2)] = 1;
    passable[(x + dx[d]) * side + (y + dy[d])] = 1;
    stack.push_back({x + dx[d], y + dy[d]});
  }
  return passable;
}

}  // namespace kova::testing

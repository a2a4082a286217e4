-- The grid path finder as a map screen drives it: cells loaded from the script's own tables,
-- routes handed back as those very tables, the four-neighbour switch, refreshes after the
-- script edits its cells, the nearest free cell, and the load errors.
local check = require("support.check")

-- A 6x4 map with a wall at x = 3 from y = 1 to 3; cells of area 2 along the top row.
local cells, byKey = {}, {}
for x = 1, 6 do
  for y = 1, 4 do
    local cell = {x = x, y = y, walkable = not (x == 3 and y <= 3), open = true, area = y == 4 and 2 or 0}
    cells[#cells + 1] = cell
    byKey[AStar.GetNodeKey(x, y)] = cell
  end
end
AStar.SetNodeList(cells)

check.equal("key of a point", AStar.GetNodeKey(Vector2.New(3.9, 7.2)), 3007)
check.equal("key of two numbers", AStar.GetNodeKey(3, 7), 3007)
check.truthy("a wall cell exists", AStar.IsValid(Vector2.New(3, 2)))
check.falsy("no cell off the map", AStar.IsValid(Vector2.New(7, 1)))

-- The route goes round the wall through (3,4) and ends with the end cell's own table.
local route = AStar.GetPath(Vector2.New(1, 1), Vector2.New(5, 1))
check.truthy("a route", route)
check.equal("ends with the script's own end cell", route[#route], byKey[5001])
local crossed = false
for _, cell in ipairs(route) do
  check.falsy("never a wall cell", cell.x == 3 and cell.y <= 3)
  crossed = crossed or cell.x >= 3
end
check.truthy("the route gets past the wall", crossed)
local array = AStar.GetPathArray(Vector2.New(1, 1), Vector2.New(5, 1))
check.equal("the array has the same length", #array, #route)
check.equal("one step: just the end cell", #AStar.GetPath(Vector2.New(1, 1), Vector2.New(2, 1)), 1)
check.equal("one cell: an empty route", #AStar.GetPath(Vector2.New(1.1, 1.1), Vector2.New(1.8, 1.2)), 0)
check.equal("equal points: nil", AStar.GetPath(Vector2.New(1, 1), Vector2.New(1, 1)), nil)
check.equal("a wall as the end: nil", AStar.GetPath(Vector2.New(1, 1), Vector2.New(3, 1)), nil)

-- Four-neighbour mode: every step along a row or column, nothing smoothed away.
AStar.onlyCheck4 = true
check.equal("the switch reads back", AStar.onlyCheck4, true)
local walk = AStar.GetPath(Vector2.New(1, 1), Vector2.New(5, 1))
local x, y = 1, 1
for i, cell in ipairs(walk) do
  check.equal("step " .. i .. " is orthogonal", math.abs(cell.x - x) + math.abs(cell.y - y), 1)
  x, y = cell.x, cell.y
end
check.equal("the walk's length", #walk, 10)
AStar.onlyCheck4 = false

-- Closing the top row in the script and refreshing its area shuts the only way round.
for _, cell in ipairs(cells) do
  if cell.area == 2 then cell.open = false end
end
check.truthy("the table change alone changes nothing", AStar.GetPath(Vector2.New(1, 1), Vector2.New(5, 1)))
AStar.RereshArea(2)
check.equal("no way round now", AStar.GetPath(Vector2.New(1, 1), Vector2.New(5, 1)), nil)
for x = 2, 4 do
  byKey[AStar.GetNodeKey(x, 4)].open = true
  AStar.RefreshNode(Vector2.New(x + 0.5, 4.5))
end
check.truthy("the way over the wall reopened", AStar.GetPath(Vector2.New(1, 1), Vector2.New(5, 1)))

-- The nearest free cell around a wall cell, and none within no rings.
local near = AStar.GetNearEndNode(Vector2.New(3.2, 2.5), 1)
check.equal("nearest x", near.x, 4)
check.equal("nearest y", near.y, 2)
check.equal("cycle 0", AStar.GetNearEndNode(Vector2.New(3.2, 2.5), 0), Vector2.New(-1, -1))

-- Load errors name the entry; the cells before it stay.
check.raises("a duplicate key", function() AStar.SetNodeList({{x = 1, y = 1}, {x = 1, y = 1}}) end, "earlier cell")
check.truthy("the first cell stayed", AStar.IsValid(Vector2.New(1, 1)))
check.raises("an entry that is no table", function() AStar.SetNodeList({{x = 1, y = 1}, "cell"}) end, "entry 2")
check.raises("NaN", function() AStar.SetNodeList({{x = 0 / 0, y = 1}}) end, "32-bit")
AStar.SetNodeList({})
check.falsy("an empty list empties the grid", AStar.IsValid(Vector2.New(1, 1)))
print("astar ok")

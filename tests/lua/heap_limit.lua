-- Run with a small Lua heap (tests/CMakeLists.txt passes --limit lua-heap-bytes=64M): a script
-- that grows past it gets Lua's "not enough memory" error instead of the process growing, and
-- the state works on once the garbage is gone.
local check = require("support.check")

local hoard = {}
local ok, message = pcall(function()
  for i = 1, 1e9 do hoard[i] = string.rep("x", 1000) .. i end
end)
-- The heap is full here: let go of the hoard before anything else allocates (a check's message
-- text would itself fail for want of memory).
local held = #hoard
hoard = nil
collectgarbage()
check.falsy("growing without end fails", ok)
check.truthy("as not enough memory: " .. tostring(message), tostring(message):find("not enough memory", 1, true))
check.truthy("it stopped near the limit, " .. held .. " strings held", held > 10000 and held < 70000)
check.truthy("memory comes back", collectgarbage("count") < 16 * 1024)
local after = {}
for i = 1, 1000 do after[i] = string.rep("y", 1000) end
check.equal("the state works on", #after, 1000)

-- Scripts that call back into themselves through the client without end: a click handler that
-- clicks, a routine that starts a routine in its first part, a C++ function handed back its own
-- caller. Each is stopped by the binding's nesting bound with a Lua error naming it, long before
-- the stack runs out, and the client goes on working afterwards.
local check = require("support.check")
local attempts = 100000

local button = GameObject.New("button")
button:AddComponent("RectTransform")
button:AddComponent("Image")
local depth = 0
UIEventListener.AddClick(button, function()
  depth = depth + 1
  if depth < attempts then KovaUIUtil.ApplayClickEvent(button) end
end)
check.raises("a click handler that clicks", function() KovaUIUtil.ApplayClickEvent(button) end,
             "more than 200 nested calls between Lua and C++")
check.truthy("stopped near the bound, got " .. depth, depth > 100 and depth <= 201)

depth = 0
local doubled = 0
UIEventListener.AddClick(button, function() doubled = doubled + 1 end)
KovaUIUtil.ApplayClickEvent(button)
check.equal("a click after the overflow reaches its handler", doubled, 1)

-- Routines started in each other's first parts: the innermost start is refused in the routine
-- that asked, which goes on; every routine that started finishes.
local started, finished, refused = 0, 0, nil
local function nest()
  started = started + 1
  if started < attempts then
    local ok, message = pcall(coroutine.start, nest)
    if not ok then refused = message end
  end
  finished = finished + 1
end
coroutine.start(nest)
check.truthy("routines started up to the bound, got " .. started, started > 50 and started <= 201)
check.equal("every routine that started finished", finished, started)
check.truthy("the refusal names the bound", refused and refused:find("more than 200 nested calls", 1, true))

-- Deep recursion inside Lua, pcall included, is no nested call of the binding.
local function recurse(n)
  if n == 0 then return true end
  local ok, result = pcall(recurse, n - 1)
  return ok and result
end
check.truthy("plain Lua recursion with pcall", recurse(150))
check.equal("a bound call still works", GameObject.Find("button") ~= nil, true)

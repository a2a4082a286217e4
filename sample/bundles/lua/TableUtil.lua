-- table.tostring2(t, indent, sorted): a table as Lua source that rebuilds it. The client writes
-- its generated configuration files with it, and the scripts run those files, so nothing from
-- the table may become code: text keys are written as escaped string literals (["name"]),
-- integer keys as [n] (so table.getn still counts a list), every string escaped, and numbers
-- and booleans as themselves. Functions, userdata and cycles are refused with an error.
-- `indent` prefixes nested lines; `sorted` writes keys in order (numbers first), so the same
-- table always gives the same text.
local function keyText(k)
  if type(k) == "number" then
    if k ~= k or k == math.huge or k == -math.huge then error("table.tostring2: a key that is no finite number") end
    return "[" .. string.format("%.17g", k) .. "]"
  elseif type(k) == "string" then
    return "[" .. string.format("%q", k) .. "]"
  end
  error("table.tostring2: a key of type " .. type(k))
end

local function valueText(v, indent, sorted, seen)
  local kind = type(v)
  if kind == "string" then return string.format("%q", v) end
  if kind == "boolean" then return tostring(v) end
  if kind == "number" then
    if v ~= v then return "(0/0)" end
    if v == math.huge then return "math.huge" end
    if v == -math.huge then return "-math.huge" end
    return string.format("%.17g", v)
  end
  if kind ~= "table" then error("table.tostring2: a value of type " .. kind) end
  if seen[v] then error("table.tostring2: a table that holds itself") end
  seen[v] = true
  local keys = {}
  for k in pairs(v) do keys[#keys + 1] = k end
  if sorted then
    table.sort(keys, function(a, b)
      if type(a) == type(b) then return a < b end
      return type(a) == "number"
    end)
  end
  local inner = indent .. "  "
  local lines = {}
  for _, k in ipairs(keys) do
    lines[#lines + 1] = inner .. keyText(k) .. " = " .. valueText(v[k], inner, sorted, seen)
  end
  seen[v] = nil
  if #lines == 0 then return "{}" end
  return "{\n" .. table.concat(lines, ",\n") .. "\n" .. indent .. "}"
end

function table.tostring2(t, indent, sorted)
  return valueText(t, indent or "", sorted, {})
end

-- Lua 5.1's list length, which the client reads step counts with.
if table.getn == nil then
  function table.getn(t) return #t end
end

-- A tiny assertion helper for the Lua tests run by kova-lua. Every check takes a name first, so a
-- failure says which check (and which case of a table) went wrong; the first failure raises,
-- which ends the run with the traceback and a non-zero status.
--   check.equal(name, got, want)         rawequal, or == for values (vectors, colours compare by value)
--   check.near(name, got, want[, eps])   numbers within eps (1e-5)
--   check.truthy(name, v) / check.falsy(name, v)
--   check.raises(name, fn, part)         fn() raises an error whose message contains `part`
--   check.hex(name, bytes, "00 0A ...")  a string or a Bytes holds exactly these bytes
--   check.bytes("00 0A ...")             the string of those bytes
--   check.cases(name, cases, fn)         fn(case) for each case; failures name case.name
local check = {}

local prefix = ""

local function fail(name, text)
  error(prefix .. name .. ": " .. text, 3)
end

local function show(v)
  if type(v) == "string" then return string.format("%q", v) end
  return tostring(v)
end

function check.equal(name, got, want)
  if not (rawequal(got, want) or got == want) then
    fail(name, "got " .. show(got) .. ", want " .. show(want))
  end
end

function check.near(name, got, want, eps)
  eps = eps or 1e-5
  if type(got) ~= "number" or math.abs(got - want) > eps then
    fail(name, "got " .. show(got) .. ", want " .. show(want) .. " within " .. eps)
  end
end

function check.truthy(name, v)
  if not v then fail(name, "got " .. show(v) .. ", want a true value") end
end

function check.falsy(name, v)
  if v then fail(name, "got " .. show(v) .. ", want false or nil") end
end

function check.raises(name, fn, part)
  local ok, message = pcall(fn)
  if ok then fail(name, "raised no error") end
  message = tostring(message)
  if part and not message:find(part, 1, true) then
    fail(name, "error " .. show(message) .. " does not contain " .. show(part))
  end
  return message
end

local function hexOf(s)
  return (s:gsub(".", function(c) return string.format("%02X ", c:byte()) end):gsub(" $", ""))
end

function check.bytes(hex)
  return (hex:gsub("%s", ""):gsub("%x%x", function(h) return string.char(tonumber(h, 16)) end))
end

function check.hex(name, got, want)
  if type(got) ~= "string" then got = got:ToString() end
  local wanted = hexOf(check.bytes(want))
  if hexOf(got) ~= wanted then fail(name, "got " .. hexOf(got) .. ", want " .. wanted) end
end

function check.cases(name, cases, fn)
  for i, case in ipairs(cases) do
    local outer = prefix
    prefix = outer .. name .. " [" .. tostring(case.name or i) .. "] "
    local ok, message = pcall(fn, case)
    prefix = outer
    if not ok then error(message, 0) end
  end
end

return check

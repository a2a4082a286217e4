-- Run by CTest as kova-lua --screenshot FILE --at-frame 2 screenshot_check.lua FILE: after the
-- screenshot's frame the file holds a PNG picture.
local path = arg[1]
coroutine.start(function()
  coroutine.step(3)
  local file = assert(io.open(path, "rb"), "no screenshot at " .. path)
  local head = file:read(8)
  file:close()
  assert(head == "\137PNG\r\n\26\n", "the screenshot is no PNG")
  print("screenshot ok")
end)

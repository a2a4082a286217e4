-- Debug builds: the client's log lines, kept for an in-game console. It must not log itself:
-- each line it wrote would come back as a new one.
DebugMgr = { lines = {}, maxLines = 200 }

function DebugMgr.recieveLogStr(level, message)
  local lines = DebugMgr.lines
  lines[#lines + 1] = level .. ": " .. message
  if #lines > DebugMgr.maxLines then table.remove(lines, 1) end
end

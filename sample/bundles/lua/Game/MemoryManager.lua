-- Debug builds: what the client's memory monitor asks of the scripts: the Lua memory in KB and
-- a full collection.
MemoryManager = {}

function MemoryManager.getLuaMem()
  return collectgarbage("count")
end

function MemoryManager.luaGC()
  collectgarbage("collect")
end

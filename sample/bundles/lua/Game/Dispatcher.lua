-- Events by name: the client raises them through LuaEngine.DoDispatcher ("Dispatcher.dispatch").
Dispatcher = { handlers = {}, lastEvent = nil }

function Dispatcher.add(name, handler)
  local list = Dispatcher.handlers[name] or {}
  list[#list + 1] = handler
  Dispatcher.handlers[name] = list
end

function Dispatcher.dispatch(name, ...)
  Dispatcher.lastEvent = name
  for _, handler in ipairs(Dispatcher.handlers[name] or {}) do
    handler(...)
  end
end

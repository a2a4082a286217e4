-- The sample game's entry: the client runs this file, then calls Main.main.
require("ConfigMgr")
require("TableUtil")
require("TweenUtil")
require("Game/GlobalData")
require("Game/Dispatcher")
require("Game/Net")
require("Game/GameConnection")
require("Game/SDKCallback")
require("Game/DebugMgr")
require("Game/MemoryManager")
require("Modules/Home/HomeTexts")
require("Modules/Home/HomeItemRender")
require("Modules/Home/HomeView")

Main = {}

function Main.main()
  print("[sample] Main.main: scripts started, reload version " .. C_LuaEngine.version)
  HomeView.Open()
end

function Main.getTraceback()
  return debug.traceback("", 2)
end

function Main.onLevelWasLoaded(buildIndex)
  print("[sample] scene loaded: " .. buildIndex)
end

function OnApplicationQuit()
  print("[sample] OnApplicationQuit")
end

-- The platform SDK's results (after LuaUtil.LuaLoadComplete) and the back key.
SDKCallback = { results = {} }

function SDKCallback.onSdkCallback(result)
  SDKCallback.results[#SDKCallback.results + 1] = result
  print("[sample] SDK result: " .. result)
end

function SDKCallback.onBackPress()
  if C_SysAlert then C_SysAlert:LuaShow("退出游戏？") end
end

-- The game socket's calls: every heartbeat's server time, and the connection's close.
Net = { heartbeats = 0, closed = false }

function Net.recieveHB(serverTime)
  Net.heartbeats = Net.heartbeats + 1
  GlobalData.serverTime = serverTime
  print("[sample] heartbeat " .. Net.heartbeats .. ", server time " .. serverTime)
end

function Net.close()
  Net.closed = true
  print("[sample] Net.close")
  GameConnection.Close()
end

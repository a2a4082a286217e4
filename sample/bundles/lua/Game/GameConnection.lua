-- The sample's connection to the game server that the shipped configuration names as
-- "GameServer" ("host:port"): connected once the home screen is up, its status shown on the
-- screen's status label, a scrambled greeting sent once connected, and closed with Net.close.
-- Without a configured server it only says so on the label.
GameConnection = { status = -1, bodies = 0, lastBody = "" }

local statusTexts = {
  [0] = "连接失败", [1] = "已连接", [2] = "连接超时", [3] = "发送失败", [4] = "服务器断开", [5] = "已关闭",
}

local function show(text)
  GameConnection.text = text
  if GameConnection.label then GameConnection.label.text = "服务器：" .. text end
end

function GameConnection.Start(label)
  GameConnection.label = label
  -- The configuration is read before the scripts start; a host without one has no server.
  local ok, address = pcall(SystemConfig.GetSysCfg, "GameServer")
  local host, port = string.match(ok and address or "", "^(.+):(%d+)$")
  if not host then
    show("未配置")
    return
  end
  local socket = NetSocket.New()
  GameConnection.socket = socket
  socket:InitFuncs(GameConnection.OnBody, GameConnection.OnStatus)
  show("连接中")
  socket:Connect(host, tonumber(port))
end

function GameConnection.OnStatus(status)
  GameConnection.status = status
  show(statusTexts[status] or tostring(status))
  if status == NetStatus.Connected then
    GameConnection.socket:StartRecive()
    local hello = ByteArray.New()
    hello:WriteUtf("hello from the sample")
    GameConnection.socket:EncryptAndSend(1, hello, true)
  end
end

function GameConnection.OnBody(body)
  GameConnection.bodies = GameConnection.bodies + 1
  GameConnection.lastBody = body:ReadUtfBytes(body.Length)
end

function GameConnection.Close()
  if GameConnection.socket then GameConnection.socket:Close() end
end

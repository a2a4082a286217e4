-- The sample's connection to the game server that the shipped configuration names as
-- "GameServer" ("host:port"): connected once the home screen is up, its status shown on the
-- screen's status label, a scrambled greeting sent once connected, every body the server sends
-- printed, and closed with Net.close. A connection the server ends or that fails is tried again
-- after GameConnection.retrySeconds, until Net.close. Without a configured server it only says
-- so on the label.
GameConnection = { status = -1, bodies = 0, lastBody = "", connects = 0, retrySeconds = 1 }

local statusTexts = {
  [0] = "连接失败", [1] = "已连接", [2] = "连接超时", [3] = "发送失败", [4] = "服务器断开", [5] = "已关闭",
}

local function show(text)
  GameConnection.text = text
  if GameConnection.label then GameConnection.label.text = "服务器：" .. text end
end

local function connect()
  GameConnection.connects = GameConnection.connects + 1
  show("连接中")
  GameConnection.socket:Connect(GameConnection.host, GameConnection.port)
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
  GameConnection.host, GameConnection.port = host, tonumber(port)
  local socket = NetSocket.New()
  GameConnection.socket = socket
  socket:InitFuncs(GameConnection.OnBody, GameConnection.OnStatus)
  connect()
end

-- A lost or failed connection is tried again after a pause, unless the game closed it meanwhile.
local function retryLater()
  if GameConnection.retrying or GameConnection.closed then return end
  GameConnection.retrying = true
  coroutine.start(function()
    coroutine.wait(GameConnection.retrySeconds)
    GameConnection.retrying = false
    if GameConnection.closed then return end
    print("[sample] reconnecting to the game server (attempt " .. (GameConnection.connects + 1) .. ")")
    connect()
  end)
end

function GameConnection.OnStatus(status)
  GameConnection.status = status
  show(statusTexts[status] or tostring(status))
  if status == NetStatus.Connected then
    print("[sample] connected to the game server")
    GameConnection.socket:StartRecive()
    local hello = ByteArray.New()
    hello:WriteUtf("hello from the sample")
    GameConnection.socket:EncryptAndSend(1, hello, true)
  elseif status == NetStatus.ServerClose or status == NetStatus.ConnectFail or status == NetStatus.ConnectTimeOut then
    print("[sample] game server: " .. (statusTexts[status] or tostring(status)))
    retryLater()
  end
end

function GameConnection.OnBody(body)
  GameConnection.bodies = GameConnection.bodies + 1
  GameConnection.lastBody = body:ReadUtfBytes(body.Length)
  print("[sample] server says: " .. GameConnection.lastBody)
end

function GameConnection.Close()
  GameConnection.closed = true
  if GameConnection.socket then GameConnection.socket:Close() end
end

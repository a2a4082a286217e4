-- The first game screen: the template "UI/Main" from its bundle under the UI root, its label,
-- sprite, texture, a start button whose click reaches the scripts and a list of the game's
-- items drawn by HomeItemRender rows.
HomeView = { clicks = 0, itemCount = 300 }

local function child(root, path)
  local found = root.transform:Find(path)
  return found and found.gameObject or nil
end

function HomeView.Open()
  KovaUIAgent.LoadUIPrefab("UI/Main", function(item)
    local view = item.getInstance()
    local uiRoot = GameObject.Find("UIRoot")
    if uiRoot then view.transform:SetParent(uiRoot.transform, false) end
    view:SetActive(true)
    HomeView.view = view
    view:GetComponent("RectTransform").sizeDelta = Vector2.New(640, 360)
    child(view, "Banner"):GetComponent("RectTransform").sizeDelta = Vector2.New(640, 200)
    child(view, "StartButton"):GetComponent("RectTransform").sizeDelta = Vector2.New(160, 48)
    child(view, "Title"):GetComponent("CLabel").text = HomeTexts.title
    child(view, "StartButton/Caption"):GetComponent("CLabel").text = "开始"
    child(view, "Badge"):GetComponent("CSprite").color = Color.New(1, 0.8, 0.2, 1)
    UIEventListener.AddClick(child(view, "StartButton"), HomeView.OnStartClick)
    GameConnection.Start(child(view, "NetStatus"):GetComponent("CLabel"))
    HomeView.ShowItems(child(view, "List"):GetComponent("CList"))
    print("[sample] home screen shown (texts version " .. HomeTexts.version .. ")")
    LuaUtil.LuaLoadComplete()
  end)
end

function HomeView.OnStartClick(event)
  HomeView.clicks = HomeView.clicks + 1
  print("[sample] start button clicked (" .. event.clickCount .. ")")
  Dispatcher.dispatch("HOME_START_CLICKED", HomeView.clicks)
end

-- The list keeps only the rows in view; scrolling re-targets them to other items.
function HomeView.ShowItems(list)
  local items = {}
  for i = 1, HomeView.itemCount do items[i] = { id = i, name = "物品 " .. i } end
  HomeView.items = items
  HomeView.list = list
  list.LuaItemRender = HomeItemRender
  list.LuaDataProvider = items
end

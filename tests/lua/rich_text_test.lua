-- A chat line as a chat screen builds it: mark-up written with HtmlUtil, shown in a CRichLabel,
-- and a click on its link reaching the screen's handler with the link's target.
local check = require("support.check")

check.cases("builders", {
  {name = "colour", got = HtmlUtil.Color("hi", "ff0000"), want = "<color=#ff0000ff>hi</color>"},
  {name = "link", got = HtmlUtil.Link("Ann", "player:7"), want = "<a href=player:7><color=#00ff00ff>[Ann]</color></a>"},
  {name = "image", got = HtmlUtil.Img("Chat.star"), want = "<img src=Chat.star scale=1 size=24 click=  />"},
  {name = "emoji codes", got = HtmlUtil.ReplaceEmo("&5;", 0.5, 20), want = "<emo name=&5; scale=0.5 size=20 />"},
  {name = "bracketed size", got = HtmlUtil.ReplaceSize("[size=30]big[size]"), want = "<size=30>big</size>"},
}, function(case)
  check.equal("mark-up", case.got, case.want)
end)

local canvasObject = GameObject.New("Canvas")
canvasObject:AddComponent("RectTransform")
canvasObject:AddComponent("Canvas")
-- One line of 20-unit text at the screen's bottom-left corner: the screen point (0, 0) is the
-- label's own (0, 0), where its first character starts.
local go = GameObject.New("Chat")
local rect = go:AddComponent("RectTransform")
rect:SetParent(canvasObject.transform, false)
rect.anchorMin = Vector2.New(0, 0)
rect.anchorMax = Vector2.New(0, 0)
rect.pivot = Vector2.New(0, 0)
rect.anchoredPosition = Vector2.New(0, 0)
rect.sizeDelta = Vector2.New(300, 24)
local chat = go:AddComponent("CRichLabel")
chat.fontSize = 20
chat.alignment = TextAnchor.LowerLeft
chat.HtmlText = HtmlUtil.Link("Ann", "player:7") .. " 你好 " .. HtmlUtil.Bold("!")
check.equal("the text keeps the link's text", chat.text, "<color=#00ff00ff>[Ann]</color> 你好 <b>!</b>")

local targets = {}
chat:AddLink(function(target) targets[#targets + 1] = target end)
coroutine.start(function()
  coroutine.step()
  coroutine.step()  -- drawn once: the link has its rectangle
  KovaUIUtil.ApplayClickEvent(go)
  check.equal("the click reached the handler", table.concat(targets, ","), "player:7")
  chat:RemoveLink()
  KovaUIUtil.ApplayClickEvent(go)
  check.equal("no handler, no call", #targets, 1)
  chat.HtmlText = "plain"
  chat:AddLink(function(target) targets[#targets + 1] = target end)
  KovaUIUtil.ApplayClickEvent(go)
  check.equal("without a link nothing is hit", #targets, 1)
end)

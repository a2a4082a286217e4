-- The small components as game scripts drive them: a tile map's tiles and the iso conversions,
-- and guide clicks set and cleared.
local check = require("support.check")

local root = GameObject.New("Map")
root:AddComponent("RectTransform")
local tiles = {}
for i = 1, 3 do
  local go = GameObject.New("tile" .. i)
  go.transform:SetParent(root.transform)
  local tile = go:AddComponent("CTileMesh")
  tile.size = 20 * i
  tile.isIsometric = i % 2 == 1
  tile.height = i == 3 and 8 or 0
  tiles[i] = tile
end
check.equal("size", tiles[2].size, 40)
check.equal("isometric", tiles[3].isIsometric, true)
check.equal("height", tiles[3].height, 8)
check.equal("iso to screen", CTileMesh.IosToScreen(Vector3.New(3, 7, 11)), Vector3.New(10, 2, 0))
check.equal("screen to iso", CTileMesh.ScreenbToIso(Vector3.New(3, 7, 11)), Vector3.New(8.5, 5.5, 0))
check.equal("not inverses", CTileMesh.ScreenbToIso(CTileMesh.IosToScreen(Vector3.New(3, 7, 0))), Vector3.New(7, -3, 0))

local guideObject = GameObject.New("guide")
guideObject:AddComponent("RectTransform")
local guide = guideObject:AddComponent("CGuideClick")
guide:AddClick(function(e) end)
guide:AddMouseDown(function(e) end)
guide:RemoveClick()
guide:RemoveMouseDown()
guide:RemoveMouseUp()
check.raises("a handler needs an event", function() guide:OnPointerClick(nil) end, "")

local blurObject = GameObject.New("blur")
blurObject:AddComponent("RectTransform")
local blur = blurObject:AddComponent("UIGaussianBlur")
check.equal("default radius", blur.radius, 6)
check.equal("default sigma", blur.sigma, 3)
Object.Destroy(root)

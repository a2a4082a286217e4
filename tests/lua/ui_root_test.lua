-- UIRoot's statics through the binding on the host-less engine: empty before a root registers,
-- published by a root a script builds, kept to one root, emptied (but for the camera and the
-- offset) when it goes; the constants and the properties that need no root.
local check = require("support.check")

check.cases("before a root", {
  {name = "root", get = function() return UIRoot.root end},
  {name = "rootTransform", get = function() return UIRoot.rootTransform end},
  {name = "rootCamera", get = function() return UIRoot.rootCamera end},
}, function(case)
  check.equal("empty", case.get(), nil)
end)
check.cases("sizes need a root", {{name = "Width"}, {name = "Height"}, {name = "Scale"}}, function(case)
  check.raises("raises", function() return UIRoot[case.name] end, "UIRoot." .. case.name)
end)
check.equal("offset at start", UIRoot.offset, Vector2.New(0, 0))
check.truthy("CurrentRate needs no root", UIRoot.CurrentRate > 0)
check.cases("constants", {
  {name = "STANDARD_WIDTH", want = 1334},
  {name = "STANDARD_HEIGHT", want = 750},
  {name = "STANDARD_RATE", want = 1334 / 750},
  {name = "MAX_RATE", want = 2},
  {name = "MIN_RATE", want = 1.33},
  {name = "StandardScale", want = 2 / 750},
}, function(case)
  check.near("value", UIRoot[case.name], case.want, 1e-6)
  check.raises("read-only", function() UIRoot[case.name] = 1 end, "read-only")
end)

-- A root built the way the first scene holds it.
local function buildRoot(name)
  local go = GameObject.New(name)
  go:AddComponent("RectTransform")
  go:AddComponent("Canvas")
  go:AddComponent("CanvasScaler")
  local cameraObject = GameObject.New("Camera")
  cameraObject.transform:SetParent(go.transform)
  local camera = cameraObject:AddComponent("Camera")
  go:AddComponent("UIRoot")
  return go, camera
end

local go, camera = buildRoot("UIRoot")
check.truthy("root published", rawequal(UIRoot.root, go))
check.truthy("its rect", rawequal(UIRoot.rootTransform, go.transform))
check.truthy("its camera", rawequal(UIRoot.rootCamera, camera))
check.equal("Scale is the rect's x scale", UIRoot.Scale, go.transform.localScale.x)
check.near("Width is the rect's", UIRoot.Width, UIRoot.rootTransform.rect.width, 1e-3)
check.near("Height is the rect's", UIRoot.Height, UIRoot.rootTransform.rect.height, 1e-3)

-- A second root is refused: the first stays registered, the second component goes at the end
-- of the frame.
local other = buildRoot("OtherRoot")
check.truthy("first root kept", rawequal(UIRoot.root, go))

UIRoot.offset = Vector2.New(3, 4)
coroutine.start(function()
  coroutine.step(2)  -- destroyed at the end of the next frame
  check.truthy("the second root component is gone", IsNull(other:GetComponent("UIRoot")))
  Object.DestroyImmediate(go)
  check.equal("root emptied with the registered root", UIRoot.root, nil)
  check.equal("rect emptied", UIRoot.rootTransform, nil)
  check.equal("offset kept", UIRoot.offset, Vector2.New(3, 4))
  check.raises("sizes need a root again", function() return UIRoot.Width end, "UIRoot.Width")
  -- The writable statics take what a script gives.
  UIRoot.root = other
  UIRoot.rootTransform = other.transform
  check.truthy("root written", rawequal(UIRoot.root, other))
  check.truthy("rect written", rawequal(UIRoot.rootTransform, other.transform))
  check.raises("a wrong type", function() UIRoot.root = other.transform end, "GameObject expected")
end)

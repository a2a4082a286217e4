-- Scene objects, components and transforms through the binding: made, found, arranged and
-- destroyed from a script, with the null test and the error a destroyed object's member raises.
local check = require("support.check")

local root = GameObject.New("root")
local child = GameObject.New("child")
check.equal("default name", GameObject.New().name, "New Game Object")
child.transform:SetParent(root.transform)
check.truthy("found by name is the same userdata", rawequal(GameObject.Find("root"), root))
check.truthy("transform's object", rawequal(root.transform.gameObject, root))
check.equal("childCount", root.transform.childCount, 1)
check.truthy("child by path", rawequal(root.transform:Find("child"), child.transform))

root.layer = 5
root.tag = "Player"
check.equal("layer", root.layer, 5)
check.equal("tag", root.tag, "Player")

-- Whole values are copies: write back the whole value.
local t = child.transform
t.localPosition = Vector3.New(1, 2, 3)
local p = t.localPosition
p.x = 10
check.equal("a copy's field leaves the transform alone", t.localPosition, Vector3.New(1, 2, 3))
root.transform.position = Vector3.New(5, 0, 0)
check.equal("world position follows the parent", t.position, Vector3.New(6, 2, 3))
t.localEulerAngles = Vector3.New(0, 0, 90)
check.near("euler angles read back", t.localEulerAngles.z, 90, 1e-3)
check.near("rotation is a quaternion", t.localRotation.w, math.sqrt(0.5), 1e-5)

-- Sibling order.
local second = GameObject.New("second")
second.transform:SetParent(root.transform)
second.transform:SetAsFirstSibling()
check.equal("moved first", second.transform:GetSiblingIndex(), 0)
check.truthy("first child", rawequal(root.transform:GetChild(0), second.transform))

-- Components by type name; a behaviour's switch.
local image = child:AddComponent("Image")
check.truthy("GetComponent finds it", rawequal(child:GetComponent("Image"), image))
check.truthy("by a base class name", rawequal(child:GetComponent("Graphic"), image))
check.equal("unknown type", child:AddComponent("NoSuchComponent"), nil)
check.equal("enabled", image.enabled, true)
image.enabled = false
check.equal("disabled", image.isActiveAndEnabled, false)
root:SetActive(false)
check.equal("activeInHierarchy follows the parent", child.activeInHierarchy, false)
root:SetActive(true)

-- Destroyed now: null at once, members refuse, the userdata stays the same value.
local doomed = GameObject.New("doomed")
local doomedTransform = doomed.transform
check.falsy("alive", IsNull(doomed))
Object.DestroyImmediate(doomed)
check.truthy("IsNull after destroy", IsNull(doomed))
check.truthy("its components too", IsNull(doomedTransform))
check.falsy("not nil to plain Lua", doomed == nil)
check.raises("a member of a destroyed object", function() return doomed.name end, "destroyed (IsNull is true)")
check.equal("no longer found", GameObject.Find("doomed"), nil)

-- Destroyed at the end of a frame (asked between frames: the next one), so a routine sees it
-- alive in that frame and null in the one after.
local later = GameObject.New("later")
Object.Destroy(later)
check.falsy("deferred: still alive", IsNull(later))
coroutine.start(function()
  coroutine.step()
  check.falsy("alive during the frame it goes in", IsNull(later))
  coroutine.step()
  check.truthy("null after that frame ended", IsNull(later))
end)

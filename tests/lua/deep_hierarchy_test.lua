-- A chain of 100,000 nested objects made from a script: it deactivates, activates, reports
-- its world position and is destroyed without the walks running out of stack.
local check = require("support.check")

local depth = 100000
local root = GameObject.New("deep")
local last = root
for i = 2, depth do
  local node = GameObject.New("deep")
  node.transform:SetParent(last.transform, false)
  last = node
end
root:SetActive(false)
check.equal("the deepest object is inactive", last.activeInHierarchy, false)
root:SetActive(true)
check.equal("and active again", last.activeInHierarchy, true)
root.transform.position = Vector3.New(3, 0, 0)
check.near("the deepest position follows the root", last.transform.position.x, 3, 1e-3)
Object.DestroyImmediate(root)
check.truthy("the deepest object is gone with the root", IsNull(last))

-- The game runtime's helpers as the scripts meet them: the asset enumerations and levels, the
-- cache's lock counts and empty lookups, the prediction's switches, shader lookup, the name
-- checks and the scene-object helpers.
local check = require("support.check")

check.equal("ResType.BATCH", ResType.BATCH, 8)
check.equal("ResType.UI", ResType.UI, 1)
check.equal("LoadType.Definitive", LoadType.Definitive, 2)
check.equal("Priority.UI", Priority.UI, 80)
check.equal("AssetLoader.RELEASE_TIME", AssetLoader.RELEASE_TIME, 4)
check.equal("default release delay", AssetLoader.GetAssetReleaseTime(ResType.MAP), 4)
AssetLoader.SetAssetReleaseTime(ResType.MAP, 12)
check.equal("set release delay", AssetLoader.GetAssetReleaseTime(ResType.MAP), 12)

ResPool.LockAsset("ui/a.ab")
check.truthy("locked", ResPool.IsAssetLock("ui/a.ab"))
ResPool.UnlockAsset("ui/a.ab")
check.falsy("unlocked", ResPool.IsAssetLock("ui/a.ab"))
check.equal("nothing cached", ResPool.GetAssetVO("UI/A"), nil)
check.falsy("HasAsset", ResPool.HasAsset("UI/A"))
check.equal("no instances", ResPool.GetPoolCount(), 0)

check.falsy("prediction off at start", AssetRecordManager.openPredict)
AssetRecordManager.openPredict = true
AssetRecordManager.PREDICT_MAX_LIFETIME = 45
check.equal("threshold tuned", AssetRecordManager.PREDICT_MAX_LIFETIME, 45)
check.falsy("nothing pending", AssetRecordManager.isPredicting("ui/a.ab"))
check.equal("no prediction", AssetRecordManager.PredictStart("ui/a.ab", AssetRecordManager.PREDICT_TYPE.Load), 0)

check.equal("unknown shader", ShaderMgr.Find("Kova/No/Such"), nil)
check.equal("shader bundle", ShaderMgr.SHADER_URL, "shaders/shaderinit")

check.truthy("space is illegal", LangUtil.Illegal("a b"))
check.falsy("ideographs, comma, letters", LangUtil.Illegal("王者,Hero"))
check.equal("the whole emoji", LangUtil.HasIllegal("ab\u{1F600}"), "\u{1F600}")
check.truthy("all Chinese", LangUtil.AllChinese("王者"))
check.falsy("not all Chinese", LangUtil.AllChinese("王1"))
check.equal("no signature", PlatformExtUtil.GetSign(), "")

local root = GameObjectUtil.CreateGameObj("root")
local hidden = GameObjectUtil.CreateGameObj("hidden")
hidden.transform:SetParent(root.transform)
hidden:SetActive(false)
GameObjectUtil.SetGameObjLayer(root, 9)
GameObjectUtil.SetGameObjTag(root, "Player")
check.equal("layer below an inactive child", hidden.layer, 9)
check.equal("tag of the root", root.tag, "Player")
check.truthy("inactive child keeps its tag", hidden.tag ~= "Player")
check.truthy("found under its parent", rawequal(GameObjectUtil.GetChildObjByName(root.transform, "hidden"), hidden))
check.equal("unknown type", GameObjectUtil.AddComponent(root, "No.Such.Type"), nil)
print("runtime helpers: ok")

-- The UI members toolkit widgets inherit, through the binding: rect transforms, graphics,
-- images, raw images and texts, with the enumerations as numbers.
local check = require("support.check")

local go = GameObject.New("widget")
local image = go:AddComponent("Image")
local rect = image.rectTransform
check.truthy("the transform became a rect transform", rawequal(go.transform, rect))

check.cases("rect transform", {
  {name = "anchorMin", value = Vector2.New(0, 0.5)},
  {name = "anchorMax", value = Vector2.New(1, 0.5)},
  {name = "pivot", value = Vector2.New(0, 1)},
  {name = "sizeDelta", value = Vector2.New(120, 40)},
  {name = "anchoredPosition", value = Vector2.New(3, -4)},
}, function(case)
  rect[case.name] = case.value
  check.equal("read back", rect[case.name], case.value)
end)
rect.anchorMin = Vector2.New(0.5, 0.5)
rect.anchorMax = Vector2.New(0.5, 0.5)
rect:SetSizeWithCurrentAnchors(RectTransform.Axis.Horizontal, 200)
check.equal("width set with the anchors", rect.rect.width, 200)
check.equal("Axis numbers", RectTransform.Axis.Vertical, 1)

-- Graphic members.
image.color = Color.New(1, 0, 0, 0.5)
check.equal("color", image.color, Color.New(1, 0, 0, 0.5))
check.equal("a Color.New without alpha is opaque", Color.New(0, 1, 0).a, 1)
image.raycastTarget = false
check.equal("raycastTarget", image.raycastTarget, false)
check.equal("default material", image.material.name, "Default UI Material")
check.equal("white texture without a sprite", image.mainTexture.width, 4)
check.equal("no sprite", image.sprite, nil)

check.cases("image", {
  {name = "type", value = Image.Type.Filled},
  {name = "fillMethod", value = Image.FillMethod.Horizontal},
  {name = "fillAmount", value = 0.25},
  {name = "fillOrigin", value = 1},
  {name = "fillClockwise", value = false},
  {name = "preserveAspect", value = true},
}, function(case)
  image[case.name] = case.value
  check.equal("read back", image[case.name], case.value)
end)
check.equal("Image.Type.Sliced", Image.Type.Sliced, 1)
check.equal("Image.FillMethod.Radial360", Image.FillMethod.Radial360, 4)

-- Materials: properties and keywords.
local material = image.material
material:SetFloat("_Stencil", 2)
check.equal("float property", material:GetFloat("_Stencil"), 2)
material:EnableKeyword("UI_GRAY")
check.truthy("keyword", material:IsKeywordEnabled("UI_GRAY"))
material:DisableKeyword("UI_GRAY")
check.falsy("keyword off", material:IsKeywordEnabled("UI_GRAY"))

-- Text members; UTF-8 text crosses as it is.
local label = GameObject.New("label"):AddComponent("Text")
label.text = "héllo 中文"
check.equal("text", label.text, "héllo 中文")
label.fontSize = 20
label.alignment = TextAnchor.MiddleCenter
label.fontStyle = FontStyle.Bold
label.horizontalOverflow = HorizontalWrapMode.Overflow
label.supportRichText = false
check.equal("fontSize", label.fontSize, 20)
check.equal("alignment", label.alignment, 4)
check.equal("fontStyle", label.fontStyle, 1)
check.equal("horizontalOverflow", label.horizontalOverflow, HorizontalWrapMode.Overflow)
check.equal("supportRichText", label.supportRichText, false)
check.equal("built-in font", label.font.name, "Builtin")
label.text = "ab"
-- The built-in metrics: half an em for these characters.
check.equal("preferred width of two half-em characters", label.preferredWidth, 20)
check.raises("a number is no text", function() label.text = 5 end, "bad value to 'Text.text' (string expected, got number)")

-- Raw images.
local raw = GameObject.New("raw"):AddComponent("RawImage")
raw.uvRect = Rect.New(0, 0, 0.5, 0.5)
check.equal("uvRect", raw.uvRect, Rect.New(0, 0, 0.5, 0.5))
check.equal("no texture", raw.texture, nil)

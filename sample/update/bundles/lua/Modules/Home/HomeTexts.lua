-- The home screen's texts, as the sample's diff package brings them.
HomeTexts = { version = 2, title = "Kova 示例游戏 · 已更新" }

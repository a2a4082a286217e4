-- The home screen's texts. The sample's diff package (sample/update/) brings a newer copy of
-- this file, so a run that applied the update shows and prints its version.
HomeTexts = { version = 1, title = "Kova 示例游戏" }

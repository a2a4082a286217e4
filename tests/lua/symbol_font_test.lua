-- A symbol font's lists written by a script one after the other: while they differ in length,
-- matches and edits use only the pairs both lists hold and never reach past either end.
local check = require("support.check")

local font = GameObject.New("Digits"):AddComponent("CFont")
font:AddSymbol("1", "one")
font:AddSymbol("2", "two")

-- The keys replaced first: three keys, two sprite names.
font.keyList = {"1", "2", "3"}
check.equal("a paired key matches", font:MatchSymbol("2", 0, 1), "two")
check.equal("the key without a partner matches nothing", font:MatchSymbol("3", 0, 1), "")
font:ChangeSymbol("3", "three")
check.equal("changing it writes nothing", #font.valueList, 2)
font:RemoveSymbol("3")
check.equal("removing it leaves the keys", #font.keyList, 3)
font:RenameSymbol("3", "4")
check.equal("renaming it leaves it", font.keyList[3], "3")

-- A new symbol goes after the pairs, so the waiting key keeps its place for its partner.
font:AddSymbol("5", "five")
check.equal("keys", table.concat(font.keyList, ","), "1,2,5,3")
check.equal("names", table.concat(font.valueList, ","), "one,two,five")
check.equal("the new pair matches", font:MatchSymbol("5", 0, 1), "five")

-- Then the names replaced, longer than the keys: the same rule the other way round.
font.valueList = {"one", "two", "five", "three", "extra", "more"}
check.equal("the late partner pairs up", font:MatchSymbol("3", 0, 1), "three")
font:RemoveSymbol("1")
check.equal("a removal takes both halves", table.concat(font.keyList, ","), "2,5,3")
check.equal("and keeps the extra names", table.concat(font.valueList, ","), "two,five,three,extra,more")
font:ChangeSymbol("3", "tres")
check.equal("a change writes its own pair", font.valueList[3], "tres")

-- Emptied lists.
font.keyList = {}
check.equal("no keys, no match", font:MatchSymbol("2", 0, 1), "")
font:RemoveSymbol("2")
font:ChangeSymbol("2", "x")
check.equal("names untouched", #font.valueList, 5)
font.valueList = {}
font:AddSymbol("9", "nine")
check.equal("a fresh pair", font:MatchSymbol("9", 0, 1), "nine")

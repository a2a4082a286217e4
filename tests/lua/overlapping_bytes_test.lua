-- ByteArray reads and writes between a buffer and its own storage: overlapping ranges move as a
-- whole (the bytes read are the ones before the copy), in both directions.
local check = require("support.check")

check.cases("overlapping copies", {
  {name = "write own bytes one place on", start = 1, from = 0, count = 6, want = "01 01 02 03 04 05 06 08"},
  {name = "write own bytes one place back", start = 0, from = 1, count = 6, want = "02 03 04 05 06 07 07 08"},
  {name = "write own bytes onto themselves", start = 2, from = 2, count = 4, want = "01 02 03 04 05 06 07 08"},
}, function(case)
  local ba = ByteArray.New(Bytes.FromString(check.bytes("01 02 03 04 05 06 07 08")))
  ba.Postion = case.start
  ba:WriteBytes(ba.Buffer, case.from, case.count)
  check.hex("content", ba.Buffer, case.want)
end)

check.cases("overlapping reads", {
  {name = "read into own storage one place on", start = 0, into = 1, count = 6, want = "01 01 02 03 04 05 06 08"},
  {name = "read into own storage one place back", start = 1, into = 0, count = 6, want = "02 03 04 05 06 07 07 08"},
}, function(case)
  local ba = ByteArray.New(Bytes.FromString(check.bytes("01 02 03 04 05 06 07 08")))
  ba.Postion = case.start
  check.equal("count", ba:ReadBytes(ba.Buffer, case.into, case.count), case.count)
  check.hex("content", ba.Buffer, case.want)
end)
